/*
 * Splits marked-up text into runs with a single scan for '<', keeping a stack of the sizes opened
 * so far. Plain text is held back by its start index and flushed at the size in force just before
 * each recognised tag changes the stack. The builder joins neighbouring pieces of equal size.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>

namespace keldra::engine {

namespace {
constexpr std::string_view OPEN_PREFIX = "<size=";
constexpr std::string_view CLOSE_TAG = "</size>";

// "<size=N>" at the start of `text`: its length and N, or 0 when it is not such a tag.
size_t ReadOpenTag(std::string_view text, float& size) {
    if (!text.starts_with(OPEN_PREFIX)) return 0;
    size_t close = text.find('>', OPEN_PREFIX.size());
    if (close == std::string_view::npos) return 0;
    std::string_view number = text.substr(OPEN_PREFIX.size(), close - OPEN_PREFIX.size());
    if (number.empty() || number.size() > 16) return 0;
    float value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole of the number must parse, so "50px" is refused, and the negated test also turns
    // away NaN.
    if (error != std::errc() || end != number.data() + number.size() || !(value > 0)) return 0;
    size = std::clamp(value, MIN_TAG_SIZE, MAX_TAG_SIZE);
    return close + 1;
}

class RunBuilder {
public:
    void Append(std::string_view text, float size) {
        if (text.empty()) return;
        if (m_Runs.empty() || m_Runs.back().size != size) m_Runs.push_back({std::string(), size});
        m_Runs.back().text += text;
    }
    std::vector<TextRun> Take() { return std::move(m_Runs); }

private:
    std::vector<TextRun> m_Runs;
};
}  // namespace

std::vector<TextRun> ParseSizeTags(std::string_view text, float baseSize) {
    RunBuilder runs;
    std::vector<float> sizes;
    auto current = [&] { return sizes.empty() ? baseSize : sizes.back(); };
    size_t plainStart = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        std::string_view rest = text.substr(i);
        float size = 0;
        size_t tagLength = 0;
        bool opens = false;
        if (rest.starts_with(CLOSE_TAG)) {
            tagLength = CLOSE_TAG.size();
        } else if (static_cast<int>(sizes.size()) < MAX_SIZE_TAG_DEPTH) {
            tagLength = ReadOpenTag(rest, size);
            opens = tagLength > 0;
        }
        if (tagLength == 0) {
            ++i;  // not a tag: the '<' stays in the text
            continue;
        }
        // In "75<size=50>%</size>" with base size 100, the first tag flushes "75" at 100 and the
        // closing one flushes "%" at 50. This has to come before the push or pop, or the text
        // would take the new size.
        runs.Append(text.substr(plainStart, i - plainStart), current());
        if (opens) {
            sizes.push_back(size);
        } else if (!sizes.empty()) {
            sizes.pop_back();
        }
        i += tagLength;
        plainStart = i;
    }
    runs.Append(text.substr(plainStart), current());
    return runs.Take();
}

}  // namespace keldra::engine
