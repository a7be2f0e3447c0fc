#pragma once
// Every short sound effect of the game plays by name through AudioSystem::Play. A sound bank is
// a data asset (content/sounds/banks/<name>.json) pairing a clip with a volume and a pitch;
// each play gets its own short-lived object, so any number of sounds overlap.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "game/core/Singleton.h"

namespace keldra {

struct AudioNameDefinition {
    static constexpr const char* SE_BUTTON = "se_button";
    static constexpr const char* SE_CRACKER = "se_cracker";
    static constexpr const char* SE_DRAW = "se_draw";
    static constexpr const char* SE_GOAL = "se_goal";
    static constexpr const char* SE_HIT = "se_hit";
    static constexpr const char* SE_PUSH = "se_push";
    static constexpr const char* SE_RESULT_CLEAR = "se_result_clear";
    static constexpr const char* SE_RESULT_LOSE = "se_result_lose";
    static constexpr const char* SE_TAP_BUTTON = "se_tap_button";
    static constexpr const char* SE_TAP_REVERT_BUTTON = "se_tap_revert_button";
    static constexpr const char* SE_GACHA = "se_gacha";
    static constexpr const char* SE_GET = "se_get";
    static constexpr const char* SE_PO = "se_po";
    static constexpr const char* SE_CHARIN = "se_charin";
    static constexpr const char* SE_BISHI = "se_bishi";

    static constexpr const char* ALL[] = {
        SE_BUTTON, SE_CRACKER,      SE_DRAW,        SE_GOAL,       SE_HIT,
        SE_PUSH,   SE_RESULT_CLEAR, SE_RESULT_LOSE, SE_TAP_BUTTON, SE_TAP_REVERT_BUTTON,
        SE_GACHA,  SE_GET,          SE_PO,          SE_CHARIN,     SE_BISHI};
};

struct AudioBank {
    std::string m_Name;       // the asset's name, under which it is played
    std::string m_AudioClip;  // content path of the WAV or OGG file
    float m_Volume = 1;       // the clip plays at half of this
    float m_Pitch = 1;

    static engine::Result<AudioBank> ParseAsset(const engine::JsonValue& json,
                                                const engine::AssetSource& source);
    // Plays on a new object under `parent`; the object goes when the clip ends.
    void Play(engine::GameObject& parent) const;
};

// Watches one playing sound and removes its object once the sound has ended.
class AudioSourceController : public engine::Component {
public:
    void Initialize(engine::AudioSource& source) { m_AudioSource = source; }
    void Update() override;

private:
    engine::Ref<engine::AudioSource> m_AudioSource;
};

class AudioSystem : public Singleton<AudioSystem> {
public:
    std::vector<engine::AssetPtr<AudioBank>> m_StartupBanks;

    // Plays the bank registered under this name; an unknown name plays nothing.
    void Play(const std::string& bankName);
    bool HasBank(const std::string& bankName) const { return m_Banks.contains(bankName); }

protected:
    void Awake() override;

private:
    std::map<std::string, engine::AssetPtr<AudioBank>, std::less<>> m_Banks;
    engine::Ref<engine::GameObject> m_Listener;
};

}  // namespace keldra
