#include "report/ReportTextFit.h"

#include "report/ReportUtilityGuard.h"

#include <numeric>
#include <stdexcept>

namespace korvane::report {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8Length(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        if (!isContinuationByte(c)) ++count;
    return count;
}

std::string TrimString(const std::string& text, std::size_t n) {
    return guardUtility<std::out_of_range>("TrimString", "out_of_range", text, [&] {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (isContinuationByte(text[i])) continue;
            if (characters == n) return text.substr(0, i) + "...";
            ++characters;
        }
        return text;
    });
}

int ColumnOffset(int column) {
    return std::accumulate(REPORT_COLUMN_WIDTHS.begin(), REPORT_COLUMN_WIDTHS.begin() + column, 0);
}

int ColumnAt(int offset) {
    for (int column = 3; column >= 1; --column)
        if (ColumnOffset(column) <= offset) return column;
    return 0;
}

int ColumnSpanWidth(int column, const std::array<std::string, 4>& texts) {
    int width = REPORT_COLUMN_WIDTHS.at(column);
    for (int next = column + 1; next < 4 && texts[next].empty(); ++next) width += REPORT_COLUMN_WIDTHS[next];
    return width;
}

std::string ColmData(int column, const std::string& text, const std::array<std::string, 4>& texts) {
    return guardUtility<NoSpecialFailure>("ColmData", "", text, [&] {
        const int width = ColumnSpanWidth(column, texts);
        const std::size_t limit = static_cast<std::size_t>(width / REPORT_CHARACTER_WIDTH);
        return Utf8Length(text) > limit ? TrimString(text, limit) : text;
    });
}

}  // namespace korvane::report
