/*
 * Gives tests S-record files to work on: bytes go into a .bin file, srec_cat turns that into a
 * .srec file, and its lines can be read back, edited and written under another name. Everything
 * lives in one temporary directory that is made and removed with the object, so a returned path is
 * good only while the object lives.
 */
#include "SRecordImages.h"

#include <Poco/Process.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvane::flashkit::testing {

SRecordImages::SRecordImages() {
    // mkdtemp replaces the six X's in place, so this must be a writable array.
    char pattern[] = "/tmp/korvane-srec-XXXXXX";
    dir = ::mkdtemp(pattern);
}

SRecordImages::~SRecordImages() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string SRecordImages::binary(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir + "/" + name + ".bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string SRecordImages::image(const std::string& name, const std::vector<uint8_t>& bytes, uint32_t offset,
                                 const std::vector<std::string>& options) {
    const std::string output = dir + "/" + name + ".srec";
    std::vector<std::string> arguments{binary(name, bytes), "-binary", "-offset", std::to_string(offset), "-o", output};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // No shell takes part, so a name with a blank such as "s3 start" stays one argument.
    Poco::ProcessHandle handle = Poco::Process::launch("srec_cat", arguments);
    if (handle.wait() != 0) throw std::runtime_error("srec_cat failed for " + name);
    return output;
}

std::vector<std::string> SRecordImages::lines(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> result;
    // getline drops only the "\n"; a CRLF file keeps "\r" at the end of each line.
    std::string line;
    while (std::getline(in, line)) result.push_back(line);
    return result;
}

std::string SRecordImages::write(const std::string& name, const std::vector<std::string>& lines) const {
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    for (const auto& line : lines) out << line << "\n";
    return path;
}

std::vector<uint8_t> firmwareBytes(const std::string& version, std::size_t size) {
    std::vector<uint8_t> bytes(size);
    // 7 is odd, so the pattern runs through all 256 values before it repeats: 3, 10, 17, ..., 255
    // at i = 36, then 6.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + 3) & 0xFF);
    const std::string text = "KORVANE " + version + " ";
    // The copy is not bounded by size, which must be at least the text's length: 15 for "v1.2.3".
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

}  // namespace korvane::flashkit::testing
