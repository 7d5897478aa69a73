#pragma once

// A server request read from bytes as Poco's parser reads a client's head, with its body in
// memory, and a response that keeps what is written to it: Poco's server classes without a
// connection, for parsers that take them.

#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SocketAddress.h>

#include <sstream>
#include <string>

namespace fuzzing {

class FakeServerResponse final : public Poco::Net::HTTPServerResponse {
public:
    void sendContinue() override {}
    std::ostream& send() override {
        isSent = true;
        return body;
    }
    void sendFile(const std::string&, const std::string&) override { isSent = true; }
    void sendBuffer(const void* buffer, std::size_t length) override {
        isSent = true;
        body.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(length));
    }
    void redirect(const std::string&, HTTPStatus status) override { setStatus(status); }
    void requireAuthentication(const std::string&) override { setStatus(HTTP_UNAUTHORIZED); }
    bool sent() const override { return isSent; }

    std::ostringstream body;

private:
    bool isSent = false;
};

class FakeServerRequest final : public Poco::Net::HTTPServerRequest {
public:
    explicit FakeServerRequest(std::string bodyBytes) : content(std::move(bodyBytes)), params(new Poco::Net::HTTPServerParams) {}

    std::istream& stream() override { return content; }
    const Poco::Net::SocketAddress& clientAddress() const override { return client; }
    const Poco::Net::SocketAddress& serverAddress() const override { return server; }
    const Poco::Net::HTTPServerParams& serverParams() const override { return *params; }
    Poco::Net::HTTPServerResponse& response() const override { return answer; }
    bool secure() const override { return false; }

    mutable FakeServerResponse answer;

private:
    std::istringstream content;
    Poco::Net::SocketAddress client{"127.0.0.1", 40000};
    Poco::Net::SocketAddress server{"127.0.0.1", 8080};
    Poco::Net::HTTPServerParams::Ptr params;
};

}  // namespace fuzzing
