#pragma once
// Registers Animator and LegacyAnimation with their content fields. Safe to call more than
// once. The Transform and GameObject animation properties need no call: they are in
// AnimationBindings::Global() from the start.
namespace keldra::engine {

void RegisterAnimationComponents();

}  // namespace keldra::engine
