#pragma once
// Registers the player subsystem's component types (UserDataManager, MissionManager,
// SkinManager) so scenes may carry them and delayed calls can name them. Safe to call again.
namespace keldra {

void RegisterPlayerComponents();

}  // namespace keldra
