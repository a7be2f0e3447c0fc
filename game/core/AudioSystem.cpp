#include "game/core/AudioSystem.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"

namespace keldra {

engine::Result<AudioBank> AudioBank::ParseAsset(const nlohmann::json& json,
                                                const engine::AssetSource& source) {
    auto fail = [&](const std::string& what) { return engine::Error{source.file + ": " + what}; };
    if (!json.is_object()) return fail("expected an object with m_AudioClip, m_Volume and m_Pitch");
    AudioBank bank;
    bank.m_Name = source.name;
    for (const auto& [key, value] : json.items()) {
        if (key == "m_AudioClip") {
            if (!value.is_string()) return fail("m_AudioClip: expected the path of a sound file");
            bank.m_AudioClip = value.get<std::string>();
        } else if (key == "m_Volume" || key == "m_Pitch") {
            if (!value.is_number()) return fail(key + ": expected a number");
            (key == "m_Volume" ? bank.m_Volume : bank.m_Pitch) = value.get<float>();
        } else {
            return fail("unknown field '" + key + "'");
        }
    }
    if (bank.m_AudioClip.empty()) return fail("m_AudioClip: missing field");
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
    controller.Initialize(source);
    source.Play();
}

void AudioSourceController::Update() {
    if (!m_AudioSource || !m_AudioSource->IsPlaying()) GetScene().Destroy(GetGameObject());
}

void AudioSystem::Awake() {
    Singleton<AudioSystem>::Awake();
    for (const auto& bank : m_StartupBanks) {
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
