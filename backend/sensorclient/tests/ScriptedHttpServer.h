#pragma once

#include <Poco/Net/HTTPServer.h>
#include <Poco/ThreadPool.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::testing {

// A loopback HTTP server that answers from a script and records every request it got.
//
// Threads: the test scripts and reads; the server's threads answer. Locks: mutex guards the
// script and the record.
class ScriptedHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};  // before the answer is sent
    };
    struct Received {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;  // as received
        std::string body;
        bool hasContentLength = false;
        std::string peer;  // the client's address and port: one per connection
    };

    ScriptedHttpServer();
    ~ScriptedHttpServer();

    uint16_t port() const { return boundPort; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(boundPort); }
    // The answers of the next requests, in order; without one, 200 with an empty body.
    void answer(int status, std::string body = {});
    // Answers every request not scripted by answer() through this function.
    void respondWith(std::function<Answer(const Received&)> responder);
    std::vector<Received> received();
    Answer nextAnswer(Received request);

private:
    std::mutex mutex;
    std::deque<Answer> script;
    std::function<Answer(const Received&)> responder;
    std::vector<Received> log;
    // Its own threads: a connection kept open holds one, and a client may keep dozens.
    Poco::ThreadPool threads{2, 64};
    std::unique_ptr<Poco::Net::HTTPServer> server;
    uint16_t boundPort = 0;
};

}  // namespace korvane::testing
