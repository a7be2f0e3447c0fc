#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace keldra::engine {

using detail::TWEEN_TIME_TOLERANCE;

namespace {
// A sequence of a few milliseconds looping through a long frame must not run thousands of
// passes of callbacks; past this many in one frame it jumps to where it should be.
constexpr int MAX_LOOP_PASSES_PER_ADVANCE = 1000;
}  // namespace

namespace detail {

LoopPlace Locate(double elapsed, double delay, double loopLength, int loops, LoopKind kind) {
    LoopPlace place;
    if (elapsed + TWEEN_TIME_TOLERANCE < delay) return place;
    place.begun = true;
    double t = std::max(0.0, elapsed - delay);
    if (loopLength <= TWEEN_TIME_TOLERANCE) {
        // A tween of no length is over as soon as it begins, however it loops.
        place.finished = true;
        place.position = loopLength;
        return place;
    }
    if (loops >= 0 && t + TWEEN_TIME_TOLERANCE >= loopLength * loops) {
        place.finished = true;
        place.loop = std::max(loops, 1) - 1;
        place.position = loopLength;
    } else {
        double loop = std::floor(t / loopLength);
        place.loop =
            loop < std::numeric_limits<int>::max() ? static_cast<int>(loop) : std::numeric_limits<int>::max();
        place.position = std::clamp(t - loop * loopLength, 0.0, loopLength);
    }
    if (kind == LoopKind::YOYO && place.loop % 2 == 1) place.position = loopLength - place.position;
    return place;
}

float PunchWave(float t, int vibrato, float elasticity) {
    if (!(t > 0) || t >= 1) return 0;
    int swings = vibrato > 0 ? vibrato : 1;
    float wave = std::sin(t * static_cast<float>(swings) * 2.0f * PI);
    if (wave < 0) wave *= Clamp01(elasticity);
    return wave * (1 - t);
}

}  // namespace detail

void Tween::SetLoops(int loops, LoopKind kind) {
    m_Loops = loops < 0 ? ENDLESS : std::max(loops, 1);
    m_LoopKind = kind;
}

void Tween::SetTarget(Object* target) {
    m_Target = target;
    m_HasTarget = target != nullptr;
    m_TargetKey = target;
    m_OwnerKey = nullptr;
    if (auto* component = dynamic_cast<Component*>(target)) m_OwnerKey = &component->GetGameObject();
}

double Tween::TotalLength() const {
    if (m_Loops < 0) return std::numeric_limits<double>::infinity();
    return m_Delay + LoopLength() * m_Loops;
}

void Tween::Kill(bool complete) {
    if (!IsAlive()) return;
    if (complete) {
        Complete();
    } else {
        MarkDead();
    }
}

// --- Tweener ---

detail::LoopPlace Tweener::GoTo(double elapsed) {
    detail::LoopPlace place = detail::Locate(elapsed, Delay(), m_Duration, Loops(), GetLoopKind());
    if (HasLostTarget()) return place;
    if (!place.begun) {
        if (m_Begun) Render(0);
        return place;
    }
    if (!m_Begun) {
        m_Begun = true;
        Begin();
    }
    float progress = m_Duration > 0 ? static_cast<float>(place.position / m_Duration) : 1.0f;
    Render(progress);
    return place;
}

void Tweener::Advance(double seconds) {
    if (HasLostTarget()) {
        MarkDead();
        return;
    }
    m_Elapsed += seconds;
    if (GoTo(m_Elapsed).finished) Finish();
}

void Tweener::Complete() {
    if (!IsAlive()) return;
    double end = TotalLength();
    if (Loops() < 0) {
        // Endless: the end of the loop it is in.
        detail::LoopPlace place = detail::Locate(m_Elapsed, Delay(), m_Duration, Loops(), LoopKind::RESTART);
        end = Delay() + m_Duration * (place.loop + 1);
        SetLoops(place.loop + 1, GetLoopKind());
    }
    m_Elapsed = std::max(m_Elapsed, end);
    GoTo(end);
    Finish();
}

// --- Sequence ---

bool Sequence::CanChange() const {
    if (m_Started) {
        LogWarning("Sequence: cannot add to a sequence that has started");
        return false;
    }
    return IsAlive();
}

void Sequence::Place(double start, std::unique_ptr<Tweener> tween) {
    if (tween == nullptr) return;
    if (tween->Loops() < 0) {
        LogWarning("Sequence: an endless tween inside a sequence plays its loop once");
        tween->SetLoops(1, tween->GetLoopKind());
    }
    tween->Reset();
    tween->m_InSequence = true;
    Entry entry;
    entry.start = std::max(0.0, start);
    entry.span = tween->TotalLength();
    entry.tween = std::move(tween);
    m_Length = std::max(m_Length, entry.start + entry.span);
    m_Entries.push_back(std::move(entry));
}

