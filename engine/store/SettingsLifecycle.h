#pragma once
// Saving at the moments a phone may end the game without another frame.
#include <SDL_events.h>

namespace keldra::engine {

class SettingsStore;

// True for quit, terminate and the two going-to-the-background events.
bool IsSettingsSaveMoment(const SDL_Event& event);

// The main loop calls this for every event it polls. At a save moment it flushes and waits for
// the writer, so everything set before the event is on disk when the app is suspended or ends.
// Returns whether it saved. On iOS the app must also call it from an SDL event watch (which runs
// on the main thread there), because the app may be suspended before the loop polls again.
bool SaveSettingsAtLifecycleEvent(SettingsStore& store, const SDL_Event& event);

}  // namespace keldra::engine
