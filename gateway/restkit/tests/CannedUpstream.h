#pragma once

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::restkit::test {

// An upstream that answers each request with the bytes given for its path, one connection at a
// time, and ends the connection after the answers marked so. An answer may be trickled (its
// first bytes at once, then one byte at a time), held (no answer while the client stays) or
// followed, a pause later, by bytes nobody asked for.
//
// Threads: its own serves; the test reads the counts. Locks: mutex guards the counts by path.
class CannedUpstream {
public:
    struct Canned {
        std::string bytes;
        bool close = false;
        std::size_t atOnce = std::string::npos;  // sent at once; the rest one byte every `every`
        std::chrono::milliseconds every{0};
        bool hold = false;  // never answered
        std::string afterwards;  // sent `pause` after the answer
        std::chrono::milliseconds pause{0};
    };
    explicit CannedUpstream(std::map<std::string, Canned> answers)
        : answers(std::move(answers)), socket(Poco::Net::SocketAddress("127.0.0.1", 0)), thread([this] { serve(); }) {}
    ~CannedUpstream() {
        stopped = true;
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(socket.address().port()); }
    int connections() const { return accepted; }
    int requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return seen[path];
    }

private:
    void serve() {
        while (!stopped) {
            if (!socket.poll(Poco::Timespan(0, 50000), Poco::Net::Socket::SELECT_READ)) continue;
            Poco::Net::StreamSocket connection = socket.acceptConnection();
            ++accepted;
            try {
                answer(connection);
            } catch (const Poco::Exception&) {
            }  // the client went away
        }
    }

    void answer(Poco::Net::StreamSocket& connection) {
        std::string pending;
        char buffer[4096];
        for (bool open = true; open && !stopped;) {
            const std::size_t end = pending.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (!receive(connection, pending, buffer, static_cast<int>(sizeof buffer))) break;
                continue;
            }
            const std::size_t space = pending.find(' ');
            const std::string path = pending.substr(space + 1, pending.find(' ', space + 1) - space - 1);
            pending.erase(0, end + 4);
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++seen[path];
            }
            const Canned& canned = answers.at(path);
            if (canned.hold) {
                while (!stopped && receive(connection, pending, buffer, static_cast<int>(sizeof buffer))) {
                }
                break;
            }
            send(connection, canned);
            if (!canned.afterwards.empty()) {
                std::this_thread::sleep_for(canned.pause);
                connection.sendBytes(canned.afterwards.data(), static_cast<int>(canned.afterwards.size()), MSG_NOSIGNAL);
            }
            open = !canned.close;
        }
    }

    // False once the client has closed; true after a poll without bytes as well.
    bool receive(Poco::Net::StreamSocket& connection, std::string& pending, char* buffer, int size) {
        if (!connection.poll(Poco::Timespan(0, 50000), Poco::Net::Socket::SELECT_READ)) return true;
        const int n = connection.receiveBytes(buffer, size);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    void send(Poco::Net::StreamSocket& connection, const Canned& canned) {
        const std::size_t atOnce = std::min(canned.atOnce, canned.bytes.size());
        connection.sendBytes(canned.bytes.data(), static_cast<int>(atOnce), MSG_NOSIGNAL);
        for (std::size_t i = atOnce; i < canned.bytes.size() && !stopped; ++i) {
            std::this_thread::sleep_for(canned.every);
            connection.sendBytes(canned.bytes.data() + i, 1, MSG_NOSIGNAL);
        }
    }

    const std::map<std::string, Canned> answers;
    Poco::Net::ServerSocket socket;
    std::atomic<bool> stopped{false};
    std::atomic<int> accepted{0};
    std::mutex mutex;
    std::map<std::string, int> seen;
    std::thread thread;
};

}  // namespace korvane::restkit::test
