#pragma once
// Input, wall drawing and the tutorial: the component types content files may name, and the
// player-record hook they fill.

namespace keldra {

// Registers InputManager, DrawManager, WallManager, Wall, PenAnimation, TutorialManager and
// Tutorial with their content fields. Safe to call more than once.
void RegisterDrawingComponents();

// Points PlayerHooks::SetWallTexture at Wall::nowWallTex, so selecting a wall skin changes the
// look of the walls drawn afterwards.
void WireDrawingHooks();

}  // namespace keldra
