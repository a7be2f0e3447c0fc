#pragma once
// What every fuzz target shares: the libFuzzer entry point it defines, and the check that stops
// the run with a message when a property does not hold (the input is then kept as a crash).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace keldra::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts (a crash to libFuzzer and a failure to the replay) when `holds` is false.
inline void Require(bool holds, std::string_view property, std::string_view detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property broken: %.*s\n", static_cast<int>(property.size()), property.data());
    if (!detail.empty()) std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// A reader's error names the file it read, so that a designer or a player's log can find it.
inline void RequireCleanError(const std::string& message, std::string_view fileLabel) {
    Require(!message.empty(), "an error has a message");
    Require(message.find(fileLabel) != std::string::npos, "an error names the file", message);
}

}  // namespace keldra::fuzz
