#pragma once

// Polls a condition until it holds or the time is up; the tests' way to wait for what another
// thread or process does, however loaded the machine.
#include <chrono>
#include <thread>

namespace korvane::testsupport {

template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace korvane::testsupport
