#pragma once
// Plays an AnimatorController (AnimatorController.h) on its object: one state at a time,
// its clip writing the object's properties, transitions taken on triggers, bools and exit
// times. Parameters are set by name from game code:
//
//   animator.SetTrigger("Open");
//   animator.SetBool("Locked", true);
//   if (animator.IsInState("Idle") && animator.NormalizedTime() >= 1) ...
//
// Fields: m_Controller (a content path such as "anim/Door", loaded in Awake), m_Speed
// (multiplies every state's speed; 0 freezes pose and events), m_RealTime.
// Activating the object starts again from the default state; parameters keep their values.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Result.h"

namespace keldra::engine {

class Animator final : public AnimatedComponent {
public:
    std::string m_Controller;
    float m_Speed = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Loads a controller from content (as m_Controller does in Awake) and starts it.
    Status LoadController(std::string_view path);
    // Starts a controller made elsewhere (tests, tools); null stops the animator.
    void SetController(ControllerPtr controller);
    const AnimatorController* Controller() const { return m_Loaded.get(); }

    // Unknown names, or a name of the other kind, log once and change nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    bool IsInState(std::string_view name) const;
    // Empty before a controller runs.
    std::string_view CurrentState() const;
    // Time in the current state in lengths of its clip, counting loops (1.5 = halfway
    // through the second pass); 1 for a state without a clip.
    float NormalizedTime() const;
    // Jumps straight to a state, from its beginning.
    void Play(std::string_view state);

    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed > 0 ? speed : 0; }

    void AdvanceAnimation(double seconds) override;

private:
    void Restart();
    void Enter(int state);
    bool TryTransitions();
    bool Holds(const AnimatorTransition& transition) const;
    void Take(const AnimatorTransition& transition);
    int FindParameter(std::string_view name, AnimatorParameterKind kind) const;

    ControllerPtr m_Loaded;
    std::vector<bool> m_Values;  // one per parameter
    int m_State = -1;
    ClipPlayback m_Playback;
    mutable std::set<std::string, std::less<>> m_WarnedNames;
};

}  // namespace keldra::engine
