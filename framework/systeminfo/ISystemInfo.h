#pragma once

#include <map>
#include <optional>
#include <string>

namespace korvane::systeminfo {

using InfoTable = std::map<std::string, std::string>;
using OptionalText = std::optional<std::string>;

// What is known about the machine: the operating-system image, the hardware, the distribution,
// the instrument's identity and the host name. A value the sources do not hold is nothing.
class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;

    // Fills both tables; only the first call does work.
    virtual void load() = 0;
    virtual const InfoTable& getReleaseInfo() const = 0;
    virtual const InfoTable& getDeviceInfo() const = 0;
    virtual OptionalText getImageName() const = 0;
    virtual OptionalText getImageVersion() const = 0;
    virtual OptionalText getImageReleaseDate() const = 0;
    virtual OptionalText getImageBuildTimestamp() const = 0;
    virtual OptionalText getImageCodeName() const = 0;
    virtual OptionalText getHardwareName() const = 0;
    virtual OptionalText getDistroName() const = 0;
    virtual OptionalText getDistroVersion() const = 0;
    virtual OptionalText getSerialNumber() const = 0;
    virtual OptionalText getDeviceType() const = 0;
    virtual OptionalText getDeviceName() const = 0;
    virtual OptionalText getBrand() const = 0;
    virtual OptionalText getHostname() const = 0;
};

}  // namespace korvane::systeminfo
