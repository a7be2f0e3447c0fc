#pragma once
// The shipped content as the game reads it, made once per fuzz run: a runtime on content/ with
// every game component registered, so templates are checked against the real fields.
#include "engine/core/Runtime.h"
#include "game/GameComponents.h"

namespace keldra::fuzz {

inline engine::Runtime& GameRuntime() {
    static engine::Runtime* runtime = [] {
        RegisterGameComponents();
        return new engine::Runtime();  // lives for the whole run, as the game's own does
    }();
    return *runtime;
}

}  // namespace keldra::fuzz
