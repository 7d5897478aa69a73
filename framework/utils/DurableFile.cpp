/*
 * Replaces files so that a reader finds the old content or the finished new one, reads record
 * files without blocking, and sets files aside under unused names. A DurableFile is used in a
 * fixed order: the constructor creates the temporary, append fills it, finish sets the mode and
 * syncs, and a commit renames it. Finishing after the rename would let a power cut leave the
 * target's name on content that never reached storage. descriptor and temporaryPath record what
 * the object still owns, and the destructor releases just that.
 */
#include "utils/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::utils {

namespace {

constexpr std::size_t kTemporarySuffixLength = 7;  // "." and the six characters of mkstemp

// Reads errno for the reason, so call it directly after the failed call, before anything else can
// overwrite it.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw DurableFileError(what + " " + path, std::strerror(errno));
}

}  // namespace

// The temporary sits in the target's own folder because rename works only within one file system.
// For "/data/a.json" the pattern is "/data/.a.json.XXXXXX". If creation fails the destructor does
// not run, and there is nothing to release yet.
DurableFile::DurableFile(std::string target) : targetPath(std::move(target)) {
    const std::filesystem::path path(targetPath);
    const std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkostemp writes the characters it chose into its argument, so it needs a writable,
    // zero-terminated copy of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) fail("cannot create a temporary file for", targetPath);
    temporaryPath = name.data();
    // Held while written, so that a clean-up of stale temporaries leaves it alone.
    ::flock(descriptor, LOCK_EX | LOCK_NB);
}

DurableFile::~DurableFile() {
    if (descriptor >= 0) ::close(descriptor);
    if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
}

void DurableFile::append(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked; the loop then goes on with the rest. A call
        // interrupted by a signal before it wrote anything is repeated with the same range.
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for fail to report.
            if (written == 0) errno = EIO;
            fail("cannot write", temporaryPath);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void DurableFile::finish(mode_t mode) {
    // The mode is set before fsync so that it is synchronised together with the content. Until
    // here the file has the owner-only mode that mkostemp gives it.
    if (::fchmod(descriptor, mode) != 0) fail("cannot set the mode of", temporaryPath);
    if (::fsync(descriptor) != 0) fail("fsync failed for", temporaryPath);
}

void DurableFile::commit() {
    commitWithoutFolderSync();
    syncDirectory(std::filesystem::path(targetPath).parent_path().string());
}

void DurableFile::commitWithoutFolderSync() {
    if (::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) fail("cannot rename onto", targetPath);
    // After the rename the temporary name no longer exists. Forgetting it here, ahead of the close
    // check, keeps the destructor from unlinking that name even when fail throws below.
    temporaryPath.clear();
    const int closed = ::close(descriptor);
    // Reset before fail can throw: the destructor would otherwise close the same number again,
    // which may by then belong to another file.
    descriptor = -1;
    if (closed != 0) fail("cannot close", targetPath);
}

// ".a.json.Ab12Cd" has 14 characters: the dot at index 7 splits off the suffix and leaves
// "a.json", which has an extension, so it matches. ".bashrc.backup" splits the same way into
// "bashrc", which has no dot, and is left alone.
bool DurableFile::isTemporaryName(const std::string& name) {
    // "." + the target's name + "." + six characters; targets have an extension.
    if (name.size() < 1 + 1 + kTemporarySuffixLength || name[0] != '.') return false;
    if (name[name.size() - kTemporarySuffixLength] != '.') return false;
    const std::string target = name.substr(1, name.size() - 1 - kTemporarySuffixLength);
    return !target.empty() && target[0] != '.' && target.find('.') != std::string::npos;
}

void DurableFile::removeStaleTemporaries(const std::string& directory, std::filesystem::file_time_type before) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryName(name) || !entry.is_regular_file(error)) continue;
        const auto changed = entry.last_write_time(error);
        // The age test also protects a temporary that its constructor has created but not locked
        // yet, as long as `before` lies earlier than that moment.
        if (error || changed >= before) continue;
        // The entry may have been exchanged since it was checked, so the open neither follows a
        // link nor waits on a FIFO.
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // The kernel drops a lock when its holder dies, so getting it means that no writer is
        // left. The name is removed while the lock is still held.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

