#include "SlowHttpClients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace korvane::testsupport {

namespace {

int connectTo(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot connect");
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void sendAll(int fd, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

// Reads until the head of an answer has arrived (or 10 s have passed).
void readAnswerHead(int fd) {
    std::string answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answer.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

SlowHttpClients::SlowHttpClients(uint16_t port, SlowKind kind, int count, std::string request) : kind(kind) {
    for (int i = 0; i < count; ++i) {
        const int fd = connectTo(port);
        sockets.push_back(fd);
        closed.push_back(false);
        switch (kind) {
        case SlowKind::Head:
        case SlowKind::Body: sendAll(fd, request); break;
        case SlowKind::Idle:
            sendAll(fd, request);
            readAnswerHead(fd);
            break;
        case SlowKind::Silent: break;
        }
    }
    if (kind == SlowKind::Head || kind == SlowKind::Body) ticker = std::thread([this] { trickle(); });
}

SlowHttpClients::~SlowHttpClients() {
    stopping = true;
    if (ticker.joinable()) ticker.join();
    for (int fd : sockets) ::close(fd);
}

void SlowHttpClients::trickle() {
    // A header line or body bytes that never end, one byte per socket every 300 ms.
    const char head[] = "X-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    std::size_t step = 0;
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const char byte = kind == SlowKind::Head ? head[step % (sizeof head - 1)] : 'x';
        std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t i = 0; i < sockets.size(); ++i)
            if (!closed[i] && ::send(sockets[i], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN)
                closed[i] = true;
        ++step;
    }
}

int SlowHttpClients::stillOpen() {
    std::lock_guard<std::mutex> lock(mutex);
    int open = 0;
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        if (closed[i]) continue;
        pollfd p{sockets[i], POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char buffer[4096];
            const ssize_t n = ::recv(sockets[i], buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN)) {
                closed[i] = true;
                continue;
            }
        }
        ++open;
    }
    return open;
}

std::string rawHttp(uint16_t port, const std::string& bytes, int waitMs) {
    const int fd = connectTo(port);
    sendAll(fd, bytes);
    std::string answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

std::chrono::milliseconds medianDuration(const std::function<void()>& request, int times) {
    std::vector<std::chrono::milliseconds> durations;
    for (int i = 0; i < times; ++i) {
        const auto start = std::chrono::steady_clock::now();
        request();
        durations.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
    }
    std::sort(durations.begin(), durations.end());
    return durations[durations.size() / 2];
}

void raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace korvane::testsupport
