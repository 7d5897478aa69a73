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

// Valid JSON nested far deeper than any import file: 300 000 objects (1.8 MB), 1 000 000
// arrays (2 MB).
inline std::string nestedObjects() {
    std::string text;
    for (int i = 0; i < 300000; ++i) text += "{\"a\":";
    return text + "1" + std::string(300000, '}');
}
inline std::string nestedArrays() { return std::string(1000000, '[') + std::string(1000000, ']'); }
inline constexpr char kTooDeep[] = "nested deeper than 64 levels";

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
        {"nested objects", write("objects", nestedObjects()), common::kInvalidFileContent, kTooDeep},
        {"nested arrays", write("arrays", nestedArrays()), common::kInvalidFileContent, kTooDeep},
        {"truncated", write("truncated", sound.substr(0, sound.size() / 2)), common::kInvalidFileContent, "truncated"},
        {"empty", write("empty", ""), common::kInvalidFile, "empty"},
        {"garbage", write("garbage", "<<garbage>> ]] 12"), common::kInvalidFileContent, "not JSON"},
        {"UTF-16", write("utf16", utf16), common::kInvalidFileContent, "not UTF-8"},
        {"Latin-1", write("latin1", "{\"name\": \"Caf\xe9\"}"), common::kInvalidFileContent, "not UTF-8"},
        // The last character cut off by the end of the file: the check reads no byte beyond it.
        {"cut two-byte character", write("cut2", "{\"name\": \"Caf\xc3"), common::kInvalidFileContent,
         "truncated: it ends inside a character"},
        {"cut three-byte character", write("cut3", "{\"name\": \"\xe2\x82"), common::kInvalidFileContent,
         "truncated: it ends inside a character"},
        {"cut four-byte character", write("cut4", "{\"name\": \"\xf0"), common::kInvalidFileContent,
         "truncated: it ends inside a character"},
        {"broken character at the end", write("broken2", "{\"name\": \"\xc3" "a"), common::kInvalidFileContent,
         "not UTF-8 text (byte 10)"},
        {"lone continuation byte at the end", write("lone", "{\"name\": \"\x82"), common::kInvalidFileContent,
         "not UTF-8 text (byte 10)"},
        {"oversized", oversized, common::kInvalidFile, "too large"},
    };
}

}  // namespace korvane::testsupport