std::string writeFileDurably(const std::string& path, const std::string& bytes, mode_t mode, std::string* systemReason) {
    try {
        // An exception destroys this object before the handler runs, so an uncommitted temporary
        // is already gone when the reason is returned. Exceptions other than DurableFileError pass
        // through to the caller.
        DurableFile file(path);
        file.append(bytes.data(), bytes.size());
        file.finish(mode);
        file.commit();
        return "";
    } catch (const DurableFileError& error) {
        if (systemReason) *systemReason = error.reason();
        return error.what();
    }
}

RecordFileRead readRecordFile(const std::string& path, std::size_t limit) {
    RecordFileRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer: found stays kNothing and why stays empty.
        if (errno == ENOENT) return read;
        read.found = errno == ELOOP ? RecordFileRead::Found::kNotAFile : RecordFileRead::Found::kUnreadable;
        read.why = path + (errno == ELOOP ? std::string(" is no regular file") : ": " + std::string(std::strerror(errno)));
        return read;
    }
    struct stat there {};
    // Checked on the open descriptor, so the answer concerns the very file that is read below,
    // whatever happens to the path meanwhile.
    if (::fstat(fd, &there) != 0 || !S_ISREG(there.st_mode)) {
        ::close(fd);
        read.found = RecordFileRead::Found::kNotAFile;
        read.why = path + " is no regular file";
        return read;
    }
    read.found = RecordFileRead::Found::kRead;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.found = RecordFileRead::Found::kUnreadable;
            read.why = path + ": " + std::strerror(errno);
            break;
        }
        if (n == 0) break;
        read.bytes.append(buffer, static_cast<std::size_t>(n));
        // Tested after each chunk, so memory stays within limit plus one buffer. With a limit of
        // 10000, a first chunk of 8192 passes and a second full one makes 16384 and stops the
        // loop; a file of exactly 10000 bytes is accepted.
        if (read.bytes.size() > limit) {
            read.found = RecordFileRead::Found::kUnreadable;
            read.why = path + ": larger than a record can be";
            break;
        }
    }
    ::close(fd);
    // Bytes gathered before an error or the limit are dropped, so a caller never sees part of a
    // record.
    if (read.found != RecordFileRead::Found::kRead) read.bytes.clear();
    return read;
}

std::string setAsideFile(const std::string& path, const std::string& suffix, std::string* errorText, SetAside how) {
    const auto failed = [errorText](const std::string& why) {
        if (errorText) *errorText = why;
        return std::string();
    };
    struct stat there {};
    // lstat looks at a symbolic link itself, so links are refused below. The device and inode kept
    // here identify the file when a candidate name turns out to be taken.
    if (::lstat(path.c_str(), &there) != 0) return failed(path + ": " + std::strerror(errno));
    if (!S_ISREG(there.st_mode)) return failed(path + " is no regular file");
    constexpr int kMostTries = 1000;
    for (int n = 1; n <= kMostTries; ++n) {
        const std::string aside = path + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
        // A hard link fails on a name that exists: nothing set aside is ever replaced.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (how == SetAside::kMove) ::unlink(path.c_str());
            syncDirectory(std::filesystem::path(path).parent_path().string());
            return aside;
        }
        if (errno != EEXIST) return failed("cannot set " + path + " aside: " + std::strerror(errno));
        // Set aside under this name before, cut before the old name was gone: that is finished.
        struct stat taken {};
        // With kLink the original name stays, so calling again before the path is replaced ends
        // here and returns the same name instead of adding another link.
        if (::lstat(aside.c_str(), &taken) == 0 && taken.st_dev == there.st_dev && taken.st_ino == there.st_ino) {
            if (how == SetAside::kMove) ::unlink(path.c_str());
            syncDirectory(std::filesystem::path(path).parent_path().string());
            return aside;
        }
    }
    return failed("cannot set " + path + " aside: too many set aside");
}

// Best effort: a folder that cannot be opened or synchronised is not reported. An empty text, the
// parent of a bare file name, means the current folder.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace korvane::utils
