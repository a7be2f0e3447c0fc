#pragma once
// Easing curves: pure functions from normalised time (0..1) to progress. Every curve starts
// at exactly 0 and ends at exactly 1; Back and Elastic overshoot in between, which is why
// a tween interpolates without clamping.
#include <utility>

#include "engine/core/EnumNames.h"

namespace keldra::engine {

enum class Ease {
    LINEAR,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    IN_QUART,
    OUT_QUART,
    IN_OUT_QUART,
    IN_QUINT,
    OUT_QUINT,
    IN_OUT_QUINT,
    IN_EXPO,
    OUT_EXPO,
    IN_OUT_EXPO,
    IN_CIRC,
    OUT_CIRC,
    IN_OUT_CIRC,
    IN_BACK,
    OUT_BACK,
    IN_OUT_BACK,
    IN_ELASTIC,
    OUT_ELASTIC,
    IN_OUT_ELASTIC,
    IN_BOUNCE,
    OUT_BOUNCE,
    IN_OUT_BOUNCE,
};

// What a tween uses unless told otherwise: a quick start that settles softly.
constexpr Ease DEFAULT_EASE = Ease::OUT_QUAD;

// Progress at time t; t is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

template <>
struct EnumNames<Ease> {
    static constexpr std::pair<const char*, Ease> VALUES[] = {
        {"LINEAR", Ease::LINEAR},
        {"IN_SINE", Ease::IN_SINE},
        {"OUT_SINE", Ease::OUT_SINE},
        {"IN_OUT_SINE", Ease::IN_OUT_SINE},
        {"IN_QUAD", Ease::IN_QUAD},
        {"OUT_QUAD", Ease::OUT_QUAD},
        {"IN_OUT_QUAD", Ease::IN_OUT_QUAD},
        {"IN_CUBIC", Ease::IN_CUBIC},
        {"OUT_CUBIC", Ease::OUT_CUBIC},
        {"IN_OUT_CUBIC", Ease::IN_OUT_CUBIC},
        {"IN_QUART", Ease::IN_QUART},
        {"OUT_QUART", Ease::OUT_QUART},
        {"IN_OUT_QUART", Ease::IN_OUT_QUART},
        {"IN_QUINT", Ease::IN_QUINT},
        {"OUT_QUINT", Ease::OUT_QUINT},
        {"IN_OUT_QUINT", Ease::IN_OUT_QUINT},
        {"IN_EXPO", Ease::IN_EXPO},
        {"OUT_EXPO", Ease::OUT_EXPO},
        {"IN_OUT_EXPO", Ease::IN_OUT_EXPO},
        {"IN_CIRC", Ease::IN_CIRC},
        {"OUT_CIRC", Ease::OUT_CIRC},
        {"IN_OUT_CIRC", Ease::IN_OUT_CIRC},
        {"IN_BACK", Ease::IN_BACK},
        {"OUT_BACK", Ease::OUT_BACK},
        {"IN_OUT_BACK", Ease::IN_OUT_BACK},
        {"IN_ELASTIC", Ease::IN_ELASTIC},
        {"OUT_ELASTIC", Ease::OUT_ELASTIC},
        {"IN_OUT_ELASTIC", Ease::IN_OUT_ELASTIC},
        {"IN_BOUNCE", Ease::IN_BOUNCE},
        {"OUT_BOUNCE", Ease::OUT_BOUNCE},
        {"IN_OUT_BOUNCE", Ease::IN_OUT_BOUNCE},
    };
};

}  // namespace keldra::engine
