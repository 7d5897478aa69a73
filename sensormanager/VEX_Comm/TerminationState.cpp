#include "VEX_Comm/TerminationState.h"

#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {
int wakePipe[2] = {-1, -1};

void notifyWaiters(TerminationState& state) {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.condition.notify_all();
}

void watchPipe(TerminationState* state) {
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(wakePipe[0], &byte, 1);
        if (n == 1) {
            notifyWaiters(*state);
            return;  // the flag is set once and for all
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

// Read by the signal handler, so published before the handler is installed.
std::atomic<TerminationState*> instance{nullptr};

TerminationState* create() {
    auto* state = new TerminationState;  // lives until process exit; the watcher may still use it
    if (::pipe2(wakePipe, O_CLOEXEC) == 0) std::thread(watchPipe, state).detach();
    instance.store(state);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return state;
}
}  // namespace

TerminationState& GetTerminationState() {
    static TerminationState* state = create();
    return *state;
}

void OnTerminationSignal(int) {
    // Only async-signal-safe work here: an atomic exchange and one write.
    TerminationState* state = instance.load();
    if (!state) return;
    bool expected = false;
    if (!state->flag.compare_exchange_strong(expected, true)) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

bool TerminationState::waitFor(std::chrono::milliseconds timeout) {
    return waitUntil(std::chrono::steady_clock::now() + timeout);
}

void WaitForTermination(TerminationState& state) {
    if (state.isSet()) return;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.condition.wait(lock, [&state] { return state.isSet(); });
}
