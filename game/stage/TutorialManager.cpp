/*
 * Walks through a stage's tutorial lines by index. SetTutorial loads the list, StartTutorial arms
 * the line at the index, that line's trigger sets the tutorial slow channel to 0, and
 * ToNextTutorial stops the line, sets the channel back to 1 and arms the next. The stroke
 * judgement is static geometry, which DecideInput feeds with the current line's ends and its
 * object's position.
 */
#include "game/stage/TutorialManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/stage/SlowManager.h"

namespace keldra {

using engine::Vec2;
using engine::Vec3;

// Nothing is armed here: m_CurrentTutorial changes only when SetupTutorial runs.
void TutorialManager::SetTutorial(std::vector<engine::Ref<Tutorial>> tutorials, bool isTutorial) {
    m_Tutorials = std::move(tutorials);
    m_IsTutorial = isTutorial;
    m_TutorialIndex = 0;
}

void TutorialManager::StartTutorial() {
    if (m_IsTutorial) SetupTutorial();
}

void TutorialManager::SetupTutorial() {
    // An index outside the list, or an empty list, returns with m_CurrentTutorial untouched, while
    // an empty reference at a valid index clears it.
    if (m_TutorialIndex < 0 || static_cast<size_t>(m_TutorialIndex) >= m_Tutorials.size()) return;
    Tutorial* line = m_Tutorials[static_cast<size_t>(m_TutorialIndex)].Get();
    m_CurrentTutorial = line;
    if (line == nullptr) return;
    if (m_ListenedTutorial.Get() != line) {
        if (Tutorial* previous = m_ListenedTutorial.Get()) previous->m_OnTrigger.Remove(m_TriggerListener);
        // The listener holds a Ref instead of this, so a trigger raised after the manager is gone
        // finds null and does nothing.
        engine::Ref<TutorialManager> self(this);
        m_TriggerListener = line->m_OnTrigger.Add([self] {
            if (TutorialManager* manager = self.Get()) manager->OnTriggerLine();
        });
        m_ListenedTutorial = line;
    }
    line->SetIsActive();
}

void TutorialManager::OnTriggerLine() {
    SetTutorialSlow(0);
    m_OnTriggerTutorial.Raise();
}

void TutorialManager::ToNextTutorial() {
    if (!m_IsTutorial) return;
    if (Tutorial* line = m_CurrentTutorial.Get()) line->StopTutorial();
    m_TutorialIndex += 1;
    // Done before looking for a next line, because time has to run again after the last one too.
    SetTutorialSlow(1);
    if (static_cast<size_t>(m_TutorialIndex) < m_Tutorials.size()) {
        SetupTutorial();
    } else if (s_IsTutorialDrawable != nullptr && s_IsTutorialDrawable()) {
        m_IsTutorial = false;
    }
}

void TutorialManager::SetTutorialSlow(float rate) {
    if (SlowManager* slow = SlowManager::GetInstance())
        slow->SetSlow(SlowManager::E_SLOW_CHANNEL::TUTORIAL, rate);
}

bool TutorialManager::IsActiveTutorial() const {
    const Tutorial* line = m_CurrentTutorial.Get();
    return m_IsTutorial && line != nullptr && line->IsActive();
}

bool TutorialManager::DecideInput(Vec2 startPos, Vec2 endPos) const {
    const Tutorial* line = m_CurrentTutorial.Get();
    // Without a line there is nothing to match.
    if (line == nullptr) return false;
    return JudgeStroke(line->GetTutorialStartPosition(), line->GetTutorialEndPosition(),
                       line->GetTransform().Position().XY(), startPos, endPos);
}

Vec3 TutorialManager::GetTutorialStartPosition() const {
    const Tutorial* line = m_CurrentTutorial.Get();
    return line != nullptr ? Vec3{line->GetTutorialStartPosition(), 0} : Vec3{};
}

Vec3 TutorialManager::GetTutorialEndPosition() const {
    const Tutorial* line = m_CurrentTutorial.Get();
    return line != nullptr ? Vec3{line->GetTutorialEndPosition(), 0} : Vec3{};
}

bool TutorialManager::JudgeStroke(Vec2 lineStart, Vec2 lineEnd, Vec2 reference, Vec2 strokeStart,
                                  Vec2 strokeEnd) {
    // The distance is taken to the stroke as a segment, so a stroke that stops short of the
    // reference point is not helped by its extension.
    if (LineToPointDistance(strokeStart, strokeEnd, reference, true) > REFERENCE_DISTANCE) return false;
    const Vec2 line = lineEnd - lineStart;
    const Vec2 stroke = strokeEnd - strokeStart;
    const float lengths = std::sqrt(line.SquaredLength() * stroke.SquaredLength());
    if (lengths < 1e-15f) return true;
    // Rounding can push the ratio just past 1, where acos gives NaN; the comparison below would
    // then reject a perfectly parallel stroke.
    const float cosine = engine::Clamp(Vec2::Dot(line, stroke) / lengths, -1, 1);
    // Unsigned and direction-sensitive: a stroke drawn from end to start is about 180 degrees off.
    const float degrees = std::acos(cosine) * 57.29578f;
    // For a line along x, a stroke of (4, 1) is about 14 degrees off and passes, while (4, 1.2) is
    // about 16.7 degrees off and fails.
    return degrees <= REFERENCE_ANGLE;
}

Vec2 TutorialManager::NearestPointOnLine(Vec2 start, Vec2 end, Vec2 point, bool isSegment) {
    const Vec2 line = end - start;
    const float squaredLength = line.SquaredLength();
    // Avoids dividing by zero; a stroke without length is measured from its start.
    if (squaredLength == 0) return start;
    // t is the position along the line, 0 at start and 1 at end. From (0, 0) to (4, 0), the point
    // (6, 3) gives t = 1.5: the segment answers (4, 0), the endless line (6, 0).
    const float t = Vec2::Dot(point - start, line) / squaredLength;
    if (isSegment) {
        if (t < 0) return start;
        if (t > 1) return end;
    }
    return start * (1 - t) + end * t;
}

float TutorialManager::LineToPointDistance(Vec2 start, Vec2 end, Vec2 point, bool isSegment) {
    return (point - NearestPointOnLine(start, end, point, isSegment)).Length();
}

}  // namespace keldra
