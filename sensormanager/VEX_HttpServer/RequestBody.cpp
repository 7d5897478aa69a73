#include "VEX_HttpServer/RequestBody.h"

#include <Poco/Net/HTTPServerRequest.h>

#include <algorithm>
#include <string>

RequestBody::RequestBody(Poco::Net::HTTPServerRequest& request)
    : stream(request.stream()), original(stream.rdbuf()) {
    if (request.getChunkedTransferEncoding())
        result = readChunks();
    else if (request.hasContentLength())
        result = readLength(request.getContentLength64());
    stream.rdbuf(&buffer);
}

RequestBody::~RequestBody() { stream.rdbuf(original); }

RequestBody::Outcome RequestBody::readLength(long long length) {
    if (length < 0) return Outcome::Malformed;
    if (length > kMaxRequestBodySize) return Outcome::TooLarge;
    if (!readAtMost(static_cast<std::streamsize>(length))) return Outcome::Malformed;
    // A body that ends early was cut off.
    return static_cast<long long>(buffer.str().size()) == length ? Outcome::Read : Outcome::Malformed;
}

RequestBody::Outcome RequestBody::readChunks() {
    // One byte over the limit tells a body that is too long.
    if (!readAtMost(kMaxRequestBodySize + 1)) return Outcome::Malformed;
    return static_cast<std::streamsize>(buffer.str().size()) > kMaxRequestBodySize ? Outcome::TooLarge : Outcome::Read;
}

bool RequestBody::readAtMost(std::streamsize count) {
    std::string body;
    char piece[64 * 1024];
    while (static_cast<std::streamsize>(body.size()) < count && stream) {
        const std::streamsize wanted = std::min<std::streamsize>(sizeof piece, count - static_cast<std::streamsize>(body.size()));
        stream.read(piece, wanted);
        body.append(piece, static_cast<std::size_t>(stream.gcount()));
    }
    if (stream.bad()) return false;
    buffer.str(body);
    return true;
}
