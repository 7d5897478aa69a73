/*
 * Reads an HTTP answer step by step as a state machine over the bytes received so far. begin
 * resets it for a request, take adds bytes and lets advance run through the phases until input is
 * lacking or the answer is complete, and closed decides what the end of the connection means in
 * the current phase. readHead and startBody choose how the body is framed; takeRemaining, nextLine
 * and readChunkSize consume it. Unread bytes wait in buffer, the decoded body gathers in text.
 */
#include "restkit/UpstreamAnswer.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>

#include <cctype>

namespace korvane::restkit {

namespace {

// Also limits an unfinished chunk-size or trailer line, through nextLine.
constexpr std::size_t MAX_HEAD_BYTES = 64 * 1024;

Poco::Net::MessageException invalidChunks() { return Poco::Net::MessageException("invalid chunked upstream answer"); }

// The end of a head at the buffer's start (after its empty line), searching from `from`; 0 when
// it is not in yet.
std::size_t headEnd(const std::string& buffer, std::size_t from) {
    // Accepts "\n\n" as well as "\n\r\n". For "HTTP/1.1 200 OK\r\n\r\n" the first line feed is at
    // 16 and the result is 19, the length of the head. A real end is at least 2, which leaves 0
    // free for "not yet".
    for (std::size_t i = buffer.find('\n', from); i != std::string::npos; i = buffer.find('\n', i + 1)) {
        if (i + 1 < buffer.size() && buffer[i + 1] == '\n') return i + 2;
        if (i + 2 < buffer.size() && buffer[i + 1] == '\r' && buffer[i + 2] == '\n') return i + 3;
    }
    return 0;
}

}  // namespace

void UpstreamAnswer::begin(bool isHeadRequest) {
    headRequest = isHeadRequest;
    phase = Phase::Head;
    // Drops bytes left over from the previous answer, so reusable has to be asked before begin,
    // and the body taken before it too.
    buffer.clear();
    scanned = 0;
    remaining = 0;
    text.clear();
    anyByte = false;
    framed = true;
}

bool UpstreamAnswer::take(std::string_view bytes) {
    if (!bytes.empty()) anyByte = true;
    // Such a body needs no parsing, so the bytes skip the buffer; only closed can complete it.
    if (phase == Phase::UntilClose) {
        text.append(bytes);
        bound(text.size());
        return false;
    }
    buffer.append(bytes);
    advance();
    return phase == Phase::Done;
}

bool UpstreamAnswer::closed() {
    switch (phase) {
        case Phase::Done:
            return true;
        case Phase::UntilClose:
            // The one phase in which the close is the regular end of the body.
            phase = Phase::Done;
            return true;
        case Phase::Head:
            if (buffer.empty()) throw Poco::Net::NoMessageException();
            throw Poco::Net::MessageException("upstream answer cut off in its head");
        case Phase::Fixed:
            throw Poco::Net::MessageException("upstream answer cut off in its body");
        default:
            throw Poco::Net::MessageException("upstream answer cut off in its chunks");
    }
}

bool UpstreamAnswer::reusable() const {
    // Bytes left in the buffer belong to no request and would be read as the start of the next
    // answer.
    return phase == Phase::Done && framed && answer.keepAlive() && buffer.empty();
}

// Reads as far as the buffer allows.
void UpstreamAnswer::advance() {
    std::string line;
    // Goes on until a phase lacks input, so one piece may finish several.
    // "5\\r\\nhello\\r\\n0\\r\\n\\r\\n" passes ChunkSize, ChunkData, ChunkEnd, ChunkSize and
    // Trailers to Done in a single call.
    for (;;) {
        switch (phase) {
            case Phase::Head:
                if (!readHead()) return;
                break;
            case Phase::Fixed:
                // A Content-Length of 0 is complete at once, without waiting for more bytes.
                if (!takeRemaining()) return;
                phase = Phase::Done;
                break;
            case Phase::ChunkSize:
                if (!nextLine(line)) return;
                readChunkSize(line);
                break;
            case Phase::ChunkData:
                if (!takeRemaining()) return;
                phase = Phase::ChunkEnd;
                break;
            case Phase::ChunkEnd:
                if (!nextLine(line)) return;
                if (!line.empty()) throw invalidChunks();
                phase = Phase::ChunkSize;
                break;
            case Phase::Trailers:
                if (!nextLine(line)) return;
                // Trailer fields are read past and dropped; the empty line ends the answer.
                if (line.empty()) phase = Phase::Done;
                break;
            case Phase::UntilClose:
                text.append(buffer);
                buffer.clear();
                bound(text.size());
                return;
            case Phase::Done:
                return;
        }
    }
}

// Moves what the buffer holds of the body or chunk under way into the body; true once all of it
// is in.
bool UpstreamAnswer::takeRemaining() {
    // With 10 bytes remaining and 4 in the buffer, it moves 4, leaves 6 and returns false.
    const std::size_t n = std::min(remaining, buffer.size());
    text.append(buffer, 0, n);
    buffer.erase(0, n);
    remaining -= n;
    return remaining == 0;
}

// One head at the buffer's start; an interim one is skipped. False while it is not all in.
bool UpstreamAnswer::readHead() {
    const std::size_t end = headEnd(buffer, scanned);
    if (end == 0) {
        if (buffer.size() > MAX_HEAD_BYTES) throw Poco::Net::MessageException("upstream answer head too long");
        // The last two bytes are searched again, since "\n\r" may be in while the closing "\n"
        // comes with the next piece.
        scanned = buffer.size() > 2 ? buffer.size() - 2 : 0;
        return false;
    }
    // The view points into the buffer, so the head is read before its bytes are erased.
    answer.read(std::string_view(buffer.data(), end));
    buffer.erase(0, end);
    scanned = 0;
    // Has to come before the test for 200, where 101 would be skipped like other interim answers.
    if (answer.status() == Poco::Net::HTTPResponse::HTTP_SWITCHING_PROTOCOLS)
        throw Poco::Net::MessageException("upstream answered 101 to a request that asked for no upgrade");
    // Below 200 the phase stays Head, and advance reads the next head.
    if (answer.status() >= 200) startBody();
    return true;
}

void UpstreamAnswer::startBody() {
    const int status = answer.status();
    // Comes before the framing headers, because an answer to HEAD may state a Content-Length for a
    // body it does not send.
    if (headRequest || status == Poco::Net::HTTPResponse::HTTP_NO_CONTENT ||
        status == Poco::Net::HTTPResponse::HTTP_NOT_MODIFIED) {
        phase = Phase::Done;
    } else if (answer.chunked()) {
        phase = Phase::ChunkSize;
    } else if (answer.hasContentLength()) {
        // Stays -1 when the number cannot be parsed, so a malformed and a negative length end in
        // the same exception.
        Poco::Int64 length = -1;
        try {
            length = answer.contentLength();
        } catch (const Poco::SyntaxException&) {
        }
        if (length < 0) throw Poco::Net::MessageException("invalid Content-Length in the upstream's answer");
        // An oversized body is refused by its announced length, before any of it is stored.
        bound(static_cast<Poco::UInt64>(length));
        remaining = static_cast<std::size_t>(length);
        phase = Phase::Fixed;
    } else {
        phase = Phase::UntilClose;
        framed = false;  // the end of the connection ends the body
    }
}

// One line at the buffer's start, without its line end; false while it is not all in.
bool UpstreamAnswer::nextLine(std::string& line) {
    const std::size_t eol = buffer.find('\n', scanned);
    if (eol == std::string::npos) {
        if (buffer.size() > MAX_HEAD_BYTES) throw invalidChunks();
        // A line ends in a single "\n", so nothing searched needs a second look, unlike in
        // readHead.
        scanned = buffer.size();
        return false;
    }
    // Strips an optional "\r": "5\r\n" gives "5". The test for eol > 0 keeps an empty line from
    // reading before the buffer.
    line.assign(buffer, 0, eol > 0 && buffer[eol - 1] == '\r' ? eol - 1 : eol);
    buffer.erase(0, eol + 1);
    scanned = 0;
    return true;
}

void UpstreamAnswer::readChunkSize(const std::string& line) {
    std::size_t size = 0, digits = 0;
    for (const char c : line) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        // 15 hex digits are at most 60 bits, so a 64-bit size cannot overflow, neither here nor in
        // the sum checked below.
        if (++digits > 15) throw invalidChunks();
        const int lower = std::tolower(static_cast<unsigned char>(c));
        size = size * 16 + static_cast<std::size_t>(lower <= '9' ? lower - '0' : lower - 'a' + 10);
    }
    // "1A;x=1" gives 26 and the extension is ignored; an empty line or "5g" is refused.
    if (digits == 0 || (digits < line.size() && line[digits] != ';' && line[digits] != ' ' && line[digits] != '\t'))
        throw invalidChunks();
    if (size == 0) {
        phase = Phase::Trailers;
        return;
    }
    // Checks the body so far plus the whole chunk, before its data is taken.
    bound(text.size() + size);
    remaining = size;
    phase = Phase::ChunkData;
}

void UpstreamAnswer::bound(std::size_t size) const {
    // A body of exactly maxBodyBytes is still accepted.
    if (size > maxBodyBytes)
        throw Poco::Net::MessageException("upstream answer body longer than " + std::to_string(maxBodyBytes) +
                                          " bytes");
}

}  // namespace korvane::restkit
