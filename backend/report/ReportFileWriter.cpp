#include "report/ReportFileWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::report {

namespace {

thread_local std::string writeFailure;

[[noreturn]] void fail(const std::string& what, const std::string& path) {
    writeFailure = std::strerror(errno);
    throw std::runtime_error(what + " " + path + ": " + writeFailure);
}

constexpr std::size_t kTemporarySuffixLength = 7;  // "." and the six characters of mkstemp

// A temporary's name: "." + the target's name + "." + six characters.
bool isTemporaryName(const std::string& name) {
    if (name.size() < 1 + 1 + kTemporarySuffixLength || name[0] != '.') return false;
    if (name[name.size() - kTemporarySuffixLength] != '.') return false;
    const std::string target = name.substr(1, name.size() - 1 - kTemporarySuffixLength);
    return !target.empty() && target[0] != '.' && target.find('.') != std::string::npos;
}

}  // namespace

std::string lastWriteFailure() { return writeFailure; }
void clearWriteFailure() { writeFailure.clear(); }
void noteWriteFailure(const std::string& reason) {
    if (writeFailure.empty()) writeFailure = reason;
}

// Removes the temporary file unless it was renamed onto the target. While it is written it is
// locked, so that a clean-up of another export leaves it alone.
class TemporaryReportFile {
public:
    explicit TemporaryReportFile(const std::string& target) {
        const std::filesystem::path path(target);
        std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        descriptor = ::mkstemp(name.data());
        if (descriptor < 0) fail("cannot create a temporary file for", target);
        this->name = name.data();
        ::flock(descriptor, LOCK_EX | LOCK_NB);
    }
    ~TemporaryReportFile() {
        if (descriptor >= 0) ::close(descriptor);
        if (!name.empty()) ::unlink(name.c_str());
    }
    TemporaryReportFile(const TemporaryReportFile&) = delete;
    TemporaryReportFile& operator=(const TemporaryReportFile&) = delete;

    void append(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(descriptor, data, size);
            if (written < 0) {
                if (errno == EINTR) continue;
                fail("cannot write", name);
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    // The content is complete: on storage, with the file's final mode.
    void finish() {
        if (::fchmod(descriptor, 0644) != 0) fail("cannot set the mode of", name);
        if (::fsync(descriptor) != 0) fail("fsync failed for", name);
    }

    void commit(const std::string& target) {
        if (::rename(name.c_str(), target.c_str()) != 0) fail("cannot rename onto", target);
        name.clear();
        const int closed = ::close(descriptor);
        descriptor = -1;
        if (closed != 0) fail("cannot close", target);
    }

private:
    int descriptor = -1;
    std::string name;
};

void ReportFileWriter::write(const std::string& path, const std::function<void(const Sink&)>& producer) {
    TemporaryReportFile file(path);
    producer([&file](const std::uint8_t* data, std::size_t size) { file.append(data, size); });
    file.finish();
    file.commit(path);
}

void ReportFileWriter::removeStaleTemporaries(const std::string& directory, std::filesystem::file_time_type before) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryName(name) || !entry.is_regular_file(error)) continue;
        const auto changed = entry.last_write_time(error);
        if (error || changed >= before) continue;
        const int descriptor = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0) continue;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
        ::close(descriptor);
    }
}

ReportFileBatch::ReportFileBatch() = default;
ReportFileBatch::~ReportFileBatch() = default;

void ReportFileBatch::add(const std::string& path,
                          const std::function<void(const ReportFileWriter::Sink&)>& producer) {
    auto file = std::make_unique<TemporaryReportFile>(path);
    producer([&file](const std::uint8_t* data, std::size_t size) { file->append(data, size); });
    file->finish();
    files.emplace_back(std::move(file), path);
}

void ReportFileBatch::commit() {
    for (auto& [file, target] : files) file->commit(target);
    files.clear();
}

}  // namespace korvane::report
