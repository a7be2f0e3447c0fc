#include "game/GameComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiComponents.h"
#include "game/core/AudioSystem.h"
#include "game/core/Vibration.h"
#include "game/player/PlayerComponents.h"
#include "game/stage/SlowManager.h"

namespace keldra {

namespace {
void RegisterCoreComponents() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<AudioSystem>("AudioSystem").Field("m_StartupBanks", &AudioSystem::m_StartupBanks);
    registry.Register<AudioSourceController>("AudioSourceController");
    registry.Register<TovelVibe>("TovelVibe").Method("OnClick", &TovelVibe::OnClick);
    registry.Register<SlowManager>("SlowManager");
}
}  // namespace

void RegisterGameComponents() {
    engine::RegisterAudioComponents();
    engine::RegisterUiComponents();
    RegisterCoreComponents();
    RegisterPlayerComponents();
}

}  // namespace keldra
