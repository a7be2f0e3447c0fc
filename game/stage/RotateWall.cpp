#include "game/stage/RotateWall.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace keldra {

void RotateWall::Update() {
    engine::Transform& transform = GetTransform();
    if (kakudo < FULL_TURN) {
        float swing = kakudo * static_cast<float>(std::sin(GetTime().GameTime()));
        transform.SetRotation(engine::Quat::Euler(0, 0, swing));
    }
    // A swinging piece carries only this frame's small turn, which the next frame's swing replaces.
    transform.Rotate({0, 0, TURN_SPEED * GetTime().DeltaTime()});
}

}  // namespace keldra
