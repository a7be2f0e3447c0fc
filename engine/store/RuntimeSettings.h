#pragma once
// The stored settings of a runtime, the ones the game reads and writes. The runtime keeps them
// as its saved state, so they are written at quit and background after the listeners have run
// and outlive the scene; the engine's core knows them only by that interface.
#include <memory>

namespace keldra::engine {

class Runtime;
class SettingsStore;

// The runtime's stored settings; a store in memory until the app gives it one of its own.
SettingsStore& SettingsOf(Runtime& runtime);
// Gives the runtime its store (the app's file, a test's store with a writer of its own).
void SetSettings(Runtime& runtime, std::unique_ptr<SettingsStore> settings);

}  // namespace keldra::engine
