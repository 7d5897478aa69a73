/*
 * Runs the simulated analog board on a pseudo-terminal from one worker thread. The thread waits
 * for input or the next due reply, cuts the bytes into frames, passes each valid one to the board
 * and queues the answer with its due time, then writes what is due. Settings and control lines
 * arrive from other threads, so one mutex guards the board, the input and the queue; it is free
 * while the thread waits in poll.
 */
#include "SimAnalogBoardServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace korvane::sim {

namespace {
constexpr int kIdlePollMs = 100;
constexpr std::size_t kMaxInput = 4096;
}  // namespace

SimAnalogBoardServer::SimAnalogBoardServer() = default;

// The worker sees the flag after one wait at the latest, which kIdlePollMs limits to 100 ms. A
// server that was never started has no thread to join.
SimAnalogBoardServer::~SimAnalogBoardServer() {
    stopping = true;
    if (worker.joinable()) worker.join();
}

bool SimAnalogBoardServer::configure(const std::string& settings, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex);
    return board.configure(settings, error);
}

bool SimAnalogBoardServer::start(std::string& error) {
    if (!pty.ok()) {
        error = std::string("cannot open a pseudo-terminal for the analog board: ") + std::strerror(errno);
        return false;
    }
    worker = std::thread([this] { run(); });
    return true;
}

// Calls the board's configure directly: the server's own would lock the mutex again, and
// std::mutex is not recursive.
std::string SimAnalogBoardServer::control(const std::string& arguments) {
    std::lock_guard<std::mutex> lock(mutex);
    if (arguments == "history") return board.history() + "\n";
    std::string error;
    return board.configure(arguments, error) ? "ok\n" : "error: " + error + "\n";
}

int SimAnalogBoardServer::pollTimeoutMs() const {
    if (pending.empty()) return kIdlePollMs;
    const auto next = std::min_element(pending.begin(), pending.end(),
                                       [](const Pending& a, const Pending& b) { return a.due < b.due; });
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next->due - Clock::now()).count();
    // A reply due in 350 ms still gives a wait of 100 ms, and an overdue one gives 0.
    return static_cast<int>(std::clamp<long long>(wait, 0, kIdlePollMs));
}

void SimAnalogBoardServer::serveInput() {
    uint8_t buffer[512];
    const ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
    if (n <= 0) return;
    input.insert(input.end(), buffer, buffer + n);
    for (;;) {
        intermodule::Frame frame;
        std::size_t consumed = 0;
        const auto result = intermodule::ParseFrame(input.data(), input.size(), frame, consumed);
        // The bytes of an unfinished frame stay in input and are parsed again after the next read.
        if (result == intermodule::ParseResult::Incomplete) break;
        input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(consumed));
        if (result == intermodule::ParseResult::Invalid) continue;
        const auto reply = board.handle(frame);
        if (reply) {
            const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(reply->delaySeconds));
            pending.push_back({Clock::now() + delay, reply->bytes});
        }
    }
    if (input.size() > kMaxInput) input.clear();
}

void SimAnalogBoardServer::writeDue() {
    const auto now = Clock::now();
    // Replies become due out of order when one is delayed; the stable sort keeps those with equal
    // times in the order they were queued.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    while (!pending.empty() && pending.front().due <= now) {
        const auto& bytes = pending.front().bytes;
        pty.writeAll(std::string(bytes.begin(), bytes.end()));
        pending.erase(pending.begin());
    }
}

void SimAnalogBoardServer::run() {
    while (!stopping) {
        int timeout;
        {
            std::lock_guard<std::mutex> lock(mutex);
            timeout = pollTimeoutMs();
        }
        pollfd fd{pty.masterFd(), POLLIN, 0};
        const int ready = ::poll(&fd, 1, timeout);
        std::lock_guard<std::mutex> lock(mutex);
        if (ready > 0 && (fd.revents & POLLIN)) serveInput();
        writeDue();
    }
}

}  // namespace korvane::sim
