/*
 * Fits texts and columns into the fixed widths of a report row, and shares a total width among
 * table columns. ColmData turns the width that ColumnSpanWidth finds into a number of characters
 * and has TrimString cut whatever is longer. Lengths are counted in UTF-8 characters rather than
 * bytes, so a cut never falls inside a well-formed character.
 */
#include "report/ReportTextFit.h"

#include "report/ReportUtilityGuard.h"

#include <algorithm>
#include <cmath>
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
            // Reached only at the start of character n + 1, so the cut lies between characters and
            // a text of exactly n keeps its end without dots.
            if (characters == n) return text.substr(0, i) + "...";
            ++characters;
        }
        return text;
    });
}

int ColumnOffset(int column) {
    return std::accumulate(REPORT_COLUMN_WIDTHS.begin(), REPORT_COLUMN_WIDTHS.begin() + column, 0);
}

// The columns start at 0, 190, 350 and 455, so offset 400 belongs to column 2; a negative offset
// falls to column 0.
int ColumnAt(int offset) {
    for (int column = 3; column >= 1; --column)
        if (ColumnOffset(column) <= offset) return column;
    return 0;
}

int ColumnSpanWidth(int column, const std::array<std::string, 4>& texts) {
    // at() throws for a column outside 0 to 3, which ColmData's guard logs before answering the
    // text unchanged.
    int width = REPORT_COLUMN_WIDTHS.at(column);
    for (int next = column + 1; next < 4 && texts[next].empty(); ++next) width += REPORT_COLUMN_WIDTHS[next];
    return width;
}

std::string ColmData(int column, const std::string& text, const std::array<std::string, 4>& texts) {
    return guardUtility<NoSpecialFailure>("ColmData", "", text, [&] {
        const int width = ColumnSpanWidth(column, texts);
        // For column 1 with column 2 empty and column 3 filled, the width is 160 + 105 = 265,
        // which allows 37 characters.
        const std::size_t limit = static_cast<std::size_t>(width / REPORT_CHARACTER_WIDTH);
        return Utf8Length(text) > limit ? TrimString(text, limit) : text;
    });
}

std::string PrintableText(std::string text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+0080 to U+009F are the two bytes C2 80 to C2 9F.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if (c1) ++i;
        // Written in place: kept never passes i, so no unread byte is overwritten. A C1 pair
        // shrinks to one space, hence the resize afterwards.
        text[kept++] = c < 0x20 || c == 0x7F || c1 ? ' ' : text[i];
    }
    text.resize(kept);
    return text;
}

// Needs of 10.2, 200 and 300 with a total of 100: the first is rounded up to 11, as 11 * 3 fits in
// 100, and 89 remain. 200 * 2 does not fit, so the last two share 89 as 45 and 44.
std::vector<int> FitColumnWidths(const std::vector<float>& needs, int total) {
    const std::size_t count = needs.size();
    std::vector<int> widths(count, 0);
    if (count == 0) return widths;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return needs[a] < needs[b]; });
    int left = total;
    std::size_t met = 0;
    for (; met < count; ++met) {
        const int need = static_cast<int>(std::ceil(std::max(0.0f, needs[order[met]])));
        // Needs come in ascending order, so once one exceeds the even share the later ones do too.
        // The product is taken in long long because it can exceed an int.
        if (static_cast<long long>(need) * static_cast<long long>(count - met) > left) break;
        widths[order[met]] = need;
        left -= need;
    }
    // The rest in even parts, the first columns taking what does not divide.
    const std::size_t first = met == count ? 0 : met;
    const int sharing = static_cast<int>(count - first);
    for (std::size_t k = first; k < count; ++k) {
        const int index = static_cast<int>(k - first);
        widths[order[k]] += left / sharing + (index < left % sharing ? 1 : 0);
    }
    return widths;
}

}  // namespace korvane::report
