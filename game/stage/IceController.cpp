/*
 * Breaks the ice once: each shard is released and thrown at random, then the box stops colliding.
 */
#include "game/stage/IceController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Random.h"

namespace keldra {

void IceController::Finish() {
    if (finished) return;
    finished = true;
    auto& random = engine::SharedRandom();
    for (const engine::Ref<engine::Rigidbody3D>& shard : ice_crush) {
        if (!shard) continue;
        // Released before the impulse, since a kinematic body does not react to forces.
        shard->m_IsKinematic = false;
        float sideways = random.Range(-SPREAD, SPREAD);
        float upwards = random.Range(-SPREAD, SPREAD);
        shard->AddImpulse({2 * sideways, 2 * upwards, THROW});
    }
    if (auto* box = GetComponent<engine::Collider2D>()) box->SetEnabled(false);
}

}  // namespace keldra
