#pragma once
// A label in the object's rect: wrapped at the rect's width, aligned at one of nine places,
// optionally shrunk until it fits (best fit), with an outline and <size=N> runs (RichText.h)
// that share a baseline with the text around them.
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace keldra::engine {

enum class TextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> VALUES[] = {
        {"UPPER_LEFT", TextAnchor::UPPER_LEFT},       {"UPPER_CENTER", TextAnchor::UPPER_CENTER},
        {"UPPER_RIGHT", TextAnchor::UPPER_RIGHT},     {"MIDDLE_LEFT", TextAnchor::MIDDLE_LEFT},
        {"MIDDLE_CENTER", TextAnchor::MIDDLE_CENTER}, {"MIDDLE_RIGHT", TextAnchor::MIDDLE_RIGHT},
        {"LOWER_LEFT", TextAnchor::LOWER_LEFT},       {"LOWER_CENTER", TextAnchor::LOWER_CENTER},
        {"LOWER_RIGHT", TextAnchor::LOWER_RIGHT}};
};

// One piece of a laid-out line, drawn with one DrawText call.
struct TextPiece {
    std::string text;
    float size = 0;  // canvas units
    float x = 0;     // from the line's left end, canvas units
    float width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float height = 0;    // the tallest piece times the line spacing
    float baseline = 0;  // below the line's top
};

struct TextLayout {
    std::vector<TextLine> lines;
    float baseSize = 0;  // the size plain text got (the fitted one under best fit)
    float width = 0;     // the widest line
    float height = 0;    // all lines
    bool fits = true;    // inside the rect (no word wider than it, not taller than it)
};

class Text final : public Graphic {
public:
    std::string m_Text;
    int m_FontSize = 36;  // canvas units
    bool m_Bold = false;
    // A font file of the content's fonts folder ("Comfortaa-Bold.ttf"); empty for the default face.
    std::string m_Font;
    TextAnchor m_Alignment = TextAnchor::UPPER_LEFT;
    // Picks the largest whole size in [m_MinSize, m_MaxSize] at which the text fits the rect;
    // size tags scale with it (a tag's size is meant at m_FontSize).
    bool m_BestFit = false;
    int m_MinSize = 10;
    int m_MaxSize = 40;
    // Breaks lines at spaces to stay within the rect's width (explicit "\n" always breaks).
    bool m_WrapLines = true;
    bool m_RichText = true;
    float m_LineSpacing = 1;
    float m_OutlineWidth = 0;  // canvas units; 0 for none
    Color m_OutlineColor = Color::Black();

    void SetText(std::string text) { m_Text = std::move(text); }
    const std::string& GetText() const { return m_Text; }
    void SetFontSize(int size) { m_FontSize = size; }

    // Lays the text out in `rect` as it would be drawn at `pixelsPerUnit` (cached until
    // something it depends on changes).
    const TextLayout& Layout(Painter& painter, const UiRect& rect, float pixelsPerUnit);

    void Draw(const UiDrawContext& context, const UiRect& rect) override;

private:
    struct LayoutKey {
        std::string text;
        std::string font;
        int fontSize = 0, minSize = 0, maxSize = 0;
        bool bold = false, bestFit = false, wrap = false, rich = false;
        float lineSpacing = 0, width = 0, height = 0, pixelsPerUnit = 0;
        const Painter* painter = nullptr;
        bool operator==(const LayoutKey&) const = default;
    };

    TextLayout LayoutAtSize(Painter& painter, float baseSize, const UiRect& rect, float pixelsPerUnit) const;

    LayoutKey m_LayoutKey;
    TextLayout m_Layout;
    bool m_HasLayout = false;
};

}  // namespace keldra::engine
