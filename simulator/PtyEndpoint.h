#pragma once

#include <string>

namespace korvane::sim {

// A pseudo-terminal pair: the simulator talks on the master side, the sensor manager opens
// the slave path. The simulator keeps its own slave descriptor open so that the master never
// sees EIO while the sensor manager closes and reopens the port.
class PtyEndpoint {
public:
    PtyEndpoint();
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;

    bool ok() const { return master >= 0; }
    int masterFd() const { return master; }
    const std::string& slavePath() const { return path; }
    // Writes the whole text in one burst; false on a write error.
    bool writeAll(const std::string& text);

private:
    int master = -1;
    int slave = -1;
    std::string path;
};

}  // namespace korvane::sim
