#pragma once

#include <atomic>

namespace korvane::utils {

// Sets an atomic flag for the lifetime of the guard; it is cleared again when the guarded
// work returns or throws.
class RunningFlag {
public:
    explicit RunningFlag(std::atomic<bool>& flag) : flag(flag) { flag.store(true); }
    ~RunningFlag() { flag.store(false); }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    std::atomic<bool>& flag;
};

}  // namespace korvane::utils
