#include "game/stage/PenAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace keldra {

void PenAnimation::OnEnable() {
    GetTransform().SetRotation(engine::Quat::Euler(0, 0, REST_ANGLE));
}

void PenAnimation::Update() {
    const double realTime = GetTime().RealTime();
    const float angle = static_cast<float>(std::sin(realTime * speed)) * range;
    // About the world z axis through the world origin: the pen swings, and the drawing manager
    // puts it back under the finger at every stroke update.
    const engine::Quat turn = engine::Quat::AngleAxis(angle, {0, 0, 1});
    engine::Transform& transform = GetTransform();
    transform.SetPosition(turn.Rotate(transform.Position()));
    transform.SetRotation(turn * transform.Rotation());
}

}  // namespace keldra
