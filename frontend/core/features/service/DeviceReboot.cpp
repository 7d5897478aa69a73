#include "frontend/core/features/service/DeviceReboot.h"

#include "utils/ProgramTable.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvane::frontend {

void rebootDevice(bool targetHardware) {
    using korvane::utils::ProgramTable;
    const std::string sudo = ProgramTable::resolve(korvane::utils::PROGRAM_SUDO);
    // Off the instrument only a stand-in reboots (a development run starts its units again).
    if (!targetHardware && sudo == korvane::utils::PROGRAM_SUDO) return;
    QProcess::startDetached(QString::fromStdString(sudo),
                            {QString::fromStdString(korvane::utils::PROGRAM_SYSTEMCTL), QStringLiteral("reboot"),
                             QStringLiteral("--no-wall")});
}

}  // namespace korvane::frontend
