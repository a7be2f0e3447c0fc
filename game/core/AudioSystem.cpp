/*
 * Turns data assets into named banks and starts each sound on an object of its own.
 * AudioSystem::Play looks up the name and passes its own object to AudioBank::Play as the parent;
 * that builds a child with a source and a controller, and the controller's Update destroys the
 * child once playback has stopped.
 */
#include "game/core/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"

namespace keldra {

engine::Result<AudioBank> AudioBank::ParseAsset(const engine::JsonValue& json,
                                                const engine::AssetSource& source) {
    if (engine::Status status = json.ExpectObject("an object with m_AudioClip, m_Volume and m_Pitch");
        !status)
        return status.GetError();
    AudioBank bank;
    bank.m_Name = source.name;
    auto clip = json.Required("m_AudioClip");
    if (!clip) return clip.GetError();
    // The braced list runs all four calls before the loop looks at a result; the loop then returns
    // the first failure in list order, so a CheckKeys error comes before a bad value.
    for (engine::Status status :
         {json.CheckKeys({"m_AudioClip", "m_Volume", "m_Pitch"}), json.Read("m_AudioClip", bank.m_AudioClip),
          json.Read("m_Volume", bank.m_Volume), json.Read("m_Pitch", bank.m_Pitch)}) {
        if (!status) return status.GetError();
    }
    if (bank.m_AudioClip.empty()) return clip->Fail("expected the path of a sound file");
    return bank;
}

void AudioBank::Play(engine::GameObject& parent) const {
    engine::Scene& scene = parent.GetScene();
    engine::GameObject& object = scene.CreateObject("Audio ( " + m_Name + " )");
    auto& controller = object.AddComponent<AudioSourceController>();
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(false);
    source.SetClip(m_AudioClip);
    source.SetVolume(m_Volume * 0.5f);
    source.SetPitch(m_Pitch);
    object.GetTransform().SetParent(&parent.GetTransform());
    // Initialize and Play both have to happen before the controller's first Update, which destroys
    // the object when its source is unset or not playing.
    controller.Initialize(source);
    source.Play();
}

void AudioSourceController::Update() {
    if (!m_AudioSource || !m_AudioSource->IsPlaying()) GetScene().Destroy(GetGameObject());
}

void AudioSystem::Awake() {
    Singleton<AudioSystem>::Awake();
    for (const auto& bank : m_StartupBanks) {
        // Empty entries are skipped, and of two banks with the same name the first in the list is
        // kept.
        if (bank && !m_Banks.contains(bank->m_Name)) m_Banks.emplace(bank->m_Name, bank);
    }
    // The only listener, at the origin: every sound is heard from the same place.
    engine::GameObject& listener = GetScene().CreateObject("AudioListener");
    listener.AddComponent<engine::AudioListener>();
    listener.GetTransform().SetParent(&GetTransform());
    listener.GetTransform().SetPosition({0, 0, 0});
    m_Listener = listener;
}

void AudioSystem::Play(const std::string& bankName) {
    auto found = m_Banks.find(bankName);
    if (found == m_Banks.end()) return;
    found->second->Play(GetGameObject());
}

}  // namespace keldra
