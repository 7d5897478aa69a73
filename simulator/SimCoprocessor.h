#pragma once

#include "PtyEndpoint.h"
#include "SimBootloader.h"
#include "SimPowerBoard.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::sim {

// A co-processor board with its bootloader, served by a thread of its own.
// The power board has a pseudo-terminal of its own: its application speaks inter-module frames,
// and SET_BOOTLOADER_STATE hands the line to the bootloader until it starts the application
// again. A sensor adapter's co-processor shares the adapter's pty: the simulator's main loop
// serves the adapter and passes it the entry lines (adapterLine); while the bootloader runs, this
// thread owns the line.
//
// Settings as for SimPowerBoard and SimBootloader, plus
//   fault=none|silence|crc|busy|nak|lost|badsum|flash|reset with count=<n> (default 1, -1 until
//   the next fault setting); pace=<baud> (0 = off) paces both directions to the wire.
class SimCoprocessor {
public:
    // The power board on a pty of its own.
    SimCoprocessor();
    // The co-processor of a sensor adapter on the adapter's pty master.
    explicit SimCoprocessor(int adapterFd);
    ~SimCoprocessor();
    SimCoprocessor(const SimCoprocessor&) = delete;
    SimCoprocessor& operator=(const SimCoprocessor&) = delete;

    bool configure(const std::string& settings, std::string& error);
    bool start(std::string& error);
    std::string ptyPath() const { return pty ? pty->slavePath() : std::string(); }
    // One control line after "bulp" or "adapter X": settings, "history", "dump <path>" or "bytes".
    std::string control(const std::string& arguments);
    // Adapter only: the reply to a request line that belongs to the co-processor.
    std::optional<std::string> adapterLine(const std::string& line);
    // Adapter only: true while the bootloader owns the pty.
    bool ownsLine() const { return bootloaderOwnsLine; }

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
    int lineFd() const { return pty ? pty->masterFd() : adapterFd; }
    void writeLine(const std::vector<uint8_t>& bytes);
    void setMode(Mode next);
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

    std::unique_ptr<PtyEndpoint> pty;
    const int adapterFd = -1;
    std::atomic<bool> bootloaderOwnsLine{false};
    std::string storedText;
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
