#pragma once
// The spring launcher of a stage. It holds the stage's pool of balls at its muzzle and, once
// the level has started, shoots them one at a time along its own up direction for as long as
// the shoot control is held. The longer the hold, the faster the shots; each shot uses up one
// ball of the counter, and with none left the in-game screen is asked to point at restart.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/TextMesh.h"
#include "game/stage/Ball.h"

namespace keldra {

class Spring : public engine::Component {
public:
    static constexpr const char* START_TRIGGER = "Start";
    static constexpr const char* MANY_BALL_BOOL = "ManyBall";
    // Shots of one hold after which the interval stops shrinking, in units of 1.5 shots.
    static constexpr float FASTEST_HOLD_STEP = 8;
    static constexpr float SLOWEST_DIVISOR = 10;
    // holdingTime once a goal has completed: shots come at the fastest rate from then on.
    static constexpr int32_t HOLDING_TIME_AFTER_GOAL = 30;
    static constexpr float SHOT_BALL_SCALE = 0.4f;
    static constexpr float SMALL_BALL_SCALE = 0.3f;

    // The spring of the most recently initialised stage.
    static inline engine::Ref<Spring> nowSpringPosition;
    // The shoot control is held.
    static inline bool hold = false;
    // After a goal, shoot on without the control being held; off after start-up.
    static inline bool autoBall = true;

    engine::Ref<engine::GameObject> m_SetPlayerTransform;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::TextMesh> count;
    engine::Ref<engine::GameObject> human;
    float shotSpan = 2;
    int32_t ballCounter = 30;

    // Raised when the spring is armed for the level.
    engine::Event<> m_OnReleaseBall;

    // Takes the stage's pool: every ball waits at the muzzle, ball 0 is shown in the spring.
    void SetBall(const std::vector<engine::Ref<Ball>>& balls);
    // Arms the spring when the level starts.
    void StartShot();
    // The release: arms the spring and raises m_OnReleaseBall.
    void ShotBallAnimation();
    void HoldStart();
    void HoldEnd();
    // A goal has completed.
    void Goal();
    // Freezes the spring's animation (a panel opened before the level started).
    void StopShotAnimation();

    bool HasAlreadyShot() const { return m_HasAlreadyShot; }
    bool IsStarted() const { return started; }
    bool IsGoaled() const { return goaled; }
    int32_t GetBallCounter() const { return ballCounter; }
    int32_t GetHoldingTime() const { return holdingTime; }
    int32_t GetBallIndex() const { return ballIndex; }
    float GetShotTime() const { return shotTime; }
    const std::vector<engine::Ref<Ball>>& GetBalls() const { return m_Balls; }

    void FixedUpdate() override;

private:
    // Seconds that must pass after a shot before the next one, by the shots of this hold.
    float ShotInterval() const;
    void ShotInMany();
    // Under the muzzle at its origin, facing the spring's way, then back under the ball parent.
    void PlaceAtMuzzle(Ball& ball) const;
    void ShowCounter() const;

    engine::Ref<Ball> m_Ball;
    std::vector<engine::Ref<Ball>> m_Balls;
    bool m_HasAlreadyShot = false;
    bool goaled = false;
    bool started = false;
    float shotTime = 0;
    int32_t ballIndex = 0;
    int32_t holdingTime = 0;
};

// Sits on the spring's animated part and passes the animation's release event on.
class SpringAnimationReciever : public engine::Component {
public:
    engine::Ref<Spring> spring;

    void ShotBallAnimation() {
        if (spring) spring->ShotBallAnimation();
    }
};

}  // namespace keldra
