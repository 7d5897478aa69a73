#pragma once

// Clients that hold connections to an HTTP server open the way slow, stalled and idle clients
// do, and the timing of a normal request beside them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::testsupport {

enum class SlowKind {
    Head,    // sends the start of a head, then a header line that never ends, a byte at a time
    Body,    // sends a whole head with its Content-Length, then the body a byte at a time
    Idle,    // sends one whole request, reads its answer and keeps the connection without a word
    Silent,  // connects and sends nothing
};

// Threads: the test opens and asks; the owned ticker thread trickles bytes until the destructor
// stops and joins it. It owns the sockets. Locks: mutex guards the sockets' closed marks.
class SlowHttpClients {
public:
    // `request` is what the kind starts with: the request line and a header for Head, a head with
    // "Content-Length" for Body, a whole keep-alive request for Idle; unused for Silent.
    SlowHttpClients(uint16_t port, SlowKind kind, int count, std::string request);
    ~SlowHttpClients();
    SlowHttpClients(const SlowHttpClients&) = delete;
    SlowHttpClients& operator=(const SlowHttpClients&) = delete;

    int opened() const { return static_cast<int>(sockets.size()); }
    // Connections the server has not closed yet.
    int stillOpen();

private:
    void trickle();

    SlowKind kind;
    std::vector<int> sockets;
    std::vector<bool> closed;
    std::mutex mutex;
    std::atomic<bool> stopping{false};
    std::thread ticker;
};

// One row of a starvation table: sets of clients opened together.
struct SlowSet {
    SlowKind kind;
    int count;
    std::string request;
};
struct SlowRow {
    const char* what;
    std::vector<SlowSet> sets;
};

// Sends raw bytes and reads until the server closes or `waitMs` pass (an aborted connection
// ends the answer where it stood).
std::string rawHttp(uint16_t port, const std::string& bytes, int waitMs = 10000);

// The median of `times` runs of `request`.
std::chrono::milliseconds medianDuration(const std::function<void()>& request, int times = 5);

// Raises this process's limit of open descriptors to its hard limit (a test that opens hundreds
// of connections to a server in the same process needs both ends).
void raiseDescriptorLimit();

}  // namespace korvane::testsupport
