/*
 * Slides the stage labels by a countdown. RequestStageChange fills the next label and sets
 * m_Timer; UiUpdate counts it down and places both labels from the share of time gone. At the end
 * the text moves over to the current label and both return to their resting places, so the same
 * two labels serve each change.
 */
#include "game/screens/UiHeader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Definition.h"
#include "game/stage/AssetManager.h"

namespace keldra {

namespace {
std::string StageLabel(int num) {
    AssetManager* assets = AssetManager::GetInstance();
    return assets != nullptr ? assets->GetStageTex(num)
                             : std::string(UiHeader::STAGE_TITLE) + std::to_string(num);
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}
}  // namespace

void UiHeader::UiActivate() {
    SetAncherdPositionX(m_NextStageNumberText.Get(), SLIDE_DISTANCE);
    GetGameObject().SetActive(true);
}

void UiHeader::UiDeactivate() {
    GetGameObject().SetActive(false);
}

void UiHeader::SetCurrentStageNumber(int num) {
    SetLabel(m_StageNumberText.Get(), StageLabel(num));
}

void UiHeader::RequestStageChange(int num) {
    SetLabel(m_NextStageNumberText.Get(), StageLabel(num));
    m_Timer = Definition::STAGE_CHANGE_TIME;
}

void UiHeader::UiUpdate() {
    if (m_Timer <= 0) return;
    m_Timer -= GetTime().DeltaTime();
    // Half way through, t is 0.5 and the labels stand at -500 and 500. The clamp keeps the last
    // frame, where m_Timer can drop below 0, from overshooting.
    const float t =
        std::clamp((Definition::STAGE_CHANGE_TIME - m_Timer) / Definition::STAGE_CHANGE_TIME, 0.0f, 1.0f);
    SetAncherdPositionX(m_StageNumberText.Get(), -SLIDE_DISTANCE * t);
    SetAncherdPositionX(m_NextStageNumberText.Get(), SLIDE_DISTANCE * (1 - t));
    if (m_Timer > 0) return;
    // The current label takes the new text as it returns to 0, so the jump back does not show.
    if (m_StageNumberText && m_NextStageNumberText)
        m_StageNumberText->SetText(m_NextStageNumberText->GetText());
    SetAncherdPositionX(m_StageNumberText.Get(), 0);
    SetAncherdPositionX(m_NextStageNumberText.Get(), SLIDE_DISTANCE);
}

void UiHeader::SetAncherdPositionX(engine::Text* label, float x) {
    if (label == nullptr) return;
    auto* rect = label->GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

}  // namespace keldra
