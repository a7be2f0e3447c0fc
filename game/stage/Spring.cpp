/*
 * Fires pooled balls in a cycle from fixed physics steps. SetBall parks the pool,
 * ShotBallAnimation arms the launcher, and from then on FixedUpdate fires through ShotInMany while
 * hold or goaled is set. The hold flag is static, so it is shared by all springs and outlives a
 * stage, while the counters and the pool belong to one spring.
 */
#include "game/stage/Spring.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/AudioSystem.h"
#include "game/core/Vibration.h"

namespace keldra {

void Spring::SetBall(const std::vector<engine::Ref<Ball>>& balls) {
    nowSpringPosition = this;
    m_Ball = balls.empty() ? engine::Ref<Ball>() : balls.front();
    m_Balls = balls;
    for (const engine::Ref<Ball>& ball : m_Balls) {
        if (!ball) continue;
        PlaceAtMuzzle(*ball);
        ball->GetGameObject().SetActive(false);
    }
    if (m_Ball) {
        // Ball 0 is seen in the spring and travels with the stage until it is shot.
        m_Ball->GetGameObject().SetActive(true);
        if (m_SetPlayerTransform)
            m_Ball->GetTransform().SetParent(&m_SetPlayerTransform->GetTransform(), true);
        if (StageManagerSwitches::smallBall)
            m_Ball->GetTransform().SetLocalScale({SMALL_BALL_SCALE, SMALL_BALL_SCALE, SMALL_BALL_SCALE});
    }
    m_HasAlreadyShot = false;
    ShowCounter();
    if (human) human->SetActive(false);
}

void Spring::PlaceAtMuzzle(Ball& ball) const {
    engine::Transform& transform = ball.GetTransform();
    // Local zero means the muzzle's origin only while the ball is its child, so the position is
    // set between the two parent changes.
    if (m_SetPlayerTransform) {
        transform.SetParent(&m_SetPlayerTransform->GetTransform(), true);
        transform.SetLocalPosition({0, 0, 0});
    }
    transform.SetRotation(GetTransform().Rotation());
    engine::GameObject* parent = BallParent::ballParent.Get();
    transform.SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, true);
}

void Spring::ShowCounter() const {
    if (count) count->m_Text = std::to_string(ballCounter);
}

void Spring::StartShot() {
    if (StageManagerSwitches::holdGame) ShotBallAnimation();
}

void Spring::ShotBallAnimation() {
    if (m_Animator) m_Animator->SetBool(MANY_BALL_BOOL, true);
    started = true;
    m_HasAlreadyShot = true;
    m_OnReleaseBall.Raise();
}

void Spring::HoldStart() {
    hold = true;
    holdingTime = 0;
    // The first shot of a hold goes in the very next physics step.
    shotTime = 0;
    if (UiInGameCallbacks::tutorialOnOff) UiInGameCallbacks::tutorialOnOff(false);
}

void Spring::HoldEnd() {
    hold = false;
}

void Spring::Goal() {
    holdingTime = HOLDING_TIME_AFTER_GOAL;
    goaled = autoBall;
}

void Spring::StopShotAnimation() {
    if (m_Animator) m_Animator->SetSpeed(0);
}

float Spring::ShotInterval() const {
    // With shotSpan 2, a holdingTime of 0 gives 2 / 10 = 0.2 s. At 12 shots 12 / 1.5 = 8 reaches
    // the cap, and the result stays at 2 / 18, about 0.11 s.
    return shotSpan / (std::min(FASTEST_HOLD_STEP, static_cast<float>(holdingTime) / 1.5f) + SLOWEST_DIVISOR);
}

void Spring::FixedUpdate() {
    if (!started) return;
    // Game time: slow motion slows the shots too.
    shotTime -= GetTime().DeltaTime();
    if (!hold && !goaled) return;
    // shotTime counts down from shotSpan, so the test asks whether the interval has passed: with a
    // span of 2 and an interval of 0.2, the next shot comes once shotTime is below 1.8.
    if (shotTime < shotSpan - ShotInterval()) {
        shotTime = shotSpan;
        ShotInMany();
        ++holdingTime;
        if (hold) VibrationUtility::PlayVib(VIB_TYPE::ImpactLight);
    }
}

void Spring::ShotInMany() {
    if (m_Balls.empty()) return;
    Ball* item = m_Balls[static_cast<size_t>(ballIndex)].Get();
    if (item == nullptr) return;
    // Out of balls, the retry hint is raised only before a goal; a goaled spring fires nothing and
    // raises no hint.
    if (ballCounter <= 0 && StageManagerSwitches::ballLimit) {
        if (!goaled && UiInGameCallbacks::retryAnimate) UiInGameCallbacks::retryAnimate();
        return;
    }
    --ballCounter;
    ShowCounter();
    if (AudioSystem* audio = AudioSystem::GetInstance()) audio->Play(AudioNameDefinition::SE_PO);
    // The pool is used in a cycle: a ball still in flight is taken back when its slot comes up.
    ballIndex = (ballIndex + 1) % static_cast<int32_t>(m_Balls.size());
    item->GetGameObject().SetActive(true);
    if (m_Animator) m_Animator->SetTrigger(START_TRIGGER);
    PlaceAtMuzzle(*item);
    // Set after PlaceAtMuzzle, because a local scale is relative to the parent, which that call
    // has just changed.
    float scale = StageManagerSwitches::smallBall ? SMALL_BALL_SCALE : SHOT_BALL_SCALE;
    item->GetTransform().SetLocalScale({scale, scale, scale});
    item->Shot();
}

}  // namespace keldra
