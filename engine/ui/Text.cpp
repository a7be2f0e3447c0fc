/*
 * Turns a label's string into positioned lines and draws them. Draw asks Layout for lines, which
 * come from a cache while the inputs are unchanged and otherwise from LayoutAtSize, run once for a
 * fixed size or repeatedly in a binary search under best fit. LayoutAtSize splits the size runs
 * into tokens, measures the words and feeds them to a LineBuilder, which fills the TextLayout.
 * Layout works in canvas units with y up; the painter works in pixels, so sizes are multiplied by
 * pixelsPerUnit on the way in and measurements divided by it on the way back.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace keldra::engine {

namespace {
// Where the baseline sits in a line box, from its top, as a fraction of the box's height.
// The painter measures whole boxes only; this is close for ordinary fonts.
constexpr float ASCENT_FRACTION = 0.8f;
// Slack in canvas units for every fit comparison, so float rounding in summed widths can't wrap or
// reject text that fits exactly.
constexpr float FIT_TOLERANCE = 0.01f;

enum class TokenKind { WORD, SPACE, NEWLINE };

// The view points into the TextRun it was cut from, so the runs must outlive the tokens.
struct Token {
    std::string_view text;
    float size;
    TokenKind kind;
};

// Cuts each run into words, stretches of spaces and single newlines. Tokens never cross a run
// boundary, so "75<size=50>%</size>" gives two WORD tokens with no space between. Only ' ' counts
// as a space; a tab stays inside its word.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        std::string_view text = run.text;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                tokens.push_back({text.substr(i, 1), run.size, TokenKind::NEWLINE});
                ++i;
                continue;
            }
            bool space = text[i] == ' ';
            size_t end = i;
            while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == space) ++end;
            tokens.push_back({text.substr(i, end - i), run.size, space ? TokenKind::SPACE : TokenKind::WORD});
            i = end;
        }
    }
    return tokens;
}

// Builds lines piece by piece, merging neighbours of the same size into one piece.
class LineBuilder {
public:
    LineBuilder(TextLayout& layout, float lineSpacing) : m_Layout(layout), m_LineSpacing(lineSpacing) {}

    bool Empty() const { return m_Line.pieces.empty(); }
    float Width() const { return m_Line.width; }

    // `measured` is the box of `text` at `size`. A piece's x is the line width before it was
    // added, so pieces sit end to end. Words and spaces of one run have exactly equal sizes and
    // collapse into a single piece, hence a single DrawText call.
    void Add(std::string_view text, float size, Vec2 measured) {
        if (!Empty() && m_Line.pieces.back().size == size) {
            m_Line.pieces.back().text += text;
            m_Line.pieces.back().width += measured.x;
        } else {
            m_Line.pieces.push_back({std::string(text), size, m_Line.width, measured.x});
        }
        m_Line.width += measured.x;
        m_Tallest = std::max(m_Tallest, measured.y);
    }

    // `emptyHeight` is the box of an empty line (two newlines in a row).
    void Finish(float emptyHeight) {
        float tallest = Empty() ? emptyHeight : m_Tallest;
        // Spacing stretches the line's height but not its baseline, so the extra room falls below
        // the text: a 40 unit box with spacing 1.5 gives height 60 and baseline 32.
        m_Line.height = tallest * m_LineSpacing;
        m_Line.baseline = tallest * ASCENT_FRACTION;
        m_Layout.width = std::max(m_Layout.width, m_Line.width);
        m_Layout.height += m_Line.height;
        m_Layout.lines.push_back(std::move(m_Line));
        // Moving out leaves the old width behind in m_Line, so it is reset explicitly before the
        // next line starts.
        m_Line = {};
        m_Tallest = 0;
    }

private:
    TextLayout& m_Layout;
    float m_LineSpacing;
    TextLine m_Line;
    float m_Tallest = 0;
};

float HorizontalStart(TextAnchor anchor, const UiRect& rect, float lineWidth) {
    switch (anchor) {
        case TextAnchor::UPPER_CENTER:
        case TextAnchor::MIDDLE_CENTER:
        case TextAnchor::LOWER_CENTER:
            return rect.Center().x - lineWidth * 0.5f;
        case TextAnchor::UPPER_RIGHT:
        case TextAnchor::MIDDLE_RIGHT:
        case TextAnchor::LOWER_RIGHT:
            return rect.Max().x - lineWidth;
        default:
            return rect.min.x;
    }
}

// The y of the first line's top edge; lines then go downwards from it. A block taller than the
// rect spills over the top for lower anchors, over the bottom for upper ones and over both for
// middle ones.
float BlockTop(TextAnchor anchor, const UiRect& rect, float blockHeight) {
    switch (anchor) {
        case TextAnchor::MIDDLE_LEFT:
        case TextAnchor::MIDDLE_CENTER:
        case TextAnchor::MIDDLE_RIGHT:
            return rect.Center().y + blockHeight * 0.5f;
        case TextAnchor::LOWER_LEFT:
        case TextAnchor::LOWER_CENTER:
        case TextAnchor::LOWER_RIGHT:
            return rect.min.y + blockHeight;
        default:
            return rect.Max().y;
    }
}

float ClampSize(float size) {
    return std::clamp(size, MIN_TAG_SIZE, MAX_TAG_SIZE);
}
}  // namespace

TextLayout Text::LayoutAtSize(Painter& painter, float baseSize, const UiRect& rect,
                              float pixelsPerUnit) const {
    // Tag sizes are written for m_FontSize; a fitted size scales them along.
    float ratio = m_FontSize > 0 ? baseSize / static_cast<float>(m_FontSize) : 1;
    // Runs are parsed at m_FontSize and only then scaled, so tags and plain text shrink together:
    // with font size 100 and a fitted size of 50, the ratio is 0.5 and <size=50> comes out at 25.
    std::vector<TextRun> runs = m_RichText ? ParseSizeTags(m_Text, ClampSize(static_cast<float>(m_FontSize)))
                                           : std::vector<TextRun>{};
    if (!m_RichText && !m_Text.empty()) runs.push_back({m_Text, ClampSize(static_cast<float>(m_FontSize))});
    for (TextRun& run : runs) run.size *= ratio;

    // Measures at the pixel size Draw will use, then converts back to canvas units.
    auto measure = [&](std::string_view text, float size) {
        TextStyle style;
        style.size = size * pixelsPerUnit;
        style.bold = m_Bold;
        style.font = m_Font;
        return painter.MeasureText(text, style) / pixelsPerUnit;
    };
    const float maxWidth = m_WrapLines ? rect.size.x : std::numeric_limits<float>::infinity();
    const float emptyHeight = measure(" ", baseSize).y;

    TextLayout layout;
    layout.baseSize = baseSize;
    LineBuilder line(layout, m_LineSpacing);
    // Points into the token vector, which the range-for keeps alive for the whole loop. A space is
    // held back until a word follows, so spaces at the end of a line add no width and don't
    // disturb right or centre alignment.
    const Token* pendingSpace = nullptr;
    for (const Token& token : Tokenize(runs)) {
        if (token.kind == TokenKind::NEWLINE) {
            line.Finish(emptyHeight);
            pendingSpace = nullptr;
        } else if (token.kind == TokenKind::SPACE) {
            pendingSpace = &token;
        } else {
            Vec2 word = measure(token.text, token.size);
            Vec2 space = pendingSpace != nullptr ? measure(pendingSpace->text, pendingSpace->size) : Vec2{};
            // An empty line always accepts the word, so one wider than the rect gets its own line
            // instead of leaving a blank one above it. With width 100, a line at 70, a space of 10
            // and a word of 25 reach 105, so the word moves down.
            if (!line.Empty() && line.Width() + space.x + word.x > maxWidth + FIT_TOLERANCE) {
                line.Finish(emptyHeight);
                pendingSpace = nullptr;  // the break swallows the space
            }
            if (pendingSpace != nullptr) line.Add(pendingSpace->text, pendingSpace->size, space);
            line.Add(token.text, token.size, word);
            pendingSpace = nullptr;
            if (word.x > rect.size.x + FIT_TOLERANCE) layout.fits = false;
        }
    }
    // Empty text still yields one line of normal height, while a newline at the very end adds no
    // further line.
    if (!line.Empty() || layout.lines.empty()) line.Finish(emptyHeight);
    if (layout.height > rect.size.y + FIT_TOLERANCE || layout.width > rect.size.x + FIT_TOLERANCE)
        layout.fits = false;
    return layout;
}

const TextLayout& Text::Layout(Painter& painter, const UiRect& rect, float pixelsPerUnit) {
    // The key copies every input of the layout, because the fields are public and can change
    // without notice. A new field that affects measuring or breaking must be added here and to
    // LayoutKey, or stale lines are returned.
    LayoutKey key{m_Text,      m_Font,     m_FontSize,    m_MinSize,   m_MaxSize,   m_Bold,        m_BestFit,
                  m_WrapLines, m_RichText, m_LineSpacing, rect.size.x, rect.size.y, pixelsPerUnit, &painter};
    if (m_HasLayout && key == m_LayoutKey) return m_Layout;
    pixelsPerUnit = std::max(pixelsPerUnit, 1e-4f);
    if (!m_BestFit) {
        m_Layout = LayoutAtSize(painter, ClampSize(static_cast<float>(m_FontSize)), rect, pixelsPerUnit);
    } else {
        // The largest whole size that fits; the smallest allowed one when none does.
        int low = static_cast<int>(ClampSize(static_cast<float>(std::min(m_MinSize, m_MaxSize))));
        int high = static_cast<int>(ClampSize(static_cast<float>(std::max(m_MinSize, m_MaxSize))));
        // The smallest size is laid out first, so it is already the result when nothing fits and
        // the loop is skipped.
        m_Layout = LayoutAtSize(painter, static_cast<float>(low), rect, pixelsPerUnit);
        while (m_Layout.fits && low < high) {
            // Rounds up so the range always shrinks: with low 25 and high 26 it tries 26, whereas
            // rounding down would try 25 again forever. From 10 to 40 the first try is 25. The
            // search relies on larger sizes not fitting once a smaller one fails.
            int middle = (low + high + 1) / 2;
            TextLayout trial = LayoutAtSize(painter, static_cast<float>(middle), rect, pixelsPerUnit);
            if (trial.fits) {
                low = middle;
                m_Layout = std::move(trial);
            } else {
                high = middle - 1;
            }
        }
    }
    m_LayoutKey = std::move(key);
    m_HasLayout = true;
    return m_Layout;
}

void Text::Draw(const UiDrawContext& context, const UiRect& rect) {
    if (m_Text.empty()) return;
    Color color = DrawColor(context);
    if (color.a <= 0) return;
    const TextLayout& layout = Layout(*context.painter, rect, context.pixelsPerUnit);

    TextStyle style;
    style.color = color;
    style.bold = m_Bold;
    style.font = m_Font;
    style.outlineWidth = m_OutlineWidth * context.pixelsPerUnit;
    style.outlineColor = m_OutlineColor;
    // The outline fades with the label: at half alpha an opaque outline is drawn at 0.5.
    style.outlineColor.a *= color.a;
    float top = BlockTop(m_Alignment, rect, layout.height);
    for (const TextLine& line : layout.lines) {
        float left = HorizontalStart(m_Alignment, rect, line.width);
        // Every piece of a line is drawn from the same baseline point's height, so a small
        // "%" after big digits sits on their line rather than floating at its top.
        float baseline = top - line.baseline;
        for (const TextPiece& piece : line.pieces) {
            // Must be set before MeasureText below, which reads it from the same style. The
            // measured height is in pixels, so the descent is subtracted after mapping to pixels:
            // a 40 pixel box starts 8 below the baseline.
            style.size = piece.size * context.pixelsPerUnit;
            Vec2 origin = context.localToPixels.Apply({left + piece.x, baseline});
            // The painter places a line by the bottom of its box, which hangs below the baseline
            // by the font's descent.
            origin.y -= context.painter->MeasureText(piece.text, style).y * (1 - ASCENT_FRACTION);
            context.painter->DrawText(piece.text, origin, style);
        }
        top -= line.height;
    }
}

}  // namespace keldra::engine
