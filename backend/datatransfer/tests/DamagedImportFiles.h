#pragma once

// Import files that are damaged rather than of another format, made from a sound file's text.
#include "korvane_datastructures_common.pb.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korvane::testsupport {

struct DamagedImportFile {
    std::string name;
    std::filesystem::path path;
    proto::korvane::ds::common::DataTransferStatusType expected;
    std::string reason;  // a part of the reply's error text
};

inline std::vector<DamagedImportFile> writeDamagedImportFiles(const std::filesystem::path& dir,
                                                              const std::string& sound) {
    namespace common = proto::korvane::ds::common;
    auto write = [&](const std::string& name, const std::string& bytes) {
        const auto path = dir / (name + ".json");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    std::string utf16 = "\xff\xfe";
    for (const char c : sound) utf16 += std::string{c, '\0'};
    const auto oversized = write("oversized", sound);
    std::filesystem::resize_file(oversized, 256 * 1024 * 1024 + 1);  // sparse: refused by its size alone
    return {
        {"truncated", write("truncated", sound.substr(0, sound.size() / 2)), common::kInvalidFileContent, "truncated"},
        {"empty", write("empty", ""), common::kInvalidFile, "empty"},
        {"garbage", write("garbage", "<<garbage>> ]] 12"), common::kInvalidFileContent, "not JSON"},
        {"UTF-16", write("utf16", utf16), common::kInvalidFileContent, "not UTF-8"},
        {"Latin-1", write("latin1", "{\"name\": \"Caf\xe9\"}"), common::kInvalidFileContent, "not UTF-8"},
        {"oversized", oversized, common::kInvalidFile, "too large"},
    };
}

}  // namespace korvane::testsupport
