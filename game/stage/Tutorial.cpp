/*
 * Plays the hint of one tutorial line as a loop on a per-frame timer: hand and preview wall travel
 * from start to end, rest there, then begin again. The trigger or a direct StartTutoarial call
 * launches the timer and StopTutorial ends it. m_MoveTime and m_WaitTime hold the place in the
 * cycle, and the end points are read afresh at each step, so the hint follows markers that move.
 */
#include "game/stage/Tutorial.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/Definition.h"
#include "game/stage/TutorialManager.h"

namespace keldra {

using engine::Vec3;

namespace {
// An unset marker reads as (0, 0, 0) instead of failing.
Vec3 PositionOf(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* target = object.Get();
    return target != nullptr ? target->GetTransform().Position() : Vec3{};
}
}  // namespace

Vec3 Tutorial::StartPoint() const {
    return PositionOf(m_StartTransform);
}
Vec3 Tutorial::EndPoint() const {
    return PositionOf(m_EndTransform);
}
engine::Vec2 Tutorial::GetTutorialStartPosition() const {
    return StartPoint().XY();
}
engine::Vec2 Tutorial::GetTutorialEndPosition() const {
    return EndPoint().XY();
}

void Tutorial::Start() {
    const Vec3 start = StartPoint();
    PlaceHint(start, start);
    // If StartTutoarial already ran in hold mode, started is true here and the playing hint stays
    // visible.
    ShowHint(started);
    m_IsActive = started;
}

void Tutorial::OnTriggerEnter2D(engine::GameObject& other) {
    // Entering does not disarm the line, so another ball restarts the hint and raises the event
    // again.
    if (!m_IsActive || !other.CompareTag(Definition::PLAYER_TAG)) return;
    StartTutoarial();
    m_OnTrigger.Raise();
}

void Tutorial::StartTutoarial() {
    if (TutorialManager::s_IsHoldGame != nullptr && TutorialManager::s_IsHoldGame()) started = true;
    ShowHint(true);
    // The old timer goes first, so that two never step the same clocks.
    m_TutorialMoveUpdate.Cancel();
    m_MoveTime = 0;
    m_WaitTime = 0;
    // Real time: the hint is what the player watches while the game is frozen.
    m_TutorialMoveUpdate = GetRuntime().Timers().EveryFrame(
        engine::Ref<engine::Object>(this), [this] { StepHint(GetTime().UnscaledDeltaTime()); });
}

void Tutorial::StopTutorial() {
    m_IsActive = false;
    m_TutorialMoveUpdate.Cancel();
    ShowHint(false);
}

void Tutorial::StepHint(float deltaSeconds) {
    const Vec3 start = StartPoint();
    const Vec3 end = EndPoint();
    if (m_MoveTime < m_AnimationTime) {
        // Capping at m_AnimationTime makes the last step land exactly on the end. With 2 seconds,
        // a m_MoveTime of 0.5 gives t = 0.25, a quarter of the way; a duration of 0 skips this
        // branch and its division.
        m_MoveTime = std::min(m_MoveTime + deltaSeconds, m_AnimationTime);
        const float t = engine::Clamp01(m_MoveTime / m_AnimationTime);
        PlaceHint(start, start + (end - start) * t);
        return;
    }
    PlaceHint(start, end);
    if (m_WaitTime < m_WaitingTime) {
        m_WaitTime = std::min(m_WaitTime + deltaSeconds, m_WaitingTime);
    } else {
        m_MoveTime = 0;
        m_WaitTime = 0;
    }
}

// The hand at `point`, the preview wall grown from the start up to it.
void Tutorial::PlaceHint(Vec3 start, Vec3 point) {
    if (engine::GameObject* hand = m_Hand.Get()) hand->GetTransform().SetPosition(point);
    if (Wall* wall = m_Wall.Get()) wall->ChangeSize(start, point);
}

void Tutorial::ShowHint(bool show) {
    if (engine::GameObject* hand = m_Hand.Get()) hand->SetActive(show);
    if (Wall* wall = m_Wall.Get()) wall->GetGameObject().SetActive(show);
}

}  // namespace keldra
