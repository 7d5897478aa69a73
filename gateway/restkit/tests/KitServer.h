/*
 * Starts a PocoHttpServer on a loopback port and talks to it over real HTTP, so that a test sees
 * what a client would see. route() wraps a callable in a RouteDef, and KitServer takes such routes
 * with the middleware chains and has called start() by the time its constructor returns. Requests
 * go through sendTo(), which gathers status, head and body into an Answer. The port number found
 * by freePort() ties the two sides together.
 */
#pragma once

#include "restkit/PocoHttpServer.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane::restkit::test {

// Port 0 makes the system pick an unused port; the probe closes on return, so the caller can bind
// the number itself.
inline int freePort() {
    Poco::Net::ServerSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
    return probe.address().port();
}

struct Answer {
    int status = 0;
    Poco::Net::HTTPResponse head;
    std::string body;
    // An absent field reads as empty, so a table of cases can expect "" for a header that must not
    // be there.
    std::string header(const std::string& name) const { return head.get(name, ""); }
};

// One request to a loopback port on a connection of its own; a POST or a body states its length.
inline Answer sendTo(int port, const std::string& method, const std::string& target, const std::string& body = {},
                     const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
    // Bounds the socket waits, so a silent server ends in a Poco exception and not in a hung test.
    session.setTimeout(Poco::Timespan(20, 0));
    Poco::Net::HTTPRequest request(method, target, Poco::Net::HTTPMessage::HTTP_1_1);
    for (const auto& [name, value] : headers) request.set(name, value);
    if (!body.empty() || method == "POST") request.setContentLength64(static_cast<Poco::Int64>(body.size()));
    session.sendRequest(request) << body;
    Answer answer;
    std::istream& in = session.receiveResponse(answer.head);
    answer.status = answer.head.getStatus();
    if (method != "HEAD") Poco::StreamCopier::copyToString(in, answer.body);
    return answer;
}

// A kit server on a free loopback port and a plain Poco client for it.
class KitServer {
public:
    explicit KitServer(std::vector<RouteDef> routes, MiddlewareChain before = {}, MiddlewareChain after = {},
                       ServerOptions options = {}) {
        port = freePort();
        // Overwrites a listenAddress given by the caller; the other options pass unchanged.
        options.listenAddress = "127.0.0.1:" + std::to_string(port);
        server = std::make_unique<PocoHttpServer>(options, std::move(routes), std::move(before), std::move(after));
        server->start();
    }

    Answer send(const std::string& method, const std::string& target, const std::string& body = {},
                const std::vector<std::pair<std::string, std::string>>& headers = {}) const {
        return sendTo(port, method, target, body, headers);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;
    std::unique_ptr<PocoHttpServer> server;
};

// A controller whose GET and POST answer with what the test gives it.
template <class Body>
RouteDef route(HttpMethod method, std::string path, Body body, RouteMeta meta = {}) {
    struct Ctrl final : RestController {
        // Methods not overridden here keep what RestController does, which RouterTest reaches with
        // DELETE on an Any route.
        explicit Ctrl(Body body) : body(body) {}
        void get(const Request& request, Response& response) override { body(request, response); }
        void post(const Request& request, Response& response) override { body(request, response); }
        void options(const Request& request, Response& response) override { body(request, response); }
        Body body;
    };
    // The factory gives a new controller a copy of body on each call, so state that must outlast
    // one controller has to be captured by reference.
    return {method, std::move(path), [body] { return std::make_unique<Ctrl>(body); }, std::move(meta)};
}

}  // namespace korvane::restkit::test
