#pragma once
// Picks the boss figure a boss level shows, and plays its defeat. The figures take turns level
// by level; once every figure has been met, a returning boss is darkly recoloured.
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace keldra {

class BossSelector : public engine::Component {
public:
    static constexpr const char* DEAD_TRIGGER = "dead";
    static constexpr int32_t LEVELS_PER_BOSS = 6;

    std::vector<engine::Ref<engine::Animator>> bosss;
    std::vector<engine::Ref<engine::ShapeRenderer>> bossRenders;
    engine::Ref<engine::Animator> target;

    // Shows the figure of the (1-based) level and hides the others.
    void SetBoss(int32_t level);
    // Fires the defeat on every figure.
    void Dead();

    void OnEnable() override;
};

}  // namespace keldra
