/*
 * Decides whether a storage location given as text lies inside the permitted roots and whether it
 * can be used now. Locations and roots are first made canonical, which resolves ".." and symbolic
 * links, and are then compared part by part. The state check is independent of the roots: it looks
 * at existence, the USB mount base and write access, so a caller that needs both answers asks
 * canonicalStorageLocation as well.
 */
#include "StorageRoots.h"

#include "AppPaths.h"
#include "OS.h"
#include "RootPrefix.h"
#include "UsbMountBase.h"
#include "constants/ReportLabels.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace korvane::utils {

namespace {

const std::string USB_MOUNT_BASE_ON_TARGET = "/media/usb";
const std::string SHARE_MOUNT_BASE = "/mnt";
const char* const TEST_STORAGE_ROOT_VARIABLE = "KORVANE_STORAGE_ROOT";

// Off the instrument the mount base lies below KORVANE_ROOT as well, as the USB watcher sees it.
std::string usbMountBase(const Platform& platform) {
    if (platform.targetHardware) return platform.rooted(QString::fromStdString(USB_MOUNT_BASE_ON_TARGET)).toStdString();
    return platform.rooted(QString::fromStdString(rootedPath("/media/" + OS::get_loggedin_username()))).toStdString();
}

// The canonical form of an existing directory, or of a path whose last parts do not exist yet.
std::optional<fs::path> canonical(const std::string& location) {
    if (location.empty()) return std::nullopt;
    std::error_code error;
    // Made absolute first, because weakly_canonical can leave a path relative when none of its
    // parts exist.
    const fs::path path = fs::weakly_canonical(fs::absolute(location, error), error);
    if (error) return std::nullopt;
    return path;
}

// Where path goes on below root (end() when it is root itself), or nothing when it is not inside.
// An empty part (a trailing separator) of root matches nothing.
std::optional<fs::path::iterator> partsBelow(const fs::path& path, const fs::path& root) {
    auto pathPart = path.begin();
    for (const auto& rootPart : root) {
        if (rootPart.empty()) continue;
        // Comparing whole parts keeps "/mnt2/a" out of "/mnt", which a comparison of leading
        // characters would let in.
        if (pathPart == path.end() || *pathPart != rootPart) return std::nullopt;
        ++pathPart;
    }
    return pathPart;
}

bool isInside(const fs::path& path, const fs::path& root) { return partsBelow(path, root).has_value(); }

}  // namespace

std::vector<std::string> storageRoots(const Platform& platform) {
    std::vector<std::string> roots{
        platform.homeDirectory.toStdString() + "/" + constants::REPORT_MAKER_DIR,
        usbMountBase(platform),
        SHARE_MOUNT_BASE,
        AppPaths::getExportStoragePath(platform).toStdString(),
    };
    // The variable adds a root to the list; the others stay permitted.
    if (const char* testRoot = std::getenv(TEST_STORAGE_ROOT_VARIABLE); testRoot != nullptr && *testRoot != '\0')
        roots.emplace_back(testRoot);
    return roots;
}

// Returns the canonical path rather than the text given, so the caller goes on with the path that
// was compared. A root itself counts as inside, and a root that cannot be made canonical is
// skipped.
std::optional<std::string> canonicalInsideRoots(const std::string& location,
                                                const std::vector<std::string>& roots) {
    const auto path = canonical(location);
    if (!path) return std::nullopt;
    for (const auto& root : roots) {
        const auto canonicalRoot = canonical(root);
        if (canonicalRoot && isInside(*path, *canonicalRoot)) return path->string();
    }
    return std::nullopt;
}

bool liesStrictlyBelow(const std::string& location, const std::string& root) {
    const auto path = canonical(location);
    const auto base = canonical(root);
    if (!path || !base) return false;
    const auto below = partsBelow(*path, *base);
    // For root "/mnt", "/mnt/a" leaves the part "a" and passes. The root itself leaves no part, or
    // an empty one after a trailing separator, and is refused.
    return below && *below != path->end() && !(*below)->empty();
}

std::optional<std::string> canonicalStorageLocation(const std::string& location) {
    return canonicalInsideRoots(location, storageRoots());
}

StorageLocationState storageLocationState(const std::string& location) {
    std::error_code error;
    if (location.empty() || !fs::is_directory(location, error)) return StorageLocationState::Missing;
    const auto path = canonical(location);
    const auto mountBase = canonical(usbMountBase());
    // The mount base is the parent of the mounted media and may exist with nothing mounted, so it
    // does not count as a storage location itself.
    if (!path || (mountBase && *path == *mountBase)) return StorageLocationState::Missing;
    // A read-only file system answers EROFS to root too.
    if (::access(location.c_str(), W_OK | X_OK) != 0) return StorageLocationState::NotWritable;
    return StorageLocationState::Available;
}

bool storageLocationAvailable(const std::string& location) {
    return storageLocationState(location) == StorageLocationState::Available;
}

const std::string& storageLocationRefusal(StorageLocationState state) {
    switch (state) {
    case StorageLocationState::Missing: return STORAGE_LOCATION_MISSING;
    case StorageLocationState::NotWritable: return STORAGE_LOCATION_NOT_WRITABLE;
    case StorageLocationState::Available: break;
    }
    // Reached for Available, which has no refusal of its own and gets the general text.
    return STORAGE_LOCATION_UNAVAILABLE;
}

// Keeps the last path part and drops characters outside the permitted set: "../a/b*c.pdf" gives
// "bc.pdf". The result can be empty, as for "a/", so callers must be ready for that.
std::string safeBaseName(const std::string& name) {
    const std::string last = fs::path(name).filename().string();
    std::string safe;
    for (char c : last)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ' ') safe += c;
    // Tested after the filtering, because dropping characters can itself produce a dot name: ".*."
    // becomes "..".
    return safe == "." || safe == ".." ? std::string() : safe;
}

}  // namespace korvane::utils
