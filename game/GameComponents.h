#pragma once

namespace keldra {

// Registers every component type of the game (and of the engine) with the registry, so content
// files can name them. Safe to call more than once.
void RegisterGameComponents();

}  // namespace keldra
