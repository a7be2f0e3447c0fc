/*
 * Passes each log line to one process-wide sink, or to stderr with a level prefix when none is
 * set. A single mutex guards both replacing and calling the sink. A scoped capture installs its
 * own sink and puts the previous one back when destroyed, so nested captures must end in reverse
 * order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace keldra::engine {

namespace {
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}

const char* LevelPrefix(LogLevel level) {
    switch (level) {
        case LogLevel::INFO:
            return "";
        case LogLevel::WARNING:
            return "warning: ";
        case LogLevel::ERROR:
            return "error: ";
    }
    return "";
}
}  // namespace

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

// The stored-settings writer logs from its own thread, so the sink is guarded.
void WriteLog(LogLevel level, std::string_view line) {
    // Held while the sink runs, so a sink must not log or replace the sink itself: the mutex is
    // not recursive.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    // The explicit length is needed because a string_view may lack a terminating zero.
    std::fprintf(stderr, "%s%.*s\n", LevelPrefix(level), static_cast<int>(line.size()), line.data());
}

ScopedLogCapture::ScopedLogCapture() {
    m_Previous = SetLogSink([this](LogLevel level, std::string_view text) {
        m_Lines.push_back({level, std::string(text)});
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    SetLogSink(std::move(m_Previous));
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const Line& line : m_Lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace keldra::engine
