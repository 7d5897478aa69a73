#pragma once

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/ThreadPool.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <string>
#include <vector>

namespace korvane::restkit::test {

// An upstream that records what reached it and answers with it; /missing answers 404.
//
// Threads: the owned server's threads record; the test reads. Locks: mutex guards the record.
class EchoUpstream {
public:
    struct Seen {
        std::string method, uri;
        Poco::Net::NameValueCollection headers;
        std::string peer;  // the caller's address and port: one per connection
    };

    // idleTimeout: how long a kept-alive connection may stay idle before the upstream closes it.
    explicit EchoUpstream(Poco::Timespan idleTimeout = Poco::Timespan(10, 0))
        : socket(Poco::Net::SocketAddress("127.0.0.1", 0)),
          server(new Factory(*this), threads, socket, params(idleTimeout)) {
        server.start();
    }
    ~EchoUpstream() { server.stopAll(true); }

    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(socket.address().port()) + path;
    }
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    // The most requests it was serving at the same time.
    int mostAtOnce() const { return most; }
    // A JSON body answered in place of the echo to every request whose path ends in suffix, after
    // the delay.
    void answerJson(const std::string& suffix, const std::string& body,
                    std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        std::lock_guard<std::mutex> lock(mutex);
        jsonAnswers.push_back({suffix, body, delay});
    }

private:
    static Poco::Net::HTTPServerParams::Ptr params(Poco::Timespan idleTimeout) {
        Poco::Net::HTTPServerParams::Ptr params = new Poco::Net::HTTPServerParams;
        params->setKeepAliveTimeout(idleTimeout);
        return params;
    }

    struct Handler : Poco::Net::HTTPRequestHandler {
        explicit Handler(EchoUpstream& upstream) : upstream(upstream) {}
        void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override {
            struct Serving {
                EchoUpstream& upstream;
                explicit Serving(EchoUpstream& upstream) : upstream(upstream) {
                    const int now = ++upstream.serving;
                    for (int most = upstream.most; now > most && !upstream.most.compare_exchange_weak(most, now);) {
                    }
                }
                ~Serving() { --upstream.serving; }
            } serving(upstream);
            Seen seen{request.getMethod(), request.getURI(), {}, request.clientAddress().toString()};
            for (const auto& [name, value] : request) seen.headers.add(name, value);
            std::string json;
            std::chrono::milliseconds delay{0};
            {
                std::lock_guard<std::mutex> lock(upstream.mutex);
                upstream.requests.push_back(seen);
                const std::string& path = request.getURI();
                for (const auto& answer : upstream.jsonAnswers)
                    if (path.size() >= answer.suffix.size() &&
                        path.compare(path.size() - answer.suffix.size(), answer.suffix.size(), answer.suffix) == 0) {
                        json = answer.body;
                        delay = answer.delay;
                    }
            }
            std::this_thread::sleep_for(delay);
            if (!json.empty()) {
                response.setContentType("application/json; charset=UTF-8");
                response.sendBuffer(json.data(), json.size());
                return;
            }
            if (request.getURI().find("/missing") != std::string::npos) {
                response.setStatus(Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
                response.setContentType("application/problem+json");
                response.set("Connection", "close");
                response.sendBuffer("{\"detail\":\"no sensor\"}", 22);
                return;
            }
            response.setContentType("text/plain");
            const std::string body = "upstream saw " + request.getURI();
            response.sendBuffer(body.data(), body.size());
        }
        EchoUpstream& upstream;
    };
    struct Factory : Poco::Net::HTTPRequestHandlerFactory {
        explicit Factory(EchoUpstream& upstream) : upstream(upstream) {}
        Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
            return new Handler(upstream);
        }
        EchoUpstream& upstream;
    };

    std::mutex mutex;
    std::vector<Seen> requests;
    struct JsonAnswer {
        std::string suffix, body;
        std::chrono::milliseconds delay;
    };
    std::vector<JsonAnswer> jsonAnswers;
    std::atomic<int> serving{0};
    std::atomic<int> most{0};
    Poco::Net::ServerSocket socket;
    // Its own: a kept-alive connection holds one of them while it is open. As many as the sensor
    // manager has: the loops' and the workers' kept connections are open beside each other.
    Poco::ThreadPool threads{2, 128};
    Poco::Net::HTTPServer server;
};

}  // namespace korvane::restkit::test
