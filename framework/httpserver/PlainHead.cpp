/*
 * Checks and splits the head of an HTTP request or answer in one pass from front to back. Both
 * entry points empty the field list, cut off the first line, check it by its own rules and hand
 * the rest to one shared loop over the field lines. The first line or field out of form ends the
 * work with false. The results are views into the caller's bytes, so those bytes must outlive them
 * and stay unchanged.
 */
#include "httpserver/PlainHead.h"

#include <cstddef>

namespace korvane::httpserver {

namespace {

// Well inside the limits of Poco's parsers (method 32, target 16 384, reason 512, name 256,
// value 8 192, 100 fields), so that a head this split takes is one they take as well.
constexpr std::size_t MAX_METHOD = 16;
constexpr std::size_t MAX_URI = 8192;
constexpr std::size_t MAX_NAME = 128;
constexpr std::size_t MAX_VALUE = 4096;
constexpr std::size_t MAX_FIELDS = 64;
constexpr std::size_t MAX_REASON = 256;  // Poco's: 512

bool tokenChar(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    for (const char other : std::string_view("!#$%&'*+-.^_`|~"))
        if (c == static_cast<unsigned char>(other)) return true;
    return false;
}

// Leaves out the space, control characters, DEL and bytes from 0x80 up.
bool visible(unsigned char c) { return c > 0x20 && c < 0x7f; }

// The line from `at` up to its CR LF; npos when it has a bare CR or LF or no end.
std::size_t lineEnd(std::string_view head, std::size_t at) {
    const std::size_t cr = head.find('\r', at);
    // The size test comes before head[cr + 1], so a CR as the last byte is not read past.
    if (cr == std::string_view::npos || cr + 1 >= head.size() || head[cr + 1] != '\n') return std::string_view::npos;
    // The first LF from `at` must be the one just after the CR; an earlier one stands bare inside
    // the line.
    if (head.find('\n', at) != cr + 1) return std::string_view::npos;
    return cr;
}

bool requestLine(std::string_view line, PlainHead& out) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos || first == 0 || first > MAX_METHOD) return false;
    for (std::size_t i = 0; i < first; ++i)
        if (line[i] < 'A' || line[i] > 'Z') return false;
    const std::size_t second = line.find(' ', first + 1);
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target has 6 - 3 - 1 = 2 bytes; two
    // spaces in a row would make it empty and are refused.
    if (second == std::string_view::npos || second == first + 1 || second - first - 1 > MAX_URI) return false;
    for (std::size_t i = first + 1; i < second; ++i)
        if (!visible(static_cast<unsigned char>(line[i]))) return false;
    const std::string_view version = line.substr(second + 1);
    // Compares all that is left of the line, so a third space or a trailing blank fails here.
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    out.method = line.substr(0, first);
    out.uri = line.substr(first + 1, second - first - 1);
    out.version = version;
    return true;
}

// "HTTP/1.x NNN", then nothing or a space and a reason of printable characters.
bool statusLine(std::string_view line, PlainAnswerHead& out) {
    if (line.size() < 12 || line[8] != ' ') return false;
    const std::string_view version = line.substr(0, 8);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    int status = 0;
    for (std::size_t i = 9; i < 12; ++i) {
        if (line[i] < '0' || line[i] > '9') return false;
        // "404" goes 4, 40, 404; any three digits pass, even 000.
        status = status * 10 + (line[i] - '0');
    }
    if (line.size() > 12) {
        if (line[12] != ' ' || line.size() - 13 > MAX_REASON) return false;
        for (std::size_t i = 13; i < line.size(); ++i)
            if (line[i] < 0x20 || line[i] >= 0x7f) return false;
    }
    out.version = version;
    out.status = status;
    return true;
}

bool field(std::string_view line, PlainFields& fields) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > MAX_NAME) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!tokenChar(static_cast<unsigned char>(line[i]))) return false;
    std::size_t start = colon + 1;
    std::size_t end = line.size();
    while (start < end && line[start] == ' ') ++start;
    while (end > start && line[end - 1] == ' ') --end;
    // Measured after the trim, so surrounding spaces do not count; an empty value passes.
    if (end - start > MAX_VALUE) return false;
    for (std::size_t i = start; i < end; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // Refuses a tab too, even at the ends, since the trim takes off spaces only.
        if (c < 0x20 || c >= 0x7f) return false;
        if (c == '=' && i + 1 < end && line[i + 1] == '?') return false;  // an encoded word
    }
    fields.emplace_back(line.substr(0, colon), line.substr(start, end - start));
    return true;
}

// The field lines from `at` up to and with the empty line that ends the head.
bool fieldLines(std::string_view head, std::size_t at, PlainFields& fields) {
    for (std::size_t end = lineEnd(head, at);; at = end + 2, end = lineEnd(head, at)) {
        if (end == std::string_view::npos) return false;
        // The empty line must be the head's last two bytes. For "A: b" with its CR LF and the
        // empty line, the second round has at = end = 6, and 6 + 2 is the size, 8.
        if (end == at) return end + 2 == head.size();
        if (fields.size() == MAX_FIELDS || !field(head.substr(at, end - at), fields)) return false;
    }
}

}  // namespace

// On false, `out` may be partly filled: a bad field leaves the request line and the earlier fields
// in it.
bool splitPlainHead(std::string_view head, PlainHead& out) {
    out.fields.clear();
    const std::size_t end = lineEnd(head, 0);
    return end != std::string_view::npos && requestLine(head.substr(0, end), out) &&
           fieldLines(head, end + 2, out.fields);
}

bool splitPlainAnswerHead(std::string_view head, PlainAnswerHead& out) {
    out.fields.clear();
    const std::size_t end = lineEnd(head, 0);
    return end != std::string_view::npos && statusLine(head.substr(0, end), out) &&
           fieldLines(head, end + 2, out.fields);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Folds A to Z by hand, so the locale plays no part and other bytes must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace korvane::httpserver
