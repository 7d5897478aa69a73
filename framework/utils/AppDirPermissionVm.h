#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <utility>

namespace korvane::utils {

// Hands a directory that a service started with sudo created below the user's home back to
// the user who invoked sudo. Used on development computers only.
class AppDirPermissionVm {
public:
    using Owner = std::pair<std::uint32_t, std::uint32_t>;  // user id, group id

    virtual Owner getTargetOwner();
    virtual bool getFileStats(const char* path, struct stat& status);
    virtual bool needsOwnershipChange(const char* path, const struct stat& status, const Owner& owner);
    virtual bool changeOwnership(const char* path, const Owner& owner);
    virtual ~AppDirPermissionVm() = default;

    bool changeOwnershipAppDirVm(const char* path);
};

}  // namespace korvane::utils
