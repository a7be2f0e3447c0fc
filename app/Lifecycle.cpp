#include "app/Lifecycle.h"

#include <SDL_hints.h>

#include <csignal>

#include "engine/core/Runtime.h"

namespace keldra::app {

namespace {
volatile std::sig_atomic_t g_QuitSignalled = 0;

void OnQuitSignal(int) {
    g_QuitSignalled = 1;
}
}  // namespace

void InstallQuitSignals() {
    // SDL would turn the signals into an SDL_QUIT event, which only a loop that polls SDL sees.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second signal takes the default way out
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool IsQuitSignalled() {
    return g_QuitSignalled != 0;
}

void ResetQuitSignal() {
    g_QuitSignalled = 0;
}

void LifecycleEvents::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            m_Runtime->RequestQuit();
            break;
        case SDL_APP_TERMINATING:
            m_Runtime->RequestQuit();
            Finish();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            m_Runtime->NotifyBackground();
            break;
        default:
            break;
    }
}

void LifecycleEvents::CheckSignals() {
    if (IsQuitSignalled()) m_Runtime->RequestQuit();
}

void LifecycleEvents::Finish() {
    if (m_QuitNotified) return;
    m_QuitNotified = true;
    m_Runtime->NotifyQuit();
}

}  // namespace keldra::app
