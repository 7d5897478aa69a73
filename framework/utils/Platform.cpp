/*
 * Fills a Platform for the running process and leaves rootPrefix empty, so rooted() returns its
 * argument unchanged.
 */
#include "Platform.h"

#include "TargetHardware.h"

#include <QStandardPaths>

namespace korvane::utils {

Platform Platform::current() {
    Platform platform;
    platform.targetHardware = isTargetHardware();
    platform.homeDirectory = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return platform;
}

}  // namespace korvane::utils
