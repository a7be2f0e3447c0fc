/*
 * Tests audio sources, the listener and the audio device together, mostly against the silent
 * backend, whose playing sounds and recent plays can be read back. The fixture writes a
 * half-second WAV file and adds a silent device to a runtime; tests then step frames and watch
 * when a source stops. Listener volume and pause are static, so the fixture resets them around
 * each test. The last three tests build their own runtime, to cover an unusable sound driver,
 * SDL's dummy driver and a runtime without a device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

namespace keldra::engine {
namespace {

using keldra::testing::TempFolder;
using keldra::testing::WriteWav;

// At this length the half-second clip lasts 30 frames, the number the expected counts below build
// on.
constexpr double FRAME = 1.0 / 60.0;
constexpr const char* HALF_SECOND = "sounds/half.wav";

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : m_Runtime(RuntimeOptions{m_Folder.Path()}) {}

    void SetUp() override {
        RegisterAudioComponents();
        // Static settings carry over from one test to the next in the same process, so a test that
        // paused or turned down the sound would otherwise affect this one.
        AudioListener::SetVolume(1);
        AudioListener::SetPaused(false);
        // 11025 frames at 22050 per second make 0.5 s.
        WriteWav(m_Folder / HALF_SECOND, 22050, 1, 11025);
        // The runtime owns the device; the pointer is a way back to it and stays null until this
        // line.
        m_Device = &m_Runtime.AddSystem(std::make_unique<AudioDevice>(m_Runtime, AudioOutput::SILENT));
        // Fatal, because Silent() dereferences the silent backend.
        ASSERT_TRUE(m_Device->IsSilent());
    }
    void TearDown() override {
        AudioListener::SetVolume(1);
        AudioListener::SetPaused(false);
    }

    AudioSource& MakeSource(const std::string& clip, const std::string& name = "Speaker") {
        GameObject& object = m_Runtime.GetScene().CreateObject(name);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(clip);
        return source;
    }
    // Frames run before the source falls silent, or `limit`.
    int FramesUntilSilent(const AudioSource& source, int limit) {
        // The check comes before the step, so a source that is already silent gives 0, and one
        // that ends during the eighth frame gives 8. The limit ends the loop for a sound that
        // never stops.
        for (int frame = 0; frame < limit; ++frame) {
            if (!source.IsPlaying()) return frame;
            m_Runtime.Frame(FRAME);
        }
        return limit;
    }
    SilentAudioBackend& Silent() { return *m_Device->Silent(); }

    TempFolder m_Folder;
    Runtime m_Runtime;
    AudioDevice* m_Device = nullptr;
};

TEST_F(AudioSourceTest, PitchScalesHowLongTheClipPlays) {
    struct Row {
        float pitch;
        int frames;  // of 1/60 s, for a 0.5 s clip
    };
    // The count is 0.5 s divided by the pitch in force, times 60, rounded up. Pitch 0.5 gives 1 s
    // or 60 frames; 0.1 counts as 0.25 and gives 2 s or 120 frames; 8 counts as 4 and gives 7.5,
    // so 8 frames.
    const Row rows[] = {
        {0.5f, 60}, {1.0f, 30}, {2.0f, 15}, {0.1f, 120},  // held at the lowest pitch, 0.25
        {8.0f, 8},  // held at the highest, 4: 0.125 s ends in the eighth frame
    };
    AudioSource& source = MakeSource(HALF_SECOND);
    for (const Row& row : rows) {
        SCOPED_TRACE("pitch " + std::to_string(row.pitch));
        source.SetPitch(row.pitch);
        source.Play();
        EXPECT_EQ(FramesUntilSilent(source, 1000), row.frames);
    }
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource& source = MakeSource(HALF_SECOND);
    source.SetLoop(true);
    source.Play();
    // 200 frames are about 3.33 s, or 6.7 passes of the clip.
    for (int frame = 0; frame < 200; ++frame) m_Runtime.Frame(FRAME);
    EXPECT_TRUE(source.IsPlaying()) << "more than six passes of the clip later";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Asks the backend as well as the source, so a sound left running behind a source that calls
    // itself stopped would show.
    EXPECT_EQ(Silent().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, StoppingDisablingOrDestroyingEndsTheSound) {
    struct Row {
        const char* how;
        std::function<void(AudioSource&, Scene&)> end;
    };
    const Row rows[] = {
        {"Stop", [](AudioSource& source, Scene&) { source.Stop(); }},
        {"disable the source", [](AudioSource& source, Scene&) { source.SetEnabled(false); }},
        {"deactivate the object",
         [](AudioSource& source, Scene&) { source.GetGameObject().SetActive(false); }},
        {"destroy the object",
         [](AudioSource& source, Scene& scene) { scene.Destroy(source.GetGameObject()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // A new object for each row, since the one before is left stopped, disabled, inactive or
        // destroyed.
        AudioSource& source = MakeSource(HALF_SECOND);
        // A looping sound does not run out by itself, so a count of 0 below can be put down to the
        // row's action.
        source.SetLoop(true);
        source.Play();
        m_Runtime.Frame(FRAME);
        ASSERT_EQ(Silent().PlayingCount(), 1);
        row.end(source, m_Runtime.GetScene());
        // Checked before another frame runs: the sound has to end within the call, also when the
        // object is destroyed.
        EXPECT_EQ(Silent().PlayingCount(), 0);
        m_Runtime.Frame(FRAME);
    }
    // A source that is not active does not start: nothing would ever stop it.
    AudioSource& hidden = MakeSource(HALF_SECOND);
    hidden.GetGameObject().SetActive(false);
    hidden.Play();
    EXPECT_EQ(Silent().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, VolumeIsClampedWhereverItComesFrom) {
    struct Row {
        float set;
        float heard;
    };
    // NaN needs a row of its own because it compares false with both bounds, so an ordinary clamp
    // would let it through. Here it has to come out as 0.
    const Row rows[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.4f},
                        {1.0f, 1.0f},  {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    AudioSource& source = MakeSource(HALF_SECOND);
    for (const Row& row : rows) {
        SCOPED_TRACE("volume " + std::to_string(row.set));
        source.SetVolume(row.set);
        EXPECT_FLOAT_EQ(source.Volume(), row.heard);
        source.Play();
        // The newest play is last in the list, so this is the volume handed to the backend by the
        // Play just above.
        EXPECT_FLOAT_EQ(Silent().RecentPlays().back().settings.volume, row.heard);
    }

    // A value from a content file is not clamped by the loader, so it is clamped at play.
    auto parsed = m_Runtime.Templates().ParseText(
        R"({"name": "Loud", "components": [{"type": "AudioSource", "fields":
            {"m_Clip": "sounds/half.wav", "m_Volume": 3.5, "m_PlayOnAwake": true}}]})",
        "test/Loud.json");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& loud = Instantiate(m_Runtime.GetScene(), *parsed.Value());
    // The getter has to give the clamped value too, although the file says 3.5.
    EXPECT_FLOAT_EQ(loud.GetComponent<AudioSource>()->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Silent().RecentPlays().back().settings.volume, 1.0f);

    // Changing the volume reaches the sound that is playing.
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();
    source.SetVolume(0.25f);
    auto playing = Silent().Playing();
    // No frame has run in this test, so the loud clip is still in play. The other sound belongs to
    // `source`, which has called Play seven times by now but counts once: a new Play replaces the
    // source's earlier one.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_FLOAT_EQ(playing[0].volume, 1.0f) << "the loud one from the content file";
    EXPECT_FLOAT_EQ(playing[1].volume, 0.25f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeTheSourceIsEnabled) {
    auto parsed = m_Runtime.Templates().ParseText(
        R"({"name": "Music", "components": [{"type": "AudioSource", "fields":
            {"m_Clip": "sounds/half.wav", "m_Loop": true}}]})",
        "test/Music.json");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& music = Instantiate(m_Runtime.GetScene(), *parsed.Value());
    AudioSource& source = *music.GetComponent<AudioSource>();
    EXPECT_TRUE(source.IsPlaying()) << "play-on-awake is on unless the content turns it off";
    music.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    music.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    // One play when the object was created and one when it was made active again; nobody called
    // Play.
    EXPECT_EQ(Silent().RecentPlays().size(), 2u);

    auto quiet = m_Runtime.Templates().ParseText(
        R"({"name": "Quiet", "components": [{"type": "AudioSource", "fields":
            {"m_Clip": "sounds/half.wav", "m_PlayOnAwake": false}}]})",
        "test/Quiet.json");
    ASSERT_TRUE(quiet) << quiet.ErrorMessage();
    GameObject& silent = Instantiate(m_Runtime.GetScene(), *quiet.Value());
    EXPECT_FALSE(silent.GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(m_Device->Clips().LoadedCount(), 1u) << "both share the clip, decoded once";
}

TEST_F(AudioSourceTest, MissingClipIsLoggedOnceWithObjectAndFile) {
    GameObject& parent = m_Runtime.GetScene().CreateObject("Stage");
    // Placed under a parent so that the log line has to give the whole path, not just the object's
    // own name.
    GameObject& child = m_Runtime.GetScene().CreateObject("Goal", &parent.GetTransform());
    AudioSource& source = child.AddComponent<AudioSource>();
    source.SetClip("sounds/missing.wav");
    ScopedLogCapture log;
    // Three failing calls may log one line between them, so a sound triggered again and again does
    // not flood the log.
    for (int attempt = 0; attempt < 3; ++attempt) source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // Fatal, because the checks below read the first line for their failure text.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Stage/Goal")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains("sounds/missing.wav")) << log.Lines()[0].text;
    // A frame also has to pass with a source whose clip never loaded.
    m_Runtime.Frame(FRAME);
}

TEST_F(AudioSourceTest, OneShotsOverlapThePlayingClip) {
    WriteWav(m_Folder / "sounds/tick.wav", 22050, 1, 2205);  // 0.1 s
    AudioSource& source = MakeSource(HALF_SECOND);
    source.SetVolume(0.5f);
    source.PlayOneShot("sounds/tick.wav", 0.5f);
    source.PlayOneShot("sounds/tick.wav");
    source.Play();
    EXPECT_EQ(Silent().PlayingCount(), 3) << "Play leaves the one-shots alone";
    // The one-shot's own volume multiplies the source's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Silent().RecentPlays()[0].settings.volume, 0.25f);
    // Six frames are 0.1 s, just enough for both ticks to end, while the half-second clip goes on.
    for (int frame = 0; frame < 6; ++frame) m_Runtime.Frame(FRAME);
    EXPECT_EQ(Silent().PlayingCount(), 1);
    source.PlayOneShot("sounds/tick.wav");
    source.Stop();
    EXPECT_EQ(Silent().PlayingCount(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseHoldForEverySound) {
    GameObject& camera = m_Runtime.GetScene().CreateObject("Camera");
    camera.AddComponent<AudioListener>();
    EXPECT_EQ(m_Device->ListenerCount(), 1);

    // Set before anything plays and checked before a frame runs, so the volume cannot depend on an
    // update to reach the backend.
    AudioListener::SetVolume(0.3f);
    AudioSource& source = MakeSource(HALF_SECOND);
    source.Play();
    EXPECT_FLOAT_EQ(Silent().MasterVolume(), 0.3f) << "in force from the first sample";
    AudioListener::SetVolume(7);
    // The new value is read after a frame, and 7 is held at 1.
    m_Runtime.Frame(FRAME);
    EXPECT_FLOAT_EQ(Silent().MasterVolume(), 1.0f);

    // 1 frame played; paused time does not count.
    AudioListener::SetPaused(true);
    // 100 frames are about 1.67 s, more than three times the clip, so the sound would be over if
    // paused time counted.
    for (int frame = 0; frame < 100; ++frame) m_Runtime.Frame(FRAME);
    EXPECT_TRUE(source.IsPlaying());
    AudioListener::SetPaused(false);
    // The clip has 30 frames in all and one was played before the pause, which leaves 29.
    EXPECT_EQ(FramesUntilSilent(source, 100), 29);

    // Starts after the first listener was added, so the line found below comes from adding the
    // second.
    ScopedLogCapture log;
    m_Runtime.GetScene().CreateObject("Second").AddComponent<AudioListener>();
    EXPECT_EQ(m_Device->ListenerCount(), 2);
    EXPECT_TRUE(log.Contains("AudioListeners")) << "two listeners is a content mistake";
    // An inactive listener no longer counts, although its component still exists.
    camera.SetActive(false);
    EXPECT_EQ(m_Device->ListenerCount(), 1);
}

// A clip plays on real time, whatever the frame length: a slowed or frozen game does not
// stretch its sounds, and frame lengths that floats cannot hold exactly do not add a frame.
TEST_F(AudioSourceTest, SoundsRunOnRealTime) {
    struct Row {
        double frameSeconds;
        int frames;
    };
    const Row rows[] = {{1.0 / 60, 30}, {0.02, 25}, {1.0 / 30, 15}, {0.1, 5}};
    // With game time frozen, a sound that followed scaled time would never end and its row would
    // stop at 100 frames.
    m_Runtime.GetTime().SetTimeScale(0);
    AudioSource& source = MakeSource(HALF_SECOND);
    for (const Row& row : rows) {
        SCOPED_TRACE("frames of " + std::to_string(row.frameSeconds) + " s");
        source.Play();
        int frames = 0;
        while (source.IsPlaying() && frames < 100) {
            m_Runtime.Frame(row.frameSeconds);
            ++frames;
        }
        EXPECT_EQ(frames, row.frames);
    }
}

// Sets an environment variable for as long as the object lives and then puts back what was there,
// so a driver chosen by one test does not reach the next.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name) {
        // Copied into a string before the change, because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) m_Old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        // No saved value means the variable was not set at all. It is then removed, since an empty
        // value is not the same as none.
        if (m_Old) {
            ::setenv(m_Name, m_Old->c_str(), 1);
        } else {
            ::unsetenv(m_Name);
        }
    }

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

TEST(AudioDeviceTest, WithoutASoundDeviceItPlaysSilentlyAfterOneLogLine) {
    TempFolder folder;
    WriteWav(folder / HALF_SECOND, 22050, 1, 11025);
    Runtime runtime(RuntimeOptions{folder.Path()});
    // Has to come before the device, which opens its output when it is built. Being declared
    // first, it is also restored after the device is gone.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    ScopedLogCapture log;
    AudioDevice device(runtime, AudioOutput::SPEAKERS);
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(log.Lines().size(), 1u);
    // Clips still decode (SDL's dummy driver stands in), so their lengths are known.
    auto clip = device.LoadClip(HALF_SECOND);
    ASSERT_TRUE(clip) << clip.ErrorMessage();
    EXPECT_NEAR(clip.Value()->LengthSeconds(), 0.5, 0.001);
    // Still one line: loading a clip must not report the missing sound device a second time.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AudioDeviceTest, SpeakersPlayThroughTheMixer) {
    RegisterAudioComponents();
    TempFolder folder;
    WriteWav(folder / HALF_SECOND, 22050, 1, 11025);
    Runtime runtime(RuntimeOptions{folder.Path()});
    // SDL's dummy driver takes sound without any hardware, so the real mixer path can run on a
    // machine without a sound card.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    AudioDevice& device = runtime.AddSystem(std::make_unique<AudioDevice>(runtime));
    ASSERT_FALSE(device.IsSilent());
    EXPECT_EQ(device.Backend().Name(), "SDL_mixer");

    AudioSource& source = runtime.GetScene().CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(HALF_SECOND);
    source.SetPitch(2);
    // Looping keeps the check after the frame from depending on how fast the mixer gets through
    // the clip.
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    runtime.Frame(FRAME);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioDeviceTest, SourcesWithoutADeviceDoNothing) {
    RegisterAudioComponents();
    // No AudioDevice is added, so the calls below have nothing to play through. They run through
    // playing, volume, a listener, a frame and destruction, and all must pass quietly.
    Runtime runtime;
    GameObject& object = runtime.GetScene().CreateObject("Speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetClip(HALF_SECOND);
    source.Play();
    source.PlayOneShot(HALF_SECOND);
    EXPECT_FALSE(source.IsPlaying());
    source.SetVolume(0.5f);
    object.AddComponent<AudioListener>();
    runtime.Frame(FRAME);
    runtime.GetScene().Destroy(object);
    // One more frame after the object is destroyed, so work left over from it would show.
    runtime.Frame(FRAME);
}

}  // namespace
}  // namespace keldra::engine
