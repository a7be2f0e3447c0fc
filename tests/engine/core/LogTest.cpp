/*
 * Nests two log captures: the inner one alone receives the warning, and once its scope ends the
 * next line reaches the outer one again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace keldra::engine {

TEST(LogTest, CaptureCollectsLinesAndRestoresPreviousSink) {
    ScopedLogCapture outer;
    {
        ScopedLogCapture inner;
        LogWarning("value ", 42, " fell back");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].text, "value 42 fell back");
        EXPECT_EQ(inner.Lines()[0].level, LogLevel::WARNING);
    }
    LogInfo("after");
    EXPECT_TRUE(outer.Contains("after"));
    EXPECT_FALSE(outer.Contains("fell back"));
}

}  // namespace keldra::engine
