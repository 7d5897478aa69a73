#pragma once

// A real directory made read-only while the object lives. Where the process may mount, the
// directory becomes a read-only file system (a read-only bind mount of itself), as a
// write-protected stick is mounted, which stops root as well; elsewhere its mode loses the write
// bits, which stops every user but root. made() is false where neither holds: root without the
// right to mount.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace korvane::testsupport {

class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string directory) : path(std::move(directory)) {
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            mounted = true;
            readOnly = ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else if (::geteuid() != 0 && ::stat(path.c_str(), &before) == 0) {
            readOnly = changedMode = ::chmod(path.c_str(), 0555) == 0;
        }
    }
    ~ReadOnlyDirectory() {
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
        if (changedMode) ::chmod(path.c_str(), before.st_mode & 07777);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    bool made() const { return readOnly; }

private:
    std::string path;
    struct stat before {};
    bool mounted = false;
    bool changedMode = false;
    bool readOnly = false;
};

}  // namespace korvane::testsupport
