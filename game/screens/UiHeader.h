#pragma once
// The strip at the top of the screen with the level label ("Level 3", "Boss 1"). When the stage
// changes, the next level's label slides in from the right while the current one slides out to
// the left, in step with the stage slide (STAGE_CHANGE_TIME of game time).
#include <string_view>

#include "engine/ui/Text.h"
#include "game/screens/UiObject.h"

namespace keldra {

class UiHeader : public UiObject {
public:
    static constexpr std::string_view STAGE_TITLE = "Level ";
    // Canvas units the labels travel: the next label waits this far to the right.
    static constexpr float SLIDE_DISTANCE = 1000.0f;

    engine::Ref<engine::Text> m_StageNumberText;
    engine::Ref<engine::Text> m_NextStageNumberText;

    void UiActivate() override;
    void UiDeactivate() override;
    void UiUpdate() override;

    // The current level's label, at once.
    void SetCurrentStageNumber(int num);
    // The next label shows `num` and the slide starts (again, when one is running).
    void RequestStageChange(int num);

    float GetTimer() const { return m_Timer; }

private:
    static void SetAncherdPositionX(engine::Text* label, float x);

    float m_Timer = 0;
};

}  // namespace keldra
