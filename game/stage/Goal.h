#pragma once
// The target of a stage: a button that balls must strike. An ordinary goal completes at its
// first press, a boss goal after 15 hits (10 for a sub-boss) while its boss shrinks on each
// hit and its health bar empties. A completed goal tells its stage once. The goal also tells
// the balls where to aim, marks its button so that balls vanish into it, and shows the key on
// the levels that have one.
#include <cstdint>

#include "engine/anim/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "game/stage/BossSelector.h"
#include "game/stage/IceController.h"

namespace keldra {

class Goal : public engine::Component {
public:
    static constexpr const char* PUSH_ANIMATION = "goal_push";
    static constexpr int32_t ORDINARY_HITS = 10;
    static constexpr int32_t BOSS_HITS = 15;
    static constexpr int32_t SUB_BOSS_HITS = 10;
    // Hits over which the counter turns from white to green and the hit sound rises.
    static constexpr float COLOUR_HITS = 30;
    // The key shows on every fifth label: the last ordinary level before a boss, and the boss.
    static constexpr int32_t KEY_RHYTHM = 5;

    // The button of the most recently enabled goal: where the balls aim.
    static inline engine::Ref<engine::GameObject> nowGoal;
    // On after start-up.
    static inline bool keyLong = false;

    engine::Ref<engine::LegacyAnimation> m_Animation;
    engine::Ref<engine::ShapeRenderer> m_ButtonRenderer;
    bool m_IsBoss = false;
    bool m_IsSaver = false;
    engine::Ref<engine::GameObject> boss;
    engine::Ref<engine::TextMesh> count;
    engine::Ref<engine::Image> bossHP;
    engine::Ref<BossSelector> bossSelector;
    engine::Ref<engine::GameObject> subBoss;
    bool isSubBoss = false;
    engine::Ref<engine::GameObject> human;
    engine::Ref<IceController> iceController;
    engine::Ref<engine::GameObject> key;
    engine::Ref<engine::AudioSource> po;
    int32_t goalCount = 10;

    // Raised once, when the goal completes; its listeners are dropped then.
    engine::Event<> m_OnPressedGoalOnce;

    // A ball struck one of the goal's switches.
    void OnCollisionBall();

    int32_t GetGoaled() const { return goaled; }
    bool IsCompleted() const { return m_PressedGoalRaised; }
    // Whether the key shows on this (1-based) level.
    static bool IsKeyLevel(int32_t level);

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void SetGoalCount();
    void UpdateBossHp() const;
    void AnimateCounter();
    void BossCollision();
    // Raises m_OnPressedGoalOnce unless it has been raised before; true when it was raised now.
    bool RaisePressedGoalOnce();

    int32_t goaled = 0;
    bool m_PressedGoalRaised = false;
};

}  // namespace keldra
