#pragma once

#include "PtyEndpoint.h"
#include "SimAnalogBoard.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::sim {

// The simulated analog board on a pseudo-terminal of its own, served by its own thread so that
// a late reply never holds up the adapters.
class SimAnalogBoardServer {
public:
    SimAnalogBoardServer();
    ~SimAnalogBoardServer();

    bool configure(const std::string& settings, std::string& error);
    bool start(std::string& error);
    const std::string& ptyPath() const { return pty.slavePath(); }
    // One control line after "analog": settings, or "history". The answer ends in a newline.
    std::string control(const std::string& arguments);

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point due;
        intermodule::Bytes bytes;
    };

    void run();
    void serveInput();
    void writeDue();
    int pollTimeoutMs() const;

    PtyEndpoint pty;
    std::mutex mutex;
    SimAnalogBoard board;
    intermodule::Bytes input;
    std::vector<Pending> pending;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

}  // namespace korvane::sim
