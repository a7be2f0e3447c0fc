/*
 * Checks text from its size tags to the pieces handed to the painter. The first tests call
 * ParseSizeTags alone. The others put a Text under a canvas and either Draw it and read the
 * recorded pieces, or call Layout directly to see the chosen size and whether the text fits.
 * Expected positions rest on the recording painter's simple measure, in which a character is half
 * its size wide, so they can be worked out by hand.
 */
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace keldra::engine {
namespace {

using keldra::testing::RecordingPainter;
using keldra::testing::UiFixture;
using Runs = std::vector<TextRun>;

TEST(RichTextTest, SizeTagsSplitTextIntoRunsAndAnythingElseStaysText) {
    struct Case {
        const char* text;
        Runs runs;
    };
    // The default size is 40. A closing tag returns to the enclosing size, so in the nested row
    // "d" is 20 again and "e" 40. An opening tag counts only with a positive number and a closing
    // bracket, otherwise it stays as text, while a closing tag with nothing to close is dropped.
    // Oversized values are cut to MAX_TAG_SIZE, and a run without characters is left out.
    const Case cases[] = {
        {"plain", {{"plain", 40}}},
        {"75<size=50>%</size>", {{"75", 40}, {"%", 50}}},
        {"a<size=20>b<size=10>c</size>d</size>e", {{"a", 40}, {"b", 20}, {"c", 10}, {"d", 20}, {"e", 40}}},
        {"<size=12.5>x</size>", {{"x", 12.5f}}},
        {"same<size=40>size</size>", {{"samesize", 40}}},  // neighbours of one size merge
        {"<b>bold</b> <color=red>x</color>", {{"<b>bold</b> <color=red>x</color>", 40}}},
        {"<size=abc>x</size>", {{"<size=abc>x", 40}}},  // malformed opening: text; its closing: dropped
        {"<size=>x", {{"<size=>x", 40}}},
        {"<size=0>x", {{"<size=0>x", 40}}},
        {"<size=-5>x", {{"<size=-5>x", 40}}},
        {"<size=30", {{"<size=30", 40}}},
        {"<size=30>never closed", {{"never closed", 30}}},
        {"x</size>y</size>", {{"xy", 40}}},
        {"<size=99999>big</size>", {{"big", MAX_TAG_SIZE}}},
        {"a < b <size=20>></size>", {{"a < b ", 40}, {">", 20}}},
        {"<size=20></size>", {}},
        {"", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseSizeTags(row.text, 40), row.runs);
    }
}

TEST(RichTextTest, NestingDeeperThanTheLimitIsShownAsText) {
    std::string text;
    // The loop makes one tag more than the limit, sized 1, 2, 3 and so on. The tags within the
    // limit are consumed without leaving text, so a single run remains: it has the size of the
    // last accepted tag and begins with the refused one.
    for (int i = 0; i <= MAX_SIZE_TAG_DEPTH; ++i) text += "<size=" + std::to_string(i + 1) + ">";
    Runs runs = ParseSizeTags(text + "x", 40);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].size, static_cast<float>(MAX_SIZE_TAG_DEPTH));
    EXPECT_EQ(runs[0].text, "<size=" + std::to_string(MAX_SIZE_TAG_DEPTH + 1) + ">x");
}

class TextTest : public UiFixture {
protected:
    // The label is centred on the canvas, at (540, 960) in its units. Every call adds another
    // label, so a test that loops has to destroy the previous one or Draw would record both.
    Text& MakeText(const std::string& content, Vec2 size, int fontSize) {
        Text& text =
            MakeRect(m_Canvas.GetGameObject(), "Label", {}, size).GetGameObject().AddComponent<Text>();
        text.SetText(content);
        text.SetFontSize(fontSize);
        return text;
    }

    Canvas& m_Canvas = MakeCanvas();
};

TEST_F(TextTest, SizeTagRunIsDrawnAtItsSizeOnTheSharedBaseline) {
    Text& text = MakeText("75<size=50>%</size>", {600, 200}, 80);
    text.m_Alignment = TextAnchor::MIDDLE_LEFT;
    Draw();
    ASSERT_EQ(m_Painter.m_Texts.size(), 2u);
    const auto& digits = m_Painter.m_Texts[0];
    const auto& percent = m_Painter.m_Texts[1];
    EXPECT_EQ(digits.text, "75");
    EXPECT_FLOAT_EQ(digits.style.size, 80);
    EXPECT_EQ(percent.text, "%");
    EXPECT_FLOAT_EQ(percent.style.size, 50);
    // The painter is given each piece's box bottom, a fifth of its size below the shared baseline.
    EXPECT_FLOAT_EQ(percent.origin.y + 50 * 0.2f, digits.origin.y + 80 * 0.2f);
    // Right after the digits: two characters of 80 at half the size each.
    EXPECT_FLOAT_EQ(percent.origin.x, digits.origin.x + 80);
    EXPECT_FLOAT_EQ(digits.origin.x, 540 - 300);
}

TEST_F(TextTest, SizesFollowTheCanvasScale) {
    // Half of the canvas's 1080 x 1920 units in both directions gives a scale of 0.5, which
    // applies to the font size, the tag's size and the outline alike.
    m_Painter.m_Width = 540;
    m_Painter.m_Height = 960;
    Text& text = MakeText("75<size=50>%</size>", {600, 200}, 80);
    text.m_OutlineWidth = 4;
    Draw();
    ASSERT_EQ(m_Painter.m_Texts.size(), 2u);
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].style.size, 40);
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[1].style.size, 25);
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].style.outlineWidth, 2);
}

