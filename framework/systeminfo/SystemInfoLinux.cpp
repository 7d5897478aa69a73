/*
 * Collects what a development computer can tell about itself into two tables and answers the
 * getters from them. Loading runs once and in layers: os-release, then the kernel's
 * identification, then fixed device values, and last the release directory if there is one. Image
 * getters prefer a release-file key and otherwise fall back to fixed text, os-release, git or the
 * executable's link. Until load() has run, both tables are empty.
 */
#include "SystemInfoLinux.h"

#include "InfoTableLookup.h"
#include "KernelIdentity.h"
#include "ReleaseFileParser.h"
#include "SystemInfoPaths.h"
#include "logging/Logger.h"
#include "utils/ProgramTable.h"
#include "utils/RootPrefix.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <filesystem>

#include <unistd.h>

namespace korvane {

using systeminfo::findValue;
using systeminfo::OptionalText;

namespace {

// Applies to one git run. getImageVersion() can make two, so a git that hangs may hold its caller
// for about 6 seconds.
const int GIT_TIMEOUT_MS = 3000;
const std::size_t MAX_LINK_TARGET = 4095;

// Identity of a development computer.
const systeminfo::InfoTable DEVELOPMENT_DEVICE_INFO = {
    {"serial_number", "0000000001"},
    {"device_type", "GenericLinux"},
    {"device_name", "DevEnvironment"},
    {"brand", "Orvel Trellium"},
};

// Trimmed standard output of a successful git run, or nothing. A run that outlasts the wait is
// killed.
OptionalText gitOutput(const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_GIT)), arguments);
    // Also false when git could not be started, so a computer without git ends here with no value.
    if (!process.waitForFinished(GIT_TIMEOUT_MS)) {
        process.kill();
        // Waits for the killed child to end, so that the QProcess is not destroyed while it still
        // runs.
        process.waitForFinished();
        return std::nullopt;
    }
    // The exit code means nothing after a crash, hence both checks. git describe exits with an
    // error when it finds no name, which lets the caller try its next source.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    const QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (output.isEmpty()) return std::nullopt;
    return output.toStdString();
}

}  // namespace

SystemInfoLinux::SystemInfoLinux() : SystemInfoLinux("") {}

SystemInfoLinux::SystemInfoLinux(std::string rootPrefix) : rootPrefix(std::move(rootPrefix)) {}

void SystemInfoLinux::load() {
    // loadOnce() handles the exceptions of its sources itself, so a failed load counts as done
    // too, and a later load() does not try again.
    std::call_once(loaded, [this] { loadOnce(); });
}

void SystemInfoLinux::loadOnce() {
    try {
        const std::string osRelease = rootPrefix + systeminfo::OS_RELEASE_FILE;
        if (!systeminfo::readOsReleaseFile(osRelease, releaseInfo)) {
            logging::logWarning() << "SystemInfoLinux: Could not open " << osRelease;
        }
        // Has to follow os-release: both know the key VERSION, and the kernel's value replaces the
        // distribution's. getDistroVersion() is unaffected, as it reads VERSION_ID.
        if (const auto kernel = systeminfo::queryKernelIdentity()) {
            releaseInfo["SYSNAME"] = kernel->systemName;
            releaseInfo["NODENAME"] = kernel->nodeName;
            releaseInfo["RELEASE"] = kernel->release;
            releaseInfo["VERSION"] = kernel->version;
            releaseInfo["MACHINE"] = kernel->machine;
        } else {
            logging::logWarning() << "SystemInfoLinux: uname() failed";
        }
        for (const auto& [key, value] : DEVELOPMENT_DEVICE_INFO) deviceInfo[key] = value;
        // A release directory below the root states the image as on the instrument.
        const std::string releaseDirectory =
            rootPrefix.empty() ? utils::rootedPath(systeminfo::RELEASE_DIRECTORY) : rootPrefix + systeminfo::RELEASE_DIRECTORY;
        // With an error code, is_directory() answers false for a missing directory instead of
        // throwing, so a computer without one loads normally and the getters use their fallbacks.
        std::error_code error;
        if (std::filesystem::is_directory(releaseDirectory, error)) {
            systeminfo::readReleaseDirectory(releaseDirectory, releaseInfo);
        }
    } catch (const std::exception& e) {
        // Entries stored before the exception stay in the tables, and load() returns normally.
        logging::logError() << "SystemInfoLinux: Error parsing system info: " << e.what();
    } catch (...) {
        logging::logError() << "SystemInfoLinux: Unknown error occurred while parsing system info.";
    }
}

