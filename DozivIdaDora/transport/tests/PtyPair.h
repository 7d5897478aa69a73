#pragma once

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <poll.h>
#include <string>
#include <vector>

namespace korvane::dozividadora::testing {

// A raw pseudo-terminal pair: the code under test opens slavePath, the test plays the board on
// the master side. The test keeps a slave descriptor open so that written bytes stay queued.
class PtyPair {
public:
    PtyPair() {
        termios raw{};
        cfmakeraw(&raw);
        char name[128] = {};
        if (::openpty(&master, &slave, name, &raw, nullptr) == 0) path = name;
    }
    ~PtyPair() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    const std::string& slavePath() const { return path; }
    void write(const std::vector<uint8_t>& bytes) { [[maybe_unused]] auto n = ::write(master, bytes.data(), bytes.size()); }
    // What the code under test wrote, collected until the line is quiet for quietMs.
    std::vector<uint8_t> readWritten(int quietMs = 100) {
        std::vector<uint8_t> bytes;
        pollfd fd{master, POLLIN, 0};
        while (::poll(&fd, 1, quietMs) > 0) {
            uint8_t chunk[512];
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

private:
    int master = -1;
    int slave = -1;
    std::string path;
};

}  // namespace korvane::dozividadora::testing
