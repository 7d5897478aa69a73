#include "httpserver/GatedHttpServer.h"

#include <Poco/File.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>
#include <thread>

using namespace Poco::Net;
using korvane::httpserver::HandedRequest;

namespace {

// More than a loopback connection takes before its reader reads.
constexpr std::size_t BIG_BYTES = 8 * 1024 * 1024;

// Answers in every way a handler can: the target names the way.
class Handler final : public HTTPRequestHandler {
public:
    explicit Handler(std::string file) : file(std::move(file)) {}
    void handleRequest(HTTPServerRequest& request, HTTPServerResponse& response) override {
        std::string body;
        Poco::StreamCopier::copyToString(request.stream(), body);
        const std::string& way = request.getURI();
        if (way == "/fixed") {
            response.setContentType("text/plain");
            response.setContentLength(static_cast<int>(body.size() + 5));
            response.send() << "echo:" << body;
        } else if (way == "/short") {
            response.setContentLength(3);
            response.send() << "longer than its length";
        } else if (way == "/buffer") {
            response.sendBuffer("buffered", 8);
        } else if (way == "/chunked") {
            response.setChunkedTransferEncoding(true);
            std::ostream& out = response.send();
            out << "one";
            out.flush();
            out << "two";
        } else if (way == "/unframed") {
            response.send() << "until the end";
        } else if (way == "/nocontent") {
            response.setStatusAndReason(HTTPResponse::HTTP_NO_CONTENT);
            response.send() << "dropped";
        } else if (way == "/redirect") {
            response.redirect("/elsewhere");
        } else if (way == "/auth") {
            response.requireAuthentication("lab");
            response.setContentLength(0);
            response.send();
        } else if (way == "/file") {
            response.sendFile(file, "text/plain");
        } else if (way == "/continue") {
            response.sendContinue();
            response.setContentLength(2);
            response.send() << "ok";
        } else if (way.rfind("/workers", 0) == 0) {
            response.setContentLength(0);
            response.send();
        } else if (way == "/big") {
            const std::string big(BIG_BYTES, 'b');
            response.setContentLength(static_cast<int>(big.size()));
            response.send() << big;
        }
    }

private:
    std::string file;
};

class Factory final : public HTTPRequestHandlerFactory {
public:
    explicit Factory(std::string file) : file(std::move(file)) {}
    HTTPRequestHandler* createRequestHandler(const HTTPServerRequest&) override { return new Handler(file); }

private:
    std::string file;
};

// A taker of the gate's requests on a thread of its own, serving them by a factory's handler as
// a worker would, and a kept connection's next requests as long as they follow within 200 ms.
class Taker {
public:
    explicit Taker(HTTPRequestHandlerFactory& factory) : factory(factory), thread([this] { run(); }) {}
    ~Taker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }
    // Every GET and HEAD but those of "/workers...".
    korvane::httpserver::HandOver handOver() {
        return {[](std::string_view, std::string_view uri) { return uri.rfind("/workers", 0) != 0; },
                [this](std::shared_ptr<HandedRequest> handed) {
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        queue.push_back(std::move(handed));
                    }
                    changed.notify_all();
                }};
    }
    std::atomic<int> served{0};

private:
    void run() {
        for (;;) {
            std::shared_ptr<HandedRequest> handed;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) return;
                handed = std::move(queue.front());
                queue.pop_front();
            }
            serve(*handed);
        }
    }
    void serve(HandedRequest& handed) {
        for (HandedRequest::Next next = HandedRequest::Next::Serve; next != HandedRequest::Next::Left;) {
            if (next == HandedRequest::Next::Serve) {
                handed.open();
                std::unique_ptr<HTTPRequestHandler> handler(factory.createRequestHandler(handed.request()));
                handler->handleRequest(handed.request(), handed.response());
                ++served;
                next = handed.end();
                continue;
            }
            pollfd readable{handed.fd(), POLLIN, 0};
            if (::poll(&readable, 1, 200) <= 0) return handed.handBack();
            next = handed.next();
        }
    }

    HTTPRequestHandlerFactory& factory;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<HandedRequest>> queue;
    bool stopping = false;
    std::thread thread;
};

