/*
 * Breaks or shortens text to a drawn width, with the caller's measure deciding what fits. Both
 * functions advance by whole UTF-8 characters and measure the candidate text afresh at each step,
 * so the cost of measure counts for long texts.
 */
#include "report/ReportTextWrap.h"

namespace korvane::report {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the UTF-8 character that starts at `at`.
std::size_t characterLength(const std::string& text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && isContinuationByte(text[end])) ++end;
    return end - at;
}

bool breaksAfter(char c) { return c == ' ' || c == '-' || c == '/' || c == ':' || c == '+'; }

std::string withoutTrailingSpaces(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

// With one unit per character and a width of 5, "ab cd-ef" stops before the hyphen, goes back to
// the break after "ab" and gives "ab" and "cd-ef".
std::vector<std::string> WrapText(const std::string& text, float width, const TextMeasure& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Extend the line character by character while it fits; remember the last break.
        std::size_t end = start;
        std::size_t lastBreak = std::string::npos;
        while (end < text.size()) {
            const std::size_t next = end + characterLength(text, end);
            // The first character is taken even when it is too wide; otherwise the line would stay
            // empty and the outer loop would never end. Trailing spaces are left out since they
            // are not drawn.
            if (end > start && measure(withoutTrailingSpaces(text.substr(start, next - start))) > width) break;
            if (breaksAfter(text[end])) lastBreak = next;
            end = next;
        }
        // Only a line that stopped early goes back to its break; one that reached the end of the
        // text is kept whole.
        if (end < text.size() && lastBreak != std::string::npos) end = lastBreak;
        lines.push_back(withoutTrailingSpaces(text.substr(start, end - start)));
        start = end;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

std::string ShortenToWidth(const std::string& text, float width, const TextMeasure& measure) {
    if (measure(text) <= width) return text;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + characterLength(text, end);
        // The dots are measured with each start. If they alone are too wide, the answer is still
        // "...".
        if (measure(text.substr(0, next) + "...") > width) break;
        end = next;
    }
    return text.substr(0, end) + "...";
}

}  // namespace korvane::report
