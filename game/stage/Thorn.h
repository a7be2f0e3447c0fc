#pragma once
// Thorns catch the balls that touch them: the ball stops where it is and stays on the thorn,
// which carries it along if it moves. A flat thorn catches only from the side facing away from
// its local x axis; a round one from every side, and it takes a random turn at start.
// ThornMove slides a thorn back and forth between two points while it spins.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace keldra {

class Ball;

// Catches a ball that touches a hazard: the ball freezes and becomes a child of `holder`,
// keeping its world placement. Objects that are not balls are left alone; false for them.
bool CatchBall(engine::GameObject& other, engine::Transform& holder);

class Thorn : public engine::Component {
public:
    bool m_IsRound = false;
    engine::Ref<engine::Renderer> m_Renderer;

    void Start() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    // A flat thorn's safe side is the one its local x axis points to.
    bool IsOnSafeSide(const engine::GameObject& other) const;
};

class ThornMove : public engine::Component {
public:
    // Degrees per second the thorn spins about its own z axis.
    static constexpr float SPIN_SPEED = 20;

    // Elements 0 and 1 are the ends of the path.
    std::vector<engine::Ref<engine::GameObject>> posi;
    engine::Ref<engine::GameObject> thorn;

    void Update() override;
};

}  // namespace keldra
