#include "Reboot.h"

#include "utils/TargetHardware.h"

#include <QProcess>
#include <QStringList>

namespace korvane::systeminfo {

int rebootIfTargetHardware() { return rebootIfTargetHardware(utils::isTargetHardware(), SystemPrograms{}); }

int rebootIfTargetHardware(bool targetHardware, const SystemPrograms& programs) {
    if (!targetHardware) return 0;
    QStringList arguments;
    for (const std::string& argument : programs.reboot.arguments) arguments << QString::fromStdString(argument);
    return QProcess::execute(QString::fromStdString(programs.reboot.program), arguments);
}

}  // namespace korvane::systeminfo
