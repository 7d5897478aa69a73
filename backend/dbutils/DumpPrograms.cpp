#include "dbutils/DumpPrograms.h"

#include <QFileInfo>

#include "utils/ProgramTable.h"

namespace korvane::dbutils {

QString dumpProgramPath(const std::string& program) {
    const std::string resolved = utils::ProgramTable::resolve(program);
    if (resolved != program) return QString::fromStdString(resolved);
    const QString installed = "/usr/lib/postgresql/15/bin/" + QString::fromStdString(program);
    return QFileInfo(installed).isExecutable() ? installed : QString::fromStdString(program);
}

}  // namespace korvane::dbutils
