#pragma once

#include "ISystemInfo.h"
#include "SystemPrograms.h"

#include <memory>
#include <string>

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
    // rootPrefix goes before every source path (release directory, device-information file,
    // os-release, executable link).
    SystemInfoFactory(bool targetHardware, std::string rootPrefix, SystemPrograms programs = {});

    std::unique_ptr<ISystemInfo> create() override;

private:
    bool targetHardware;
    std::string rootPrefix;
    SystemPrograms programs;
};

}  // namespace korvane::systeminfo
