/*
 * Compares Qt's processor architecture and product type with fixed strings and keeps the answer
 * for the life of the process.
 */
#include "TargetHardware.h"

#include <QString>
#include <QSysInfo>

#include <cstring>
#include <mutex>

namespace korvane::utils {

// Both names must match: "arm64" with "poky" gives true, "arm64" with any product type but these
// two gives false.
bool isTargetPlatform(const char* cpuArchitecture, const char* productType) {
    if (std::strcmp(cpuArchitecture, "arm64") != 0) return false;
    return std::strcmp(productType, "poky") == 0 || std::strcmp(productType, "ampliphy") == 0;
}

bool isTargetHardware() {
    static std::once_flag once;
    static bool target = false;
    std::call_once(once, [] {
        target = isTargetPlatform(QSysInfo::currentCpuArchitecture().toUtf8().constData(),
                                  QSysInfo::productType().toUtf8().constData());
    });
    return target;
}

}  // namespace korvane::utils
