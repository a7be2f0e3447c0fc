#pragma once

namespace keldra {

// Registers the UI framework's components and every screen class with the component registry
// (screen class names in the setup list resolve through it). Safe to call more than once.
void RegisterScreenComponents();

}  // namespace keldra
