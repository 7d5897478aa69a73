// Answer heads as an upstream sends them: the proxy reads a head as Poco's HTTPResponse does,
// failing where it fails and where it is stricter (a status that is no three digits from 100 to
// 599 after the status line's first space, Content-Length fields that disagree or are not digits
// alone, a Transfer-Encoding other than chunked alone), else with the
// same status, the same fields in their order and the same framing (chunked or not, the length
// or its failure, keep-alive).
#include "restkit/UpstreamHead.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/String.h>

#include <cstdint>
#include <sstream>
#include <string>

using korvane::restkit::UpstreamHead;

namespace {

// The head as the proxy cuts it from what it reads: up to and with its empty line.
std::size_t headEnd(const std::string& bytes) {
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') return i + 3;
    }
    return std::string::npos;
}

template <typename Read>
bool fails(Read read) {
    try {
        read();
        return false;
    } catch (const Poco::Exception&) {
        return true;
    }
}

// Whether the status line's first space is followed by three digits from 100 to 599 and then a
// space or the line's end.
bool statusOfThreeDigits(const std::string& head) {
    const std::size_t space = head.find(' ');
    if (space == std::string::npos || head.size() < space + 4) return false;
    for (std::size_t i = space + 1; i < space + 4; ++i)
        if (head[i] < '0' || head[i] > '9') return false;
    const char after = head.size() > space + 4 ? head[space + 4] : ' ';
    return head[space + 1] >= '1' && head[space + 1] <= '5' && (after == ' ' || after == '\r' || after == '\n');
}

bool lengthsDisagree(const Poco::Net::HTTPResponse& response) {
    const std::string* length = nullptr;
    for (const auto& [name, value] : response) {
        if (Poco::icompare(name, Poco::Net::HTTPMessage::CONTENT_LENGTH) != 0) continue;
        if (length && *length != value) return true;
        length = &value;
    }
    return false;
}

// Whether a framing field is one the proxy refuses: a Content-Length that is not one to 18
// digits alone, or a Transfer-Encoding other than "chunked" alone.
bool framingRefused(const Poco::Net::HTTPResponse& response) {
    for (const auto& [name, value] : response) {
        if (Poco::icompare(name, Poco::Net::HTTPMessage::TRANSFER_ENCODING) == 0 &&
            Poco::icompare(value, Poco::Net::HTTPMessage::CHUNKED_TRANSFER_ENCODING) != 0)
            return true;
        if (Poco::icompare(name, Poco::Net::HTTPMessage::CONTENT_LENGTH) == 0 &&
            (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos))
            return true;
    }
    return false;
}

bool sameFields(const UpstreamHead& head, const Poco::Net::HTTPResponse& response) {
    auto field = head.fields().begin();
    for (const auto& [name, value] : response) {
        if (field == head.fields().end() || field->first != name || field->second != value) return false;
        ++field;
    }
    return field == head.fields().end();
}

bool sameLength(const UpstreamHead& head, const Poco::Net::HTTPResponse& response) {
    Poco::Int64 ours = 0, theirs = 0;
    const bool oursFail = fails([&] { ours = head.contentLength(); });
    const bool theirsFail = fails([&] { theirs = response.getContentLength64(); });
    return oursFail == theirsFail && ours == theirs && head.hasContentLength() == response.hasContentLength();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t end = headEnd(bytes);
    if (end == std::string::npos) return 0;
    const std::string head = bytes.substr(0, end);
    UpstreamHead ours;
    Poco::Net::HTTPResponse theirs;
    const bool oursFail = fails([&] { ours.read(head); });
    const bool theirsFail = fails([&] {
        std::istringstream in(head);
        theirs.read(in);
    });
    if (theirsFail) {
        if (!oursFail) __builtin_trap();
        return 0;
    }
    if (oursFail != (!statusOfThreeDigits(head) || lengthsDisagree(theirs) || framingRefused(theirs))) __builtin_trap();
    if (oursFail) return 0;
    if (ours.status() != theirs.getStatus() || !sameFields(ours, theirs) || !sameLength(ours, theirs) ||
        ours.chunked() != theirs.getChunkedTransferEncoding() || ours.keepAlive() != theirs.getKeepAlive())
        __builtin_trap();
    return 0;
}
