#pragma once
// What the TweenSystem runs. A Tweener moves one value from a start to an end over a
// duration; a Sequence places tweeners and callbacks on a timeline of its own. Both keep
// their own clock: an optional delay, then one or more loops, restarting or going back and
// forth (yoyo).
//
// A tween with a target runs while its target is alive, whether or not the target is
// active, and dies silently (no OnComplete) once the target is destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"

namespace keldra::engine {

class TweenSystem;

enum class LoopKind {
    RESTART,  // each loop starts again from the beginning
    YOYO,     // every second loop plays backwards
};

template <>
struct EnumNames<LoopKind> {
    static constexpr std::pair<const char*, LoopKind> VALUES[] = {{"RESTART", LoopKind::RESTART},
                                                                  {"YOYO", LoopKind::YOYO}};
};

namespace detail {
// Frame times are sums of floats; a tween meant to end after 60 frames of 1/60 s must not
// wait for a 61st because the sum came out a hair short.
constexpr double TWEEN_TIME_TOLERANCE = 1e-6;

// Where a clock stands: `position` is seconds into the current loop in the direction of play
// (a backward yoyo loop counts down from the loop's length).
struct LoopPlace {
    bool begun = false;     // the delay is over
    bool finished = false;  // every loop has played
    int loop = 0;
    double position = 0;
};
LoopPlace Locate(double elapsed, double delay, double loopLength, int loops, LoopKind kind);
}  // namespace detail

class Tween : public Object {
public:
    static constexpr int ENDLESS = -1;

    void SetDelay(float seconds) { m_Delay = seconds > 0 ? seconds : 0; }
    // `loops` below 0 means endless; 0 counts as 1.
    void SetLoops(int loops, LoopKind kind);
    void SetTimeKind(TimeKind kind) { m_TimeKind = kind; }
    void SetOnComplete(std::function<void()> callback) { m_OnComplete = std::move(callback); }
    // The tween dies with `target`; KillTweensOf finds it through the target or, when the
    // target is a component, through the component's object.
    void SetTarget(Object* target);

    double Delay() const { return m_Delay; }
    int Loops() const { return m_Loops; }
    LoopKind GetLoopKind() const { return m_LoopKind; }
    TimeKind GetTimeKind() const { return m_TimeKind; }
    bool IsLinkedTo(const Object& object) const {
        return m_HasTarget && (m_TargetKey == &object || m_OwnerKey == &object);
    }
    bool HasLostTarget() const { return m_HasTarget && !m_Target; }

    virtual double LoopLength() const = 0;
    // Delay plus every loop; infinite when endless.
    double TotalLength() const;

    // Moves the tween's clock on. The tween marks itself dead when it finishes (and then
    // calls OnComplete) or loses its target; the system drops dead tweens.
    virtual void Advance(double seconds) = 0;
    // Jumps to the end (of the current loop when endless), then finishes with OnComplete.
    virtual void Complete() = 0;
    void Kill(bool complete);

    TweenSystem* System() const { return m_System; }

protected:
    void CallOnComplete() const {
        if (!m_OnComplete) return;
        std::function<void()> callback = m_OnComplete;  // the callback may replace itself
        callback();
    }
    void Finish() {
        MarkDead();
        CallOnComplete();
    }

private:
    friend class TweenSystem;
    friend class Sequence;

    TweenSystem* m_System = nullptr;
    double m_Delay = 0;
    int m_Loops = 1;
    LoopKind m_LoopKind = LoopKind::RESTART;
    TimeKind m_TimeKind = TimeKind::SCALED;
    std::function<void()> m_OnComplete;
    Ref<Object> m_Target;
    const Object* m_TargetKey = nullptr;
    const Object* m_OwnerKey = nullptr;
    bool m_HasTarget = false;
    bool m_InSequence = false;
};

// A tween of one value. Subclasses read their start value in Begin (when the delay is over)
// and show a given progress in Render.
class Tweener : public Tween {
public:
    void SetEase(Ease ease) { m_Ease = ease; }
    // The end value is an offset from the start value read when the tween begins.
    void SetRelative(bool relative) { m_Relative = relative; }
    Ease GetEase() const { return m_Ease; }

