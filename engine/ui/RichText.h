#pragma once
// The one markup text understands: <size=N>...</size> draws the enclosed text at N canvas
// units ("75<size=50>%</size>" makes a small percent sign). Tags nest. Anything else in angle
// brackets, including a malformed size tag, is ordinary text; a closing tag without an
// opening one is dropped and an opening one never closed lasts to the end.
#include <string>
#include <string_view>
#include <vector>

namespace keldra::engine {

struct TextRun {
    std::string text;
    float size = 0;  // canvas units
    bool operator==(const TextRun&) const = default;
};

// Sizes written in tags are kept within this range, so content cannot ask for a giant font.
constexpr float MIN_TAG_SIZE = 1;
constexpr float MAX_TAG_SIZE = 1000;
// Deeper size tags are shown as text.
constexpr int MAX_SIZE_TAG_DEPTH = 16;

// Splits `text` into runs of one size each (neighbours always differ in size; empty runs are
// left out). Text outside any tag gets `baseSize`.
std::vector<TextRun> ParseSizeTags(std::string_view text, float baseSize);

}  // namespace keldra::engine
