/*
 * Reads command-line options as name and value pairs and waits for a stop signal.
 */
#include "SimCommandLine.h"

#include <pthread.h>

namespace korvane::sim {

bool parseNamedOptions(int argc, char** argv,
                       const std::function<bool(const std::string& name, const std::string& value)>& take) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        // Splits at the first '=', so "--a=b=c" gives "--a" and "b=c"; without one, the next
        // argument is the value, even if it starts with dashes.
        const auto equals = name.find('=');
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return false;
        }
        if (!take(name, value)) return false;
    }
    return true;
}

void waitForStopSignal(const sigset_t& signals) {
    int received = 0;
    sigwait(&signals, &received);
}

}  // namespace korvane::sim
