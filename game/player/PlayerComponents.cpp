#include "game/player/PlayerComponents.h"

#include "engine/core/Registry.h"
#include "game/player/MissionManager.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"

namespace keldra {

void RegisterPlayerComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    if (registry.Contains("UserDataManager")) return;
    // Their state comes from the stored settings and the data assets, never from scene fields.
    registry.Register<UserDataManager>("UserDataManager");
    registry.Register<MissionManager>("MissionManager");
    registry.Register<SkinManager>("SkinManager");
}

}  // namespace keldra
