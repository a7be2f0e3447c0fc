#pragma once
// Plain log lines. Everything goes to stderr unless a test or tool installs its own sink.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace keldra::engine {

enum class LogLevel { INFO, WARNING, ERROR };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Returns the previous sink so a scope can put it back. An empty sink restores stderr.
LogSink SetLogSink(LogSink sink);
void WriteLog(LogLevel level, std::string_view line);

namespace detail {
template <class... Parts>
std::string JoinLogParts(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
}  // namespace detail

template <class... Parts>
void LogInfo(const Parts&... parts) {
    WriteLog(LogLevel::INFO, detail::JoinLogParts(parts...));
}
template <class... Parts>
void LogWarning(const Parts&... parts) {
    WriteLog(LogLevel::WARNING, detail::JoinLogParts(parts...));
}
template <class... Parts>
void LogError(const Parts&... parts) {
    WriteLog(LogLevel::ERROR, detail::JoinLogParts(parts...));
}

// Collects log lines for the lifetime of the object (tests use it to check "one log line").
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return m_Lines; }
    bool Contains(std::string_view fragment) const;

private:
    std::vector<Line> m_Lines;
    LogSink m_Previous;
};

}  // namespace keldra::engine
