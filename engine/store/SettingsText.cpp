/*
 * Makes outside text printable on one line by walking it byte by byte and replacing control bytes
 * and backslashes with escapes.
 */
#include "engine/store/SettingsText.h"

#include <cstdio>

namespace keldra::engine {

std::string EscapeSettingText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char character : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test for
        // control bytes below; the unsigned copy prevents that.
        const auto byte = static_cast<unsigned char>(character);
        switch (character) {
            case '\\':
                escaped += "\\\\";
                continue;
            case '\t':
                escaped += "\\t";
                continue;
            case '\n':
                escaped += "\\n";
                continue;
            case '\r':
                escaped += "\\r";
                continue;
            default:
                break;
        }
        if (byte < 0x20 || byte == 0x7f) {
            // Holds four characters and the terminator: byte 0x1b becomes \x1b.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            escaped += code;
        } else {
            escaped += character;
        }
    }
    return escaped;
}

std::string ShortSettingText(std::string_view text) {
    constexpr size_t LIMIT = 80;
    if (text.size() <= LIMIT) return EscapeSettingText(text);
    // Cutting before escaping keeps an escape from being split, so the result can exceed the
    // limit: 80 tabs give 160 characters plus the dots.
    return EscapeSettingText(text.substr(0, LIMIT)) + "...";
}

}  // namespace keldra::engine