    double LoopLength() const override { return m_Duration; }
    void Advance(double seconds) override;
    void Complete() override;

    // Shows the tween as it stands `elapsed` seconds after it began (delay included). Before
    // the delay is over nothing is written, unless the tween had begun before (a sequence
    // going back), in which case it shows its start.
    detail::LoopPlace GoTo(double elapsed);
    // Forgets the clock and the start value (a tween moved into a sequence begins anew).
    void Reset() {
        m_Elapsed = 0;
        m_Begun = false;
    }

protected:
    explicit Tweener(float duration) : m_Duration(duration > 0 ? duration : 0) {}
    virtual void Begin() = 0;
    // `progress` is the normalised time of the current loop in the direction of play, before easing.
    virtual void Render(float progress) = 0;

    bool m_Relative = false;
    Ease m_Ease = DEFAULT_EASE;

private:
    friend class Sequence;

    double m_Duration;
    double m_Elapsed = 0;
    bool m_Begun = false;
};

namespace detail {
inline float Interpolate(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Interpolate(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Interpolate(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color Interpolate(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
inline Quat Interpolate(Quat a, Quat b, float t) {
    return Quat::Slerp(a, b, t);
}

inline float Offset(float start, float offset) {
    return start + offset;
}
inline Vec2 Offset(Vec2 start, Vec2 offset) {
    return start + offset;
}
inline Vec3 Offset(Vec3 start, Vec3 offset) {
    return start + offset;
}
inline Color Offset(Color start, Color offset) {
    return {start.r + offset.r, start.g + offset.g, start.b + offset.b, start.a + offset.a};
}
// A relative rotation turns further by the offset, in the object's own frame.
inline Quat Offset(Quat start, Quat offset) {
    return start * offset;
}

template <class V>
concept TweenableValue = std::is_same_v<V, float> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
    std::is_same_v<V, Color> || std::is_same_v<V, Quat>;

// Displacement of a punch at normalised time t: `vibrato` swings that shrink to nothing,
// first towards the punch; `elasticity` (0..1) is how far a swing goes back past the start.
float PunchWave(float t, int vibrato, float elasticity);
}  // namespace detail

// Tweens a value through a getter and a setter, so anything (a transform, a colour on a UI
// image, a volume) can be tweened without the tween knowing its type.
template <class V>
requires detail::TweenableValue<V>
class ValueTween final : public Tweener {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(V)>;
    // Chooses the end actually used from the start and the requested end (rotations use it
    // to take the short way round).
    using EndResolver = std::function<V(V start, V end)>;

    ValueTween(Getter getter, Setter setter, V end, float duration)
        : Tweener(duration), m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_End(end) {}
    void SetEndResolver(EndResolver resolver) { m_Resolver = std::move(resolver); }

protected:
    void Begin() override {
        m_Start = m_Getter();
        if (m_Relative) {
            m_ResolvedEnd = detail::Offset(m_Start, m_End);
        } else {
            m_ResolvedEnd = m_Resolver ? m_Resolver(m_Start, m_End) : m_End;
        }
    }
    void Render(float progress) override {
        m_Setter(detail::Interpolate(m_Start, m_ResolvedEnd, Evaluate(m_Ease, progress)));
    }

private:
    Getter m_Getter;
    Setter m_Setter;
    V m_End;
    V m_Start{};
    V m_ResolvedEnd{};
    EndResolver m_Resolver;
};

// Shakes a value around its start and brings it back exactly: positions and scales are
// offset by the punch vector, rotations turn by it (Euler degrees, in the object's frame).
// Eased LINEAR unless told otherwise, since the wave already shapes the motion.
template <class V>
requires(std::is_same_v<V, Vec3> || std::is_same_v<V, Quat>) class PunchTween final : public Tweener {
public:
    PunchTween(std::function<V()> getter, std::function<void(V)> setter, Vec3 punch, float duration,
               int vibrato, float elasticity)
        : Tweener(duration),
          m_Getter(std::move(getter)),
          m_Setter(std::move(setter)),
          m_Punch(punch),
          m_Vibrato(vibrato),
          m_Elasticity(elasticity) {
        m_Ease = Ease::LINEAR;
    }

protected:
    void Begin() override { m_Start = m_Getter(); }
    void Render(float progress) override {
        float wave = detail::PunchWave(Evaluate(m_Ease, progress), m_Vibrato, m_Elasticity);
        if (wave == 0) {
            m_Setter(m_Start);  // exactly the start, not the start plus a rounding error
            return;
        }
        if constexpr (std::is_same_v<V, Quat>) {
            m_Setter(m_Start * Quat::Euler(m_Punch * wave));
        } else {
            m_Setter(m_Start + m_Punch * wave);
        }
    }

private:
    std::function<V()> m_Getter;
    std::function<void(V)> m_Setter;
    Vec3 m_Punch;
    int m_Vibrato;
    float m_Elasticity;
    V m_Start{};
};

// Tweeners and callbacks on one timeline. Built by appending, joining and inserting; it
// cannot change once it has started. The tweeners it holds are driven by its clock: their
// own time kinds are ignored, their delays and loops count towards their length on the
// timeline. A callback (and a tweener's OnComplete, at the tweener's end) fires each time
// the playhead passes it, so once per loop, also when a long frame skips past it.
class Sequence final : public Tween {
public:
    bool HasStarted() const { return m_Started; }
    // False (with a log line) once the sequence has started or died.
    bool CanChange() const;

    // After everything so far.
    void Append(std::unique_ptr<Tweener> tween);
    // At the same time as the last thing appended.
    void Join(std::unique_ptr<Tweener> tween);
    void Insert(double time, std::unique_ptr<Tweener> tween);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(double time, std::function<void()> callback);

    // Kills the tweeners inside that are linked to `object`; returns how many.
    int KillTweenersLinkedTo(const Object& object, bool complete);

    double LoopLength() const override { return m_Length; }
    void Advance(double seconds) override;
    void Complete() override;

private:
    struct Entry {
        double start = 0;
        double span = 0;
        std::unique_ptr<Tweener> tween;  // or, when null, a callback
        std::function<void()> callback;
        std::optional<double> shown;  // the tweener's local time last shown
    };
    // A moment the playhead can pass: a callback, or the end of a tweener (forward only).
    struct Cue {
        double time;
        size_t entry;
    };

    void Place(double start, std::unique_ptr<Tweener> tween);
    void Start();
    // Moves the playhead to `target` seconds into the loops, firing the cues it passes. Stops
    // at the end of `lastLoop` (-1: endless). A completion asked for on the way moves the
    // target to the end. True when the playhead reached the end.
    bool Walk(double target, int lastLoop);
    // Where a walk is heading: seconds into the loops, and the loop it stops after (-1: endless).
    struct WalkGoal {
        double target;
        int lastLoop;
    };
    enum class LoopStep { STOPPED, INSIDE_LOOP, LOOP_ENDED };
    // A completion asked for: the goal becomes the end of the last loop (of this one, when endless).
    WalkGoal GoalOfCompletion();
    // Plays the current loop from the cursor towards `target`: fires the cues passed, moves the
    // cursor and shows the tweeners there. STOPPED when a callback killed the sequence.
    LoopStep PlayCurrentLoop(double target);
    bool IsWalkOver(const WalkGoal& goal) const;
    // Steps into the next loop; every `passesLeft` loops played in one walk it jumps to the
    // loop the goal lies in, dropping the callbacks nobody could see.
    void BeginNextLoop(const WalkGoal& goal, int& passesLeft);
    void FireCues(double from, double to, bool backward);
    bool Fire(const Cue& cue, bool backward);
    void ShowAt(double position, bool backward);
    void Show(Entry& entry, double local);
    void Rewind();
    bool IsBackward(int loop) const { return GetLoopKind() == LoopKind::YOYO && loop % 2 == 1; }

    std::vector<Entry> m_Entries;
    std::vector<Cue> m_Cues;
    double m_Length = 0;
    double m_LastAppendStart = 0;
    double m_Elapsed = 0;
    double m_Cursor = 0;  // seconds into the loops already played
    int m_Loop = 0;
    bool m_StartInclusive = true;  // cues at the very start of this loop are still due
    bool m_Started = false;
    bool m_Walking = false;
    bool m_CompleteRequested = false;
};

}  // namespace keldra::engine
