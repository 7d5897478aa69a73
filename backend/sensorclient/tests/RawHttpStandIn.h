#pragma once

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::testing {

// A loopback HTTP server on raw sockets whose answers a test writes itself: trickled, cut short,
// followed by stray bytes, or never. Each connection has its own thread and serves its requests
// one after another for as long as the behaviour keeps it open.
//
// Threads: the test; an accept thread; one thread per connection running the behaviour. Locks:
// mutex guards the record and the open connections.
class RawHttpStandIn {
public:
    struct Request {
        std::string method;
        std::string target;
        int connection = 0;  // the connection's number, counted from 1 in order of acceptance
    };
    // Answers one request; false closes the connection.
    using Behaviour = std::function<bool(Poco::Net::StreamSocket&, const Request&)>;

    explicit RawHttpStandIn(Behaviour behaviour);
    ~RawHttpStandIn();

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<Request> received();
    // Waits up to the limit until a request for this target has come.
    bool waitForRequest(const std::string& target, std::chrono::milliseconds limit);
    // Sleeps, cut short by the server's end; false once it is ending.
    bool pause(std::chrono::milliseconds duration) const;

    // A complete answer with Content-Length.
    static std::string answerText(int status, const std::string& body);
    static void send(Poco::Net::StreamSocket& socket, const std::string& bytes);
    // The bytes one at a time, a pause between; false when the server ended first.
    bool trickle(Poco::Net::StreamSocket& socket, const std::string& bytes, std::chrono::milliseconds gap) const;

private:
    void acceptLoop();
    void serve(Poco::Net::StreamSocket socket, int number);

    Behaviour behaviour;
    Poco::Net::ServerSocket listener;
    uint16_t port = 0;
    std::atomic<bool> ending{false};
    std::mutex mutex;
    std::vector<Request> log;
    std::vector<Poco::Net::StreamSocket> open;
    std::vector<std::thread> connections;
    std::thread acceptor;
};

}  // namespace korvane::testing
