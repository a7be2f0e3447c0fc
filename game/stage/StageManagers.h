#pragma once
// The managers a level is played with, attached together so the game and the stage bench play
// the same stage.
namespace keldra::engine {
class GameObject;
}

namespace keldra {

// Input, balls, walls, the stage, the tutorial, drawing and slow motion, in the order their
// start-up expects (drawing finds the input and slow-motion managers when it starts).
void AttachStageManagers(engine::GameObject& host);

}  // namespace keldra
