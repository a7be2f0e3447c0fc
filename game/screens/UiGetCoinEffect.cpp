/*
 * Moves one coin through waiting, scattering and being drawn to the target, then raises an event
 * with itself. CoinInitialize sets the route and resets the state, and each CoinUpdate call
 * advances it by one frame. A single timer runs through all the states, and the scatter and the
 * pull each take half of the effect time.
 */
#include "game/screens/UiGetCoinEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "game/stage/EaseUtility.h"

namespace keldra {

using engine::Vec2;

void UiGetCoinEffect::CoinInitialize(int value, Vec2 startPosition, Vec2 endPosition, float effectTime,
                                     float waitTime) {
    m_Value = value;
    m_StartPosition = startPosition;
    m_EndPosition = endPosition;
    m_EffectTime = effectTime;
    m_EffectTimeHalf = effectTime * 0.5f;
    SetPosition(startPosition);
    m_Timer = waitTime;
    // The up vector turned about z by a random angle.
    float angle = engine::SharedRandom().Range(0.0f, 360.0f) * engine::DEG_TO_RAD;
    // An angle of 0 gives (0, 1), straight up, and 90 degrees gives (-1, 0), to the left.
    m_SpreadPosition = startPosition + Vec2{-std::sin(angle), std::cos(angle)} * SPREAD_RANGE;
    SetVisible(false);
    m_State = E_GET_COIN_STATE::WAIT;
}

Vec2 UiGetCoinEffect::GetPosition() const {
    engine::RectTransform* rect = m_RectTransform.Get();
    return rect != nullptr ? rect->AnchoredPosition() : Vec2{};
}

void UiGetCoinEffect::CoinUpdate() {
    // Unscaled time keeps coins flying while game time is slowed or stopped.
    const float deltaTime = GetTime().UnscaledDeltaTime();
    switch (m_State) {
        case E_GET_COIN_STATE::WAIT:
            m_Timer -= deltaTime;
            if (m_Timer <= 0) {
                // The overshoot stays in the timer and counts into the scatter.
                m_State = E_GET_COIN_STATE::SPREAD;
                SetVisible(true);
            }
            break;
        case E_GET_COIN_STATE::SPREAD: {
            m_Timer += deltaTime;
            // An effect time of zero counts as finished at once and avoids dividing by zero.
            float t = m_EffectTimeHalf > 0 ? m_Timer / m_EffectTimeHalf : 1;
            float eased = engine::Clamp01(EaseUtility::Ease(t, EaseUtility::TYPE::OUT_QUADRATIC));
            SetPosition(m_StartPosition + (m_SpreadPosition - m_StartPosition) * eased);
            if (t >= 1) BeginVacuum();
            break;
        }
        case E_GET_COIN_STATE::VACUUM: {
            m_Timer += deltaTime;
            float t = m_EffectTimeHalf > 0 ? m_Timer / m_EffectTimeHalf : 1;
            SetPosition(BezierUtility::Bezier(m_StartPosition, m_BezierControlPosition, m_EndPosition,
                                              EaseUtility::Ease(t, EaseUtility::TYPE::IN_QUADRATIC)));
            if (t >= 1) {
                // State and visibility are settled before the event, so a listener may initialize
                // this coin again without it being overwritten.
                m_State = E_GET_COIN_STATE::END;
                SetVisible(false);
                m_OnFinishEffect.Raise(*this);
            }
            break;
        }
        case E_GET_COIN_STATE::END:
            break;
    }
}

void UiGetCoinEffect::BeginVacuum() {
    m_State = E_GET_COIN_STATE::VACUUM;
    // Keeps the time past the half: with a half of 0.5, a timer at 0.52 starts the pull at 0.02.
    m_Timer -= m_EffectTimeHalf;
    // The curve bulges on along the scatter direction before it turns to the target: the
    // midpoint between here and the target, pushed on by the scatter offset.
    Vec2 here = GetPosition();
    // From start (0, 0), here (0, 10) and end (100, 0), the control point is (0, 10) + (50, 5) =
    // (50, 15). This needs the old start position, so the start moves only afterwards.
    m_BezierControlPosition = (here - m_StartPosition) + (here + m_EndPosition) * 0.5f;
    m_StartPosition = here;
}

void UiGetCoinEffect::SetPosition(Vec2 position) {
    if (engine::RectTransform* rect = m_RectTransform.Get()) rect->SetAnchoredPosition(position);
}

void UiGetCoinEffect::SetVisible(bool visible) {
    if (engine::RectTransform* rect = m_RectTransform.Get()) rect->GetGameObject().SetActive(visible);
}

}  // namespace keldra
