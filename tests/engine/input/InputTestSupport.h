#pragma once
// Names of touch phases, so failed expectations read as words.
#include "engine/input/Input.h"

namespace keldra::engine {

inline const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::BEGAN:
            return "BEGAN";
        case TouchPhase::MOVED:
            return "MOVED";
        case TouchPhase::STATIONARY:
            return "STATIONARY";
        case TouchPhase::ENDED:
            return "ENDED";
        case TouchPhase::CANCELED:
            return "CANCELED";
    }
    return "?";
}

}  // namespace keldra::engine
