/*
 * Turns a Poco server request into a Request and writes a Response back, from memory or from a
 * file. readRequest decodes the target first, then copies the headers and reads the body last, so
 * a bad target is refused before any body is read. Reading reports trouble by its result or by
 * exceptions, while writeResponse catches everything, including what sendStreamFile throws.
 */
#include "restkit/Exchange.h"

#include "logging/Logger.h"
#include "restkit/JsonHelpers.h"

#include <Poco/File.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>

#include <fstream>
#include <istream>

namespace korvane::restkit {

namespace {

constexpr std::size_t READ_CHUNK = 4096;
constexpr std::size_t FILE_CHUNK = 65536;

// Whether the handlers set the body's framing themselves; writeResponse then adds no length of its
// own.
bool framed(const Response& response) {
    return response.headers.count("Content-Length") || response.headers.count("Transfer-Encoding");
}

}  // namespace

void Response::json(std::string text) {
    headers["Content-Type"] = "application/json";
    body = std::move(text);
}

// Looks at the raw target up to the query or fragment. "/a%2Fb" matches; "/a?x=%2F" does not, nor
// does "/a%252F", where "25" follows the percent sign. A "%2" cut off at the end fails the size
// test before it is indexed.
bool encodedSlash(std::string_view target) {
    target = target.substr(0, target.find_first_of("?#"));
    for (std::size_t at = target.find('%'); at != std::string_view::npos; at = target.find('%', at + 1))
        if (target.size() > at + 2 && target[at + 1] == '2' && (target[at + 2] == 'F' || target[at + 2] == 'f'))
            return true;
    return false;
}

bool readRequest(Poco::Net::HTTPServerRequest& in, std::size_t maxBodyBytes, Request& request) {
    request.method = Poco::toUpper(in.getMethod());
    // Taken from the raw target, because getPath decodes %2F and the slash then looks like any
    // other.
    request.slashEncoded = encodedSlash(in.getURI());
    try {
        const Poco::URI uri(in.getURI());
        request.path = uri.getPath();
        request.queryString = uri.getRawQuery();
        // A name given twice keeps its last value.
        for (const auto& [name, value] : uri.getQueryParameters()) request.query[name] = value;
    } catch (const Poco::SyntaxException& e) {
        throw MalformedRequest(e.displayText());
    }
    for (const auto& [name, value] : in) request.headers.set(name, value);
    request.peerHost = in.clientAddress().host().toString();
    // Without a length or chunked framing an HTTP/1.1 request has no body (reading on would wait
    // for the client to close).
    if (!in.hasContentLength() && !in.getChunkedTransferEncoding()) return true;
    std::istream& stream = in.stream();
    // A read that fails (the body's deadline, a broken connection) throws instead of looking
    // like the end of the body.
    stream.exceptions(std::ios::badbit);
    char chunk[READ_CHUNK];
    try {
        while (stream) {
            stream.read(chunk, sizeof chunk);
            // The last read is usually short and sets the stream's end state, so gcount tells how
            // much came: a body of 5000 bytes arrives as 4096 and 904.
            request.body.append(chunk, static_cast<std::size_t>(stream.gcount()));
            // Tested after each chunk, so the body held passes the limit by at most one chunk; the
            // rest stays unread.
            if (request.body.size() > maxBodyBytes) return false;
        }
    } catch (const Poco::TimeoutException& e) {
        throw BodyTimeout(e.displayText());
    }
    // The stream can also end early without an error, which only the announced length reveals.
    if (in.hasContentLength() && static_cast<Poco::Int64>(request.body.size()) < in.getContentLength64())
        throw MalformedRequest("body shorter than its Content-Length");
    return true;
}

void writeResponse(const Response& response, Poco::Net::HTTPServerResponse& out, bool headOnly) {
    try {
        out.setStatusAndReason(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(response.status));
        for (const auto& [name, value] : response.headers) out.set(name, value);
        // A file takes the place of body, and its length is set from its size.
        if (!response.streamFile.empty()) return sendStreamFile(out, response, headOnly);
        // An unframed body would end only with the connection; give it its length. An answer to
        // HEAD keeps the length it was given (its GET's).
        if (!framed(response)) out.setContentLength64(static_cast<Poco::Int64>(response.body.size()));
        if (headOnly) {
            out.send();
            return;
        }
        out.send() << response.body;
    } catch (...) {
        logging::logError() << "restkit: failed to send response";
    }
}

void sendStreamFile(Poco::Net::HTTPServerResponse& out, const Response& response, bool headOnly) {
    std::ifstream file(response.streamFile, std::ios::binary);
    if (Poco::File(response.streamFile).exists() && file) {
        // Must be set before send, which writes the head.
        out.setContentLength64(static_cast<Poco::Int64>(Poco::File(response.streamFile).getSize()));
        std::ostream& stream = out.send();
        if (!headOnly) Poco::StreamCopier::copyStream(file, stream, FILE_CHUNK);
        // Closed before the removal. An answer to HEAD comes through here too, so it also removes
        // the file when deleteAfterSend is set.
        file.close();
        if (response.deleteAfterSend) Poco::File(response.streamFile).remove();
        return;
    }
    // Nothing has been sent yet, so the status can still be replaced by 500.
    logging::logError() << "restkit: failed to open stream file: " << response.streamFile;
    out.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_INTERNAL_SERVER_ERROR);
    const std::string body = errorBody("internal_error");
    out.setContentLength64(static_cast<Poco::Int64>(body.size()));
    out.send() << body;
}

}  // namespace korvane::restkit
