// The cost of the gate: the same handler (a 15-byte JSON answer) behind GatedHttpServer and
// behind Poco's HTTPServer, 8 keep-alive connections each, with the same HTTPServerParams
// (8 threads, 64 queued, 5 s time-out), in alternated rounds.

#include "AlternatedRounds.h"
#include "httpserver/GatedHttpServer.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Equal to the thread limit in params(), so there are no more clients at work than worker threads
// allowed to serve them.
constexpr int kConnections = 8;
constexpr auto kRunTime = 1200ms;
constexpr int kRounds = 5;

class Status final : public Poco::Net::HTTPRequestHandler {
public:
    void handleRequest(Poco::Net::HTTPServerRequest&, Poco::Net::HTTPServerResponse& response) override {
        // Built once and shared by the handlers, which only read it.
        static const std::string body = "{\"status\":\"ok\"}";
        response.setContentType("application/json");
        // The length tells the client where the body ends without chunked encoding.
        response.setContentLength(static_cast<std::streamsize>(body.size()));
        response.send() << body;
    }
};

class Factory final : public Poco::Net::HTTPRequestHandlerFactory {
public:
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
        // The handler is handed over to the caller, which has to delete it, as Poco's factory
        // contract says.
        return new Status;
    }
};

Poco::Net::HTTPServerParams::Ptr params() {
    // A new object per call, so the two servers have equal settings but share no parameter object.
    Poco::Net::HTTPServerParams::Ptr p = new Poco::Net::HTTPServerParams;
    p->setMaxThreads(8);
    p->setMaxQueued(64);
    p->setTimeout(Poco::Timespan(5, 0));
    p->setKeepAliveTimeout(Poco::Timespan(5, 0));
    p->setThreadIdleTime(Poco::Timespan(1, 0));
    return p;
}

double perSecond(uint16_t port) {
    std::atomic<long> done{0};
    // The deadline is checked between requests only, so one that is under way when it passes is
    // still finished and counted.
    const auto end = Clock::now() + kRunTime;
    std::vector<std::thread> clients;
    for (int c = 0; c < kConnections; ++c)
        clients.emplace_back([&] {
            Poco::Net::HTTPClientSession session("127.0.0.1", port);
            while (Clock::now() < end) {
                try {
                    Poco::Net::HTTPRequest request("GET", "/api/status", Poco::Net::HTTPMessage::HTTP_1_1);
                    session.sendRequest(request);
                    Poco::Net::HTTPResponse response;
                    std::string body;
                    // The body has to be read to its end before the session can send its next
                    // request.
                    Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
                    // Other answers are not counted, so they show as a lower rate and do not stop
                    // the run.
                    if (response.getStatus() == 200) ++done;
                } catch (const Poco::Exception&) {
                    // A failed exchange can leave the session halfway through a message. The reset
                    // closes the connection, and the next request opens a new one.
                    session.reset();
                }
            }
        });
    for (auto& client : clients) client.join();
    // The divisor is the nominal run time: 12000 answers in 1.2 s give 10000 per second.
    return static_cast<double>(done) / std::chrono::duration<double>(kRunTime).count();
}

}  // namespace

int main() {
    // Port 0 lets the system pick a free port, and the backlog of 64 is the same for both servers.
    Poco::Net::ServerSocket gatedSocket(Poco::Net::SocketAddress("127.0.0.1", 0), 64);
    // Poco sockets are handles to a shared socket, so gatedSocket can still be asked for the port
    // after the server has been given it.
    korvane::httpserver::GatedHttpServer gated(new Factory, gatedSocket, params());
    gated.start();
    Poco::Net::ServerSocket pocoSocket(Poco::Net::SocketAddress("127.0.0.1", 0), 64);
    Poco::Net::HTTPServer poco(new Factory, pocoSocket, params());
    poco.start();
    korvane::bench::alternatedRounds(
        "GET of a small answer, gated server against Poco's HTTPServer", kRounds,
        [&] { return perSecond(gatedSocket.address().port()); }, [&] { return perSecond(pocoSocket.address().port()); },
        korvane::bench::noAim(), "req/s");
    // The argument true also aborts connections that are still being served.
    poco.stopAll(true);
    gated.stop();
    return 0;
}
