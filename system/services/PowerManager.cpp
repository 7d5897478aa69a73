/*
 * Runs power-off and reboot one at a time under the mutex and reports each as a bare success flag,
 * without an error text.
 */
#include "PowerManager.h"

#include "common/CommandRun.h"
#include "common/SystemPrograms.h"
#include "logging/Logger.h"

#include <cerrno>
#include <cstring>

using proto::korvane::ds::status::RequestStatus;

namespace korvane::system::service {

void PowerManager::PowerOff(RequestStatus* status) {
    std::lock_guard<std::mutex> lock(mutex);
    const bool driven = controller->PowerOff();
    // systemd is asked only after the line was driven. If the command then fails, that is logged
    // and the reply still says success; if the line fails, no command runs.
    if (driven) {
        CommandSpec spec;
        spec.program = PROGRAM_SYSTEMCTL;
        spec.arguments = {"poweroff", "--no-wall"};
        if (!runCommand(spec).succeeded()) {
            logging::logWarning() << "Error while powering off the system via systemd (systemctl poweroff) "
                                  << std::strerror(errno);
        }
    }
    status->set_successfull(driven);
}

void PowerManager::HotReboot(RequestStatus* status) {
    std::lock_guard<std::mutex> lock(mutex);
    status->set_successfull(controller->HotReboot());
}

}  // namespace korvane::system::service
