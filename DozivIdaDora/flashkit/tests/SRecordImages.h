#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::flashkit::testing {

// A private directory for S-record images that Debian's srec_cat makes from small binaries.
class SRecordImages {
public:
    SRecordImages();
    ~SRecordImages();

    // Writes the bytes as name.bin and returns its path.
    std::string binary(const std::string& name, const std::vector<uint8_t>& bytes);
    // srec_cat <binary> -binary -offset <offset> -o <name>.srec <options...>; the .srec path.
    std::string image(const std::string& name, const std::vector<uint8_t>& bytes, uint32_t offset,
                      const std::vector<std::string>& options = {});
    std::vector<std::string> lines(const std::string& path) const;
    std::string write(const std::string& name, const std::vector<std::string>& lines) const;
    const std::string& directory() const { return dir; }

private:
    std::string dir;
};

// Bytes that start with a version text, padded with a counting pattern.
std::vector<uint8_t> firmwareBytes(const std::string& version, std::size_t size);

}  // namespace korvane::flashkit::testing
