#pragma once

#include "ISystemInfo.h"
#include "utils/Platform.h"

#include <memory>

namespace korvane::systeminfo {

class ISystemInfoFactory {
public:
    virtual ~ISystemInfoFactory() = default;
    // A new, loaded system-information object.
    virtual std::unique_ptr<ISystemInfo> create() = 0;
};

// Makes the instrument's implementation on the target hardware, the development one elsewhere.
class SystemInfoFactory : public ISystemInfoFactory {
public:
    // This machine, as isTargetHardware() tells.
    SystemInfoFactory();
    // The platform's root prefix goes before every source path (release directory,
    // device-information file, os-release, executable link).
    explicit SystemInfoFactory(utils::Platform platform);

    std::unique_ptr<ISystemInfo> create() override;

private:
    utils::Platform platform;
};

}  // namespace korvane::systeminfo
