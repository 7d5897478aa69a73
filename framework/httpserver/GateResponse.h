#pragma once

// The answer to a request of a plain head: the same bytes as Poco's server response writes for
// it, but the status line, the headers and a body of known length go straight into the
// connection's collected output (the socket's sendBytes collects while a worker serves), which
// leaves in one send when the response is complete.

#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/HTTPServerSession.h>
#include <Poco/Net/StreamSocketImpl.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace korvane::httpserver {

class GateResponse final : public Poco::Net::HTTPServerResponse {
public:
    GateResponse(Poco::Net::HTTPServerSession& session, Poco::Net::StreamSocketImpl& output, bool headRequest)
        : session(session), output(output), headRequest(headRequest) {}

    void sendContinue() override;
    std::ostream& send() override;
    void sendFile(const std::string& path, const std::string& mediaType) override;
    void sendBuffer(const void* buffer, std::size_t length) override;
    void redirect(const std::string& uri, HTTPStatus status) override;
    void requireAuthentication(const std::string& realm) override;
    bool sent() const override { return stream != nullptr; }

private:
    // The head, on an unbounded stream that later bytes follow.
    void sendHead();
    // The head and a body of `length` bytes, as one stream of head and body bounded together.
    void sendFramed(Poco::Int64 length);

    Poco::Net::HTTPServerSession& session;
    Poco::Net::StreamSocketImpl& output;
    const bool headRequest;
    std::unique_ptr<std::ostream> stream;
};

}  // namespace korvane::httpserver
