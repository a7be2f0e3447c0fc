#pragma once
// What the app must write out before the system may end it. The stored settings (engine/store)
// are the one the game has; the runtime holds them through this, so the core needs no store.
namespace keldra::engine {

class SavedState {
public:
    virtual ~SavedState() = default;
    // The app is closing or going to the background and may be ended without another frame:
    // everything changed so far is written before this returns.
    virtual void SaveNow() = 0;
};

}  // namespace keldra::engine
