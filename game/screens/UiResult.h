#pragma once
// The screen of a cleared level. In order it plays its clear animation, counts the present gauge
// up by the level's gain (and the boss gauge by one block step), offers the present skin when the
// gauge is full, shows the level's coins with a continue button or the coin multiplier with a
// no-thanks button, flies the coins into its counter, and 200 ms after the last coin has landed
// hides itself and raises m_OnFinishResult; the state machine then books the result
// (UserDataManager::ApplyResult) and slides the next stage in.
//
// The state machine gives it the balance before any reward (SetUserCoin) right before the
// transition that shows it; the level counter still holds the cleared level while UiActivate()
// runs and is advanced right after.
//
// Content (prefabs/screens/UiResult.json): the root plays the clear clip, whose events call
// PlayVfxGameClear() and FinishAnimation(); FinishAnimation() shows the delayed part, whose
// animator runs the start clip and, on the triggers "Separation" and "Full", the clips of those
// names, each raising its E_ANIMATION_EVENT_TYPE through the AnimatorEventController beside it.
// The boss gauge, the percentage label, the three-boss bar, the present gauge, the skin icon and
// the score label each sit in a group object of their own (their parent), which the screen shows
// and hides. Buttons call the handlers by name (ClickCall). The treasure panel sits over the
// screen (TreasureBoxController); a key picked up in the level is booked as the screen comes up.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "game/screens/UiObject.h"
#include "game/stage/StageObjectLinks.h"

namespace keldra::engine {
class Animator;
class GameObject;
class Image;
class LegacyAnimation;
class RectTransform;
class Text;
}  // namespace keldra::engine

namespace keldra {

class AnimatorEventController;
class CoinMultiplyButton;
class DisplaySelector;
class UiResultMission;
enum class E_ANIMATION_EVENT_TYPE : int;

// A reward label: a prefix (content) and the number, beside a coin image.
class UiResultGetCoin : public engine::Component {
public:
    engine::Ref<engine::Text> m_NumText;
    engine::Ref<engine::RectTransform> m_CoinTransform;
    std::string m_Prefix;

    void SetCoinText(int32_t numCoin);
    // The coin image, whose canvas position starts a coin flight.
    engine::RectTransform* GetCoinImagePosition() const { return m_CoinTransform.Get(); }
};

class UiResult : public UiObject, public UiResultCallbacks {
public:
    // The source of a coin flight.
    enum class COIN : int { TAP_TO_NEXT = 0, MULTIPY = 1, NO_THANKS = 2 };

    static constexpr std::string_view SEPARATION_TRIGGER = "Separation";
    static constexpr std::string_view FULL_TRIGGER = "Full";
    // The missions panel's fade-out clip, kept with the clips; no code plays it.
    static constexpr std::string_view MISSION_FADEOUT = "ui_result_mission_fadeout";
    static constexpr float GAUGE_ANIMATION_AFTER_WAIT = 0.23f;
    static constexpr float FINISH_DELAY = 0.2f;
    // After the boss percentage: the percent sign drawn small.
    static constexpr std::string_view PERCENT_SUFFIX = "<size=50>%</size>";
    static constexpr std::string_view UNLOCKED_TEXT = "Unlocked";
    static constexpr std::string_view LOST_TEXT = "Lost";
    static constexpr int UNLOCKED_FONT_SIZE = 35;
    static constexpr int LOST_FONT_SIZE = 40;

