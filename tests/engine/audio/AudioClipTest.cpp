/*
 * Checks how sound files become AudioClips, how bad files are reported and how AudioClipLibrary
 * caches both outcomes. DecodeAudioClip takes the mixer as an optional pointer: with one it
 * decodes through SDL_mixer, and with null it reads plain WAV files only. The fixture opens a
 * mixer session on the dummy driver for each test. Sounds are generated into a temporary folder,
 * apart from one ready-made OGG file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/MixerSession.h"

namespace keldra::engine {
namespace {

using keldra::testing::TempFolder;
using keldra::testing::WriteText;
using keldra::testing::WriteWav;

class AudioClipTest : public ::testing::Test {
protected:
    // The mixer is opened here and not in a constructor because ASSERT_TRUE needs a function it
    // can return from; its failure then skips the test body.
    void SetUp() override {
        auto opened = MixerSession::Open(MixerDriver::DUMMY, {});
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        m_Mixer = std::move(opened.Value());
    }

    TempFolder m_Folder;
    std::unique_ptr<MixerSession> m_Mixer;
};

// The seconds are frames / sampleRate, whatever the channel count: 4410 stereo frames at 44100 Hz
// last 0.1 s.
struct WavCase {
    int sampleRate;
    int channels;
    int frames;
    double seconds;
};

// The length comes from the decoded samples in the mixer's format, whatever the file's own
// rate and channels; SDL's plain WAV reader (no mixer) must agree.
TEST_F(AudioClipTest, GeneratedWavLoadsWithItsLength) {
    // The last row has no frames at all and must still load, as a clip of length zero.
    const WavCase cases[] = {
        {22050, 1, 11025, 0.5}, {44100, 2, 4410, 0.1}, {8000, 1, 2000, 0.25},
        {48000, 2, 96000, 2.0}, {22050, 1, 0, 0.0},
    };
    for (const WavCase& row : cases) {
        // Rate and frame count together give each row a file of its own.
        std::string name =
            "tone_" + std::to_string(row.sampleRate) + "_" + std::to_string(row.frames) + ".wav";
        WriteWav(m_Folder / name, row.sampleRate, row.channels, row.frames);
        // The casts give both list entries one type, which the loop needs to deduce its range; a
        // bare nullptr has another type.
        for (const MixerSession* mixer :
             {static_cast<const MixerSession*>(m_Mixer.get()), static_cast<const MixerSession*>(nullptr)}) {
            SCOPED_TRACE(name + (mixer != nullptr ? " through the mixer" : " without a mixer"));
            auto clip = DecodeAudioClip(m_Folder / name, name, mixer, SampleKeeping::KEEP_SAMPLES);
            ASSERT_TRUE(clip) << clip.ErrorMessage();
            EXPECT_NEAR(clip.Value()->LengthSeconds(), row.seconds, 0.001);
            EXPECT_EQ(clip.Value()->Path(), name);
        }
    }
}

TEST_F(AudioClipTest, OggDecodesThroughTheMixer) {
    // Fails early with a clear reason instead of a decoding error when the library lacks OGG
    // support.
    ASSERT_TRUE(m_Mixer->CanDecodeOgg()) << "this SDL_mixer has no OGG decoder";
    auto clip = DecodeAudioClip(keldra::testing::OggFixture(), "sounds/quarter_second.ogg", m_Mixer.get(),
                                SampleKeeping::KEEP_SAMPLES);
    ASSERT_TRUE(clip) << clip.ErrorMessage();
    EXPECT_NEAR(clip.Value()->LengthSeconds(), 0.25, 0.002);
    EXPECT_NE(clip.Value()->Chunk(), nullptr);
    // Kept samples are in the mixer's format, not in the file's.
    EXPECT_EQ(clip.Value()->Format().sampleRate, m_Mixer->Format().sampleRate);
}

TEST_F(AudioClipTest, LengthOnlyClipsFreeTheirSamples) {
    WriteWav(m_Folder / "a.wav", 22050, 1, 2205);
    // The length has to outlive the samples: 2205 frames at 22050 Hz still report 0.1 s with no
    // chunk left.
    auto clip = DecodeAudioClip(m_Folder / "a.wav", "a.wav", m_Mixer.get(), SampleKeeping::LENGTH_ONLY);
    ASSERT_TRUE(clip) << clip.ErrorMessage();
    EXPECT_EQ(clip.Value()->Chunk(), nullptr);
    EXPECT_NEAR(clip.Value()->LengthSeconds(), 0.1, 0.001);
}

// A row's make function puts the bad file in place, or does nothing for the missing one. It is a
// plain function pointer, so its lambdas can't capture. The name serves as the file's location and
// as the text that the error must mention.
struct BadFileCase {
    const char* description;
    const char* name;
    void (*make)(const std::filesystem::path& file);
    bool withMixer;
    const char* expected;  // part of the message
};

TEST_F(AudioClipTest, BadFilesFailWithTheirName) {
    const BadFileCase cases[] = {
        {"missing", "sounds/missing.wav", [](const std::filesystem::path&) {}, true, "no such sound file"},
        {"a folder", "sounds/folder.wav",
         [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }, true,
         "not a file"},
        {"text", "sounds/text.wav",
         [](const std::filesystem::path& file) { WriteText(file, "not a sound at all"); }, true,
         "can be decoded"},
        {"empty", "sounds/empty.ogg", [](const std::filesystem::path& file) { WriteText(file, ""); }, true,
         "can be decoded"},
        {"truncated header", "sounds/cut.wav",
         [](const std::filesystem::path& file) {
             // The length is given because the header holds zero bytes, at which a plain C string
             // would end. These 16 bytes stop right after the "fmt " tag, before any format data.
             WriteText(file, std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
         },
         true, "can be decoded"},
        {"text without a mixer", "sounds/text2.wav",
         [](const std::filesystem::path& file) { WriteText(file, "not a sound at all"); }, false,
         "not a WAV file"},
        {"OGG without a mixer", "sounds/tone.ogg",
         [](const std::filesystem::path& file) {
             // copy_file does not create missing folders.
             std::filesystem::create_directories(file.parent_path());
             std::filesystem::copy_file(keldra::testing::OggFixture(), file);
         },
         false, "need an open mixer"},
        {"too large", "sounds/huge.wav",
         [](const std::filesystem::path& file) {
             WriteWav(file, 22050, 1, 10);
             // Growing a ten-frame WAV takes the file one byte over the limit without generating
             // that much sound.
             std::filesystem::resize_file(file, MAX_SOUND_FILE_BYTES + 1);
         },
         true, "at most 16 MiB"},
        {"too long", "sounds/long.wav",
         [](const std::filesystem::path& file) {
             // 400 s at 8000 Hz stays below the file size limit, so this file has to be refused
             // for its playing time.
             WriteWav(file, 8000, 1, 8000 * 400);
         },  // 6 MB, 70 MB decoded
         true, "plays for 400 s"},
    };
    for (const BadFileCase& row : cases) {
        SCOPED_TRACE(row.description);
        std::filesystem::path file = m_Folder / row.name;
        row.make(file);
        auto clip = DecodeAudioClip(file, row.name, row.withMixer ? m_Mixer.get() : nullptr,
                                    SampleKeeping::KEEP_SAMPLES);
        // Stops here on an unexpected success, since there is then no error message to look at.
        ASSERT_FALSE(clip);
        EXPECT_NE(clip.ErrorMessage().find(row.name), std::string::npos) << clip.ErrorMessage();
        EXPECT_NE(clip.ErrorMessage().find(row.expected), std::string::npos) << clip.ErrorMessage();
    }
}

TEST_F(AudioClipTest, LibraryDecodesEachPathOnceAndRemembersFailures) {
    WriteWav(m_Folder / "sounds/coin.wav", 22050, 1, 2205);
    AudioClipLibrary library(m_Folder.Path(), m_Mixer.get(), SampleKeeping::KEEP_SAMPLES);

    auto first = library.Load("sounds/coin.wav");
    ASSERT_TRUE(first) << first.ErrorMessage();
    auto second = library.Load("sounds/coin.wav");
    ASSERT_TRUE(second);
    // Compares the pointers: both calls must return the same clip, not an equal copy.
    EXPECT_EQ(first.Value(), second.Value());
    EXPECT_EQ(library.Find("sounds/coin.wav"), first.Value());

    auto missing = library.Load("sounds/later.wav");
    ASSERT_FALSE(missing);
    // A file that turns up afterwards is not looked for again: the error stays the answer.
    WriteWav(m_Folder / "sounds/later.wav", 22050, 1, 10);
    auto again = library.Load("sounds/later.wav");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.ErrorMessage(), missing.ErrorMessage());
    // A remembered failure is not a clip: Find returns null for it, and LoadedCount counts the
    // coin alone.
    EXPECT_EQ(library.Find("sounds/later.wav"), nullptr);
    EXPECT_EQ(library.LoadedCount(), 1u);

    EXPECT_FALSE(library.Load(""));
}

}  // namespace
}  // namespace keldra::engine
