#pragma once

// An HTTP server whose workers only ever wait for their own handler. One gate thread accepts the
// connections, reads each request head (and a body of known size) under its deadline, and keeps
// the kept-alive connections between their requests; a complete request goes to the worker
// queue (WorkerPool: Poco's thread pool, whose workers wait for the next request) and is served
// there: a request of a plain head (PlainHead) by the gate's own request and response classes
// (PlainRequest, GateResponse), made from the head's bytes and writing into the one send, any
// other by Poco's. Slow, idle and stalled clients therefore cost a file descriptor and a
// buffer, never a worker (beyond the short wait for a next request, see
// GateSettings::nextRequestWait). A response is sent in one piece when it is complete.

#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Timespan.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace korvane::httpserver {

// A request the gate gives to a taker of its own (GateSettings::handOver) instead of a worker: a
// GET or HEAD of a plain head without a body. Made on the gate thread; open, request, response
// and end are then called on one thread of the taker's at a time, which owns it.
class HandedRequest {
public:
    virtual ~HandedRequest() = default;
    // Makes the request and its response, whose Date, version, keep-alive and Server are set
    // as on a worker.
    virtual void open() = 0;
    virtual Poco::Net::HTTPServerRequest& request() = 0;
    virtual Poco::Net::HTTPServerResponse& response() = 0;
    // When its first byte reached the server (steady clock).
    virtual std::chrono::steady_clock::time_point arrival() const = 0;

    // What became of the connection: Wait, it waits with the taker for its next request (the
    // taker calls next when fd can be read, or handBack); Serve, its next request is complete
    // and the taker's (open serves it); Left, it went back to the gate or was closed.
    enum class Next { Wait, Serve, Left };
    // Once the response is written: it is sent without waiting (what the connection does not
    // take at once the gate sends as it can, under the send time-out, and then keeps it), and a
    // kept connection waits for its next request. Dropped without end, it is closed.
    virtual Next end() = 0;
    virtual int fd() const = 0;
    // Reads what came without waiting; a next request the taker does not take goes to the gate.
    virtual Next next() = 0;
    // The waiting connection goes back to the gate.
    virtual void handBack() = 0;
};

struct HandOver {
    // On the gate thread, or the taker's for a kept connection's next request: whether the
    // request (its method and target as sent) is the taker's.
    std::function<bool(std::string_view method, std::string_view uri)> takes;
    // On the gate thread, which it must not hold up: the request is the callee's.
    std::function<void(std::shared_ptr<HandedRequest>)> serve;
};

struct GateSettings {
    // From the connection's start (or the first byte after a kept-alive pause) to the end of
    // the request head.
    Poco::Timespan headTimeout{10, 0};
    // From the end of the head to the end of the body.
    Poco::Timespan bodyTimeout{30, 0};
    // A head that is not complete within this many bytes is answered 431.
    std::size_t maxHeadBytes = 64 * 1024;
    // Bodies up to this size are read by the gate; a longer one is read by the worker under
    // the body deadline.
    std::size_t maxGateBodyBytes = 1024 * 1024;
    // How long a worker that has answered a kept-alive request waits for the connection's next
    // one before it hands the connection back to the gate (0: at once). A client that sends
    // its next request right away is served without the trips through the gate.
    Poco::Timespan nextRequestWait{0, 2000};
    // Open connections beyond this many are closed as soon as they are accepted.
    std::size_t maxConnections = 900;
    // The answer to a malformed request line, header or Content-Length (status 400); an empty
    // body sends none.
    std::string badRequestContentType;
    std::string badRequestBody;
    // The answer to a head over maxHeadBytes, or a header field over the parser's limits (431).
    std::string headTooLargeContentType = "application/json";
    std::string headTooLargeBody = "{\"error\":\"request_header_fields_too_large\"}";
    // Empty: every request goes to the workers.
    HandOver handOver;
};

// Poco's HTTPServerParams are used as Poco's HTTPServer uses them: maxThreads and maxQueued for
// the dispatcher (queued are complete requests waiting for a worker), threadIdleTime, the
// per-read and per-write time-out, keep-alive, the keep-alive time-out (how long an idle
// connection is kept) and the software version for the Server header.
class GatedHttpServer {
public:
    GatedHttpServer(Poco::Net::HTTPRequestHandlerFactory::Ptr factory, const Poco::Net::ServerSocket& socket,
                    Poco::Net::HTTPServerParams::Ptr params, GateSettings settings = {});
    ~GatedHttpServer();
    GatedHttpServer(const GatedHttpServer&) = delete;
    GatedHttpServer& operator=(const GatedHttpServer&) = delete;

    void start();
    // Stops accepting, closes the waiting connections, shuts down those being served (as
    // Poco's HTTPServer::stopAll(true) does) and waits for the workers and the handed requests.
    void stop();
    uint16_t port() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

// In a handler of a GatedHttpServer, on its worker thread: the steady-clock instant the first
// byte of the request it serves reached the server, so that the request's time in the gate
// (its head and body on their way, its wait for a worker) counts. Elsewhere: now.
std::chrono::steady_clock::time_point servedRequestArrival();

}  // namespace korvane::httpserver
