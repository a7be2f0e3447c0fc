/*
 * Checks the slow-motion factors that SlowManager combines into the runtime's time scale, and the
 * plain curve functions behind easing and Bezier movement. The manager is tested inside a running
 * engine, whose time scale is read back after each call, while the curves are tested as pure
 * functions.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/stage/EaseUtility.h"
#include "game/stage/SlowManager.h"

namespace keldra {
namespace {

using Channel = SlowManager::E_SLOW_CHANNEL;

class SlowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Slow = &m_Runtime.GetScene().CreateObject("Managers").AddComponent<SlowManager>();
        m_Runtime.Frame(1.0 / 60);  // channels are set up in the manager's first frame
    }
    // Runs while m_Runtime still exists, since the fixture's members are destroyed only after
    // TearDown.
    void TearDown() override { SlowManager::DestroyInstance(); }
    float TimeScale() { return m_Runtime.GetTime().TimeScale(); }

    engine::Runtime m_Runtime;
    SlowManager* m_Slow = nullptr;
};

TEST_F(SlowManagerTest, ChannelsMultiplyIntoTheTimeScale) {
    m_Slow->SetSlow(Channel::INPUT, 0.05f);
    EXPECT_FLOAT_EQ(TimeScale(), 0.05f);
    m_Slow->SetSlow(Channel::TUTORIAL, 0);
    EXPECT_FLOAT_EQ(TimeScale(), 0) << "drawing during a frozen tutorial stays frozen";
    m_Slow->SetSlow(Channel::TUTORIAL, 1);
    EXPECT_FLOAT_EQ(TimeScale(), 0.05f);
    m_Slow->SetSlow(Channel::INPUT, 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(SlowManagerTest, ResetLeavesTheTimeScaleUntilTheNextSetSlow) {
    m_Slow->SetSlow(Channel::INPUT, 0.05f);
    m_Slow->ResetSlow();
    EXPECT_FLOAT_EQ(TimeScale(), 0.05f);
    // Setting an already neutral channel is enough to recompute the product. The result is 1 only
    // because ResetSlow had cleared the 0.05 of INPUT.
    m_Slow->SetSlow(Channel::AD, 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST(EaseUtilityTest, CurvesFromATable) {
    struct Row {
        float t;
        EaseUtility::TYPE type;
        float expected;
    };
    // Inputs outside 0 to 1 are clamped: unclamped, OUT_QUADRATIC at 1.5 would give 0.75 and
    // IN_QUADRATIC at -1 would give 1. A type outside the enum gives 0.
    const Row rows[] = {
        {0.5f, EaseUtility::TYPE::IN_QUADRATIC, 0.25f},  {0.5f, EaseUtility::TYPE::OUT_QUADRATIC, 0.75f},
        {1.5f, EaseUtility::TYPE::OUT_QUADRATIC, 1.0f},  {-1.0f, EaseUtility::TYPE::IN_QUADRATIC, 0.0f},
        {0.5f, static_cast<EaseUtility::TYPE>(7), 0.0f},
    };
    for (const Row& row : rows) EXPECT_FLOAT_EQ(EaseUtility::Ease(row.t, row.type), row.expected) << row.t;
}

TEST(BezierUtilityTest, EndsAtItsEndPointsAndBendsTowardsTheControl) {
    engine::Vec2 start{0, 0}, control{1, 2}, end{2, 0};
    EXPECT_EQ(BezierUtility::Bezier(start, control, end, 0.0f), start);
    EXPECT_EQ(BezierUtility::Bezier(start, control, end, 1.0f), end);
    // The quadratic weights at 0.5 are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 2 = 1 and y =
    // 0.5 * 2 = 1.
    EXPECT_EQ(BezierUtility::Bezier(start, control, end, 0.5f), (engine::Vec2{1, 1}));
    engine::Vec3 s3{0, 0, 1}, c3{0, 2, 1}, e3{0, 0, 3};
    EXPECT_EQ(BezierUtility::Bezier(s3, c3, e3, 1.0f), e3);
}

}  // namespace
}  // namespace keldra
