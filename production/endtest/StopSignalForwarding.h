#pragma once

#include <signal.h>

#include <atomic>
#include <thread>

namespace korvane::tools::prod {

// While alive, SIGINT and SIGTERM to the tool stop the child's whole process tree and then
// end the tool by the same signal. Restores the previous signal actions on destruction.
class StopSignalForwarding {
public:
    explicit StopSignalForwarding(int childPid);
    ~StopSignalForwarding();
    StopSignalForwarding(const StopSignalForwarding&) = delete;
    StopSignalForwarding& operator=(const StopSignalForwarding&) = delete;

    bool stopping() const { return stopping_.load(std::memory_order_acquire); }

private:
    void work(int childPid);

    bool active = false;
    std::atomic<bool> stopping_{false};
    std::thread worker;
    struct sigaction previousTerm {};
    struct sigaction previousInt {};
};

}  // namespace korvane::tools::prod
