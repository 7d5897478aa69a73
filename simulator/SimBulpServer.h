#pragma once

#include "PtyEndpoint.h"
#include "SimBootloader.h"
#include "SimPowerBoard.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::sim {

// The power and base board on a pseudo-terminal of its own: its application speaks inter-module
// frames, SET_BOOTLOADER_STATE hands the line to the bootloader until it starts the
// application again. Served by its own thread.
//
// Settings as for SimPowerBoard and SimBootloader, plus
//   fault=none|silence|crc|busy|nak|lost|badsum|flash|reset with count=<n> (default 1, -1 until
//   the next fault setting); pace=<baud> (0 = off) paces both directions to the wire.
class SimBulpServer {
public:
    SimBulpServer();
    ~SimBulpServer();

    bool configure(const std::string& settings, std::string& error);
    bool start(std::string& error);
    const std::string& ptyPath() const { return pty.slavePath(); }
    // One control line after "bulp": settings, "history", "dump <path>" or "bytes".
    std::string control(const std::string& arguments);

private:
    using Clock = std::chrono::steady_clock;
    enum class Mode { Application, Bootloader, Resetting };
    struct Timed {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
    };
    struct Fault {
        std::string type = "none";
        int remaining = 0;
    };

    void run();
    void readInput();
    void processDue();
    void receiveByte(uint8_t byte);
    void serveApplication(uint8_t byte);
    void serveBootloader(uint8_t byte);
    void queueOutput(std::vector<uint8_t> bytes, int delayMs = 0);
    void writeDue();
    bool takeFault(const char* type);
    bool faultActive(const char* type) const;
    bool requestStarting() const;
    int pollTimeoutMs() const;
    Clock::duration byteTime() const;

    PtyEndpoint pty;
    std::mutex mutex;
    SimPowerBoard board;
    SimBootloader loader;
    Mode mode = Mode::Application;
    Clock::time_point resetUntil;
    Fault fault;
    int pace = 0;
    std::deque<Timed> incoming;
    Clock::time_point inputFree;
    Clock::time_point lastByte;
    std::vector<uint8_t> frameInput;
    int dropAt = -1;
    int position = 0;
    std::vector<Timed> outgoing;
    Clock::time_point outputFree;
    std::vector<std::string> received;
    unsigned long long bytesIn = 0, bytesOut = 0;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

}  // namespace korvane::sim