// What the server answers to `request` until it closes, without its Date line.
std::string exchange(uint16_t port, const std::string& request) {
    StreamSocket socket(SocketAddress("127.0.0.1", port));
    socket.setReceiveTimeout(Poco::Timespan(5, 0));
    socket.sendBytes(request.data(), static_cast<int>(request.size()));
    std::string answer;
    char buffer[4096];
    for (int n; (n = socket.receiveBytes(buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    return std::regex_replace(answer, std::regex("Date: [^\r]*\r\n"), "");
}

}  // namespace

// A plain head is read and answered by the gate's own classes, any other by Poco's: the answers
// are the same bytes for every way of answering, method and body (and none at all from a handler
// that does not answer).
// A request handed to a taker is answered with the same bytes too.
TEST(GatedAnswers, PlainHeadsAreAnsweredAsPocoAnswers) {
    Poco::TemporaryFile file;
    std::ofstream(file.path()) << "file body";
    Poco::Net::HTTPServerParams::Ptr params = new HTTPServerParams;
    params->setSoftwareVersion("gate-test");
    HTTPRequestHandlerFactory::Ptr factory = new Factory(file.path());
    Taker taker(*factory);
    korvane::httpserver::GateSettings handing;
    handing.handOver = taker.handOver();
    korvane::httpserver::GatedHttpServer server(factory, ServerSocket(SocketAddress("127.0.0.1", 0)), params);
    korvane::httpserver::GatedHttpServer handed(factory, ServerSocket(SocketAddress("127.0.0.1", 0)), params, handing);
    server.start();
    handed.start();
    for (const char* way : {"/fixed", "/short", "/buffer", "/chunked", "/unframed", "/nocontent", "/redirect", "/auth",
                            "/file", "/continue", "/none"}) {
        for (const std::string method : {"GET", "HEAD", "POST"}) {
            std::string tail = "Connection: close\r\n";
            if (method == "POST") tail += "Content-Length: 3\r\n";
            if (std::string(way) == "/continue") tail += "Expect: 100-continue\r\n";
            tail += "\r\n";
            if (method == "POST") tail += "abc";
            const std::string start = method + " " + way + " HTTP/1.1\r\nHost: here\r\n";
            const std::string plain = exchange(server.port(), start + tail);
            const std::string odd = exchange(server.port(), start + "X-Odd: a\tb\r\n" + tail);  // left to Poco
            if (std::string(way) != "/none") {
                EXPECT_EQ(plain.rfind("HTTP/1.1 ", 0), 0u) << method << " " << way;
            }
            EXPECT_EQ(plain, odd) << method << " " << way;
            EXPECT_EQ(exchange(handed.port(), start + tail), plain) << method << " " << way << " handed";
        }
    }
    EXPECT_GT(taker.served, 0);
    handed.stop();
    server.stop();
}

// A kept connection stays with the taker for the requests it takes, in their order, a request
// read ahead behind another too; one it does not take goes to a worker on the same connection;
// an answer larger than the connection takes at once is sent as the client reads it.
TEST(GatedAnswers, AHandedConnectionKeepsItsOrderAcrossTakerAndWorkers) {
    HTTPRequestHandlerFactory::Ptr factory = new Factory("");
    Taker taker(*factory);
    korvane::httpserver::GateSettings handing;
    handing.handOver = taker.handOver();
    Poco::Net::HTTPServerParams::Ptr params = new HTTPServerParams;
    korvane::httpserver::GatedHttpServer server(factory, ServerSocket(SocketAddress("127.0.0.1", 0)), params, handing);
    server.start();
    StreamSocket socket(SocketAddress("127.0.0.1", server.port()));
    socket.setReceiveTimeout(Poco::Timespan(5, 0));
    const auto ask = [&](const std::string& requests) { socket.sendBytes(requests.data(), static_cast<int>(requests.size())); };
    std::string answers;
    const auto seen = [&](const std::string& mark) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = answers.find(mark, at)) != std::string::npos; at += mark.size()) ++count;
        return count;
    };
    const auto readUntil = [&](std::size_t count, const std::string& mark) {
        char buffer[65536];
        while (seen(mark) < count) {
            const int n = socket.receiveBytes(buffer, sizeof buffer);
            if (n <= 0) return;
            answers.append(buffer, static_cast<std::size_t>(n));
        }
    };
    // Two read ahead together, one of the workers' after them, and, once the worker has left the
    // connection to the gate, one with a Content-Length of 0.
    ask("GET /fixed HTTP/1.1\r\nHost: a\r\n\r\nGET /buffer HTTP/1.1\r\nHost: a\r\n\r\n");
    readUntil(1, "buffered");
    ask("POST /workers HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n");
    readUntil(3, "HTTP/1.1 200 OK");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ask("GET /fixed HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n");
    readUntil(2, "echo:");
    std::size_t at = 0;
    for (const char* next : {"echo:", "buffered", "Content-Length: 0\r\n", "echo:"}) {
        at = answers.find(next, at);
        ASSERT_NE(at, std::string::npos) << next << " in " << answers;
        at += std::strlen(next);
    }
    EXPECT_EQ(seen("HTTP/1.1 200 OK"), 4u);
    EXPECT_EQ(taker.served, 3);
    // The big answer waits for its reader; the connection serves on afterwards.
    answers.clear();
    ask("GET /big HTTP/1.1\r\nHost: a\r\n\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ask("GET /buffer HTTP/1.1\r\nHost: a\r\n\r\n");
    char buffer[65536];
    for (int n; answers.size() < BIG_BYTES && (n = socket.receiveBytes(buffer, sizeof buffer)) > 0;)
        answers.append(buffer, static_cast<std::size_t>(n));
    readUntil(1, "buffered");
    EXPECT_NE(answers.find("Content-Length: " + std::to_string(BIG_BYTES) + "\r\n"), std::string::npos);
    const std::size_t body = answers.find(std::string(BIG_BYTES, 'b'));
    ASSERT_NE(body, std::string::npos);
    EXPECT_NE(answers.find("HTTP/1.1 200 OK", body + BIG_BYTES), std::string::npos);
    EXPECT_EQ(taker.served, 5);
    server.stop();
}
