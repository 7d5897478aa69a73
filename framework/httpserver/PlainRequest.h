#pragma once

// A request whose head the gate holds in the plain form (PlainHead): made from those bytes
// instead of Poco's parse of them, with its body's stream on the session as Poco's server
// request makes it.

#include "httpserver/PlainHead.h"

#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/HTTPServerSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>

#include <istream>
#include <memory>
#include <optional>

namespace korvane::httpserver {

// The client left (reset or closed its connection) before its request was made: its own doing,
// no fault of the server's.
POCO_DECLARE_EXCEPTION(, ClientGoneException, Poco::Net::NetException)

class PlainRequest final : public Poco::Net::HTTPServerRequest {
public:
    // Throws ClientGoneException when the client has already left.
    PlainRequest(const PlainHead& head, Poco::Net::HTTPServerResponse& response, Poco::Net::HTTPServerSession& session,
                 const Poco::Net::HTTPServerParams::Ptr& params);

    // The body's stream is made when it is first asked for: most requests have no body.
    std::istream& stream() override;
    const Poco::Net::SocketAddress& clientAddress() const override { return client; }
    const Poco::Net::SocketAddress& serverAddress() const override;
    const Poco::Net::HTTPServerParams& serverParams() const override { return *params; }
    Poco::Net::HTTPServerResponse& response() const override { return answer; }
    bool secure() const override { return secureSocket; }

private:
    Poco::Net::HTTPServerSession& session;
    Poco::Net::HTTPServerResponse& answer;
    Poco::Net::HTTPServerParams::Ptr params;
    bool secureSocket;
    Poco::Net::SocketAddress client;
    mutable std::optional<Poco::Net::SocketAddress> server;
    std::unique_ptr<std::istream> body;
};

}  // namespace korvane::httpserver
