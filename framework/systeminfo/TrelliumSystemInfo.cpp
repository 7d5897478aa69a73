/*
 * Reads the instrument's identity once from three sources: the kernel's node name and the release
 * directory go into releaseInfo, the device-information file into deviceInfo. The getters then
 * look up one key each and give nothing when it is absent. Only the device name has a second
 * source, a table of model names keyed by the device type.
 */
#include "TrelliumSystemInfo.h"

#include "DeviceInfoWrapper.h"
#include "InfoTableLookup.h"
#include "KernelIdentity.h"
#include "ReleaseFileParser.h"
#include "SystemInfoPaths.h"
#include "logging/Logger.h"

#include <filesystem>

namespace korvane {

using systeminfo::findValue;
using systeminfo::OptionalText;

namespace {

// Model names of the device-type codes.
const systeminfo::InfoTable DEVICE_TYPE_NAMES = {
    {"1", "Velantor Bench 2"},
    {"2", "Velantor Bench 4"},
    {"3", "Velantor Bench Hub"},
};

}  // namespace

TrelliumSystemInfo::TrelliumSystemInfo() : TrelliumSystemInfo(systeminfo::RELEASE_DIRECTORY) {}

TrelliumSystemInfo::TrelliumSystemInfo(std::string releaseDirectory)
    : TrelliumSystemInfo(std::move(releaseDirectory), systeminfo::DEVICE_INFO_FILE) {}

TrelliumSystemInfo::TrelliumSystemInfo(std::string releaseDirectory, std::string deviceInfoFile)
    : releaseDirectory(std::move(releaseDirectory)), deviceInfoFile(std::move(deviceInfoFile)) {}

void TrelliumSystemInfo::load() {
    // Later calls do nothing, even after a load that failed, because loadOnce() catches the
    // exceptions and returns normally.
    std::call_once(loaded, [this] { loadOnce(); });
}

void TrelliumSystemInfo::loadOnce() {
    try {
        if (const auto kernel = systeminfo::queryKernelIdentity()) {
            // Stored before the files are read, so the node name is there even when one of the
            // later steps throws.
            releaseInfo["NODENAME"] = kernel->nodeName;
        } else {
            logging::logWarning() << "TrelliumSystemInfo: uname() failed, hostname unavailable";
        }
        // Throws when the directory cannot be listed. The next step is then skipped and deviceInfo
        // stays empty, so the order of these two lines matters.
        systeminfo::readReleaseDirectory(releaseDirectory, releaseInfo);
        deviceInfo = tools::prod::DeviceInfoWrapper(deviceInfoFile).GetAllValues();
    } catch (const std::filesystem::filesystem_error& e) {
        // filesystem_error derives from std::exception, so this handler must stand before the
        // general one to be reached.
        logging::logError() << "Error in Parsing System info: Filesystem error: " << e.what();
    } catch (const std::exception& e) {
        logging::logError() << "Error parsing system info: " << e.what();
    } catch (...) {
        logging::logError() << "Unknown error occurred while parsing system info.";
    }
}

OptionalText TrelliumSystemInfo::getImageName() const { return findValue(releaseInfo, "IMAGE_NAME"); }
OptionalText TrelliumSystemInfo::getImageVersion() const { return findValue(releaseInfo, "IMAGE_VERSION"); }
OptionalText TrelliumSystemInfo::getImageReleaseDate() const { return findValue(releaseInfo, "IMAGE_RELEASE_DATE"); }
OptionalText TrelliumSystemInfo::getImageBuildTimestamp() const {
    return findValue(releaseInfo, "IMAGE_BUILD_TIMESTAMP");
}
OptionalText TrelliumSystemInfo::getImageCodeName() const { return findValue(releaseInfo, "IMAGE_CODE_NAME"); }
// Comes from the release files here, whereas SystemInfoLinux reports the kernel's machine name.
OptionalText TrelliumSystemInfo::getHardwareName() const { return findValue(releaseInfo, "HARDWARE_NAME"); }
OptionalText TrelliumSystemInfo::getDistroName() const { return findValue(releaseInfo, "DISTRO_NAME"); }
OptionalText TrelliumSystemInfo::getDistroVersion() const { return findValue(releaseInfo, "DISTRO_VERSION"); }
OptionalText TrelliumSystemInfo::getSerialNumber() const { return findValue(deviceInfo, "serial_number"); }
OptionalText TrelliumSystemInfo::getDeviceType() const { return findValue(deviceInfo, "device_type"); }
OptionalText TrelliumSystemInfo::getBrand() const { return findValue(deviceInfo, "brand"); }
OptionalText TrelliumSystemInfo::getHostname() const { return systeminfo::currentHostname(releaseInfo); }

// A stored name wins. Otherwise a one-character device type is translated: "2" gives "Velantor
// Bench 4", "7" is not in the table and gives nothing, and "12" is turned away by the length
// check. A new code of two characters would need that check changed as well.
OptionalText TrelliumSystemInfo::getDeviceName() const {
    if (auto name = findValue(deviceInfo, "device_name")) return name;
    const OptionalText type = getDeviceType();
    if (!type || type->size() != 1) return std::nullopt;
    return findValue(DEVICE_TYPE_NAMES, *type);
}

}  // namespace korvane
