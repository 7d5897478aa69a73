#include "frontend/update/CpioArchive.h"

#include <array>
#include <fstream>
#include <sstream>

namespace korvane {

namespace {

constexpr std::size_t kHeaderSize = 110;
constexpr std::uint64_t kAlign = 4;

bool fail(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
}

std::optional<std::uint32_t> hexField(const char* text) {
    std::uint32_t value = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = text[i];
        std::uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else return std::nullopt;
        value = (value << 4) | digit;
    }
    return value;
}

std::uint64_t padded(std::uint64_t offset) { return (offset + kAlign - 1) / kAlign * kAlign; }

// The length of the input, leaving it at its start.
std::optional<std::uint64_t> inputLength(std::istream& input) {
    input.seekg(0, std::ios::end);
    const std::streamoff end = input.tellg();
    input.seekg(0, std::ios::beg);
    if (end < 0 || !input) return std::nullopt;
    return static_cast<std::uint64_t>(end);
}

}  // namespace

std::optional<std::vector<CpioEntry>> CpioArchive::list(std::istream& input, std::string* error) {
    const auto length = inputLength(input);
    if (!length) {
        fail(error, "archive cannot be read");
        return std::nullopt;
    }
    std::vector<CpioEntry> entries;
    std::uint64_t offset = 0;
    std::array<char, kHeaderSize> header{};
    while (true) {
        if (entries.size() >= kMaxEntries) {
            fail(error, "too many members");
            return std::nullopt;
        }
        if (*length - offset < kHeaderSize) {
            fail(error, "archive ends inside a header");
            return std::nullopt;
        }
        input.seekg(static_cast<std::streamoff>(offset));
        if (!input.read(header.data(), kHeaderSize)) {
            fail(error, "archive cannot be read");
            return std::nullopt;
        }
        const std::string magic(header.data(), 6);
        if (magic != "070701" && magic != "070702") {
            fail(error, "not a newc header");
            return std::nullopt;
        }
        const auto mode = hexField(header.data() + 14);
        const auto fileSize = hexField(header.data() + 54);
        const auto nameSize = hexField(header.data() + 94);
        for (std::size_t field = 6; field < kHeaderSize; field += 8) {
            if (!hexField(header.data() + field)) {
                fail(error, "header field is not hexadecimal");
                return std::nullopt;
            }
        }
        if (*nameSize == 0 || *nameSize > kMaxNameSize) {
            fail(error, "member name size out of range");
            return std::nullopt;
        }
        const std::uint64_t nameOffset = offset + kHeaderSize;
        if (*length - nameOffset < *nameSize) {
            fail(error, "archive ends inside a member name");
            return std::nullopt;
        }
        std::string name(*nameSize, '\0');
        if (!input.read(name.data(), static_cast<std::streamsize>(*nameSize))) {
            fail(error, "archive cannot be read");
            return std::nullopt;
        }
        if (name.back() != '\0' || name.find('\0') != name.size() - 1) {
            fail(error, "member name is not terminated");
            return std::nullopt;
        }
        name.pop_back();
        const std::uint64_t dataOffset = padded(nameOffset + *nameSize);
        if (name == "TRAILER!!!") return entries;
        if (dataOffset > *length || *length - dataOffset < *fileSize) {
            fail(error, "archive ends inside member data");
            return std::nullopt;
        }
        entries.push_back(CpioEntry{std::move(name), *mode, *fileSize, dataOffset});
        offset = padded(dataOffset + *fileSize);
    }
}

std::optional<std::vector<CpioEntry>> CpioArchive::listBytes(const std::string& bytes, std::string* error) {
    std::istringstream input(bytes);
    return list(input, error);
}

std::optional<std::vector<CpioEntry>> CpioArchive::listFile(const std::string& path, std::string* error) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        fail(error, "archive cannot be opened");
        return std::nullopt;
    }
    return list(input, error);
}

bool CpioArchive::holdsRegularMember(const std::string& path, const std::string& name) {
    const auto entries = listFile(path);
    if (!entries) return false;
    int regular = 0;
    for (const auto& entry : *entries) {
        if (entry.name != name) continue;
        if (!entry.isRegularFile()) return false;
        ++regular;
    }
    return regular == 1;
}

}  // namespace korvane
