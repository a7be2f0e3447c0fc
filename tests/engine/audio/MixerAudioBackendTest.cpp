/*
 * Plays sound through a real SDL_mixer session and checks what the backend reports back: voice
 * ids, channel and playing counts, and the contents of its cache of resampled copies. The fixture
 * opens the session, then builds the backend and decodes one five-second clip that the tests
 * share, so voices are still sounding while the counts are read. The last test bypasses the
 * backend and drives a cache of its own, where it sets the budget and decides which copy counts as
 * heard.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <vector>

#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/MixerSession.h"
#include "engine/core/Log.h"

namespace keldra::engine {
namespace {

using keldra::testing::TempFolder;
using keldra::testing::WriteWav;

// SDL_mixer on SDL's dummy driver: a real mixer with real channels that plays into nothing.
class MixerAudioBackendTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown, which then
    // resets pointers that may be null.
    void SetUp() override {
        auto opened = MixerSession::Open(MixerDriver::DUMMY, {});
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        m_Mixer = std::move(opened.Value());
        m_Backend = std::make_unique<MixerAudioBackend>();
        WriteWav(m_Folder / "long.wav", 22050, 1, 22050 * 5);
        auto clip =
            DecodeAudioClip(m_Folder / "long.wav", "long.wav", m_Mixer.get(), SampleKeeping::KEEP_SAMPLES);
        ASSERT_TRUE(clip) << clip.ErrorMessage();
        m_Clip = std::move(clip.Value());
    }
    // Teardown goes from user to used: the backend may still be playing the clip's samples, and
    // the clip was decoded with the mixer session.
    void TearDown() override {
        m_Backend.reset();
        m_Clip.reset();
        m_Mixer.reset();
    }

    TempFolder m_Folder;
    std::unique_ptr<MixerSession> m_Mixer;
    std::unique_ptr<AudioClip> m_Clip;
    std::unique_ptr<MixerAudioBackend> m_Backend;
};

TEST_F(MixerAudioBackendTest, OverlappingSoundsGetChannelsUpToTheLimit) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < MAX_VOICES; ++i) voices.push_back(m_Backend->Play(*m_Clip, {}));
    for (VoiceId voice : voices) ASSERT_NE(voice, NO_VOICE);
    EXPECT_EQ(m_Backend->ChannelCount(), MAX_VOICES);
    EXPECT_EQ(m_Backend->PlayingCount(), MAX_VOICES);

    // The capture starts once the channels are full, so its single line can only come from the two
    // refused calls.
    ScopedLogCapture log;
    EXPECT_EQ(m_Backend->Play(*m_Clip, {}), NO_VOICE);
    EXPECT_EQ(m_Backend->Play(*m_Clip, {}), NO_VOICE);
    EXPECT_EQ(log.Lines().size(), 1u) << "the limit is reported once";

    m_Backend->Stop(voices[10]);
    EXPECT_FALSE(m_Backend->IsPlaying(voices[10]));
    EXPECT_TRUE(m_Backend->IsPlaying(voices[11]));
    EXPECT_NE(m_Backend->Play(*m_Clip, {}), NO_VOICE) << "a stopped voice frees its channel";
}

TEST_F(MixerAudioBackendTest, AFinishedVoiceIsNotMistakenForTheNextOnItsChannel) {
    VoiceId first = m_Backend->Play(*m_Clip, {});
    m_Backend->Stop(first);
    VoiceId second = m_Backend->Play(*m_Clip, {});
    // The ids must differ even when both voices sat on the same channel, or the stale id would
    // answer for the new sound.
    ASSERT_NE(second, first);
    EXPECT_FALSE(m_Backend->IsPlaying(first));
    EXPECT_TRUE(m_Backend->IsPlaying(second));
    m_Backend->Stop(first);
    EXPECT_TRUE(m_Backend->IsPlaying(second)) << "stopping an old voice leaves the channel's new one";
    m_Backend->StopAll();
    EXPECT_EQ(m_Backend->PlayingCount(), 0);
}

TEST_F(MixerAudioBackendTest, PitchedVoicesPlayResampledCopiesSharedPerPitch) {
    const Uint32 original = m_Clip->Chunk()->alen;
    m_Backend->Play(*m_Clip, {1, 2.0f, false});
    m_Backend->Play(*m_Clip, {1, 2.0f, false});
    EXPECT_EQ(m_Backend->PitchCache().Count(), 1u);
    EXPECT_EQ(m_Backend->PitchCache().Bytes(), original / 2) << "twice as fast is half as long";
    m_Backend->Play(*m_Clip, {1, 1.0f, false});
    EXPECT_EQ(m_Backend->PitchCache().Count(), 1u) << "pitch 1 plays the clip itself";
    m_Backend->Play(*m_Clip, {1, 0.5f, false});
    EXPECT_EQ(m_Backend->PitchCache().Count(), 2u);
    // Half the clip for pitch 2 plus double for pitch 0.5 makes 2.5 times its bytes.
    EXPECT_EQ(m_Backend->PitchCache().Bytes(), original / 2 + original * 2);
}

TEST_F(MixerAudioBackendTest, CacheStaysInItsBudgetWithoutFreeingWhatIsHeard) {
    const size_t original = m_Clip->Chunk()->alen;
    PitchedChunkCache cache(original);  // room for one copy at pitch 2 and a bit
    const Mix_Chunk* heard = nullptr;
    // Captures the variable by reference, so the assignment after the first Get decides what later
    // calls may evict.
    auto isHeard = [&heard](const Mix_Chunk* chunk) { return chunk == heard; };

    heard = cache.Get(*m_Clip, 2.0f, isHeard);
    cache.Get(*m_Clip, 4.0f, isHeard);
    EXPECT_EQ(cache.Count(), 2u) << "within budget: 1/2 + 1/4 of the clip";
    // The copy at 3 adds 1/3 to the 3/4 held, which is 13/12 of the budget; dropping the 1/4
    // leaves 5/6.
    cache.Get(*m_Clip, 3.0f, isHeard);
    // Over budget: the copy at 4 (not heard) goes; the one at 2 is heard and stays.
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_LE(cache.Bytes(), original);
    // The same pointer coming back shows that the heard copy was neither freed nor rebuilt.
    EXPECT_EQ(cache.Get(*m_Clip, 2.0f, isHeard), heard);
    EXPECT_EQ(cache.Count(), 2u);
}

}  // namespace
}  // namespace keldra::engine
