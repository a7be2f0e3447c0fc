#pragma once
// The engine's sound system: opens the output, decodes clips once, and keeps the listener's
// volume and pause on the voices. Add it to the runtime; AudioSource and AudioListener find it
// there.
//
//   runtime.AddSystem(std::make_unique<AudioDevice>(runtime));                      // speakers
//   runtime.AddSystem(std::make_unique<AudioDevice>(runtime, AudioOutput::SILENT)); // headless
//
// When the speakers cannot be opened (no sound card, no driver) it says so in one log line
// and plays silently: the game behaves the same, only nothing is heard.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerSession.h"
#include "engine/core/Runtime.h"

namespace keldra::engine {

class SilentAudioBackend;
class Component;

enum class AudioOutput {
    SPEAKERS,  // SDL_mixer on the system's audio device, silent when there is none
    SILENT,    // never heard; keeps time so IsPlaying behaves as if it were
};

struct AudioDeviceOptions {
    AudioOutput output = AudioOutput::SPEAKERS;
    MixerFormat format;
    // Where clip paths start; empty means the runtime's content folder.
    std::filesystem::path clipRoot;
};

class AudioDevice final : public EngineSystem {
public:
    explicit AudioDevice(Runtime& runtime, AudioDeviceOptions options = {});
    AudioDevice(Runtime& runtime, AudioOutput output);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsSilent() const { return m_Silent != nullptr; }
    AudioBackend& Backend() { return *m_Backend; }
    const AudioBackend& Backend() const { return *m_Backend; }
    // The backend when sounds are silent (to see what played), else null.
    SilentAudioBackend* Silent() const { return m_Silent; }
    AudioClipLibrary& Clips() { return *m_Clips; }
    // The open mixer, if any (a silent device opens SDL's dummy one to decode clips).
    const MixerSession* Mixer() const { return m_Mixer.get(); }

    Result<const AudioClip*> LoadClip(std::string_view path) { return m_Clips->Load(path); }
    // Starts a voice; the listener's current volume and pause hold from its first sample.
    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings);

    // Kept by AudioListener; there should be exactly one enabled.
    void ListenerEnabled();
    void ListenerDisabled();
    int ListenerCount() const { return m_ListenerCount; }

    // First in the frame: the sound clock moves on by the frame's real time, so a sound
    // started during a frame has played exactly the frames that followed it.
    void PollInput() override;

private:
    void ApplyListener(bool force);

    Runtime& m_Runtime;
    // Declared in the order they depend on each other: voices use clips, clips use the mixer.
    std::unique_ptr<MixerSession> m_Mixer;
    std::unique_ptr<AudioClipLibrary> m_Clips;
    std::unique_ptr<AudioBackend> m_Backend;
    SilentAudioBackend* m_Silent = nullptr;
    float m_AppliedVolume = -1;
    bool m_AppliedPause = false;
    int m_ListenerCount = 0;
    bool m_ReportedListeners = false;
};

// The runtime's AudioDevice for a component, or null (said once per run in the log): a scene
// without sound still plays.
AudioDevice* FindAudioDevice(const Component& component);

}  // namespace keldra::engine
