#pragma once
// The tutorial lines of the current stage: arms them one at a time, freezes the game when a
// ball reaches the armed line, and judges the player's strokes against it. After the last line
// the stage plays on as a normal stage.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/stage/Tutorial.h"

namespace keldra {

class TutorialManager : public Singleton<TutorialManager> {
public:
    // How far (world units) a stroke may pass from the line's reference point.
    static constexpr float REFERENCE_DISTANCE = 1.0f;
    // How far (degrees) a stroke's direction may turn from the line's.
    static constexpr float REFERENCE_ANGLE = 15.0f;

    // The stage manager's class-wide switches that the tutorial follows: the hold mode
    // (balls shot while the hold control is held) and whether a stroke that misses the line
    // still becomes a wall. The app points these at the stage manager once it exists; until
    // then they give the values the game runs with (both on).
    static inline bool (*s_IsHoldGame)() = [] { return true; };
    static inline bool (*s_IsTutorialDrawable)() = [] { return true; };

    // A ball has reached the armed line and the game is frozen for the tutorial stroke.
    engine::Event<> m_OnTriggerTutorial;

    void SetTutorial(std::vector<engine::Ref<Tutorial>> tutorials, bool isTutorial);
    // Arms the current line when the stage runs in tutorial mode.
    void StartTutorial();
    // Ends the current line after an accepted stroke, lets time run again and arms the next.
    void ToNextTutorial();
    void ClearTutorial() { m_Tutorials.clear(); }
    void FinishTutorial() { m_IsTutorial = false; }
    bool IsTutorial() const { return m_IsTutorial; }
    // Tutorial mode with the current line armed.
    bool IsActiveTutorial() const;
    // Whether a stroke (world x, y) matches the current line.
    bool DecideInput(engine::Vec2 startPos, engine::Vec2 endPos) const;
    // The current line's ends as (x, y, 0).
    engine::Vec3 GetTutorialStartPosition() const;
    engine::Vec3 GetTutorialEndPosition() const;

    Tutorial* GetCurrentTutorial() const { return m_CurrentTutorial.Get(); }
    int32_t GetTutorialIndex() const { return m_TutorialIndex; }

    // The judgement itself: a stroke matches when it passes within REFERENCE_DISTANCE of the
    // reference point and runs within REFERENCE_ANGLE of the line's direction, start to end.
    // A stroke or line without a direction is judged by the distance alone.
    static bool JudgeStroke(engine::Vec2 lineStart, engine::Vec2 lineEnd, engine::Vec2 reference,
                            engine::Vec2 strokeStart, engine::Vec2 strokeEnd);
    static engine::Vec2 NearestPointOnLine(engine::Vec2 start, engine::Vec2 end, engine::Vec2 point,
                                           bool isSegment);
    static float LineToPointDistance(engine::Vec2 start, engine::Vec2 end, engine::Vec2 point,
                                     bool isSegment);

private:
    void SetupTutorial();
    void OnTriggerLine();
    void SetTutorialSlow(float rate);

    std::vector<engine::Ref<Tutorial>> m_Tutorials;
    engine::Ref<Tutorial> m_CurrentTutorial;
    int32_t m_TutorialIndex = 0;
    bool m_IsTutorial = false;
    // The line whose trigger this manager listens to, so arming it again does not listen twice.
    engine::Ref<Tutorial> m_ListenedTutorial;
    engine::ListenerId m_TriggerListener = 0;
};

}  // namespace keldra
