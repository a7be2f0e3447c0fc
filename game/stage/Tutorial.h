#pragma once
// One tutorial line of a stage: where the player should draw, shown by a hand that draws a
// preview wall from the start point to the end point over and over. The line's own object
// carries a trigger where the ball should pass; a ball entering it while the line is armed
// starts the hint over and tells the tutorial manager, which freezes the game. The object's
// position is also the point a stroke is judged against.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "game/stage/Wall.h"

namespace keldra {

class Tutorial : public engine::Component {
public:
    float m_WaitingTime = 1;    // seconds the finished preview stays before the hint repeats
    float m_AnimationTime = 2;  // seconds the hand takes from start to end
    engine::Ref<engine::GameObject> m_Hand;
    engine::Ref<Wall> m_Wall;  // the preview wall, marked as a tutorial wall
    engine::Ref<engine::GameObject> m_StartTransform;
    engine::Ref<engine::GameObject> m_EndTransform;
    // A ball entered the armed line's trigger.
    engine::Event<> m_OnTrigger;
    // The hint was started in hold mode: the first line of a stage plays from the moment the
    // stage is shown, so it must stay visible and armed when it starts.
    bool started = false;

    // Shows the hint and (re)starts its animation from the beginning.
    void StartTutoarial();
    // Disarms and hides the line.
    void StopTutorial();
    void SetIsActive() { m_IsActive = true; }
    bool IsActive() const { return m_IsActive; }
    bool IsHintRunning() const { return m_TutorialMoveUpdate.IsPending(); }
    engine::Vec2 GetTutorialStartPosition() const;
    engine::Vec2 GetTutorialEndPosition() const;

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    void StepHint(float deltaSeconds);
    void PlaceHint(engine::Vec3 start, engine::Vec3 point);
    void ShowHint(bool show);
    engine::Vec3 StartPoint() const;
    engine::Vec3 EndPoint() const;

    bool m_IsActive = false;
    engine::TimerHandle m_TutorialMoveUpdate;
    float m_MoveTime = 0;
    float m_WaitTime = 0;
};

}  // namespace keldra
