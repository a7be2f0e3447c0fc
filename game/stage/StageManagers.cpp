/*
 * Puts the seven stage managers on one host object in a fixed order. Nothing here checks for
 * managers already on the host, so call it once for each host.
 */
#include "game/stage/StageManagers.h"

#include "engine/core/GameObject.h"
#include "game/stage/BallManager.h"
#include "game/stage/DrawManager.h"
#include "game/stage/InputManager.h"
#include "game/stage/SlowManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/TutorialManager.h"
#include "game/stage/WallManager.h"

namespace keldra {

void AttachStageManagers(engine::GameObject& host) {
    host.AddComponent<InputManager>();
    host.AddComponent<BallManager>();
    host.AddComponent<WallManager>();
    host.AddComponent<StageManager>();
    host.AddComponent<TutorialManager>();
    host.AddComponent<DrawManager>();
    host.AddComponent<SlowManager>();
}

}  // namespace keldra
