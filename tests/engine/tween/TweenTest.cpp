/*
 * Drives a Runtime in small fixed frames and compares the values that tweens write to transforms
 * and to a small test component with numbers worked out by hand. A test starts tweens through the
 * transform helpers or through the getter and setter form of m_Tweens.To, lets time pass with
 * RunFor, then reads the target, the handle and the count of active tweens. RunFor rounds to whole
 * frames of 0.1 seconds, so the times used are multiples of that. Nothing moves between frames,
 * which lets a test change, kill or destroy things at an exact point of a tween's life.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/tween/TweenTestSupport.h"

namespace keldra::engine {
namespace {

using testing::ExpectNear;
using testing::TweenFixture;

using TweenTest = TweenFixture;

// Stands in for a UI component: values reached only through a getter and a setter.
class Swatch : public Component {
public:
    Color GetTint() const { return m_Tint; }
    void SetTint(Color tint) { m_Tint = tint; }
    Vec2 m_Anchor;
    // The relative tween in the value type test counts on this start: 1 plus an offset of 0.5 ends
    // at 1.5.
    float m_Alpha = 1;

private:
    // White has every channel at 1, so a linear tween to {1, 0, 0, 0} shows 0.5 in green and alpha
    // at half time.
    Color m_Tint = Color::White();
};

TEST_F(TweenTest, MoveFollowsTheDefaultEaseAndEndsExactlyOnceAtItsDuration) {
    Transform& transform = MakeObject().GetTransform();
    int completions = 0;
    // A counter rather than a flag, so that a second completion would show.
    TweenHandle tween = TweenMove(transform, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });

    RunFor(0.5);
    // OUT_QUAD gives 1 - (1 - 0.5)^2 = 0.75, and 0.75 of the distance of 10 is 7.5.
    ExpectNear(transform.Position(), {7.5f, 0, 0});  // OUT_QUAD at half time is three quarters
    EXPECT_TRUE(tween.IsActive());

    RunFor(0.5);
    // Compared exactly, unlike the halfway value: the last write has to be the end value itself,
    // without rounding left over from the ease.
    EXPECT_EQ(transform.Position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());

    // Moved off the end value on purpose. Without this, a tween that kept writing 10 after its end
    // would go unnoticed.
    transform.SetPosition({3, 0, 0});
    RunFor(0.3);
    EXPECT_EQ(transform.Position(), (Vec3{3, 0, 0})) << "a finished tween writes no more";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(m_Tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayWritesNothingAndTheStartIsReadWhenItEnds) {
    Transform& transform = MakeObject().GetTransform();
    TweenLocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::LINEAR).SetDelay(0.5f);

    RunFor(0.3);
    EXPECT_EQ(transform.LocalPosition(), (Vec3{0, 0, 0}));
    transform.SetLocalPosition({4, 0, 0});  // game code moves it while the tween waits
    // Together with the 0.3 before, this reaches the end of the 0.5 delay. The tween is then at
    // progress 0, so the object still has to be at 4.
    RunFor(0.2);
    EXPECT_EQ(transform.LocalPosition(), (Vec3{4, 0, 0}));
    RunFor(0.5);
    // Read from the new start: 4 + (10 - 4) * 0.5 = 7. A start read at creation would give 5.
    ExpectNear(transform.LocalPosition(), {7, 0, 0});  // halfway from 4, not from 0
    RunFor(0.5);
    EXPECT_EQ(transform.LocalPosition(), (Vec3{10, 0, 0}));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Transform& transform = MakeObject().GetTransform();
    transform.SetLocalPosition({1, 2, 0});
    TweenLocalMove(transform, {0, 3, 0}, 0.4f).SetRelative().SetEase(Ease::LINEAR).SetDelay(0.2f);
    RunFor(0.1);
    // Still inside the delay of 0.2, so this is the start the offset is added to: {5, 2, 0} + {0,
    // 3, 0} = {5, 5, 0}. A start taken at creation would end at {1, 5, 0} instead.
    transform.SetLocalPosition({5, 2, 0});
    // Brings the total to 0.7 seconds, past the 0.2 of delay and 0.4 of movement.
    RunFor(0.6);
    EXPECT_EQ(transform.LocalPosition(), (Vec3{5, 5, 0}));
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    Transform& scaled = MakeObject("Scaled").GetTransform();
    Transform& real = MakeObject("Real").GetTransform();
    // No SetUpdate here: the default has to be game time, which the time scale stops.
    TweenScale(scaled, 2.0f, 0.5f);
    TweenScale(real, 2.0f, 0.5f).SetUpdate(TimeKind::REAL);

    m_Runtime.GetTime().SetTimeScale(0);
    // Twice the duration, so the real time tween is finished while the other has not left its
    // start.
    RunFor(1.0);
    EXPECT_EQ(scaled.LocalScale(), Vec3::One());
    EXPECT_EQ(real.LocalScale(), (Vec3{2, 2, 2}));

    m_Runtime.GetTime().SetTimeScale(1);
    // The stopped tween now needs its whole 0.5 seconds of game time.
    RunFor(0.5);
    EXPECT_EQ(scaled.LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, TweenStopsWhenItsTargetIsDestroyed) {
    GameObject& object = MakeObject();
    Swatch& swatch = MakeObject("Panel").AddComponent<Swatch>();
    // Shared by all three tweens, since none of them may complete.
    bool completed = false;
    TweenHandle move =
        TweenMove(object.GetTransform(), {10, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    // The getter and setter hold a reference to the swatch, so calling either of them after its
    // destruction would touch freed memory. The system has to notice the lost target before it
    // calls them.
    TweenHandle tint = m_Tweens
                           .To<Color>(
                               swatch, [&] { return swatch.GetTint(); }, [&](Color c) { swatch.SetTint(c); },
                               Color::Clear(), 1.0f)
                           .OnComplete([&] { completed = true; });
    // Inside a sequence the tween dies the same way; the sequence plays on.
    bool sequenceCalledBack = false;
    m_Tweens.CreateSequence()
        .Append(TweenScale(object.GetTransform(), 2.0f, 1.0f).OnComplete([&] { completed = true; }))
        .AppendCallback([&] { sequenceCalledBack = true; });
    RunFor(0.5);

    // All three tweens are halfway here. One target is a whole object and the other a single
    // component, so both ways of losing a target are covered.
    m_Runtime.GetScene().Destroy(object);
    m_Runtime.GetScene().Destroy(swatch);
    RunFor(1.0);  // the memory is gone after the first of these frames; the tweens must not touch it
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(tint.IsActive());
    EXPECT_FALSE(completed) << "a tween that lost its target does not complete";
    // The callback stands after the scale tween in the sequence, so it runs only if the sequence
    // gets past the step that lost its target.
    EXPECT_TRUE(sequenceCalledBack);
    EXPECT_EQ(m_Tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEndWhenCompleting) {
    struct Row {
        bool complete;
        Vec3 expected;
        int completions;
    };
    // Half of a linear second is 5. Kill(false) leaves the object there with no completion, while
    // Kill(true) writes 10 and reports one completion.
    for (const Row& row : {Row{false, {5, 0, 0}, 0}, Row{true, {10, 0, 0}, 1}}) {
        SCOPED_TRACE(row.complete ? "complete" : "no complete");
        Transform& transform = MakeObject().GetTransform();
        int completions = 0;
        TweenHandle tween =
            TweenMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::LINEAR).OnComplete([&] { ++completions; });
        RunFor(0.5);
        tween.Kill(row.complete);
        // Checked before another frame runs: the kill takes effect at once.
        EXPECT_FALSE(tween.IsActive());
        // Runs past the original end, where a tween that had survived the kill would have reached
        // 10 or completed again.
        RunFor(1.0);
        ExpectNear(transform.Position(), row.expected);
        EXPECT_EQ(completions, row.completions);
    }
}

TEST_F(TweenTest, KillTweensOfFindsTweensThroughTheObjectItsComponentsAndSequences) {
    GameObject& object = MakeObject();
    Swatch& swatch = object.AddComponent<Swatch>();
    GameObject& bystander = MakeObject("Bystander");
    TweenHandle move = TweenMove(object.GetTransform(), {1, 0, 0}, 1.0f);
    TweenHandle alpha = m_Tweens.To<float>(
        swatch, [&] { return swatch.m_Alpha; }, [&](float a) { swatch.m_Alpha = a; }, 0.0f, 1.0f);
    // Started by itself and handed to the sequence below by its handle, which must go on working
    // from inside the sequence.
    TweenHandle inSequence = TweenScale(object.GetTransform(), 2.0f, 1.0f);
    TweenHandle other = TweenMove(bystander.GetTransform(), {1, 0, 0}, 1.0f);
    SequenceHandle sequence = m_Tweens.CreateSequence().Append(inSequence).Append(other);

    // The three are the move on the transform, the alpha on the swatch component and the scale
    // inside the sequence. The bystander's tween and the sequence itself are not counted.
    EXPECT_EQ(m_Tweens.KillTweensOf(object), 3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(alpha.IsActive());
    EXPECT_FALSE(inSequence.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(sequence.IsActive()) << "the sequence goes on with what is left in it";

    // Long enough for both one-second steps, so the bystander arrives whether or not the killed
    // step still takes up its time.
    RunFor(2.0);
    EXPECT_EQ(object.GetTransform().LocalScale(), Vec3::One());
    EXPECT_EQ(bystander.GetTransform().Position(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, GetterSetterTweensCarryAnyValueType) {
    Swatch& swatch = MakeObject("Panel").AddComponent<Swatch>();
    // Three tweens of different value types run on one component at the same time, and each must
    // write only through its own setter.
    m_Tweens
        .To<Color>(
            swatch, [&] { return swatch.GetTint(); }, [&](Color c) { swatch.SetTint(c); }, Color{1, 0, 0, 0},
            1.0f)
        .SetEase(Ease::LINEAR);
    m_Tweens
        .To<Vec2>(
            swatch, [&] { return swatch.m_Anchor; }, [&](Vec2 v) { swatch.m_Anchor = v; }, Vec2{100, -50},
            1.0f)
        .SetEase(Ease::LINEAR);
    m_Tweens
        .To<float>(
            swatch, [&] { return swatch.m_Alpha; }, [&](float a) { swatch.m_Alpha = a; }, 0.5f, 1.0f)
        .SetRelative()
        .SetEase(Ease::LINEAR);

    RunFor(0.5);
    EXPECT_NEAR(swatch.GetTint().g, 0.5f, 1e-5f);
    EXPECT_NEAR(swatch.GetTint().a, 0.5f, 1e-5f);
    EXPECT_NEAR(swatch.m_Anchor.x, 50.0f, 1e-4f);
    // The relative end is 1 + 0.5 = 1.5, so halfway is 1.25.
    EXPECT_NEAR(swatch.m_Alpha, 1.25f, 1e-5f);
    RunFor(0.5);
    EXPECT_EQ(swatch.GetTint(), (Color{1, 0, 0, 0}));
    EXPECT_EQ(swatch.m_Anchor, (Vec2{100, -50}));
    EXPECT_EQ(swatch.m_Alpha, 1.5f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Row {
        LoopKind kind;
        // Counts all passes, the first included: with 3 loops of one second the tween ends at 3
        // seconds.
        int loops;
        double time;
        float expected;
    };
    // With YOYO every second pass runs backwards: at 1.2 the tween is 0.2 into its second pass, so
    // 10 - 2 = 8, and at 2.2 it runs forwards again and stands at 2. An even count therefore rests
    // at the start (0) and an odd one at the end (10). Endless YOYO at 7.5 is halfway through a
    // backward pass, and endless RESTART at 7.3 stands at 3.
    const Row rows[] = {
        {LoopKind::RESTART, 3, 0.5, 5},
        {LoopKind::RESTART, 3, 1.5, 5},
        {LoopKind::RESTART, 3, 2.2, 2},
        {LoopKind::RESTART, 3, 5.0, 10},
        {LoopKind::YOYO, 3, 1.2, 8},
        {LoopKind::YOYO, 3, 2.2, 2},
        {LoopKind::YOYO, 2, 5.0, 0},
        {LoopKind::YOYO, 3, 5.0, 10},
        {LoopKind::YOYO, Tween::ENDLESS, 7.5, 5},
        {LoopKind::RESTART, Tween::ENDLESS, 7.3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("loops " + std::to_string(row.loops) +
                     (row.kind == LoopKind::YOYO ? " yoyo" : " restart") + " at " + std::to_string(row.time));
        Transform& transform = MakeObject().GetTransform();
        TweenHandle tween =
            TweenMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::LINEAR).SetLoops(row.loops, row.kind);
        RunFor(row.time);
        EXPECT_NEAR(transform.Position().x, row.expected, 1e-4f);
        // A negative count means endless, so such a tween is active at all times. Otherwise it is
        // active until its passes are used up: 2.2 < 3 is active, 5.0 < 3 is not.
        EXPECT_EQ(tween.IsActive(), row.loops < 0 || row.time < row.loops);
        // The endless tweens would otherwise keep running through the rows that follow.
        tween.Kill();
    }
}

TEST_F(TweenTest, EulerRotationsTakeTheShortWayUnlessRelative) {
    struct Row {
        const char* what;
        float start;
        float end;
        bool relative;
        float halfway;  // z angle in [0, 360)
    };
    // From 350 to 10 the short way is +20, so halfway is 360, the same as 0. From 10 to 300 it is
    // -70, so halfway is -25, or 335. The relative row keeps its full 360 as an offset: 30 + 180 =
    // 210.
    const Row rows[] = {
        {"across zero", 350, 10, false, 0},
        {"the short way back", 10, 300, false, 335},
        {"a full relative spin", 30, 360, true, 210},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Transform& transform = MakeObject().GetTransform();
        transform.SetEulerAngles({0, 0, row.start});
        TweenRotateZ(transform, row.end, 1.0f).SetEase(Ease::LINEAR).SetRelative(row.relative);
        RunFor(0.5);
        // The remainder folds the difference into -180 to 180, so an angle of 359.999 counts as
        // close to 0. A plain subtraction would see almost a full turn between them.
        EXPECT_NEAR(std::remainder(transform.EulerAngles().z - row.halfway, 360.0f), 0.0f, 1e-2f);
    }
}

TEST_F(TweenTest, UnwrappedRotationTurnsThroughEveryDegreeToItsEnd) {
    Transform& whole = MakeObject().GetTransform();
    Transform& shortest = MakeObject().GetTransform();
    TweenRotateUnwrapped(whole, {360, 0, 0}, 1.0f).SetEase(Ease::LINEAR);
    TweenRotate(shortest, {360, 0, 0}, 1.0f).SetEase(Ease::LINEAR);
    RunFor(0.5);
    // Half of 360 degrees about x turns the up vector upside down. Rotating a vector shows the
    // orientation itself, whatever angles describe it.
    ExpectNear(whole.Rotation().Rotate({0, 1, 0}), {0, -1, 0});
    ExpectNear(shortest.Rotation().Rotate({0, 1, 0}), {0, 1, 0});  // 360 is 0 the short way
    RunFor(0.5);
    ExpectNear(whole.Rotation().Rotate({0, 1, 0}), {0, 1, 0});
}

TEST_F(TweenTest, PunchesShakeAndReturnExactlyToTheStart) {
    Transform& transform = MakeObject().GetTransform();
    transform.SetLocalPosition({1, 2, 3});
    transform.SetLocalRotation(Quat::Euler(0, 0, 33));
    transform.SetLocalScale({1.5f, 1.5f, 1});
    // The starts are read back from the transform, so the exact comparisons at the end are made
    // with what it really holds.
    const Vec3 startPosition = transform.LocalPosition();
    const Quat startRotation = transform.LocalRotation();
    const Vec3 startScale = transform.LocalScale();

    TweenPunchPosition(transform, {0, 1, 0}, 0.6f, 6, 0.5f);
    TweenPunchRotation(transform, {0, 0, 45}, 0.6f);
    TweenPunchScale(transform, {0.5f, 0.5f, 0}, 0.6f, 4);

    float furthest = 0, furthestBelow = 0, furthestTurn = 0, furthestGrowth = 0;
    // 40 frames of 1/60 second are about 0.67 seconds, just past the punches' 0.6. The fixture's
    // frames of 0.1 would give too few samples to catch the peaks of the swings.
    for (int frame = 0; frame < 40; ++frame) {
        m_Runtime.Frame(1.0 / 60.0);
        float offset = transform.LocalPosition().y - startPosition.y;
        furthest = std::max(furthest, offset);
        furthestBelow = std::min(furthestBelow, offset);
        // Distance in degrees from the start angle of 33, wrapped to at most 180. An angle of 350
        // gives 350 - 33 + 540 = 857, then 137 after the modulo, then -43, so 43.
        float turn = std::fabs(std::fmod(transform.LocalEulerAngles().z - 33.0f + 540.0f, 360.0f) - 180.0f);
        furthestTurn = std::max(furthestTurn, turn);
        furthestGrowth = std::max(furthestGrowth, transform.LocalScale().x - startScale.x);
    }
    // The limits are loose parts of each punch (0.5 of 1, 20 of 45 degrees, 0.25 of 0.5), because
    // the test is about the swing and not its exact curve.
    EXPECT_GT(furthest, 0.5f);
    EXPECT_LT(furthestBelow, -0.15f) << "elasticity 0.5 swings back past the start";
    EXPECT_GT(furthestBelow, -0.5f) << "but not as far as the punch";
    EXPECT_GT(furthestTurn, 20.0f);
    EXPECT_GT(furthestGrowth, 0.25f);
    EXPECT_EQ(transform.LocalPosition(), startPosition);
    EXPECT_EQ(transform.LocalRotation(), startRotation);
    EXPECT_EQ(transform.LocalScale(), startScale);
    EXPECT_EQ(m_Tweens.ActiveCount(), 0u);
}

// Uses no fixture, since the fixture's constructor would add the TweenSystem that has to be absent
// here.
TEST(TweenWithoutSystemTest, HelpersGiveInactiveHandlesAndLeaveTheObjectAlone) {
    Runtime runtime;
    Transform& transform = runtime.GetScene().CreateObject("Lonely").GetTransform();
    // The chained setters are called on a handle without a tween and have to do nothing, so game
    // code need not check first.
    TweenHandle tween = TweenMove(transform, {1, 0, 0}, 0.1f).SetEase(Ease::LINEAR).SetLoops(3);
    EXPECT_FALSE(tween.IsActive());
    // One frame twice as long as the tween: had one been started, the object would have moved.
    runtime.Frame(0.2);
    EXPECT_EQ(transform.Position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace keldra::engine
