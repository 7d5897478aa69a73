#pragma once

// Every request body is read into memory before an endpoint sees it, within a limit that fits
// the largest document of the API many times over. The request's stream then reads from that
// copy, so no endpoint can read past the limit or leave part of a body on a kept-alive connection.

#include <cstddef>
#include <sstream>

namespace Poco::Net {
class HTTPServerRequest;
}

inline constexpr std::streamsize kMaxRequestBodySize = 1024 * 1024;

class RequestBody {
public:
    enum class Outcome { Read, TooLarge, Malformed };

    // Reads the body the request declares: its Content-Length, or its chunks; a request that
    // declares neither has none. A declared length over the limit is refused without reading.
    explicit RequestBody(Poco::Net::HTTPServerRequest& request);
    ~RequestBody();
    RequestBody(const RequestBody&) = delete;
    RequestBody& operator=(const RequestBody&) = delete;

    Outcome outcome() const { return result; }

private:
    Outcome readLength(long long length);
    Outcome readChunks();
    // Up to `count` bytes into the buffer; false when the stream failed.
    bool readAtMost(std::streamsize count);

    std::istream& stream;
    std::streambuf* const original;
    std::stringbuf buffer;
    Outcome result = Outcome::Read;
};
