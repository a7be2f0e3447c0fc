// The main of every test program. The game's log lines are held back while a test runs, so a
// passing suite prints only GoogleTest's own report; a failing test prints the lines it logged
// after its failure, where they explain it. A test that checks its own lines uses
// engine::ScopedLogCapture, which takes the lines from this sink for its lifetime.
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

class HeldLogLines final : public testing::EmptyTestEventListener {
public:
    void Add(keldra::engine::LogLevel level, std::string_view line) {
        std::lock_guard lock(m_Mutex);  // the settings writer logs from its own thread
        const char* prefix = level == keldra::engine::LogLevel::ERROR     ? "error: "
                             : level == keldra::engine::LogLevel::WARNING ? "warning: "
                                                                          : "";
        m_Lines.push_back(prefix + std::string(line));
    }

    void OnTestStart(const testing::TestInfo&) override {
        std::lock_guard lock(m_Mutex);
        m_Lines.clear();
    }
    void OnTestEnd(const testing::TestInfo& test) override {
        std::lock_guard lock(m_Mutex);
        if (test.result()->Failed() && !m_Lines.empty()) {
            std::fprintf(stderr, "log lines of %s.%s:\n", test.test_suite_name(), test.name());
            for (const std::string& line : m_Lines) std::fprintf(stderr, "  %s\n", line.c_str());
        }
        m_Lines.clear();
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto* held = new HeldLogLines();  // owned by GoogleTest's listener list
    testing::UnitTest::GetInstance()->listeners().Append(held);
    keldra::engine::SetLogSink(
        [held](keldra::engine::LogLevel level, std::string_view line) { held->Add(level, line); });
    int result = RUN_ALL_TESTS();
    keldra::engine::SetLogSink({});
    return result;
}
