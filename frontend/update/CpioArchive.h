#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// One member of a cpio archive in the "newc" form (magic "070701" or "070702").
struct CpioEntry {
    std::string name;
    std::uint32_t mode = 0;
    std::uint64_t size = 0;
    std::uint64_t dataOffset = 0;  // where the member's bytes begin in the archive

    bool isRegularFile() const { return (mode & 0170000u) == 0100000u; }
};

// Walks the headers of a newc archive from outside: every length is checked against the
// limits below and against the end of the input, member data is skipped, never read.
class CpioArchive {
public:
    static constexpr std::uint32_t kMaxNameSize = 4096;  // name bytes with the closing NUL
    static constexpr std::size_t kMaxEntries = 1000000;

    // The members up to the trailer, or nothing with the reason in error when the archive is
    // malformed or cut short.
    static std::optional<std::vector<CpioEntry>> list(std::istream& input, std::string* error = nullptr);
    static std::optional<std::vector<CpioEntry>> listBytes(const std::string& bytes, std::string* error = nullptr);
    static std::optional<std::vector<CpioEntry>> listFile(const std::string& path, std::string* error = nullptr);

    // True when the archive at path is well formed and holds name as a regular file, and no
    // other member of that name.
    static bool holdsRegularMember(const std::string& path, const std::string& name);
};

}  // namespace korvane
