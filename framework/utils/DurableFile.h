#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/types.h>

namespace korvane::utils {

// A step of a durable write that failed: what it was, with the system's reason ("No space left
// on device") apart.
class DurableFileError : public std::runtime_error {
public:
    DurableFileError(const std::string& what, std::string reason)
        : std::runtime_error(what + ": " + reason), systemReason(std::move(reason)) {}
    const std::string& reason() const { return systemReason; }

private:
    std::string systemReason;
};

// A file that appears under its name whole or not at all: written into a temporary created
// exclusively beside the target (".<name>.XXXXXX", locked while it is written), synchronised to
// storage, then renamed onto the target and the folder synchronised. A temporary not committed
// is removed when the object ends. Every step throws DurableFileError.
// Threads: one at a time per object.
class DurableFile {
public:
    explicit DurableFile(std::string target);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    void append(const void* data, std::size_t size);
    // The content is complete: on storage, with its final mode.
    void finish(mode_t mode);
    // Renames the finished content onto the target and synchronises its folder.
    void commit();
    // Renames the finished content onto the target; durable once its folder is synchronised
    // (syncDirectory), so that files that appear together share one folder sync.
    void commitWithoutFolderSync();

    const std::string& target() const { return targetPath; }

    // Whether a name in a folder is the temporary of a write.
    static bool isTemporaryName(const std::string& name);
    // Removes the temporaries of writes that never ended (a process killed meanwhile) from the
    // folder: those last changed before the time and held by no writer.
    static void removeStaleTemporaries(const std::string& directory, std::filesystem::file_time_type before);

private:
    const std::string targetPath;
    std::string temporaryPath;
    int descriptor = -1;
};

// Writes bytes as the file at path (finished with mode), durable once it answers an empty text;
// otherwise the reason it failed, and nothing of it is left behind. systemReason, when given,
// takes the system's reason alone ("No space left on device").
std::string writeFileDurably(const std::string& path, const std::string& bytes, mode_t mode = 0600,
                             std::string* systemReason = nullptr);

// What a record file at a path holds, read without waiting on what stands there: a symbolic
// link, a FIFO or a device is refused at once.
struct RecordFileRead {
    enum class Found { kNothing, kRead, kNotAFile, kUnreadable };
    Found found = Found::kNothing;
    std::string bytes;
    // Why it was not read (kNotAFile, kUnreadable), with the path.
    std::string why;
};
// At most limit bytes: a longer file is unreadable.
RecordFileRead readRecordFile(const std::string& path, std::size_t limit);

// How a file is set aside: moved, or given a second name while it stays where it is (until the
// caller replaces it there in one write).
enum class SetAside { kMove, kLink };

// Sets the regular file at path aside beside itself under a name no file has yet (path + suffix,
// then path + suffix + ".2", ".3", …), so that nothing set aside before is replaced; the new
// path, or an empty text when nothing was set aside (errorText says why). A file already set
// aside under one of those names (a set-aside cut before the old name was gone) keeps that name.
std::string setAsideFile(const std::string& path, const std::string& suffix, std::string* errorText = nullptr,
                         SetAside how = SetAside::kMove);

// Synchronises a folder's entries to storage (after a rename or an unlink in it).
void syncDirectory(const std::string& directory);

}  // namespace korvane::utils
