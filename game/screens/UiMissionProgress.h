#pragma once
// One bar of the result screen's missions panel: a filled bar, a "(count/target)" counter and a
// coin badge. It is set to the mission's count before the level and its addition, fills from one
// to the other over RESULT_MISSION_ANIMATION_TIME when started, and reports the end of its
// animation (at once, with true, when the mission was reached before this level).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace keldra::engine {
class Image;
class LegacyAnimation;
class Text;
}  // namespace keldra::engine

namespace keldra {

class UiMissionProgress : public engine::Component {
public:
    static constexpr std::string_view CHECK_ANIMATION = "ui_result_mission_coin_check";
    // Kept with the clips for designers; no code plays it.
    static constexpr std::string_view CHECK_INSTANT_ANIMATION = "ui_result_mission_coin_check_instant";

    engine::Ref<engine::Image> m_Progress;
    engine::Ref<engine::Text> m_CounterText;
    engine::Ref<engine::Text> m_CoinText;
    // Its default clip is the badge at rest; CHECK_ANIMATION ticks it off.
    engine::Ref<engine::LegacyAnimation> m_CoinAnimation;

    // Raised when the bar has finished, with whether the mission was reached before this level.
    engine::Event<bool> m_OnFinishAnimation;

    // A badge clip asked for while the panel was hidden plays once it shows.
    void Update() override;

    void SetCount(int32_t current, int32_t add, int32_t max, int32_t coin, bool isAlreadyAchieved);
    void StartAnimation();
    void StartCoinAnimation();
    // The badge's place on the canvas (the start of its coin flight).
    engine::Vec2 GetCoinPosition() const;

    bool IsAlreadyAchieved() const { return m_IsAlreadyAchieved; }

    // "({0}/{1})".
    static std::string FormatCounter(int32_t count, int32_t max);

private:
    engine::Routine StartAddProgress();
    void SetCounter(int32_t count);
    void SetFill(float rate);
    // Plays `clip` on the badge (empty: its default clip), now or as soon as the badge shows.
    void PlayBadge(std::string_view clip);

    int32_t m_CurrentCount = 0;
    int32_t m_AddCount = 0;
    int32_t m_CountMax = 1;
    bool m_IsAlreadyAchieved = false;
    float m_CurrentRate = 0;
    float m_NextRate = 0;
    std::string m_PendingBadgeClip;
    bool m_HasPendingBadgeClip = false;
};

}  // namespace keldra
