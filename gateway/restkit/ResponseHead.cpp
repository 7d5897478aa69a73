/*
 * Splits an upstream's response head into views and copies them into a Poco response only once the
 * whole head has proved plain. splitPlain takes the status line, then a field per line up to the
 * empty line, and nextLine cuts the lines for it. Whenever either returns false, Poco's parser
 * reads the same head from its start.
 */
#include "restkit/ResponseHead.h"

#include <Poco/MemoryStream.h>
#include <Poco/Net/MessageHeader.h>

#include <vector>

namespace korvane::restkit {

namespace {

// Poco's limits on header fields (MessageHeader's name and value lengths, its default count).
constexpr std::size_t MAX_NAME_LENGTH = 256;
constexpr std::size_t MAX_VALUE_LENGTH = 8192;
constexpr std::size_t MAX_FIELDS = 100;
constexpr std::size_t MAX_REASON_LENGTH = 512;

bool space(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// The line at `at` without its line end, or false when it has a carriage return elsewhere.
bool nextLine(std::string_view head, std::size_t& at, std::string_view& line) {
    // A last line without a line feed is not accepted, so a head cut short goes to Poco's parser.
    const std::size_t end = head.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = head.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line.find('\r') == std::string_view::npos;
}

// Both views point into the head passed in and hold only as long as its bytes do.
struct Field {
    std::string_view name;
    std::string_view value;
};

// Splits a plain head; false for anything Poco's parser is left to read.
bool splitPlain(std::string_view head, std::string_view& version, std::string_view& status,
                std::string_view& reason, std::vector<Field>& fields) {
    std::size_t at = 0;
    std::string_view line;
    if (!nextLine(head, at, line)) return false;
    // "HTTP/1.1 200 OK": version, one space, three digits, one space and the reason (or nothing).
    const std::size_t gap = line.find(' ');
    // "HTTP/1.1 200" has its gap at 8 and a size of 12, the least accepted: gap + 4 leaves room
    // for the space and three digits.
    if (gap == std::string_view::npos || gap == 0 || gap > 8 || line.size() < gap + 4) return false;
    version = line.substr(0, gap);
    for (char c : version)
        if (space(c)) return false;
    status = line.substr(gap + 1, 3);
    if (!digit(status[0]) || !digit(status[1]) || !digit(status[2])) return false;
    if (line.size() == gap + 4) {
        reason = {};
    } else {
        if (line[gap + 4] != ' ') return false;
        reason = line.substr(gap + 5);
        if (reason.size() >= MAX_REASON_LENGTH || (!reason.empty() && space(reason.front()))) return false;
    }
    for (;;) {
        if (!nextLine(head, at, line)) return false;
        // The empty line must also be the end of the head; bytes after it make the head not plain.
        if (line.empty()) return at == head.size();
        if (fields.size() == MAX_FIELDS || line.front() == ' ' || line.front() == '\t') return false;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon >= MAX_NAME_LENGTH) return false;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && space(value.front())) value.remove_prefix(1);
        // The length is checked with trailing space still counted, so a value that only trimming
        // would bring under the limit goes to Poco's parser.
        if (value.size() >= MAX_VALUE_LENGTH || value.find("=?") != std::string_view::npos) return false;
        while (!value.empty() && space(value.back())) value.remove_suffix(1);
        // A folded continuation line follows.
        if (at < head.size() && (head[at] == ' ' || head[at] == '\t')) return false;
        fields.push_back({line.substr(0, colon), value});
    }
}

}  // namespace

void readResponseHead(std::string_view head, Poco::Net::HTTPResponse& response) {
    std::string_view version, status, reason;
    // Kept per thread to reuse its storage; cleared first because the views of the last call may
    // point to a head that is gone.
    thread_local std::vector<Field> fields;
    fields.clear();
    // Nothing has been set in the response when the split fails, so Poco's parser does not add to
    // fields already copied; a partly filled list is ignored.
    if (!splitPlain(head, version, status, reason, fields)) {
        Poco::MemoryInputStream text(head.data(), static_cast<std::streamsize>(head.size()));
        response.read(text);
        return;
    }
    response.setVersion(std::string(version));
    response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>((status[0] - '0') * 100 +
                                                                       (status[1] - '0') * 10 + (status[2] - '0')));
    response.setReason(std::string(reason));
    // add keeps repeated names, such as several Set-Cookie fields, as separate entries in their
    // order; set would keep one.
    for (const Field& field : fields) response.add(std::string(field.name), std::string(field.value));
}

}  // namespace korvane::restkit
