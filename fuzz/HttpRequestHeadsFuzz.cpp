// Request heads as a client sends them, arriving in pieces: where the gate finds the end of the
// head and of a chunked body must not depend on how the bytes were split, a head the gate lets
// through unparsed must frame no body for the worker's parser, and that parser (Poco's, on the
// head the gate cut) must take any bytes; a head the worker splits itself as plain must be one
// that parser takes, with the same method, target, version and fields in the same order.
#include "FuzzInput.h"

#include "httpserver/PlainHead.h"
#include "httpserver/RequestFraming.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>

#include <sstream>

using namespace korvane::httpserver;

namespace {

constexpr std::size_t kLimit = 4096;

// The head's end as the gate finds it over reads of `piece` bytes, remembering where it stopped.
std::size_t headEndInPieces(const std::string& bytes, std::size_t piece) {
    std::size_t scannedTo = 0;
    for (std::size_t size = std::min(piece, bytes.size());; size = std::min(size + piece, bytes.size())) {
        const std::string prefix = bytes.substr(0, size);
        const std::size_t end = headEnd(prefix, scannedTo);
        if (end != std::string::npos) return end;
        if (size == bytes.size()) return std::string::npos;
        scannedTo = prefix.size() > 2 ? prefix.size() - 2 : 0;
    }
}

Chunks chunksInPieces(const std::string& bytes, std::size_t bodyStart, std::size_t piece) {
    ChunkScan scan;
    for (std::size_t size = std::min(bodyStart + piece, bytes.size());; size = std::min(size + piece, bytes.size())) {
        const Chunks state = chunkedBody(bytes.substr(0, size), bodyStart, scan, kLimit);
        if (state != Chunks::Incomplete || size == bytes.size()) return state;
    }
}

// The fields are added in their order, as the worker makes its request of them (Poco's
// collection keeps fields of the same name together).
bool samePlain(const PlainHead& plain, const Poco::Net::HTTPRequest& request) {
    if (plain.method != request.getMethod() || plain.uri != request.getURI() || plain.version != request.getVersion())
        return false;
    Poco::Net::HTTPRequest made;
    for (const auto& [name, value] : plain.fields) made.add(std::string(name), std::string(value));
    auto field = made.begin();
    for (const auto& [name, value] : request) {
        if (field == made.end() || field->first != name || field->second != value) return false;
        ++field;
    }
    return field == made.end();
}

void parseLikeTheWorker(const std::string& head, bool gateParses) {
    Poco::Net::HTTPRequest request;
    PlainHead plain;
    const bool isPlain = splitPlainHead(head, plain);
    try {
        std::istringstream in(head);
        request.read(in);
    } catch (const Poco::Exception&) {
        if (isPlain) __builtin_trap();
        return;  // answered 400
    }
    if (isPlain && !samePlain(plain, request)) __builtin_trap();
    if (!gateParses && (request.hasContentLength() || request.getChunkedTransferEncoding() || request.getExpectContinue()))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    const std::string& bytes = input.rest;
    const std::size_t piece = 1 + input.selector % 16;
    const std::size_t end = headEnd(bytes, 0);
    if (headEndInPieces(bytes, piece) != end) __builtin_trap();
    if (end == std::string::npos) return 0;
    const std::string head = bytes.substr(0, end);
    parseLikeTheWorker(head, needsParse(head));
    ChunkScan whole;
    const Chunks once = chunkedBody(bytes, end, whole, kLimit);
    // Complete and HandOn both send the request on to a worker.
    if ((chunksInPieces(bytes, end, piece) == Chunks::Incomplete) != (once == Chunks::Incomplete)) __builtin_trap();
    return 0;
}
