#include "restkit/UpstreamHead.h"

#include <Poco/Net/NetException.h>

#include <istream>
#include <streambuf>

namespace korvane::restkit {

namespace {

constexpr std::size_t MAX_LENGTH_DIGITS = 18;

// Reads the bytes it is set on, where they stand.
class ViewBuf final : public std::streambuf {
public:
    void view(std::string_view bytes) {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

// A stream over the bytes, one per thread and set on them anew for each head: a stream costs
// more to make than a head to parse.
std::istream& headStream(std::string_view bytes) {
    thread_local ViewBuf buffer;
    thread_local std::istream stream(&buffer);
    buffer.view(bytes);
    stream.clear();
    return stream;
}

// The number a text of digits only writes; -1 for any other text.
Poco::Int64 digitsValue(std::string_view text) {
    if (text.empty() || text.size() > MAX_LENGTH_DIGITS) return -1;
    Poco::Int64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Whether a name stands more than once: Poco's collection would keep those fields together,
// out of the order they came in.
bool repeated(const httpserver::PlainFields& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            if (httpserver::sameName(fields[i].first, fields[j].first)) return true;
    return false;
}

// Whether the status line's code ("HTTP/1.1 200 OK") is three digits from 100 to 599.
bool validStatus(std::string_view head) {
    const std::size_t space = head.find(' ');
    if (space == std::string_view::npos || head.size() < space + 4) return false;
    const std::string_view code = head.substr(space + 1, 3);
    for (const char c : code)
        if (c < '0' || c > '9') return false;
    const char after = head.size() > space + 4 ? head[space + 4] : ' ';
    return code[0] >= '1' && code[0] <= '5' && (after == ' ' || after == '\r' || after == '\n');
}

}  // namespace

void UpstreamHead::read(std::string_view head) {
    if (!validStatus(head)) throw Poco::Net::MessageException("invalid status line in the upstream's answer");
    bytes.assign(head);
    plain = httpserver::splitPlainAnswerHead(bytes, split) && takePlain();
    if (plain) return;
    parsed = Poco::Net::HTTPResponse();
    parsedFields.clear();
    parsed.read(headStream(head));
    std::string_view length;
    bool lengthSeen = false;
    for (const auto& [name, value] : parsed) {
        parsedFields.emplace_back(name, value);
        // A body coded otherwise than in chunks could not be handed on as it came (the coding
        // is the connection's), nor its end be told but by the connection's.
        if (httpserver::sameName(name, "Transfer-Encoding") && !httpserver::sameName(value, "chunked"))
            throw Poco::Net::MessageException("upstream answer with the transfer coding '" + value +
                                              "', not chunked alone");
        if (!httpserver::sameName(name, "Content-Length")) continue;
        if (digitsValue(value) < 0)
            throw Poco::Net::MessageException("invalid Content-Length '" + value + "' in the upstream's answer");
        if (lengthSeen && value != length)
            throw Poco::Net::MessageException("Content-Length fields of the upstream's answer disagree");
        length = value;
        lengthSeen = true;
    }
}

// The framing as Poco's getters give it, when the fields that make it are plain and no name
// stands twice.
bool UpstreamHead::takePlain() {
    if (repeated(split.fields)) return false;
    length = -1;
    isChunked = false;
    keep = split.version == "HTTP/1.1";
    for (const auto& [name, value] : split.fields) {
        if (httpserver::sameName(name, "Content-Length")) {
            length = digitsValue(value);
            if (length < 0) return false;
        } else if (httpserver::sameName(name, "Transfer-Encoding")) {
            if (!httpserver::sameName(value, "chunked")) return false;
            isChunked = true;
        } else if (httpserver::sameName(name, "Connection")) {
            if (value.empty()) return false;
            keep = !httpserver::sameName(value, "close");
        }
    }
    return true;
}

}  // namespace korvane::restkit
