#include "httpserver/GatedHttpServer.h"

#include <Poco/File.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

using namespace Poco::Net;

namespace {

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
TEST(GatedAnswers, PlainHeadsAreAnsweredAsPocoAnswers) {
    Poco::TemporaryFile file;
    std::ofstream(file.path()) << "file body";
    Poco::Net::HTTPServerParams::Ptr params = new HTTPServerParams;
    params->setSoftwareVersion("gate-test");
    korvane::httpserver::GatedHttpServer server(new Factory(file.path()),
                                                ServerSocket(SocketAddress("127.0.0.1", 0)), params);
    server.start();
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
        }
    }
    server.stop();
}