void Sequence::Append(std::unique_ptr<Tweener> tween) {
    if (!CanChange() || tween == nullptr) return;
    m_LastAppendStart = m_Length;
    Place(m_Length, std::move(tween));
}

void Sequence::Join(std::unique_ptr<Tweener> tween) {
    if (!CanChange()) return;
    Place(m_LastAppendStart, std::move(tween));
}

void Sequence::Insert(double time, std::unique_ptr<Tweener> tween) {
    if (!CanChange()) return;
    Place(time, std::move(tween));
}

void Sequence::AppendInterval(double seconds) {
    if (!CanChange()) return;
    m_LastAppendStart = m_Length;
    m_Length += std::max(0.0, seconds);
}

void Sequence::AppendCallback(std::function<void()> callback) {
    if (!CanChange()) return;
    m_LastAppendStart = m_Length;
    InsertCallback(m_Length, std::move(callback));
}

void Sequence::InsertCallback(double time, std::function<void()> callback) {
    if (!CanChange() || !callback) return;
    Entry entry;
    entry.start = std::max(0.0, time);
    entry.callback = std::move(callback);
    m_Length = std::max(m_Length, entry.start);
    m_Entries.push_back(std::move(entry));
}

int Sequence::KillTweenersLinkedTo(const Object& object, bool complete) {
    int killed = 0;
    for (Entry& entry : m_Entries) {
        if (entry.tween != nullptr && entry.tween->IsAlive() && entry.tween->IsLinkedTo(object)) {
            entry.tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void Sequence::Start() {
    m_Started = true;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& entry = m_Entries[i];
        m_Cues.push_back({entry.tween ? entry.start + entry.span : entry.start, i});
    }
    std::stable_sort(m_Cues.begin(), m_Cues.end(),
                     [](const Cue& a, const Cue& b) { return a.time < b.time; });
}

void Sequence::Advance(double seconds) {
    if (HasLostTarget()) {
        MarkDead();
        return;
    }
    if (!m_Started) Start();
    m_Elapsed += seconds;
    if (m_Elapsed + TWEEN_TIME_TOLERANCE < Delay()) return;
    bool finished = Walk(std::max(0.0, m_Elapsed - Delay()), Loops() - 1);
    if (finished && IsAlive()) Finish();  // not when killed by one of its own callbacks
}

void Sequence::Complete() {
    if (!IsAlive()) return;
    if (m_Walking) {
        // Asked from one of its own callbacks: the walk under way carries on to the end.
        m_CompleteRequested = true;
        return;
    }
    if (!m_Started) Start();
    m_CompleteRequested = true;
    Walk(m_Cursor, -1);
    if (IsAlive()) Finish();
}

bool Sequence::Walk(double target, int lastLoop) {
    m_Walking = true;
    struct WalkingGuard {
        bool& flag;
        ~WalkingGuard() { flag = false; }
    } guard{m_Walking};

    const double length = m_Length;
    if (length <= TWEEN_TIME_TOLERANCE) {
        // Only callbacks at time 0: they fire once and the sequence is over.
        FireCues(-1, 0, false);
        if (IsAlive()) ShowAt(0, false);
        return true;
    }
    WalkGoal goal{target, lastLoop};
    int passesLeft = MAX_LOOP_PASSES_PER_ADVANCE;
    while (IsAlive()) {
        if (m_CompleteRequested) goal = GoalOfCompletion();
        const LoopStep step = PlayCurrentLoop(goal.target);
        if (step == LoopStep::STOPPED) break;
        if (step == LoopStep::INSIDE_LOOP) {
            if (m_CompleteRequested) continue;  // every cue up to here has fired
            return false;
        }
        if (IsWalkOver(goal)) {
            m_CompleteRequested = false;
            return true;
        }
        BeginNextLoop(goal, passesLeft);
    }
    return false;
}

Sequence::WalkGoal Sequence::GoalOfCompletion() {
    m_CompleteRequested = false;
    const int lastLoop = Loops() < 0 ? m_Loop : Loops() - 1;
    return {(lastLoop + 1) * m_Length, lastLoop};
}

Sequence::LoopStep Sequence::PlayCurrentLoop(double target) {
    const double length = m_Length;
    const double loopStart = m_Loop * length;
    const double loopEnd = loopStart + length;
    const bool backward = IsBackward(m_Loop);
    const bool endsLoop = target + TWEEN_TIME_TOLERANCE >= loopEnd;
    const double from = m_Cursor - loopStart;
    const double to = (endsLoop ? loopEnd : target) - loopStart;
    // The first loop's start waits for the playhead to move; a later loop's start is
    // reached the moment the loop before it ends.
    if (to > from || (m_StartInclusive && m_Loop > 0)) FireCues(from, to, backward);
    if (!IsAlive()) return LoopStep::STOPPED;
    m_Cursor = loopStart + std::max(from, to);
    if (!endsLoop) {
        // A completion asked for by a cue moves on without showing this in-between moment.
        if (!m_CompleteRequested) ShowAt(backward ? length - to : to, backward);
        return LoopStep::INSIDE_LOOP;
    }
    ShowAt(backward ? 0 : length, backward);
    return LoopStep::LOOP_ENDED;
}

bool Sequence::IsWalkOver(const WalkGoal& goal) const {
    return (goal.lastLoop >= 0 && m_Loop >= goal.lastLoop) || (m_CompleteRequested && Loops() < 0);
}

void Sequence::BeginNextLoop(const WalkGoal& goal, int& passesLeft) {
    const double length = m_Length;
    ++m_Loop;
    if (--passesLeft == 0) {
        double reached = std::floor(goal.target / length);
        if (goal.lastLoop >= 0) reached = std::min(reached, static_cast<double>(goal.lastLoop));
        if (reached > m_Loop && reached < std::numeric_limits<int>::max()) m_Loop = static_cast<int>(reached);
        passesLeft = MAX_LOOP_PASSES_PER_ADVANCE;
    }
    m_Cursor = m_Loop * length;
    // A yoyo turns round on the cue it has just passed; a restart passes its start again.
    m_StartInclusive = GetLoopKind() == LoopKind::RESTART;
    if (GetLoopKind() == LoopKind::RESTART) Rewind();
}

void Sequence::FireCues(double from, double to, bool backward) {
    constexpr double EPSILON = TWEEN_TIME_TOLERANCE;
    const bool inclusive = m_StartInclusive;
    m_StartInclusive = false;
    if (!backward) {
        // Passed when the cue lies in (from, to], or [from, to] at the start of a loop.
        for (const Cue& cue : m_Cues) {
            if (cue.time > to + EPSILON) break;
            bool passed = inclusive ? cue.time + EPSILON >= from : cue.time > from + EPSILON;
            if (passed && !Fire(cue, false)) return;
        }
        return;
    }
    const double length = m_Length;
    const double high = length - from;
    const double low = length - to;
    for (auto it = m_Cues.rbegin(); it != m_Cues.rend(); ++it) {
        if (it->time < low - EPSILON) break;
        bool passed = inclusive ? it->time <= high + EPSILON : it->time < high - EPSILON;
        if (passed && !Fire(*it, true)) return;
    }
}

bool Sequence::Fire(const Cue& cue, bool backward) {
    Entry& entry = m_Entries[cue.entry];
    if (entry.tween != nullptr) {
        // A tweener ends only going forward; going back over its end it begins to rewind. One
        // whose target is gone has died with it.
        if (backward || !entry.tween->IsAlive() || entry.tween->HasLostTarget()) return true;
        ShowAt(cue.time, false);
        entry.tween->CallOnComplete();
        return IsAlive();
    }
    ShowAt(cue.time, backward);
    std::function<void()> callback = entry.callback;  // the callback may end the sequence
    callback();
    return IsAlive();
}

void Sequence::ShowAt(double position, bool backward) {
    // Later tweeners are shown first when going back, so where two touch the same value the
    // earlier one has the last word, as it had when that moment was first played.
    if (!backward) {
        for (Entry& entry : m_Entries) {
            if (entry.tween == nullptr || entry.start > position + TWEEN_TIME_TOLERANCE) continue;
            Show(entry, std::min(position - entry.start, entry.span));
        }
        return;
    }
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
        if (it->tween == nullptr || !it->shown) continue;
        Show(*it, std::clamp(position - it->start, 0.0, it->span));
    }
}

void Sequence::Show(Entry& entry, double local) {
    if (!entry.tween->IsAlive()) return;
    local = std::max(0.0, local);
    if (entry.shown && *entry.shown == local) return;
    entry.shown = local;
    entry.tween->GoTo(local);
}

void Sequence::Rewind() {
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
        if (it->tween != nullptr && it->shown) Show(*it, 0);
    }
}

}  // namespace keldra::engine
