#include "ReleaseFileParser.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace korvane::systeminfo {

namespace {

const char* const RELEASE_FILE_MARKER = "korvane_release_";

std::optional<InfoEntry> searchPair(const std::string& line, const std::regex& pattern) {
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) return std::nullopt;
    return InfoEntry{match[1].str(), match[2].str()};
}

template <typename Parse>
void readLines(std::istream& in, InfoTable& table, Parse parse) {
    std::string line;
    while (std::getline(in, line)) {
        if (auto entry = parse(line)) table[entry->first] = std::move(entry->second);
    }
}

}  // namespace

std::optional<InfoEntry> parseReleaseLine(const std::string& line) {
    static const std::regex pattern(R"RE((\w+)\s*=\s*"([^"]*)")RE", std::regex::ECMAScript);
    return searchPair(line, pattern);
}

std::optional<InfoEntry> parseOsReleaseLine(const std::string& line) {
    static const std::regex pattern(R"RE((\w+)=(.+))RE", std::regex::ECMAScript);
    auto entry = searchPair(line, pattern);
    if (!entry) return entry;
    std::string& value = entry->second;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return entry;
}

void readReleaseDirectory(const std::string& directory, InfoTable& table) {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::error_code error;
        if (!entry.is_regular_file(error)) continue;
        if (entry.path().string().find(RELEASE_FILE_MARKER) == std::string::npos) continue;
        std::ifstream in(entry.path());
        if (!in) continue;
        readLines(in, table, parseReleaseLine);
    }
}

bool readOsReleaseFile(const std::string& path, InfoTable& table) {
    std::ifstream in(path);
    if (!in) return false;
    readLines(in, table, parseOsReleaseLine);
    return true;
}

}  // namespace korvane::systeminfo
