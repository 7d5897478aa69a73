/*
 * Tells from raw bytes whether a request has fully arrived. headEnd finds the end of the head,
 * needsParse picks out heads that need a closer look, and chunkedBody steps through the chunks.
 * chunkedBody keeps its position in the caller's ChunkScan, so later calls must pass the same scan
 * and bodyStart, with bytes only appended.
 */
#include "httpserver/RequestFraming.h"

#include <algorithm>
#include <cctype>

namespace korvane::httpserver {

// When a search is resumed, `from` must lie at least two bytes before the old end: after "\n\r"
// the match still needs that first newline.
std::size_t headEnd(const std::string& bytes, std::size_t from) {
    for (std::size_t i = bytes.find('\n', from); i != std::string::npos; i = bytes.find('\n', i + 1)) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') return i + 3;
    }
    return std::string::npos;
}

bool needsParse(std::string_view head) {
    static constexpr std::string_view names[] = {"content-length", "transfer-encoding", "expect"};
    // Starting after the first newline leaves the request line out.
    for (std::size_t at = head.find('\n'); at != std::string_view::npos; at = head.find('\n', at + 1)) {
        std::size_t start = at + 1;
        while (start < head.size() && (head[start] == ' ' || head[start] == '\t')) ++start;
        for (const std::string_view name : names) {
            if (head.size() - start < name.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i)
                same = static_cast<char>(std::tolower(static_cast<unsigned char>(head[start + i]))) == name[i];
            if (same) return true;
        }
    }
    return false;
}

// With bodyStart 0, "4\r\nWiki\r\n0\r\n\r\n" sets dataEnd to 3 + 4 = 7, goes on at 9, turns to
// trailers at the 0 and completes with scan.at at 14.
Chunks chunkedBody(const std::string& bytes, std::size_t bodyStart, ChunkScan& scan, std::size_t limit) {
    if (scan.at < bodyStart) scan.at = bodyStart;
    for (;;) {
        if (scan.dataEnd) {
            if (bytes.size() < scan.dataEnd + 2) return Chunks::Incomplete;
            std::size_t at = scan.dataEnd;
            if (bytes[at] == '\r') ++at;
            if (bytes[at] != '\n') return Chunks::HandOn;
            scan.at = at + 1;
            scan.dataEnd = 0;
        }
        if (scan.at - bodyStart > limit) return Chunks::HandOn;
        const std::size_t eol = bytes.find('\n', std::max(scan.at, scan.searchFrom));
        if (eol == std::string::npos) {
            // The next call then searches only the bytes added since.
            scan.searchFrom = bytes.size();
            return bytes.size() - bodyStart > limit ? Chunks::HandOn : Chunks::Incomplete;
        }
        const std::size_t line = scan.at;
        scan.at = eol + 1;
        scan.searchFrom = 0;
        if (scan.trailers) {
            if (eol == line || (eol == line + 1 && bytes[line] == '\r')) return Chunks::Complete;
            continue;
        }
        std::size_t size = 0;
        std::size_t digits = 0;
        for (std::size_t i = line; i < eol && std::isxdigit(static_cast<unsigned char>(bytes[i])); ++i, ++digits) {
            // Fifteen hex digits are 60 bits, so a 64-bit size cannot overflow.
            if (digits >= 15) return Chunks::HandOn;
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(bytes[i])));
            size = size * 16 + static_cast<std::size_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        if (digits == 0) return Chunks::HandOn;
        if (size == 0) {
            scan.trailers = true;
            continue;
        }
        // Testing size alone first keeps the sum from wrapping; the limit counts size lines as
        // well as data.
        if (size > limit || scan.at - bodyStart + size > limit) return Chunks::HandOn;
        scan.dataEnd = scan.at + size;
    }
}

}  // namespace korvane::httpserver
