#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
// A source on an object that plays one-shots faster than they end (a coin rain) keeps at most
// this many of them; older ones play on, they are only no longer stopped by Stop.
constexpr size_t MAX_ONE_SHOTS = 32;

std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* parent = object.ParentObject(); parent != nullptr;
         parent = parent->ParentObject()) {
        path = parent->Name() + "/" + path;
    }
    return path;
}
}  // namespace

void AudioSource::Awake() {
    // Decoding now keeps the first Play from stalling a frame, and reports a bad path at load.
    if (m_Clip.empty()) return;
    if (AudioDevice* device = FindAudioDevice(*this)) LoadClip(*device, m_Clip);
}

void AudioSource::OnEnable() {
    if (m_PlayOnAwake && !m_Clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    m_Volume = ClampVolume(volume);
    if (m_Voice == NO_VOICE) return;
    if (AudioDevice* device = GetRuntime().GetSystem<AudioDevice>())
        device->Backend().SetVoiceVolume(m_Voice, m_Volume);
}

void AudioSource::Play() {
    // An inactive source has had its OnDisable: nothing would ever stop what it started.
    if (!IsActiveAndEnabled()) return;
    AudioDevice* device = FindAudioDevice(*this);
    if (device == nullptr) return;
    device->Backend().Stop(m_Voice);
    m_Voice = NO_VOICE;
    if (m_Clip.empty()) return;  // a source without a clip is quiet, not wrong
    if (const AudioClip* clip = LoadClip(*device, m_Clip))
        m_Voice = device->Play(*clip, {Volume(), m_Pitch, m_Loop});
}

void AudioSource::PlayOneShot(std::string_view clipPath, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    AudioDevice* device = FindAudioDevice(*this);
    if (device == nullptr) return;
    const AudioClip* clip = LoadClip(*device, clipPath);
    if (clip == nullptr) return;
    VoiceId voice = device->Play(*clip, {Volume() * ClampVolume(volumeScale), m_Pitch, false});
    if (voice == NO_VOICE) return;
    PruneOneShots(*device);
    if (m_OneShots.size() >= MAX_ONE_SHOTS) m_OneShots.erase(m_OneShots.begin());
    m_OneShots.push_back(voice);
}

void AudioSource::Stop() {
    AudioDevice* device = GetRuntime().GetSystem<AudioDevice>();
    if (device != nullptr) {
        device->Backend().Stop(m_Voice);
        for (VoiceId voice : m_OneShots) device->Backend().Stop(voice);
    }
    m_Voice = NO_VOICE;
    m_OneShots.clear();
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = GetRuntime().GetSystem<AudioDevice>();
    if (device == nullptr) return false;
    const AudioBackend& backend = device->Backend();
    if (backend.IsPlaying(m_Voice)) return true;
    for (VoiceId voice : m_OneShots) {
        if (backend.IsPlaying(voice)) return true;
    }
    return false;
}

const AudioClip* AudioSource::LoadClip(AudioDevice& device, std::string_view path) {
    auto loaded = device.LoadClip(path);
    if (loaded) return loaded.Value();
    if (m_ReportedClip != path) {
        LogError(ObjectPath(GetGameObject()), ": AudioSource: ", loaded.ErrorMessage());
        m_ReportedClip = std::string(path);
    }
    return nullptr;
}

void AudioSource::PruneOneShots(AudioDevice& device) {
    std::erase_if(m_OneShots, [&](VoiceId voice) { return !device.Backend().IsPlaying(voice); });
}

}  // namespace keldra::engine
