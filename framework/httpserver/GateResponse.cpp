/*
 * Writes an HTTP response's head, and a body whose framing allows it, straight into the socket's
 * sendBytes, leaving chunked and unbounded bodies to Poco's session streams. The stream member
 * holds the body's stream and also marks the response as sent: the sending methods assert that it
 * is null and then set it, so one object sends one final response. Headers must be complete before
 * that point, because the head is written at once. sendContinue and requireAuthentication leave
 * the stream null, so a final response can still follow them.
 */
#include "httpserver/GateResponse.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Net/HTTPChunkedStream.h>
#include <Poco/Net/HTTPStream.h>
#include <Poco/StreamCopier.h>

#include <algorithm>
#include <limits>
#include <streambuf>

namespace korvane::httpserver {

namespace {

// Writes into the connection's collected output (its socket's sendBytes), at most `left`
// bytes: beyond them a write fails, as on Poco's fixed-length stream.
class CollectBuf final : public std::streambuf {
public:
    CollectBuf(Poco::Net::StreamSocketImpl& output, Poco::Int64 left) : output(output), left(left) {}

protected:
    // With 3 bytes left and 5 to write, 3 are sent and 3 is returned; the ostream takes the short
    // count as a failure and sets its bad bit. A spent budget sends nothing.
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        const std::streamsize n = std::min<std::streamsize>(count, std::max<Poco::Int64>(left, 0));
        if (n > 0) output.sendBytes(bytes, static_cast<int>(n));
        left -= n;
        return n;
    }
    // The buffer has no put area, so single characters arrive here one at a time. An eof argument
    // carries no byte and counts as success.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

private:
    Poco::Net::StreamSocketImpl& output;
    Poco::Int64 left;
};

class CollectStream final : public std::ostream {
public:
    // The base is constructed before the buffer member exists, so it starts with a null buffer.
    // Calling rdbuf afterwards attaches the real one and also clears the bad bit that the null
    // buffer set.
    CollectStream(Poco::Net::StreamSocketImpl& output, Poco::Int64 left) : std::ostream(nullptr), buffer(output, left) {
        rdbuf(&buffer);
    }

private:
    CollectBuf buffer;
};

// Appends to a text.
class AppendBuf final : public std::streambuf {
public:
    explicit AppendBuf(std::string& text) : text(text) {}

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        text.append(bytes, static_cast<std::size_t>(count));
        return count;
    }
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

private:
    std::string& text;
};

}  // namespace

void GateResponse::sendContinue() {
    const std::string text = getVersion() + " 100 Continue\r\n\r\n";
    output.sendBytes(text.data(), static_cast<int>(text.size()));
}

std::ostream& GateResponse::send() {
    poco_assert(!stream);
    const int status = getStatus();
    // These answers have no body, so the stream's budget covers the head alone and anything the
    // caller writes afterwards fails instead of corrupting the next response on the connection.
    if (headRequest || status < 200 || status == HTTP_NO_CONTENT || status == HTTP_NOT_MODIFIED) {
        sendFramed(0);
    } else if (getChunkedTransferEncoding()) {
        sendHead();
        // Replaces the stream that sendHead used for the head; the body then goes through the
        // session in chunks.
        stream = std::make_unique<Poco::Net::HTTPChunkedOutputStream>(session);
    } else if (hasContentLength()) {
        sendFramed(getContentLength64());
    } else {
        stream = std::make_unique<Poco::Net::HTTPOutputStream>(session);
        // Without a length or chunks, the closing of the connection marks the end of the body.
        // This has to come before the head is written so that the head announces it.
        setKeepAlive(false);
        write(*stream);
    }
    return *stream;
}

void GateResponse::sendFile(const std::string& path, const std::string& mediaType) {
    poco_assert(!stream);
    const Poco::File file(path);
    set("Last-Modified", Poco::DateTimeFormatter::format(file.getLastModified(), Poco::DateTimeFormat::HTTP_FORMAT));
    setContentLength64(static_cast<Poco::Int64>(file.getSize()));
    setContentType(mediaType);
    setChunkedTransferEncoding(false);
    // The file is opened before the head goes out, so a failure throws while the response is still
    // unsent and the caller can answer with an error.
    Poco::FileInputStream in(path);
    if (!in.good()) throw Poco::OpenFileException(path);
    sendHead();
    // A HEAD request still gets the file's length and date in the head, but no body.
    if (!headRequest) Poco::StreamCopier::copyStream(in, *stream);
}

void GateResponse::sendBuffer(const void* buffer, std::size_t length) {
    poco_assert(!stream);
    setContentLength(static_cast<int>(length));
    setChunkedTransferEncoding(false);
    sendHead();
    if (!headRequest) stream->write(static_cast<const char*>(buffer), static_cast<std::streamsize>(length));
}

void GateResponse::redirect(const std::string& uri, HTTPStatus status) {
    poco_assert(!stream);
    setContentLength(0);
    setChunkedTransferEncoding(false);
    setStatusAndReason(status);
    set("Location", uri);
    sendHead();
}

// Only prepares the status and the challenge header; nothing is sent until the caller uses one of
// the sending methods.
void GateResponse::requireAuthentication(const std::string& realm) {
    poco_assert(!stream);
    setStatusAndReason(HTTP_UNAUTHORIZED);
    set("WWW-Authenticate", "Basic realm=\"" + realm + "\"");
}

void GateResponse::sendHead() {
    stream = std::make_unique<CollectStream>(output, std::numeric_limits<Poco::Int64>::max());
    write(*stream);
}

void GateResponse::sendFramed(Poco::Int64 length) {
    // The head's text and its stream are kept per thread: a stream costs more to make than a
    // head to write.
    thread_local std::string head;
    // The buffer refers to the head's string and the stream to the buffer, so the three are
    // declared in this order and live as long as the thread.
    thread_local AppendBuf buffer(head);
    thread_local std::ostream text(&buffer);
    head.clear();
    // Resets the stream's error flags, not its text; a failure left from an earlier response would
    // otherwise suppress this head.
    text.clear();
    write(text);
    const auto size = static_cast<Poco::Int64>(head.size());
    // With a head of 120 bytes and a length of 10 the limit is 130; writing the head uses 120 and
    // leaves exactly 10 for the body.
    stream = std::make_unique<CollectStream>(output, size + length);
    stream->write(head.data(), static_cast<std::streamsize>(head.size()));
}

}  // namespace korvane::httpserver
