#pragma once
// Runs the Animator and LegacyAnimation components once a frame in EngineSystem::Animate
// (after Update, timers and routines), on game time or, for components that ask, real
// time. Holds the AnimationLibrary they load their files from. Components find it through
// the runtime; without one they log once and stay still.
#include <map>
#include <memory>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace keldra::engine {

class AnimationSystem;

// Base of the components the AnimationSystem drives. They take part while active and
// enabled.
class AnimatedComponent : public Component {
public:
    // Real time keeps playing at time scale 0 (the game's menus animate over a paused game).
    bool m_RealTime = false;

    void SetTimeKind(TimeKind kind) { m_RealTime = kind == TimeKind::REAL; }
    // Moves the animation on; `seconds` is this frame's game or real time.
    virtual void AdvanceAnimation(double seconds) = 0;

protected:
    // The runtime's AnimationSystem, or null (logged once per run).
    AnimationSystem* FindSystem() const;
    void JoinSystem();
    void LeaveSystem();
    // The clip's binding to this object's tree, made the first time the clip plays here.
    const ClipBinding* BindingFor(const ClipPtr& clip);

private:
    // Keyed by the clip itself, which the binding's curves belong to: it stays alive with it.
    std::map<ClipPtr, ClipBinding> m_Bindings;
};

class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(Runtime& runtime);

    void Animate() override;
    AnimationLibrary& Library() { return m_Library; }

    void Add(AnimatedComponent& component);
    void Remove(AnimatedComponent& component);
    size_t PlayerCount() const;

private:
    Runtime* m_Runtime;
    AnimationLibrary m_Library;
    std::vector<Ref<AnimatedComponent>> m_Players;
};

}  // namespace keldra::engine
