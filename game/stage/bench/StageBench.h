#pragma once
// A stage on its own, for designers, tests and the solution replayer: the managers a stage
// needs, made in the order the game's start-up makes them, and the level loop cut down to one
// stage. The left mouse button (or a finger) draws, the right mouse button or Space holds the
// shoot control, R restarts; "cleared" is printed when the stage's goal completes.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace keldra {

class StageBench : public engine::Component {
public:
    // The level to open; 0 opens the player's current level.
    static inline int s_RequestedLevel = 0;
    // Told when the stage's goal completes (after "cleared" is printed).
    static inline std::function<void(int level)> s_OnCleared;

    engine::Ref<engine::GameObject> m_Background;
    engine::Ref<engine::Text> m_Label;

    int Level() const { return m_Level; }
    bool IsCleared() const { return m_Cleared; }
    // Starts the attempt again on a fresh copy of the stage.
    void Restart();
    // Presses or releases the shoot control (what Space and the right mouse button do).
    void SetHold(bool held);

    void Start() override;
    void Update() override;

private:
    void BootManagers();
    void StartAttempt(bool isRestart);

    int m_Level = 1;
    bool m_Cleared = false;
    bool m_Held = false;
    bool m_StartPending = false;
};

}  // namespace keldra
