/*
 * Picks one of two ISystemInfo implementations by the platform's targetHardware flag and loads it
 * before handing it over, so callers can query the result at once. Each create() call makes a new
 * object that the caller owns.
 */
#include "SystemInfoFactory.h"

#include "SystemInfoLinux.h"
#include "SystemInfoPaths.h"
#include "TrelliumSystemInfo.h"
#include "logging/Logger.h"

namespace korvane::systeminfo {

SystemInfoFactory::SystemInfoFactory() : SystemInfoFactory(utils::Platform::current()) {}

SystemInfoFactory::SystemInfoFactory(utils::Platform platform) : platform(std::move(platform)) {}

std::unique_ptr<ISystemInfo> SystemInfoFactory::create() {
    const std::string rootPrefix = platform.rootPrefix.toStdString();
    std::unique_ptr<ISystemInfo> info;
    if (platform.targetHardware) {
        logging::logInformation() << "SystemInfoFactory: Creating TrelliumSystemInfo for Yocto hardware";
        // The prefix is joined as plain text: /tmp/r gives /tmp/r/etc/korvane-release, an empty
        // one the system path.
        info = std::make_unique<TrelliumSystemInfo>(rootPrefix + RELEASE_DIRECTORY, rootPrefix + DEVICE_INFO_FILE);
    } else {
        logging::logInformation() << "SystemInfoFactory: Creating SystemInfoLinux for generic Linux";
        info = std::make_unique<SystemInfoLinux>(rootPrefix);
    }
    info->load();
    return info;
}

}  // namespace korvane::systeminfo
