#pragma once

#include "restkit/UpstreamHead.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::restkit {

// Reads one upstream answer from its connection's bytes in whatever pieces they come, so that a
// caller that blocks on the socket and one woken by an event loop read by the same rules: interim
// answers (1xx) are skipped; 101 to a request that asked for no upgrade, a head over 64 KiB, a
// malformed head (UpstreamHead), a bad chunk, a Content-Length that is not a number, a body
// longer than maxBodyBytes and an answer cut off by the end of the connection are thrown as
// Poco::Net::MessageException with the reason; a connection closed before any byte of the answer
// as Poco::Net::NoMessageException. The body is kept whole and de-chunked. One object per
// upstream connection, used by one thread at a time.
class UpstreamAnswer {
public:
    explicit UpstreamAnswer(std::size_t maxBodyBytes) : maxBodyBytes(maxBodyBytes) {}

    // Starts the answer to the next request (a HEAD request's answer has no body).
    void begin(bool headRequest);
    // Takes the next bytes of the connection; true once the answer is complete. Bytes taken after
    // it leave the connection unfit for another request.
    bool take(std::string_view bytes);
    // The upstream closed the connection: true when that ends the answer (a body that the close
    // frames), else it throws.
    bool closed();

    const UpstreamHead& head() const { return answer; }
    std::string& body() { return text; }
    // Whether any byte of the answer came in, and whether its final head did.
    bool begun() const { return anyByte; }
    bool headIn() const { return phase != Phase::Head; }
    // Whether the complete answer left the connection ready for another request: framed by its
    // own length or chunks, kept alive by the upstream, and no byte beyond it.
    bool reusable() const;

private:
    enum class Phase { Head, Fixed, ChunkSize, ChunkData, ChunkEnd, Trailers, UntilClose, Done };

    void advance();
    bool readHead();
    bool takeRemaining();
    void startBody();
    bool nextLine(std::string& line);
    void readChunkSize(const std::string& line);
    void bound(std::size_t size) const;

    const std::size_t maxBodyBytes;
    bool headRequest = false;
    Phase phase = Phase::Done;
    std::string buffer;        // taken and not yet read
    std::size_t scanned = 0;   // of the buffer, searched for the head's or a line's end
    std::size_t remaining = 0; // of the fixed body or the chunk under way
    UpstreamHead answer;
    std::string text;
    bool anyByte = false;
    bool framed = true;
};

}  // namespace korvane::restkit
