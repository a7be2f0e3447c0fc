/*
 * Tests the sound system on a small content folder written for each test, with a silent device
 * that records what was played. A test builds the system from JSON naming its startup banks, plays
 * sounds by name, and then looks at the scene's sound objects or at the recorded volume and pitch.
 * The system is a singleton, so it is destroyed after each test. A last test, outside the fixture,
 * loads the sound table's banks and clips from the shipped content.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"
#include "game/GameComponents.h"
#include "game/core/AudioSystem.h"
#include "support/TempFolder.h"

namespace keldra {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Owns the folder, the runtime and the device for one test; the sound system itself lives in the
// runtime's scene.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        // A tenth of a second of sound at 22050 Hz.
        keldra::testing::WriteWav(m_Content / "sounds/click.wav", 22050, 1, 2205);
        m_Content.Write("sounds/banks/se_button.json",
                        R"({"m_AudioClip": "sounds/click.wav", "m_Volume": 1})");
        // Same bank name as the one above but in another folder and at volume 0.2, so the recorded
        // volume tells which of the two was used.
        m_Content.Write("sounds/other/se_button.json",
                        R"({"m_AudioClip": "sounds/click.wav", "m_Volume": 0.2})");
        m_Content.Write("sounds/banks/se_get.json",
                        R"({"m_AudioClip": "sounds/click.wav", "m_Volume": 0.8, "m_Pitch": 2})");
        m_Runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{m_Content.Path()});
        m_Device = &m_Runtime->AddSystem(
            std::make_unique<engine::AudioDevice>(*m_Runtime, engine::AudioOutput::SILENT));
    }
    // Runs before the fixture's members are destroyed, so the singleton is let go while its
    // runtime still exists and the next test can build its own.
    void TearDown() override { AudioSystem::DestroyInstance(); }

    // Takes the startup list as JSON array text and pastes it into a one-component template. The
    // returned reference is good for as long as the object stays in the scene.
    AudioSystem& Build(const std::string& banks) {
        auto parsed = m_Runtime->Templates().ParseText(
            R"({"name": "Audio", "components": [{"type": "AudioSystem", "fields": {"m_StartupBanks": )" +
                banks + "}}]}",
            "main.json");
        EXPECT_TRUE(parsed) << parsed.ErrorMessage();
        return *engine::Instantiate(m_Runtime->GetScene(), *parsed.Value()).GetComponent<AudioSystem>();
    }
    size_t SoundObjects() {
        size_t count = 0;
        for (auto* controller : m_Runtime->GetScene().FindObjectsOfType<AudioSourceController>())
            count += controller ? 1 : 0;
        return count;
    }

    // Declared first and so destroyed last: the folder outlives the runtime that reads from it.
    keldra::testing::TempFolder m_Content;
    std::unique_ptr<engine::Runtime> m_Runtime;
    // Not owned; the runtime holds the device, so this is valid only while the runtime lives.
    engine::AudioDevice* m_Device = nullptr;
};

TEST_F(AudioSystemTest, EachPlayIsItsOwnObjectThatLivesAsLongAsTheClip) {
    AudioSystem& audio = Build(R"(["sounds/banks/se_button"])");
    audio.Play("se_button");
    audio.Play("se_button");
    EXPECT_EQ(SoundObjects(), 2u) << "two overlapping sounds";
    EXPECT_EQ(m_Device->Backend().PlayingCount(), 2);
    EXPECT_NE(m_Runtime->GetScene().Find("Audio ( se_button )"), nullptr);
    EXPECT_NE(audio.GetTransform().Find("AudioListener"), nullptr);
    // The clip lasts 0.1 s, which is 6 frames at 60 a second; 9 frames make 0.15 s and leave some
    // margin for the clean-up.
    for (int i = 0; i < 9; ++i) m_Runtime->Frame(FRAME);
    EXPECT_EQ(SoundObjects(), 0u) << "gone once the 0.1 s clip has ended";
}

TEST_F(AudioSystemTest, BanksPlayAtHalfTheirVolumeAndTheirPitch) {
    AudioSystem& audio = Build(R"(["sounds/banks/se_button", "sounds/banks/se_get"])");
    audio.Play("se_button");
    audio.Play("se_get");
    const auto& plays = m_Device->Silent()->RecentPlays();
    ASSERT_EQ(plays.size(), 2u);
    // Half of the bank's volume 1 is 0.5, and half of 0.8 is 0.4 on the next line; the pitch of 2
    // is passed on unhalved.
    EXPECT_FLOAT_EQ(plays[0].settings.volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[1].settings.volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[1].settings.pitch, 2.0f);
}

TEST_F(AudioSystemTest, FirstBankOfANameWinsAndUnknownNamesPlayNothing) {
    AudioSystem& audio = Build(R"(["sounds/banks/se_button", "sounds/other/se_button"])");
    audio.Play("se_button");
    // No bank of this name was registered, so the call must leave no play behind, and the single
    // recorded play is the one above.
    audio.Play("se_draw");
    const auto& plays = m_Device->Silent()->RecentPlays();
    ASSERT_EQ(plays.size(), 1u);
    // The first bank gives 1 x 0.5 = 0.5; had the second replaced it, the volume would be 0.1.
    EXPECT_FLOAT_EQ(plays[0].settings.volume, 0.5f);
    EXPECT_FALSE(audio.HasBank("se_draw"));
}

TEST_F(AudioSystemTest, BadBankFileNamesTheFileAndTheField) {
    struct Row {
        const char* bank;
        const char* message;
    };
    const Row rows[] = {
        {R"({"m_AudioClip": 3})", "broken_0.json: m_AudioClip: expected text, got a whole number"},
        {R"({"m_Volume": 1})", "broken_1.json: missing field 'm_AudioClip'"},
        {R"({"m_AudioClip": ""})", "broken_2.json: m_AudioClip: expected the path of a sound file"},
        {R"({"m_AudioClip": "sounds/click.wav", "m_Volum": 1})",
         "broken_3.json: unknown field 'm_Volum' (did you mean 'm_Volume'?)"},
        {R"({"m_AudioClip": "sounds/click.wav", "m_Pitch": "high"})",
         "broken_4.json: m_Pitch: expected a number"},
        {R"(["sounds/click.wav"])", "broken_5.json: expected an object with m_AudioClip"},
    };
    // The row's index becomes part of the file name, and each expected message contains that
    // number, so moving a row means renumbering its message.
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string name = "sounds/banks/broken_" + std::to_string(i);
        m_Content.Write(name + ".json", rows[i].bank);
        auto parsed = m_Runtime->Templates().ParseText(
            R"({"name": "Audio", "components": [{"type": "AudioSystem", "fields": {"m_StartupBanks": [")" +
                name + R"("]}}]})",
            "main.json");
        // The bank error must already surface when the template is parsed, before any object is
        // made or sound played.
        ASSERT_FALSE(parsed) << rows[i].bank;
        // Searched for as a part of the message, because the path in front of the content folder
        // differs from run to run.
        EXPECT_NE(parsed.ErrorMessage().find(std::string("content/sounds/banks/") + rows[i].message),
                  std::string::npos)
            << parsed.ErrorMessage();
    }
}

}  // namespace
}  // namespace keldra

namespace keldra {
namespace {

// Loads the table's banks through the same device class the fixture uses, but from the shipped
// files, so a name without a bank or a clip fails here and not silently in play.
TEST(SoundContentTest, EveryNamedSoundHasABankWhoseClipLoads) {
    engine::Runtime runtime;  // the shipped content folder
    auto& device =
        runtime.AddSystem(std::make_unique<engine::AudioDevice>(runtime, engine::AudioOutput::SILENT));
    for (const char* name : AudioNameDefinition::ALL) {
        auto bank = runtime.Templates().LoadAsset<AudioBank>(std::string("sounds/banks/") + name);
        ASSERT_TRUE(bank) << bank.ErrorMessage();
        EXPECT_EQ(bank.Value()->m_Name, name);
        auto clip = device.LoadClip(bank.Value()->m_AudioClip);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip.Value()->LengthSeconds(), 0.03) << name;
        EXPECT_LT(clip.Value()->LengthSeconds(), 2.0) << name << " is a short effect";
    }
}

}  // namespace
}  // namespace keldra
