#include "HttpClient.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>

#include <cstdlib>

namespace korvane::testing {

HttpReply httpRequest(uint16_t port, const std::string& method, const std::string& target, const std::string& body,
                      const std::map<std::string, std::string>& headers) {
    Poco::Net::HTTPClientSession session("127.0.0.1", port);
    session.setTimeout(Poco::Timespan(20, 0));
    Poco::Net::HTTPRequest request(method, target, Poco::Net::HTTPMessage::HTTP_1_1);
    for (const auto& [name, value] : headers) request.set(name, value);
    // Declared for an empty body too: a POST of "" carries Content-Length: 0, which tells the
    // server that nothing follows the head.
    if (method == "POST") request.setContentLength(static_cast<std::streamsize>(body.size()));
    session.sendRequest(request) << body;
    Poco::Net::HTTPResponse response;
    std::istream& in = session.receiveResponse(response);
    HttpReply reply;
    reply.status = response.getStatus();
    reply.reason = response.getReason();
    reply.contentType = response.has("Content-Type") ? response.getContentType() : "";
    reply.chunked = response.getChunkedTransferEncoding();
    reply.contentLength = response.hasContentLength() ? response.getContentLength64() : -1;
    if (method != "HEAD") Poco::StreamCopier::copyToString(in, reply.body);
    return reply;
}

// Needs a body of at least one byte, as the last one travels by itself: of a 5-byte body, 4 bytes
// go out with the head, whileHeld runs, then the fifth follows.
int rawPost(uint16_t port, const std::string& target, const std::vector<std::string>& headerLines,
            const std::string& body, const std::function<void()>& whileHeld) {
    Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", port));
    socket.setReceiveTimeout(Poco::Timespan(20, 0));
    std::string head = "POST " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n";
    for (const auto& line : headerLines) head += line + "\r\n";
    head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    const auto send = [&socket](const std::string& bytes) {
        // sendBytes may take fewer bytes than offered, so the rest is offered again from where it
        // stopped.
        for (std::size_t sent = 0; sent < bytes.size();)
            sent += static_cast<std::size_t>(socket.sendBytes(bytes.data() + sent, static_cast<int>(bytes.size() - sent)));
    };
    send(head + body.substr(0, body.size() - 1));
    if (whileHeld) whileHeld();
    send(body.substr(body.size() - 1));
    std::string answer;
    char buffer[4096];
    // Reading ends with the first whole line. A time-out or a reset is no error here: what has
    // come by then is judged below.
    try {
        while (answer.find("\r\n") == std::string::npos) {
            const int n = socket.receiveBytes(buffer, sizeof buffer);
            if (n <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const Poco::Exception&) {
    }
    // "HTTP/1.1 200 OK"
    return answer.size() > 12 ? std::atoi(answer.substr(9, 3).c_str()) : 0;
}

uint16_t freeLoopbackPort() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return socket.address().port();
}

}  // namespace korvane::testing
