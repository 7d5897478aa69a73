#include "SystemInfoFactory.h"

#include "SystemInfoLinux.h"
#include "SystemInfoPaths.h"
#include "TrelliumSystemInfo.h"
#include "logging/Logger.h"
#include "utils/TargetHardware.h"

namespace korvane::systeminfo {

SystemInfoFactory::SystemInfoFactory() : SystemInfoFactory(utils::isTargetHardware(), "") {}

SystemInfoFactory::SystemInfoFactory(bool targetHardware, std::string rootPrefix, SystemPrograms programs)
    : targetHardware(targetHardware), rootPrefix(std::move(rootPrefix)), programs(std::move(programs)) {}

std::unique_ptr<ISystemInfo> SystemInfoFactory::create() {
    std::unique_ptr<ISystemInfo> info;
    if (targetHardware) {
        logging::logInformation() << "SystemInfoFactory: Creating TrelliumSystemInfo for Yocto hardware";
        info = std::make_unique<TrelliumSystemInfo>(rootPrefix + RELEASE_DIRECTORY, rootPrefix + DEVICE_INFO_FILE);
    } else {
        logging::logInformation() << "SystemInfoFactory: Creating SystemInfoLinux for generic Linux";
        info = std::make_unique<SystemInfoLinux>(rootPrefix, programs);
    }
    info->load();
    return info;
}

}  // namespace korvane::systeminfo
