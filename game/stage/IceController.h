#pragma once
// An ice box around a goal. When the goal completes, its shards are thrown off towards the
// camera and its own collision shape goes, so nothing blocks the balls any more.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Physics3D.h"

namespace keldra {

class IceController : public engine::Component {
public:
    // Sideways impulses are twice a random value in [-SPREAD, SPREAD]; every shard flies
    // towards the camera with THROW.
    static constexpr float SPREAD = 3;
    static constexpr float THROW = -7;

    std::vector<engine::Ref<engine::Rigidbody3D>> ice_crush;
    bool finished = false;

    // Once: breaks the box.
    void Finish();
};

}  // namespace keldra
