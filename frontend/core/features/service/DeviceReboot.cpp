#include "frontend/core/features/service/DeviceReboot.h"

#include "utils/ProgramTable.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvane::frontend {

void rebootDevice(bool targetHardware) {
    if (!targetHardware) return;
    using korvane::utils::ProgramTable;
    QProcess::startDetached(QString::fromStdString(ProgramTable::resolve(korvane::utils::PROGRAM_SUDO)),
                            {QString::fromStdString(korvane::utils::PROGRAM_SYSTEMCTL), QStringLiteral("reboot"),
                             QStringLiteral("--no-wall")});
}

}  // namespace korvane::frontend
