#pragma once
// Start-up entry points of the balls, the spring, the goals and the hazards.

namespace keldra {

// Registers Ball, BallParent, BallManager, Spring, SpringAnimationReciever, Goal, BossSelector,
// IceController, Thorn, ThornMove, ThronBall, RotateWall and CollisionSwitch with their content
// fields. Safe to call more than once.
void RegisterStageObjectComponents();

// Fixes the class-wide switches of these classes to the values every test group plays with:
// Ball.orbitSupport on, Goal.keyLong on, Spring.autoBall off. Part of the feature switches the
// player record applies at start-up.
void ApplyStageObjectSwitches();

// Lets the skin catalogue dress the balls: PlayerHooks::ApplyBallSkin loads the named skin
// template and puts it on the ball (Ball::SetSkinTemplate). A template that does not load is
// logged once and leaves the balls as they are.
void ConnectBallSkinHook();

// Lets the reward of a cleared level take the coins picked up in it (CoinController::nowGetCoin).
void ConnectPickupHook();

}  // namespace keldra
