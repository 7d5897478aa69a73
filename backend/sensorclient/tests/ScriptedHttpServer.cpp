/*
 * Builds the scripted server on Poco's HTTPServer. The factory makes a handler for each request;
 * the handler copies the request into a record, trades it for an answer in nextAnswer() and sends
 * that. The test and the handler threads meet only in the script, the responder and the record,
 * all used under one mutex.
 */
#include "ScriptedHttpServer.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>

#include <thread>

namespace korvane::testing {
namespace {

class Handler : public Poco::Net::HTTPRequestHandler {
public:
    explicit Handler(ScriptedHttpServer& owner) : owner(owner) {}
    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override {
        ScriptedHttpServer::Received received;
        received.method = request.getMethod();
        received.target = request.getURI();
        // A header sent twice keeps its last value, and lookups must use the exact spelling
        // received.
        for (const auto& [name, value] : request) received.headers[name] = value;
        received.hasContentLength = request.hasContentLength();
        received.peer = request.clientAddress().toString();
        Poco::StreamCopier::copyToString(request.stream(), received.body);
        const auto answer = owner.nextAnswer(std::move(received));
        // Sleeps after nextAnswer() has released the mutex, so a delayed answer holds up neither
        // other requests nor the test.
        if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
        response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(answer.status));
        // The length tells the client where the body ends, so that the connection can stay open
        // for the next request.
        response.setContentLength(static_cast<std::streamsize>(answer.body.size()));
        response.set("X-Scripted", "yes");
        response.send() << answer.body;
    }

private:
    ScriptedHttpServer& owner;
};

class Factory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    explicit Factory(ScriptedHttpServer& owner) : owner(owner) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
        // Poco's server takes ownership of the handler and deletes it after the request.
        return new Handler(owner);
    }

private:
    ScriptedHttpServer& owner;
};

}  // namespace

ScriptedHttpServer::ScriptedHttpServer() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    boundPort = socket.address().port();
    auto* params = new Poco::Net::HTTPServerParams;
    params->setKeepAlive(true);
    // Matches the pool's upper limit, as each open connection keeps a thread busy.
    params->setMaxThreads(64);
    server = std::make_unique<Poco::Net::HTTPServer>(new Factory(*this), threads, socket, params);
    server->start();
}

// The true also aborts connections still in use, so idle kept-alive clients do not hold up the end
// of a test.
ScriptedHttpServer::~ScriptedHttpServer() { server->stopAll(true); }

void ScriptedHttpServer::answer(int status, std::string body) {
    std::lock_guard lock(mutex);
    script.push_back({status, std::move(body)});
}

void ScriptedHttpServer::respondWith(std::function<Answer(const Received&)> function) {
    std::lock_guard lock(mutex);
    responder = std::move(function);
}

std::vector<ScriptedHttpServer::Received> ScriptedHttpServer::received() {
    std::lock_guard lock(mutex);
    return log;
}

ScriptedHttpServer::Answer ScriptedHttpServer::nextAnswer(Received request) {
    std::lock_guard lock(mutex);
    log.push_back(std::move(request));
    // Scripted answers go first, then the responder, then a plain 200. The responder runs with the
    // mutex held and must not call this server's locking methods, such as received() or answer(),
    // or it would deadlock.
    if (script.empty()) return responder ? responder(log.back()) : Answer{};
    Answer answer = script.front();
    script.pop_front();
    return answer;
}

}  // namespace korvane::testing
