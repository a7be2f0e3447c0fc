#pragma once
// The state machine an Animator runs, loaded from a controller file (AnimationLibrary):
//
//   {"clips": ["anim/Door"],
//    "parameters": [{"name": "Open", "type": "TRIGGER"},
//                   {"name": "Locked", "type": "BOOL", "default": false}],
//    "defaultState": "Closed",
//    "states": [{"name": "Closed", "clip": "Closed",
//                "transitions": [{"to": "Opening", "trigger": "Open", "bools": {"Locked": false}}]},
//               {"name": "Opening", "clip": "Opening", "speed": 1.5,
//                "transitions": [{"to": "Idle", "exitTime": 1}]},
//               {"name": "Idle"}],
//    "anyState": [{"to": "Closed", "bools": {"Locked": true}}]}
//
// "clips" lists clip files; states name clips from them. A transition fires when all its
// conditions hold: its trigger is set (and is then used up), every bool has its value, and
// the state has played for at least `exitTime` of its clip's length (counting loops, so 2
// is twice through). Transitions switch at once, one per frame at most; "anyState" ones are
// tried first, from every state but their own destination. A state without a clip writes
// nothing and counts as played through.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/EnumNames.h"

namespace keldra::engine {

enum class AnimatorParameterKind { TRIGGER, BOOL };

template <>
struct EnumNames<AnimatorParameterKind> {
    static constexpr std::pair<const char*, AnimatorParameterKind> VALUES[] = {
        {"TRIGGER", AnimatorParameterKind::TRIGGER},
        {"BOOL", AnimatorParameterKind::BOOL},
    };
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::TRIGGER;
    bool defaultValue = false;
};

struct AnimatorTransition {
    int to = 0;                               // state index
    int trigger = -1;                         // parameter index, -1 for none
    std::vector<std::pair<int, bool>> bools;  // parameter index and the value it needs
    std::optional<float> exitTime;            // in lengths of the state's clip
};

struct AnimatorState {
    std::string name;
    ClipPtr clip;  // may be null
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;  // at least one
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultState = 0;

    int FindState(std::string_view name) const {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
    int FindParameter(std::string_view name) const {
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace keldra::engine
