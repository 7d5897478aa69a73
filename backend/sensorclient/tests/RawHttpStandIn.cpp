/*
 * Plays an HTTP server over plain TCP on loopback, leaving every byte of the answer to a callback.
 * The accept thread registers each connection and gives it a thread, which cuts requests out of
 * the byte stream, records them and then runs the callback on the socket. Loops wait in short
 * steps and look at the ending flag in between; the destructor relies on this to join the threads
 * soon after setting it.
 */
#include "RawHttpStandIn.h"

#include <Poco/Exception.h>

#include <sstream>

namespace korvane::testing {

using namespace std::chrono_literals;

RawHttpStandIn::RawHttpStandIn(Behaviour behaviourOf)
    : behaviour(std::move(behaviourOf)), listener(Poco::Net::SocketAddress("127.0.0.1", 0)) {
    // Port 0 above lets the system pick a free port, so the real one must be read back. The thread
    // starts last, when all the members it uses exist.
    port = listener.address().port();
    acceptor = std::thread([this] { acceptLoop(); });
}

RawHttpStandIn::~RawHttpStandIn() {
    ending = true;
    // Once the acceptor is joined, nothing adds to open or connections any more, so the loop over
    // connections below needs no lock.
    acceptor.join();
    {
        std::lock_guard lock(mutex);
        for (auto& socket : open) {
            try {
                // The entries share their socket with the serving threads, so this also ends a
                // send one of them is blocked in. A peer already gone makes it throw, which does
                // not matter here.
                socket.shutdown();
            } catch (const Poco::Exception&) {
            }
        }
    }
    // Joined outside the lock, because serve() takes the mutex to record a request.
    for (auto& thread : connections) thread.join();
}

std::vector<RawHttpStandIn::Request> RawHttpStandIn::received() {
    std::lock_guard lock(mutex);
    return log;
}

bool RawHttpStandIn::waitForRequest(const std::string& target, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        for (const auto& request : received())
            if (request.target == target) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

bool RawHttpStandIn::pause(std::chrono::milliseconds duration) const {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (!ending && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    return !ending;
}

std::string RawHttpStandIn::answerText(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void RawHttpStandIn::send(Poco::Net::StreamSocket& socket, const std::string& bytes) {
    socket.sendBytes(bytes.data(), static_cast<int>(bytes.size()));
}

bool RawHttpStandIn::trickle(Poco::Net::StreamSocket& socket, const std::string& bytes,
                             std::chrono::milliseconds gap) const {
    for (char byte : bytes) {
        // The pause comes before each byte, so n bytes take at least n gaps: 40 bytes at 100ms
        // take 4s.
        if (!pause(gap)) return false;
        try {
            socket.sendBytes(&byte, 1);
        } catch (const Poco::Exception&) {
            // A client that gave up and closed ends the trickle too, not only the server's end.
            return false;
        }
    }
    return true;
}

void RawHttpStandIn::acceptLoop() {
    int count = 0;
    while (!ending) {
        // Poll for 20ms (20000 microseconds) at a time, as a blocking accept would not notice the
        // ending flag.
        if (!listener.poll(Poco::Timespan(0, 20000), Poco::Net::Socket::SELECT_READ)) continue;
        Poco::Net::StreamSocket socket = listener.acceptConnection();
        std::lock_guard lock(mutex);
        open.push_back(socket);
        connections.emplace_back([this, socket, number = ++count] { serve(socket, number); });
    }
}

// Reads requests (header block, then a Content-Length body) until the behaviour or the peer closes.
void RawHttpStandIn::serve(Poco::Net::StreamSocket socket, int number) {
    std::string pending;
    char buffer[4096];
    socket.setReceiveTimeout(Poco::Timespan(0, 20000));
    try {
        while (!ending) {
            const auto headerEnd = pending.find("\r\n\r\n");
            if (headerEnd == std::string::npos) {
                int got = 0;
                try {
                    got = socket.receiveBytes(buffer, sizeof buffer);
                } catch (const Poco::TimeoutException&) {
                    continue;
                }
                if (got <= 0) break;
                pending.append(buffer, static_cast<size_t>(got));
                continue;
            }
            std::istringstream head(pending.substr(0, headerEnd));
            Request request;
            request.connection = number;
            head >> request.method >> request.target;
            size_t length = 0;
            for (std::string line; std::getline(head, line);) {
                // The value " 2\r" parses as 2: stoul skips the blank and stops at the carriage
                // return. Without the header the length stays 0.
                if (line.rfind("Content-Length:", 0) == 0) length = std::stoul(line.substr(15));
            }
            // The 4 is the blank line "\r\n\r\n". Bytes beyond the body stay in pending and begin
            // the next request.
            while (pending.size() < headerEnd + 4 + length && !ending) {
                int got = 0;
                try {
                    got = socket.receiveBytes(buffer, sizeof buffer);
                } catch (const Poco::TimeoutException&) {
                    continue;
                }
                if (got <= 0) return;
                pending.append(buffer, static_cast<size_t>(got));
            }
            pending.erase(0, headerEnd + 4 + length);
            {
                std::lock_guard lock(mutex);
                // Recorded before the behaviour runs, so waitForRequest() sees a request whose
                // answer is still under way.
                log.push_back(request);
            }
            if (!behaviour(socket, request)) break;
        }
        // The copy in open keeps the descriptor alive until the server's end, so only an explicit
        // shutdown lets the peer see the close now.
        socket.shutdown();
    } catch (const Poco::Exception&) {
    }
}

}  // namespace korvane::testing
