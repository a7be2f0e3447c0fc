/*
 * Runs a controller's state machine and plays the clip of the current state. Setters only store
 * parameter values; the next AdvanceAnimation tests them, takes at most one transition and then
 * advances the playback. m_Values runs parallel to the controller's parameters, and m_State is an
 * index into its states, or -1 before one is entered. Both belong to the loaded controller, so
 * SetController resets them together.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
constexpr double EXIT_TIME_TOLERANCE = 1e-6;
}  // namespace

void Animator::Awake() {
    // A controller that was set before Awake wins over the path.
    if (m_Controller.empty() || m_Loaded) return;
    if (Status status = LoadController(m_Controller); !status) LogError(status.ErrorMessage());
}

void Animator::OnEnable() {
    JoinSystem();
    // Each enable goes back to the default state, while parameter values stay as they were.
    Restart();
}

void Animator::OnDisable() {
    LeaveSystem();
}

Status Animator::LoadController(std::string_view path) {
    AnimationSystem* system = FindSystem();
    if (system == nullptr) return Error{"Animator on '" + GetGameObject().Name() + "': no AnimationSystem"};
    auto loaded = system->Library().LoadController(path);
    // On failure the previous controller and path stay in use.
    if (!loaded) return loaded.GetError();
    m_Controller = std::string(path);
    SetController(loaded.Value());
    return {};
}

void Animator::SetController(ControllerPtr controller) {
    m_Loaded = std::move(controller);
    m_Values.clear();
    if (m_Loaded) {
        for (const AnimatorParameter& parameter : m_Loaded->parameters)
            m_Values.push_back(parameter.defaultValue);
    }
    // The old index would point into the previous controller's states. An inactive Animator stays
    // at -1 until OnEnable or its next advance enters the default state.
    m_State = -1;
    m_Playback.Clear();
    if (IsActiveAndEnabled()) Restart();
}

void Animator::Restart() {
    if (m_Loaded && !m_Loaded->states.empty()) Enter(m_Loaded->defaultState);
}

void Animator::Enter(int state) {
    m_State = state;
    const ClipPtr& clip = m_Loaded->states[static_cast<size_t>(state)].clip;
    if (clip) {
        m_Playback.Start(clip, BindingFor(clip));
    } else {
        m_Playback.Clear();
    }
}

// Returns an index only if the name exists with the asked kind, so SetBool on a trigger changes
// nothing and warns. Each name warns once per Animator, which keeps a call made every frame from
// filling the log.
int Animator::FindParameter(std::string_view name, AnimatorParameterKind kind) const {
    int index = m_Loaded ? m_Loaded->FindParameter(name) : -1;
    if (index >= 0 && m_Loaded->parameters[static_cast<size_t>(index)].kind == kind) return index;
    if (m_WarnedNames.insert(std::string(name)).second) {
        LogWarning("Animator on '", GetGameObject().Name(),
                   "': ", m_Loaded ? m_Loaded->file : std::string("no controller"), " has no ",
                   kind == AnimatorParameterKind::TRIGGER ? "trigger" : "bool", " '", name, "'");
    }
    return -1;
}

// The trigger stays set over frames until a transition that names it is taken, ResetTrigger clears
// it or a controller is set.
void Animator::SetTrigger(std::string_view name) {
    if (int index = FindParameter(name, AnimatorParameterKind::TRIGGER); index >= 0)
        m_Values[static_cast<size_t>(index)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int index = FindParameter(name, AnimatorParameterKind::TRIGGER); index >= 0)
        m_Values[static_cast<size_t>(index)] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int index = FindParameter(name, AnimatorParameterKind::BOOL); index >= 0)
        m_Values[static_cast<size_t>(index)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int index = FindParameter(name, AnimatorParameterKind::BOOL);
    return index >= 0 && m_Values[static_cast<size_t>(index)];
}

bool Animator::IsInState(std::string_view name) const {
    return m_State >= 0 && CurrentState() == name;
}

std::string_view Animator::CurrentState() const {
    if (!m_Loaded || m_State < 0) return {};
    return m_Loaded->states[static_cast<size_t>(m_State)].name;
}

float Animator::NormalizedTime() const {
    return static_cast<float>(m_Playback.NormalizedTime());
}

void Animator::Play(std::string_view state) {
    int index = m_Loaded ? m_Loaded->FindState(state) : -1;
    if (index < 0) {
        LogWarning("Animator on '", GetGameObject().Name(), "': no state '", state, "' to play");
        return;
    }
    Enter(index);
}

// All conditions must hold together; a transition without any holds at once. Testing uses nothing
// up, so a trigger set before the exit time waits for it.
bool Animator::Holds(const AnimatorTransition& transition) const {
    if (transition.trigger >= 0 && !m_Values[static_cast<size_t>(transition.trigger)]) return false;
    for (const auto& [parameter, value] : transition.bools) {
        if (m_Values[static_cast<size_t>(parameter)] != value) return false;
    }
    // The tolerance absorbs rounding: with an exit time of 0.9, a playback at 0.8999995 passes and
    // one at 0.89 does not.
    return !transition.exitTime || m_Playback.NormalizedTime() + EXIT_TIME_TOLERANCE >= *transition.exitTime;
}

void Animator::Take(const AnimatorTransition& transition) {
    // Only this transition's trigger is used up; others that are set can still fire in a later
    // frame.
    if (transition.trigger >= 0) m_Values[static_cast<size_t>(transition.trigger)] = false;
    Enter(transition.to);
}

// Needs a valid m_State. The first transition that holds wins, any-state ones before the state's
// own, so their order in the controller is their priority.
bool Animator::TryTransitions() {
    for (const AnimatorTransition& transition : m_Loaded->anyStateTransitions) {
        // Skipping the current state keeps an any-state transition on a bool from re-entering its
        // target every frame and restarting the clip.
        if (transition.to != m_State && Holds(transition)) {
            Take(transition);
            return true;
        }
    }
    for (const AnimatorTransition& transition : m_Loaded->states[static_cast<size_t>(m_State)].transitions) {
        if (Holds(transition)) {
            Take(transition);
            return true;
        }
    }
    return false;
}

void Animator::AdvanceAnimation(double seconds) {
    if (!m_Loaded || m_Loaded->states.empty()) return;
    if (m_State < 0) Restart();
    // One transition a frame at most, so a ring of exit-time transitions cannot spin.
    TryTransitions();
    // Read after the transition, so a newly entered state already moves on this frame at its own
    // speed. Exit times were tested against last frame's position, so one reached below is taken
    // next frame.
    const AnimatorState& state = m_Loaded->states[static_cast<size_t>(m_State)];
    // A negative m_Speed counts as 0: the clip holds while transitions still run. With m_Speed 2
    // and a state speed of 0.5, a 0.02 s frame advances 0.02 s.
    double speed = m_Speed > 0 ? m_Speed : 0;
    m_Playback.Advance(seconds * speed * state.speed, *this);
}

}  // namespace keldra::engine
