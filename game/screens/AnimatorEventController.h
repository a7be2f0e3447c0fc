#pragma once
// Hands the events of an animation clip to code: a clip event calls OnAnimationEvent with one
// of the values below (the event's int), and whoever listens hears which moment was reached.
// The result screen's gauge clips carry these events.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"

namespace keldra {

enum class E_ANIMATION_EVENT_TYPE : int {
    FINISH_START = 0,
    FINISH_SEPARATION = 1,
    FINISH_FULL = 2,
    START_SEPARATION = 3,
};

class AnimatorEventController : public engine::Component {
public:
    engine::Event<E_ANIMATION_EVENT_TYPE> m_OnAnimationEvent;

    // Called by a clip event with the value as its int; without listeners nothing happens.
    void OnAnimationEvent(int type);
};

}  // namespace keldra

namespace keldra::engine {
template <>
struct EnumNames<keldra::E_ANIMATION_EVENT_TYPE> {
    static constexpr std::pair<const char*, keldra::E_ANIMATION_EVENT_TYPE> VALUES[] = {
        {"FINISH_START", keldra::E_ANIMATION_EVENT_TYPE::FINISH_START},
        {"FINISH_SEPARATION", keldra::E_ANIMATION_EVENT_TYPE::FINISH_SEPARATION},
        {"FINISH_FULL", keldra::E_ANIMATION_EVENT_TYPE::FINISH_FULL},
        {"START_SEPARATION", keldra::E_ANIMATION_EVENT_TYPE::START_SEPARATION}};
};
}  // namespace keldra::engine
