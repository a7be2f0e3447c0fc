/*
 * Picks a backend and a mixer once at construction, then builds the clip library to suit them. The
 * listener's volume and pause are class-wide values that nothing pushes here, so they are polled:
 * before each voice starts and once a frame ahead of the clock. The last values sent are
 * remembered, and the backend is called again only when one changes.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace keldra::engine {

AudioDevice::AudioDevice(Runtime& runtime, AudioDeviceOptions options) : m_Runtime(runtime) {
    if (options.output == AudioOutput::SPEAKERS) {
        auto opened = MixerSession::Open(MixerDriver::SYSTEM, options.format);
        if (opened) {
            m_Mixer = std::move(opened.Value());
            m_Backend = std::make_unique<MixerAudioBackend>();
        } else {
            LogWarning("audio: no sound device (", opened.ErrorMessage(), "); the game plays silently");
        }
    }
    // Reached both when silence was asked for and when the speakers failed to open.
    if (m_Backend == nullptr) {
        // Only to decode clips and so know their lengths. Without it WAV lengths are still
        // read; OGG clips then fail to load with a message that says why.
        if (auto dummy = MixerSession::Open(MixerDriver::DUMMY, options.format))
            m_Mixer = std::move(dummy.Value());
        auto silent = std::make_unique<SilentAudioBackend>();
        // Taken before the move empties `silent`; m_Backend owns the object.
        m_Silent = silent.get();
        m_Backend = std::move(silent);
    }
    std::filesystem::path root = options.clipRoot.empty() ? runtime.ContentRoot() : options.clipRoot;
    // Needs the backend chosen first: its Keeping() decides whether decoded samples stay in
    // memory. The mixer may still be null here.
    m_Clips = std::make_unique<AudioClipLibrary>(root, m_Mixer.get(), m_Backend->Keeping());
    ApplyListener(true);
}

namespace {
AudioDeviceOptions WithOutput(AudioOutput output) {
    AudioDeviceOptions options;
    options.output = output;
    return options;
}
}  // namespace

AudioDevice::AudioDevice(Runtime& runtime, AudioOutput output) : AudioDevice(runtime, WithOutput(output)) {}

AudioDevice::~AudioDevice() = default;

VoiceId AudioDevice::Play(const AudioClip& clip, const VoiceSettings& settings) {
    ApplyListener(false);
    return m_Backend->Play(clip, settings);
}

void AudioDevice::ListenerEnabled() {
    ++m_ListenerCount;
    if (m_ListenerCount > 1 && !m_ReportedListeners) {
        LogWarning("audio: ", m_ListenerCount, " AudioListeners are enabled; a scene should have one");
        m_ReportedListeners = true;
    }
}

void AudioDevice::ListenerDisabled() {
    // Stops at zero, so an unmatched call cannot make the count negative and hide a later
    // duplicate.
    if (m_ListenerCount > 0) --m_ListenerCount;
}

void AudioDevice::PollInput() {
    // Before Advance, so a pause set since the last poll also holds back this frame's time in the
    // silent backend.
    ApplyListener(false);
    m_Backend->Advance(m_Runtime.GetTime().UnscaledDeltaTime());
}

void AudioDevice::ApplyListener(bool force) {
    float volume = AudioListener::Volume();
    if (force || volume != m_AppliedVolume) m_Backend->SetMasterVolume(volume);
    bool paused = AudioListener::IsPaused();
    if (force || paused != m_AppliedPause) m_Backend->SetPaused(paused);
    m_AppliedVolume = volume;
    m_AppliedPause = paused;
}

AudioDevice* FindAudioDevice(const Component& component) {
    AudioDevice* device = component.GetRuntime().GetSystem<AudioDevice>();
    if (device == nullptr && component.GetRuntime().FirstReportOf("no AudioDevice"))
        LogWarning("audio: the runtime has no AudioDevice; sounds are skipped");
    return device;
}

}  // namespace keldra::engine