    engine::Ref<engine::Animator> m_DelayRootAnimator;
    engine::Ref<AnimatorEventController> m_AnimatorEventController;
    engine::Ref<engine::GameObject> m_ButtonRoot;
    engine::Ref<UiResultGetCoin> m_GetCoin;
    engine::Ref<UiResultGetCoin> m_NoThanksCoin;
    engine::Ref<CoinMultiplyButton> m_CoinMultiplyButton;
    engine::Ref<engine::GameObject> m_ContiueButton;
    engine::Ref<DisplaySelector> m_EmotionalTextSelector;
    engine::Ref<DisplaySelector> m_EmojiSelector;
    engine::Ref<engine::RectTransform> m_CoinIconTransform;
    engine::Ref<engine::Text> m_UserCoinText;
    engine::Ref<engine::Text> m_PresentProgressText;
    engine::Ref<engine::Image> m_PresentProgressBar;
    engine::Ref<engine::Image> m_SkinIcon;
    engine::Ref<engine::Image> m_SkinIconCover;
    // The won skin's live preview; its Image (when it has one) shows the skin's thumbnail.
    engine::Ref<engine::GameObject> m_SkinIconMovie;
    engine::Ref<engine::GameObject> m_PresentCoin;
    engine::Ref<engine::GameObject> m_SkinReactRoot;
    engine::Ref<engine::Text> m_SkinReactText;
    engine::Ref<UiResultMission> m_ResultMission;
    engine::Ref<engine::LegacyAnimation> m_MissionAnimation;
    engine::Ref<engine::Image> m_ProgressMask;
    engine::Ref<engine::Text> overPlayerText;
    engine::Ref<engine::Image> bossProgress;
    engine::Ref<engine::Text> total;

    // The boss gauge's fill after the 1st to 6th level of a block of six.
    static constexpr float progressData[6] = {0.17f, 0.32f, 0.48f, 0.64f, 0.79f, 1.0f};
    // The share of players passed, shown after the 1st to 13th boss (99 after that).
    static constexpr int32_t overPlayers[13] = {73, 79, 86, 89, 91, 92, 94, 95, 96, 97, 97, 98, 99};

    static inline int32_t totalScore = 0;
    static inline int32_t thisScore = 0;
    static constexpr std::string_view totalKey = "totalScore";
    // Fixed to true at start-up.
    static inline bool overPlayersTextIs = false;
    // Nothing sets it: the score label stays hidden.
    static inline bool totalScoreIs = false;

    engine::Event<> m_OnFinishResult;

    void Awake() override;

    // The balance before the reward; the counter counts up from it.
    void SetUserCoin(int32_t coin);
    int32_t GetUserCoin() const { return m_DispUserCoin; }
    // The coin counter's icon in canvas coordinates (the target of coin flights).
    engine::Vec2 GetUserCoinPosition() const;

    // Called by the clear clip's events.
    void PlayVfxGameClear();
    void FinishAnimation();

    void OnSelectContinueButton();
    void OnSelectGetx3Button();
    void OnSelectNoThanksButton();
    void OnSelectGetSkinButton();
    void OnSelectLoseSkinButton();

    void UiInitialize() override;
    void UiActivate() override;
    void UiDeactivate() override;

    // Whether the cleared level offers the coin multiplier (5, 9, 13, ...).
    static bool IsMultiplyLevel(int32_t level) { return level > 4 && level % 4 == 1; }
    // The boss percentage label after boss `bossCount` (1 for level 6).
    static std::string OverPlayerText(int32_t bossCount);

    bool IsFinishFull() const { return m_IsFinishFull; }
    bool IsNoThanksPushed() const { return nothanksPushed; }
    float TargetBossProgress() const { return targetBossProgress; }

private:
    void OnAnimationEvent(E_ANIMATION_EVENT_TYPE type);
    engine::Routine GaugeRoutine();
    void SetPresentGauge(int32_t progress);
    void ShowBossBlock(int32_t level);
    void ShowPresentTarget();
    void ShowScore();
    void OnPresentAdvertReceived();
    void ConfirmPresent();
    void ShowReaction(std::string_view text, int fontSize);
    void OnMultiplyAdvertReceived();
    void OnMultiplyAdvertFailed();
    void StartGetCoinEffect(COIN coin);
    void OnCoinVacuumed(int value);
    void OnAchievedMission(engine::Vec2 position, int32_t coin);
    void OnFinishMissionAnimation() {}
    void OnFinishGetCoinEffect();
    void FinishResult();
    void FireTrigger(std::string_view trigger);
    void RedrawUserCoin();

    int32_t m_DispUserCoin = 0;
    bool m_IsFinishFull = false;
    bool nothanksPushed = false;
    float targetBossProgress = 0;
    // The multiplier decision, taken once per result for the cleared level.
    bool m_IsMultiply = false;
    engine::ListenerId m_CoinVacuumedListener = 0;
    engine::TimerHandle m_FinishTimer;
};

}  // namespace keldra
