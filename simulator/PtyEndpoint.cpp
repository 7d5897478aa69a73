/*
 * Opens a pseudo-terminal pair in the constructor, closes both ends in the destructor and pushes
 * text out through the master. A failed setup of the master leaves it at -1, which is what ok()
 * tests, so ok() has to be asked before the descriptor is used.
 */
#include "PtyEndpoint.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace korvane::sim {

PtyEndpoint::PtyEndpoint() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        master = -1;
        return;
    }
    char name[128];
    if (::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        master = -1;
        return;
    }
    path = name;
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        // Raw from the start, so that nothing is echoed before the sensor manager opens it.
        termios settings{};
        ::tcgetattr(slave, &settings);
        ::cfmakeraw(&settings);
        ::tcsetattr(slave, TCSANOW, &settings);
    }
}

PtyEndpoint::~PtyEndpoint() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
}

bool PtyEndpoint::writeAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // The terminal may take just part of the text, so done moves on by what was accepted and
        // the next round sends the rest.
        const ssize_t n = ::write(master, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace korvane::sim
