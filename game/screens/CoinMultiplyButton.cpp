/*
 * Keeps the offer's rate and base coins and redraws both labels whenever the rate is set. The
 * countdown has no clock of its own: while a step function is stored, each loop start reported by
 * the clip may take one off the rate.
 */
#include "game/screens/CoinMultiplyButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace keldra {

void CoinMultiplyButton::Set(const Info& info) {
    GetGameObject().SetActive(info.Active);
    // The base goes in before the rate, because setting the rate redraws the amount from it: rate
    // 3 with base 20 shows 60.
    m_BaseCoin = info.BaseCoin;
    SetMultiplyRate(info.MultiplyRate);
    m_MinMultiplyRate = info.MinMultiplyRate;
    m_IsCountDown = info.IsCountDown;
}

void CoinMultiplyButton::ActivateButton() {
    if (engine::Button* button = m_Button.Get()) button->SetInteractable(true);
}

void CoinMultiplyButton::DeactivateButton() {
    if (engine::Button* button = m_Button.Get()) button->SetInteractable(false);
}

void CoinMultiplyButton::StartCountDown() {
    if (!m_IsCountDown) return;
    // Replaced, never added: a second start must not make the rate fall twice as fast.
    m_LoopStartEvent = [this] { CountDownStep(); };
}

void CoinMultiplyButton::StopCountDown() {
    m_LoopStartEvent = nullptr;
}

void CoinMultiplyButton::OnLoopStart() {
    if (m_LoopStartEvent) m_LoopStartEvent();
}

engine::RectTransform* CoinMultiplyButton::GetCoinImagePosition() const {
    return m_CoinRectTransform.Get();
}

void CoinMultiplyButton::SetMultiplyRate(int32_t rate) {
    m_MultiplyRate = rate;
    Redraw();
}

void CoinMultiplyButton::CountDownStep() {
    // The rate stops at the minimum: from 4 with a minimum of 2, three loop starts give 3, 2, 2.
    if (m_MinMultiplyRate < m_MultiplyRate) SetMultiplyRate(m_MultiplyRate - 1);
}

void CoinMultiplyButton::Redraw() {
    if (engine::Text* rate = m_MultiplyRateText.Get()) rate->SetText(std::to_string(m_MultiplyRate));
    if (engine::Text* coins = m_NumCoinText.Get())
        coins->SetText(std::to_string(m_MultiplyRate * m_BaseCoin));
}

}  // namespace keldra
