/*
 * Fallback power behaviour: PowerControllerImx8mmQmt0391 replaces PowerOff and the monitor but
 * inherits HotReboot.
 */
#include "PowerControllerBase.h"

#include "common/CommandRun.h"
#include "common/SystemPrograms.h"
#include "logging/Logger.h"

namespace korvane::system {

// False also makes PowerManager::PowerOff skip its systemctl poweroff.
bool PowerControllerBase::PowerOff() { return false; }

bool PowerControllerBase::HotReboot() {
    CommandSpec spec;
    spec.program = PROGRAM_SUDO;
    spec.arguments = {utils::ProgramTable::resolve(PROGRAM_SYSTEMCTL), "reboot", "--no-wall"};
    return runCommand(spec).succeeded();
}

void PowerControllerBase::PowerButtonStateMonitor(std::future<void> stop) {
    // Waiting on a future without shared state is undefined, so it is refused; unlike in the
    // derived monitor, this exception reaches the caller.
    if (!stop.valid()) throw std::future_error(std::future_errc::no_state);
    while (stop.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
        logging::logDebug() << "Power button state monitoring is not implemented.";
    }
}

}  // namespace korvane::system
