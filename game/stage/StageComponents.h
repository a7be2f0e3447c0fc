#pragma once

namespace keldra {

// The stage lifecycle, camera and visuals (the stage objects and the drawing register apart).
void RegisterStageLifecycleComponents();

// Points the seams that stage classes left for each other at the real classes, and fixes the
// feature switches when the player record applies them at start-up.
void WireStageHooks();

}  // namespace keldra
