#include "FileReading.h"

#include "logging/Logger.h"

#include <QDir>
#include <QFile>

namespace korvane::utils {

using korvane::logging::logError;

bool readFileToString(const std::string& path, std::string& content) {
    if (path.empty()) {
        logError() << "readFileToString: invalid request";
        return false;
    }
    QString expanded = QString::fromStdString(path);
    if (expanded.startsWith("~/")) expanded.replace(0, 1, QDir::homePath());
    QFile file(expanded);
    if (!file.open(QIODevice::ReadOnly)) {
        logError() << "readFileToString: Unable to open file: " << expanded.toStdString();
        return false;
    }
    content = file.readAll().toStdString();
    return true;
}

}  // namespace korvane::utils
