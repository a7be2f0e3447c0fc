/*
 * Turns SDL's quit, terminate and background events into a blocking save; other events return
 * false before the store is touched, so passing them in costs only a switch.
 */
#include "engine/store/SettingsLifecycle.h"

#include "engine/store/SettingsStore.h"

namespace keldra::engine {

bool IsSettingsSaveMoment(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            return true;
        default:
            return false;
    }
}

bool SaveSettingsAtLifecycleEvent(SettingsStore& store, const SDL_Event& event) {
    if (!IsSettingsSaveMoment(event)) return false;
    store.FlushAndWait();
    return true;
}

}  // namespace keldra::engine
