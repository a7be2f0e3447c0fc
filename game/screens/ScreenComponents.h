#pragma once

namespace keldra {

// Registers the UI framework's components and every screen class with the component registry
// (screen class names in the setup list resolve through it). Safe to call more than once.
void RegisterScreenComponents();
// The result screen's classes, and the UI properties that screen clips animate.
void RegisterResultScreenComponents();
// Wraps PlayerHooks::ApplyFeatureSwitches to fix the result screen's switch too; called after the
// stage's hooks are wired, every time the game's components are registered.
void WireResultScreenSwitches();

}  // namespace keldra