OptionalText SystemInfoLinux::getImageName() const {
    if (auto name = findValue(releaseInfo, "IMAGE_NAME")) return name;
    return std::string("Trellium Generic Linux System");
}

OptionalText SystemInfoLinux::getImageVersion() const {
    if (auto version = findValue(releaseInfo, "IMAGE_VERSION")) return version;
    // --abbrev=0 gives the bare tag, v1.4 rather than v1.4-3-g1a2b3c4. In a repository without
    // tags this run yields nothing, and --always below then gives the abbreviated commit hash.
    // Outside a repository both fail and the version is empty.
    if (auto tag = gitOutput({"describe", "--tags", "--abbrev=0"})) return tag;
    return gitOutput({"describe", "--tags", "--always"});
}

OptionalText SystemInfoLinux::getImageReleaseDate() const {
    if (auto date = findValue(releaseInfo, "IMAGE_RELEASE_DATE")) return date;
    return std::string("N/A");
}

OptionalText SystemInfoLinux::getImageBuildTimestamp() const {
    if (auto timestamp = findValue(releaseInfo, "IMAGE_BUILD_TIMESTAMP")) return timestamp;
    const std::string link = rootPrefix + systeminfo::EXECUTABLE_LINK;
    char target[MAX_LINK_TARGET + 1];
    // readlink() writes no terminating null, so the text is bounded by the returned length alone.
    const ssize_t length = ::readlink(link.c_str(), target, MAX_LINK_TARGET);
    if (length < 0) return std::nullopt;
    const QFileInfo linkInfo(QString::fromStdString(link));
    // A relative target counts from the link's own directory: with the prefix /tmp/r, the target
    // app means /tmp/r/proc/self/app. An absolute target, as the kernel gives, is taken as it
    // stands.
    const QFileInfo executable(linkInfo.absoluteDir(), QString::fromLocal8Bit(target, static_cast<int>(length)));
    // False when the program file was deleted while running, since Linux then appends " (deleted)"
    // to the link's target.
    if (!executable.exists()) return std::nullopt;
    return executable.lastModified().toString(Qt::ISODate).toStdString();
}

OptionalText SystemInfoLinux::getImageCodeName() const {
    if (auto name = findValue(releaseInfo, "IMAGE_CODE_NAME")) return name;
    return findValue(releaseInfo, "VERSION_CODENAME");
}
// The kernel's machine name, such as x86_64.
OptionalText SystemInfoLinux::getHardwareName() const { return findValue(releaseInfo, "MACHINE"); }

OptionalText SystemInfoLinux::getDistroName() const {
    if (auto name = findValue(releaseInfo, "NAME")) return name;
    return findValue(releaseInfo, "ID");
}

OptionalText SystemInfoLinux::getDistroVersion() const { return findValue(releaseInfo, "VERSION_ID"); }
OptionalText SystemInfoLinux::getSerialNumber() const { return findValue(deviceInfo, "serial_number"); }
OptionalText SystemInfoLinux::getDeviceType() const { return findValue(deviceInfo, "device_type"); }
OptionalText SystemInfoLinux::getDeviceName() const { return findValue(deviceInfo, "device_name"); }
OptionalText SystemInfoLinux::getBrand() const { return findValue(deviceInfo, "brand"); }
OptionalText SystemInfoLinux::getHostname() const { return systeminfo::currentHostname(releaseInfo); }

}  // namespace korvane
