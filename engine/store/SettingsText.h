#pragma once
// Printing keys and texts that came from outside: one line stays one line.
#include <string>
#include <string_view>

namespace keldra::engine {

// Backslash escapes for backslash, tab, line breaks and other control bytes (\xHH), so a printed
// value can never start a line of its own. Bytes from 0x80 up pass through to keep UTF-8 readable.
std::string EscapeSettingText(std::string_view text);

// The escaped text cut to a length a log line can carry.
std::string ShortSettingText(std::string_view text);

}  // namespace keldra::engine
