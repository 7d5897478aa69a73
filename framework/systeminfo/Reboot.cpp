#include "Reboot.h"

#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"
#include "utils/TargetHardware.h"

namespace korvane::systeminfo {

int rebootIfTargetHardware() { return rebootIfTargetHardware(utils::isTargetHardware()); }

int rebootIfTargetHardware(bool targetHardware) {
    if (!targetHardware) return 0;
    utils::ProcessRequest request;
    request.program = QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_SUDO));
    request.arguments = QStringList{QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_SYSTEMCTL)),
                                    QStringLiteral("reboot"), QStringLiteral("--no-wall")};
    return utils::runProcess(request).status();
}

}  // namespace korvane::systeminfo
