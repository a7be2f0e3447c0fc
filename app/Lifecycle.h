#pragma once
// How a front end meets the end of the game and the trip to the background, so that each one
// is saved exactly once, after the game's own listeners have had their say.
#include <SDL_events.h>

namespace keldra::engine {
class Runtime;
}

namespace keldra::app {

// SIGTERM and SIGINT ask the game to quit at the end of the frame (the store is flushed as on
// any quit). A second signal ends the process at once, for a game stuck while quitting. SDL's
// own handlers are turned off, so this must run before SDL starts.
void InstallQuitSignals();
// True once a quit signal has arrived.
bool IsQuitSignalled();
// For tests: forget a signal that arrived.
void ResetQuitSignal();

class LifecycleEvents {
public:
    explicit LifecycleEvents(engine::Runtime& runtime) : m_Runtime(&runtime) {}

    // Every polled SDL event passes through here. A quit asks the runtime to quit; the app
    // going to the background raises the runtime's background event, which also saves. A phone
    // that says it is ending the app is told goodbye and saved at once: no frame may follow.
    void Handle(const SDL_Event& event);
    // Once a frame: a quit signal asks the runtime to quit.
    void CheckSignals();
    // After the last frame: the quit listeners run and the store is saved, unless that
    // already happened.
    void Finish();

private:
    engine::Runtime* m_Runtime;
    bool m_QuitNotified = false;
};

}  // namespace keldra::app
