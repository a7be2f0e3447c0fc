/*
 * Draws a mission bar in two steps: SetCount stores the counts and shows the starting state, then
 * StartAnimation runs a routine that moves bar and counter together and raises the finish event.
 * Badge clips go through PlayBadge, which keeps a clip waiting while its player is inactive, and
 * Update retries it.
 */
#include "game/screens/UiMissionProgress.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Definition.h"
#include "game/screens/UiManager.h"
#include "game/stage/EaseUtility.h"

namespace keldra {

std::string UiMissionProgress::FormatCounter(int32_t count, int32_t max) {
    return "(" + std::to_string(count) + "/" + std::to_string(max) + ")";
}

// Unless the mission is already achieved, max is a divisor and must not be zero. With current 3,
// add 2 and max 10, the bar starts at 0.3 and later moves to 0.5.
void UiMissionProgress::SetCount(int32_t current, int32_t add, int32_t max, int32_t coin,
                                 bool isAlreadyAchieved) {
    m_CurrentCount = current;
    m_AddCount = add;
    m_CountMax = max;
    m_IsAlreadyAchieved = isAlreadyAchieved;
    if (engine::Text* coinText = m_CoinText.Get()) coinText->SetText(std::to_string(coin));
    // An achieved mission shows max/max whatever current is. The rates keep their old values,
    // which StartAnimation does not read in this case.
    if (isAlreadyAchieved) {
        SetFill(1);
        if (engine::Text* counter = m_CounterText.Get()) counter->SetText(FormatCounter(max, max));
        PlayBadge(CHECK_ANIMATION);
        return;
    }
    m_CurrentRate = static_cast<float>(current) / static_cast<float>(max);
    m_NextRate = static_cast<float>(current + add) / static_cast<float>(max);
    SetFill(m_CurrentRate);
    SetCounter(current);
    // The empty name plays the default clip, which replaces a tick left from an earlier use.
    PlayBadge({});
}

void UiMissionProgress::StartAnimation() {
    if (m_IsAlreadyAchieved) {
        m_OnFinishAnimation.Raise(true);
        return;
    }
    StartRoutine(StartAddProgress());
}

void UiMissionProgress::StartCoinAnimation() {
    PlayBadge(CHECK_ANIMATION);
}

void UiMissionProgress::Update() {
    if (m_HasPendingBadgeClip) PlayBadge(m_PendingBadgeClip);
}

void UiMissionProgress::PlayBadge(std::string_view clip) {
    // A copy first: `clip` may view the pending name that is replaced below.
    std::string name(clip);
    engine::LegacyAnimation* badge = m_CoinAnimation.Get();
    // A clip player under a hidden panel has not loaded its clips yet.
    m_HasPendingBadgeClip = badge != nullptr && !badge->IsActiveAndEnabled();
    // Overwrites a clip that is still waiting, so the latest request is the one played when the
    // badge shows.
    m_PendingBadgeClip = name;
    if (badge == nullptr || m_HasPendingBadgeClip) return;
    if (name.empty()) {
        badge->Play();
    } else {
        badge->Play(name);
    }
}

engine::Vec2 UiMissionProgress::GetCoinPosition() const {
    UiManager* manager = UiManager::GetInstance();
    engine::LegacyAnimation* badge = m_CoinAnimation.Get();
    if (manager == nullptr || badge == nullptr) return {};
    return manager->ConvertToCanvasPosition(engine::RectTransform::Require(badge->GetGameObject()));
}

engine::Routine UiMissionProgress::StartAddProgress() {
    float elapsed = 0;
    // The last frame draws the bar full; the finish is reported on the frame after it.
    while (elapsed < Definition::RESULT_MISSION_ANIMATION_TIME) {
        elapsed += static_cast<float>(GetTime().DeltaTime());
        float eased = EaseUtility::Ease(elapsed / Definition::RESULT_MISSION_ANIMATION_TIME,
                                        EaseUtility::TYPE::OUT_QUADRATIC);
        SetFill(engine::Lerp(m_CurrentRate, m_NextRate, eased));
        // The cast drops the fraction, so the counter trails the bar. Going from 3 to 5 with eased
        // at 0.75 gives 4.5 and shows 4.
        SetCounter(static_cast<int32_t>(engine::Lerp(
            static_cast<float>(m_CurrentCount), static_cast<float>(m_CurrentCount + m_AddCount), eased)));
        co_await engine::WaitFrames{1};
    }
    m_OnFinishAnimation.Raise(false);
}

void UiMissionProgress::SetCounter(int32_t count) {
    if (engine::Text* counter = m_CounterText.Get()) counter->SetText(FormatCounter(count, m_CountMax));
}

void UiMissionProgress::SetFill(float rate) {
    if (engine::Image* bar = m_Progress.Get()) bar->SetFillAmount(rate);
}

}  // namespace keldra
