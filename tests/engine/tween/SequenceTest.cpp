/*
 * Plays sequences of tweens frame by frame and reads positions, callback times and handles to
 * check where things lie on the timeline. A test builds the whole chain first and then advances
 * the runtime, with RunFor or with single frames. Short frames show ordinary play, while long ones
 * pass several tweens, callbacks or loops at once, where the order of the work inside a frame
 * becomes visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenTestSupport.h"

namespace keldra::engine {
namespace {

using testing::TweenFixture;

using SequenceTest = TweenFixture;

// LINEAR makes each expected position a plain fraction of the way: a move from 0 to 10 in 1 s
// stands at 4 after 0.4 s. The move begins wherever the object is when its turn comes, so a second
// MoveX carries on from the first.
TweenHandle MoveX(Transform& transform, float x, float duration) {
    return TweenLocalMove(transform, {x, 0, 0}, duration).SetEase(Ease::LINEAR);
}

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    Transform& a = MakeObject("A").GetTransform();
    Transform& b = MakeObject("B").GetTransform();
    Transform& c = MakeObject("C").GetTransform();
    Transform& d = MakeObject("D").GetTransform();
    // Stays at -1 if the sequence does not complete, which the last check would then report.
    double completedAt = -1;
    // Append puts a tween at the end of the timeline, Join at the start of the tween appended
    // last, and Insert at an absolute time, here without moving the end. A delay counts towards
    // the length, so the tween of c takes up 1.2 s.
    m_Tweens.CreateSequence()
        .Append(MoveX(a, 10, 1.0f))                 // 0 .. 1
        .Join(MoveX(b, 10, 0.5f))                   // 0 .. 0.5
        .AppendInterval(0.5f)                       // 1 .. 1.5
        .Append(MoveX(c, 10, 1.0f).SetDelay(0.2f))  // 1.5 .. 2.7, moving from 1.7
        .Insert(0.2f, MoveX(d, 10, 0.5f))           // 0.2 .. 0.7
        .OnComplete([&] { completedAt = m_Runtime.GetTime().GameTime(); });

    struct Sample {
        double time;
        float a, b, c, d;
    };
    // At 0.4 d has run 0.2 of its 0.5 s, so it stands at 10 * 0.2 / 0.5 = 4. At 2.2 c is halfway
    // through its movement from 1.7 to 2.7, so it stands at 5.
    const Sample samples[] = {
        {0.1, 1, 2, 0, 0},    {0.2, 2, 4, 0, 0},    {0.4, 4, 8, 0, 4},    {0.7, 7, 10, 0, 10},
        {1.0, 10, 10, 0, 10}, {1.7, 10, 10, 0, 10}, {2.2, 10, 10, 5, 10}, {2.7, 10, 10, 10, 10},
    };
    double now = 0;
    for (const Sample& sample : samples) {
        // Sample times count from the start while RunFor takes a duration, so only the difference
        // is played.
        RunFor(sample.time - now);
        now = sample.time;
        SCOPED_TRACE("at " + std::to_string(now));
        EXPECT_NEAR(a.LocalPosition().x, sample.a, 1e-4f);
        EXPECT_NEAR(b.LocalPosition().x, sample.b, 1e-4f);
        EXPECT_NEAR(c.LocalPosition().x, sample.c, 1e-4f);
        EXPECT_NEAR(d.LocalPosition().x, sample.d, 1e-4f);
    }
    EXPECT_NEAR(completedAt, 2.7, 1e-6);
}

TEST_F(SequenceTest, LoopsRestartOrPlayBackwardsWithEarlierTweensOnTop) {
    // A moves 0 -> 2 in the first half and on to 4 in the second, while B moves 0 -> 10.
    // Going back (or starting again) must hand A back to its first tween and put B back.
    // The short rows pass several tweens in one frame, where the order of writing shows.
    struct Row {
        LoopKind kind;
        int loops;
        float half;  // length of each half
        double frame;
        double time;
        float a, b;
    };
    // With halves of 1 s a loop lasts 2 s. RESTART at 2.5 is 0.5 s into the second loop: A is at 1
    // and B is back at 0. YOYO at 2.5 has turned at 2 and stands at 4 - 2.5 = 1.5 on the timeline:
    // A is at 3 and B at 5. With halves of 0.05 s, one frame of 0.125 s passes a whole loop and
    // ends 0.025 s into the next, so A is at 1.
    const Row rows[] = {
        {LoopKind::RESTART, 3, 1.0f, 0.1, 1.5, 3, 5},   {LoopKind::RESTART, 3, 1.0f, 0.1, 2.5, 1, 0},
        {LoopKind::RESTART, 3, 1.0f, 0.1, 5.5, 3, 5},   {LoopKind::RESTART, 3, 1.0f, 0.1, 7.0, 4, 10},
        {LoopKind::YOYO, 3, 1.0f, 0.1, 2.5, 3, 5},      {LoopKind::YOYO, 3, 1.0f, 0.1, 3.5, 1, 0},
        {LoopKind::YOYO, 3, 1.0f, 0.1, 4.5, 1, 0},      {LoopKind::YOYO, 3, 1.0f, 0.1, 5.5, 3, 5},
        {LoopKind::YOYO, 2, 1.0f, 0.1, 7.0, 0, 0},      {LoopKind::YOYO, 3, 1.0f, 0.1, 7.0, 4, 10},
        {LoopKind::RESTART, 2, 0.05f, 0.2, 0.2, 4, 10}, {LoopKind::RESTART, 3, 0.05f, 0.125, 0.125, 1, 0},
        {LoopKind::YOYO, 2, 0.1f, 0.2, 0.4, 0, 0},      {LoopKind::YOYO, 3, 0.1f, 0.2, 0.6, 4, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind == LoopKind::YOYO ? "yoyo" : "restart") + " x" +
                     std::to_string(row.loops) + " of " + std::to_string(row.half * 2) + " at " +
                     std::to_string(row.time));
        Transform& a = MakeObject("A").GetTransform();
        Transform& b = MakeObject("B").GetTransform();
        SequenceHandle sequence = m_Tweens.CreateSequence()
                                      .Append(MoveX(a, 2, row.half))
                                      .Append(MoveX(a, 4, row.half))
                                      .Join(MoveX(b, 10, row.half))
                                      .SetLoops(row.loops, row.kind);
        RunFor(row.time, row.frame);
        EXPECT_NEAR(a.LocalPosition().x, row.a, 1e-4f);
        EXPECT_NEAR(b.LocalPosition().x, row.b, 1e-4f);
        // Some rows stop midway, such as 1.5 s into 6 s, and their sequences would otherwise play
        // on during the rows that follow.
        sequence.Kill();
    }
}

TEST_F(SequenceTest, CallbackFiresOncePerLoopAtItsTime) {
    struct Row {
        const char* what;
        LoopKind kind;
        float length;
        float callbackAt;
        int loops;
        double frame;
        std::vector<double> expectedTimes;  // game time of the frame in which it fired
        int moveEnds;                       // the tween's own OnComplete, once per forward pass
    };
    // In the first yoyo row the forward pass meets the callback at 0.25, the way back at 2 - 0.25
    // = 1.75 and the third pass at 2.25. With the callback at 1.0, the turn belongs to two passes
    // but fires once, and the end is reached again at 3.0. The move itself ends only on passes one
    // and three, hence 2.
    const Row rows[] = {
        {"restart", LoopKind::RESTART, 1.0f, 0.5f, 3, 0.1, {0.5, 1.5, 2.5}, 3},
        {"yoyo meets it at the mirrored time", LoopKind::YOYO, 1.0f, 0.25f, 3, 0.05, {0.25, 1.75, 2.25}, 2},
        // Frames of 1/8 s add up exactly, so the loop ends exactly on a frame.
        {"at the very start", LoopKind::RESTART, 1.0f, 0.0f, 2, 0.125, {0.125, 1.0}, 2},
        {"at the end", LoopKind::RESTART, 1.0f, 1.0f, 2, 0.125, {1.0, 2.0}, 2},
        {"where a yoyo turns, once for both passes", LoopKind::YOYO, 1.0f, 1.0f, 3, 0.125, {1.0, 3.0}, 2},
        // Each 0.2 s frame passes the 0.05 s mark of two loops.
        {"frames longer than a loop", LoopKind::RESTART, 0.1f, 0.05f, 5, 0.2, {0.2, 0.2, 0.4, 0.4, 0.6}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Transform& transform = MakeObject().GetTransform();
        std::vector<double> fired;
        int completions = 0, moveEnds = 0;
        // Game time runs on from row to row, so the recorded times are made relative to the start
        // of each row.
        double startTime = m_Runtime.GetTime().GameTime();
        m_Tweens.CreateSequence()
            .Append(MoveX(transform, 1, row.length).OnComplete([&] { ++moveEnds; }))
            .InsertCallback(row.callbackAt,
                            [&] { fired.push_back(m_Runtime.GetTime().GameTime() - startTime); })
            .SetLoops(row.loops, row.kind)
            .OnComplete([&] { ++completions; });
        // One second longer than all loops together, so a surplus call after the end would be
        // seen.
        RunFor(row.length * row.loops + 1.0, row.frame);
        // In the last row the marks lie at 0.05, 0.15, 0.25, 0.35 and 0.45 s. Frames ending at
        // 0.2, 0.4 and 0.6 s pass two, two and one of them, which makes five calls.
        ASSERT_EQ(fired.size(), row.expectedTimes.size());
        for (size_t i = 0; i < fired.size(); ++i)
            EXPECT_NEAR(fired[i], row.expectedTimes[i], 1e-6) << "call " << i;
        EXPECT_EQ(moveEnds, row.moveEnds);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(SequenceTest, CallbacksSeeTheTimelineAsItStandsAtTheirMoment) {
    // A long frame passes the end of the move and the callback after it in one go: the
    // callback must already see the move finished, and a later tween not yet begun.
    Transform& transform = MakeObject().GetTransform();
    std::vector<float> seen;
    m_Tweens.CreateSequence()
        .Append(MoveX(transform, 5, 0.5f))
        .AppendCallback([&] { seen.push_back(transform.LocalPosition().x); })
        .Append(MoveX(transform, 9, 1.0f));
    m_Runtime.Frame(0.2);
    m_Runtime.Frame(0.2);
    m_Runtime.Frame(0.2);  // 0.4 -> 0.6
    ASSERT_EQ(seen.size(), 1u);
    // Compared exactly, because the move must have written its end value before the callback runs,
    // not a point close to it.
    EXPECT_EQ(seen[0], 5.0f);
    // The rest of the long frame goes to the next move: 0.1 s into a 1 s move from 5 to 9 gives 5
    // + 4 * 0.1 = 5.4.
    EXPECT_NEAR(transform.LocalPosition().x, 5.4f, 1e-4f);
}

TEST_F(SequenceTest, CallbackMayKillOrCompleteItsOwnSequence) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "kill");
        Transform& transform = MakeObject().GetTransform();
        int later = 0, completions = 0;
        // Created ahead of the chain, so that the callback can capture the very handle it is going
        // to kill.
        SequenceHandle sequence = m_Tweens.CreateSequence();
        sequence.Append(MoveX(transform, 1, 0.5f))
            .AppendCallback([&] { sequence.Kill(complete); })
            .Append(MoveX(transform, 3, 0.5f))
            .AppendCallback([&] { ++later; })
            .OnComplete([&] { ++completions; });
        RunFor(2.0);
        EXPECT_FALSE(sequence.IsActive());
        // A plain kill leaves the object at 1, where the first move ended, and runs nothing more.
        // A completing kill carries the timeline to its end: the second move lands on 3, and the
        // later callback and OnComplete run once each.
        EXPECT_EQ(later, complete ? 1 : 0);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_NEAR(transform.LocalPosition().x, complete ? 3.0f : 1.0f, 1e-4f);
    }
}

TEST_F(SequenceTest, LinkedSequenceDiesWithItsOwnerAndStartedOneCannotGrow) {
    GameObject& owner = MakeObject("Owner");
    Transform& transform = MakeObject("Mover").GetTransform();
    int calls = 0;
    SequenceHandle sequence = m_Tweens.CreateSequence()
                                  .Append(MoveX(transform, 1, 1.0f))
                                  .AppendCallback([&] { ++calls; })
                                  .LinkTo(owner);
    RunFor(0.5);
    // The sequence has already played for 0.5 s, which closes it to new tweens.
    TweenHandle late = MoveX(transform, 10, 0.1f);
    sequence.Append(late);
    EXPECT_TRUE(late.IsActive()) << "refused, so it stays a tween of its own";

    // The mover lives on, so only the link can end the sequence here, 0.5 s before its callback is
    // due.
    m_Runtime.GetScene().Destroy(owner);
    RunFor(1.0);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace keldra::engine
