// Fitting texts into the report's columns: character counts, cuts and column limits.
#include "report/ReportImageExtension.h"
#include "report/ReportTextFit.h"
#include "report/ReportTextWrap.h"

#include <gtest/gtest.h>

namespace {

using namespace korvane::report;

std::string repeat(const std::string& text, int times) {
    std::string result;
    for (int n = 0; n < times; ++n) result += text;
    return result;
}

TEST(ReportTextFitTest, CountsAndCutsWholeUtf8Characters) {
    EXPECT_EQ(Utf8Length("abc"), 3u);
    EXPECT_EQ(Utf8Length("µS/cm"), 5u);
    EXPECT_EQ(Utf8Length("€日本"), 3u);
    EXPECT_EQ(TrimString("abcdef", 3), "abc...");
    EXPECT_EQ(TrimString("ab", 3), "ab");
    EXPECT_EQ(TrimString("ääää", 2), "ää...");
    EXPECT_EQ(TrimString("日本語テキスト", 3), "日本語...");
}

TEST(ReportTextFitTest, ColumnLimitsFollowTheEmptyNeighbours) {
    struct Case {
        int column;
        std::array<std::string, 4> texts;
        std::size_t limit;
    };
    const Case cases[] = {
        {0, {"x", "", "", ""}, 80},  {0, {"x", "y", "", ""}, 27}, {0, {"x", "", "y", ""}, 50},
        {1, {"", "x", "y", ""}, 22}, {1, {"", "x", "", ""}, 52},  {2, {"", "", "x", "y"}, 15},
        {2, {"", "", "x", ""}, 30},  {3, {"", "", "", "x"}, 15},
    };
    for (const Case& c : cases) {
        std::array<std::string, 4> texts = c.texts;
        texts[c.column] = repeat("a", static_cast<int>(c.limit));
        EXPECT_EQ(ColmData(c.column, texts[c.column], texts), texts[c.column]) << c.column << " " << c.limit;
        texts[c.column] += "b";
        EXPECT_EQ(ColmData(c.column, texts[c.column], texts), repeat("a", static_cast<int>(c.limit)) + "...")
            << c.column << " " << c.limit;
    }
    const std::array<std::string, 4> wide = {repeat("é", 81), "", "", ""};
    EXPECT_EQ(ColmData(0, wide[0], wide), repeat("é", 80) + "...");
}

// Wrapping with one unit of width per character: breaks after spaces and the joining marks
// where they fit, inside a word where none does, and never inside a UTF-8 character.
TEST(ReportTextFitTest, WrappedLinesKeepEveryCharacter) {
    const TextMeasure perCharacter = [](const std::string& text) { return static_cast<float>(Utf8Length(text)); };
    const struct {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"two words here", 9, {"two words", "here"}},
        {"2026-03-29T08:00:00+00:00", 18, {"2026-03-29T08:00:", "00+00:00"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ééééé ü", 3, {"ééé", "éé", "ü"}},
        {"a  b", 1, {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width, perCharacter), c.lines) << c.text;
}

TEST(ReportTextFitTest, ShortenedTextsFitWithTheirEllipsis) {
    const TextMeasure perCharacter = [](const std::string& text) { return static_cast<float>(Utf8Length(text)); };
    const struct {
        std::string text;
        float width;
        std::string shortened;
    } cases[] = {
        {"fits", 4, "fits"}, {"abcdefgh", 7, "abcd..."}, {"ééééé", 4, "é..."}, {"abc", 2, "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenToWidth(c.text, c.width, perCharacter), c.shortened) << c.text;
}

// Every control character, one or two bytes, becomes one space; other characters stay.
TEST(ReportTextFitTest, ControlCharactersBecomeSpaces) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb\nc\r\n", "a b c  "},
        {std::string("x\0y", 3) + "\x7f", "x y "},
        {"\xc2\x85next\xc2\x9f", " next "},
        {"µS/cm \xc2\xa0é€", "µS/cm \xc2\xa0é€"},
    };
    for (const auto& [text, printable] : cases) EXPECT_EQ(PrintableText(text), printable) << text;
}

// Widths of 100 in all: needs that fit are met and the rest is shared; needs too wide share
// what the narrower ones leave.
TEST(ReportTextFitTest, ColumnWidthsMeetTheNeedsTheWidthAllows) {
    const struct {
        std::vector<float> needs;
        std::vector<int> widths;
    } cases[] = {
        {{10, 20, 30}, {24, 33, 43}},         // all met; 40 left over in even parts
        {{10, 200, 300}, {10, 45, 45}},       // the two wide ones share the 90 left
        {{40, 40, 40}, {34, 33, 33}},         // none met: even shares
        {{10.2f, 90, 5}, {11, 84, 5}},        // 11 and 5 met, 84 left for 90
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FitColumnWidths(c.needs, 100), c.widths);
}

TEST(ReportTextFitTest, ColumnsOfOffsetsAndImageExtensions) {
    EXPECT_EQ(ColumnOffset(0), 0);
    EXPECT_EQ(ColumnOffset(3), 455);
    EXPECT_EQ(ColumnAt(0), 0);
    EXPECT_EQ(ColumnAt(189), 0);
    EXPECT_EQ(ColumnAt(190), 1);
    EXPECT_EQ(ColumnAt(350), 2);
    EXPECT_EQ(ColumnAt(455), 3);
    EXPECT_EQ(ColumnAt(900), 3);
    EXPECT_EQ(ImageExtension("/a/logo.jpeg"), "jpeg");
    EXPECT_EQ(ImageExtension("logo.tar.PNG"), "PNG");
    EXPECT_EQ(ImageExtension("/a/logo"), "");
}

}  // namespace
