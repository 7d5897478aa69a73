#pragma once

#include "ISystemInfo.h"

#include <mutex>
#include <string>

namespace korvane {

// System information on a development computer: os-release, the kernel identification and
// fixed identity values. The image release files of a release directory below the root, where a
// run puts them as the instrument has them, name the image; without them the source repository
// and the executable do.
class SystemInfoLinux : public systeminfo::ISystemInfo {
public:
    SystemInfoLinux();
    // rootPrefix goes before the os-release, release-directory and executable-link paths; without
    // one the release directory lies below KORVANE_ROOT.
    explicit SystemInfoLinux(std::string rootPrefix);

    void load() override;
    const systeminfo::InfoTable& getReleaseInfo() const override { return releaseInfo; }
    const systeminfo::InfoTable& getDeviceInfo() const override { return deviceInfo; }
    systeminfo::OptionalText getImageName() const override;
    // The release files' version, else the newest tag of the source repository in the current
    // directory, asked anew each time.
    systeminfo::OptionalText getImageVersion() const override;
    systeminfo::OptionalText getImageReleaseDate() const override;
    // The release files' time stamp, else the running executable's modification time (local,
    // ISO 8601), asked anew each time.
    systeminfo::OptionalText getImageBuildTimestamp() const override;
    systeminfo::OptionalText getImageCodeName() const override;
    systeminfo::OptionalText getHardwareName() const override;
    systeminfo::OptionalText getDistroName() const override;
    systeminfo::OptionalText getDistroVersion() const override;
    systeminfo::OptionalText getSerialNumber() const override;
    systeminfo::OptionalText getDeviceType() const override;
    systeminfo::OptionalText getDeviceName() const override;
    systeminfo::OptionalText getBrand() const override;
    systeminfo::OptionalText getHostname() const override;

private:
    void loadOnce();

    std::string rootPrefix;
    systeminfo::InfoTable releaseInfo;
    systeminfo::InfoTable deviceInfo;
    std::once_flag loaded;
};

}  // namespace korvane