TEST_F(TextTest, LinesWrapAtTheRectWidthAndAlignInIt) {
    // At size 20 a character is 10 wide: "aaaa bbbb" is 90, "cccc" 40, in a rect 100 wide.
    struct Case {
        TextAnchor alignment;
        float firstLineLeft;  // from the rect's left edge
        float secondLineLeft;
        // For MIDDLE_CENTER the block of 40 starts (100 - 40) / 2 = 30 below the top, so the first
        // line's bottom is at 50. The lines start at (100 - 90) / 2 = 5 and (100 - 40) / 2 = 30.
        float firstLineBottomFromTop;
    };
    // Two lines of 20 make a block of 40 in a rect 100 high; the painter gets each line's box
    // bottom, a whole line below the line's top.
    const Case cases[] = {
        {TextAnchor::UPPER_LEFT, 0, 0, 20},
        {TextAnchor::MIDDLE_CENTER, 5, 30, 50},
        {TextAnchor::LOWER_RIGHT, 10, 60, 80},
    };
    for (const Case& row : cases) {
        Text& text = MakeText("aaaa bbbb cccc", {100, 100}, 20);
        text.m_Alignment = row.alignment;
        Draw();
        ASSERT_EQ(m_Painter.m_Texts.size(), 2u);
        const Vec2 topLeft{540 - 50, 960 + 50};
        EXPECT_EQ(m_Painter.m_Texts[0].text, "aaaa bbbb");
        EXPECT_EQ(m_Painter.m_Texts[1].text, "cccc");
        EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].origin.x - topLeft.x, row.firstLineLeft);
        EXPECT_FLOAT_EQ(m_Painter.m_Texts[1].origin.x - topLeft.x, row.secondLineLeft);
        EXPECT_FLOAT_EQ(topLeft.y - m_Painter.m_Texts[0].origin.y, row.firstLineBottomFromTop);
        EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].origin.y - m_Painter.m_Texts[1].origin.y, 20);
        GetScene().Destroy(text.GetGameObject());
    }
}

TEST_F(TextTest, ExplicitNewlinesBreakAndAWordWiderThanTheRectStandsAlone) {
    Text& text = MakeText("ab\n\ncd averyveryverylongword x", {100, 400}, 20);
    Draw();
    std::vector<std::string> drawn;
    for (const auto& call : m_Painter.m_Texts) drawn.push_back(call.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"ab", "cd", "averyveryverylongword", "x"}));
    // The long word is 21 * 10 = 210 wide in a rect of 100. The five lines take only 100 of the
    // 400 in height, so it is the width that makes the layout not fit.
    EXPECT_FALSE(text.Layout(m_Painter, {{}, {100, 400}}, 1).fits);
    // The empty line between keeps its height.
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].origin.y - m_Painter.m_Texts[1].origin.y, 40);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    const std::string words = "one two three four five six seven";
    struct Case {
        const char* name;
        Vec2 rect;
        int expected;  // 0: whatever fits, checked against one size larger
    };
    const Case cases[] = {
        {"roomy rect gets the largest size", {2000, 500}, 60},
        {"tight rect shrinks", {300, 100}, 0},
        {"impossible rect stops at the smallest size", {20, 5}, 10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Text& text = MakeText(words, row.rect, 60);
        text.m_BestFit = true;
        text.m_MinSize = 10;
        text.m_MaxSize = 60;
        const UiRect rect{{}, row.rect};
        const TextLayout fitted = text.Layout(m_Painter, rect, 1);
        if (row.expected != 0) {
            EXPECT_EQ(fitted.baseSize, static_cast<float>(row.expected));
        } else {
            EXPECT_TRUE(fitted.fits);
            EXPECT_GT(fitted.baseSize, 10);
            EXPECT_LT(fitted.baseSize, 60);
            EXPECT_LE(fitted.height, row.rect.y);
            // With best fit off, the font size is used as given, so the next larger size can be
            // tried. In the 300 x 100 rect, size 33 needs two lines, the longer 18 * 16.5 = 297
            // wide, while 34 needs three lines, 102 high.
            text.m_BestFit = false;
            text.SetFontSize(static_cast<int>(fitted.baseSize) + 1);
            EXPECT_FALSE(text.Layout(m_Painter, rect, 1).fits) << "one size larger would have fitted too";
        }
        GetScene().Destroy(text.GetGameObject());
    }
}

TEST_F(TextTest, BestFitScalesSizeTagsAlong) {
    Text& text = MakeText("75<size=50>%</size>", {300, 40}, 80);
    text.m_BestFit = true;
    text.m_MinSize = 10;
    text.m_MaxSize = 80;
    Draw();
    ASSERT_EQ(m_Painter.m_Texts.size(), 2u);
    // 40 high: the digits get 40, the sign keeps its proportion of 50 to 80.
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].style.size, 40);
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[1].style.size, 25);
}

TEST_F(TextTest, GroupAlphaAndColourReachTheTextAndItsOutline) {
    Text& text = MakeText("hi", {200, 100}, 30);
    text.m_Color = {1, 0, 0, 0.8f};
    text.m_OutlineWidth = 2;
    text.m_OutlineColor = {0, 0, 1, 1};
    m_Canvas.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Draw();
    ASSERT_EQ(m_Painter.m_Texts.size(), 1u);
    // The text's own 0.8 times the group's 0.5 gives 0.4. The outline, opaque by itself, takes
    // over both factors and ends at the same alpha.
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].style.color.a, 0.4f);
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].style.color.r, 1);
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].style.outlineColor.a, 0.4f);
    EXPECT_FLOAT_EQ(m_Painter.m_Texts[0].style.outlineWidth, 2);
}

}  // namespace
}  // namespace keldra::engine
