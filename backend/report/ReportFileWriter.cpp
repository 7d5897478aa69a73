#include "report/ReportFileWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::report {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Removes the temporary file unless it was renamed onto the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        const std::filesystem::path path(target);
        std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        descriptor = ::mkstemp(name.data());
        if (descriptor < 0) fail("cannot create a temporary file for", target);
        this->name = name.data();
    }
    ~TemporaryFile() {
        if (descriptor >= 0) ::close(descriptor);
        if (!name.empty()) ::unlink(name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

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

    void commit(const std::string& target) {
        if (::fchmod(descriptor, 0644) != 0) fail("cannot set the mode of", name);
        if (::fsync(descriptor) != 0) fail("fsync failed for", name);
        const int closed = ::close(descriptor);
        descriptor = -1;
        if (closed != 0) fail("cannot close", name);
        if (::rename(name.c_str(), target.c_str()) != 0) fail("cannot rename onto", target);
        name.clear();
    }

private:
    int descriptor = -1;
    std::string name;
};

}  // namespace

void ReportFileWriter::write(const std::string& path, const std::function<void(const Sink&)>& producer) {
    TemporaryFile file(path);
    producer([&file](const std::uint8_t* data, std::size_t size) { file.append(data, size); });
    file.commit(path);
}

}  // namespace korvane::report
