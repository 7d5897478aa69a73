/*
 * Declares an ISystemInfo whose source paths are fixed at construction, whose tables are filled by
 * load(), and whose getters read those tables afterwards.
 */
#pragma once

#include "ISystemInfo.h"

#include <mutex>
#include <string>

namespace korvane {

// System information on the instrument: the image's release directory and the
// device-information file.
class TrelliumSystemInfo : public systeminfo::ISystemInfo {
public:
    TrelliumSystemInfo();
    // Replaces only the release directory; the device-information file keeps its system path.
    explicit TrelliumSystemInfo(std::string releaseDirectory);
    TrelliumSystemInfo(std::string releaseDirectory, std::string deviceInfoFile);

    // Must have returned before another thread uses the getters, which read the tables without a
    // lock.
    void load() override;
    // The reference points into this object and must not outlive it.
    const systeminfo::InfoTable& getReleaseInfo() const override { return releaseInfo; }
    const systeminfo::InfoTable& getDeviceInfo() const override { return deviceInfo; }
    systeminfo::OptionalText getImageName() const override;
    systeminfo::OptionalText getImageVersion() const override;
    systeminfo::OptionalText getImageReleaseDate() const override;
    systeminfo::OptionalText getImageBuildTimestamp() const override;
    systeminfo::OptionalText getImageCodeName() const override;
    systeminfo::OptionalText getHardwareName() const override;
    systeminfo::OptionalText getDistroName() const override;
    systeminfo::OptionalText getDistroVersion() const override;
    systeminfo::OptionalText getSerialNumber() const override;
    systeminfo::OptionalText getDeviceType() const override;
    // The stored device name, or the model name of the device type.
    systeminfo::OptionalText getDeviceName() const override;
    systeminfo::OptionalText getBrand() const override;
    systeminfo::OptionalText getHostname() const override;

private:
    void loadOnce();

    std::string releaseDirectory;
    std::string deviceInfoFile;
    systeminfo::InfoTable releaseInfo;
    systeminfo::InfoTable deviceInfo;
    // A once_flag can be neither copied nor moved, so neither can this object; pass it by pointer
    // or reference.
    std::once_flag loaded;
};

}  // namespace korvane
