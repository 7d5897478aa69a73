#include "FirmwareVersion.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

std::string formatVersion(uint64_t version) {
    return "v" + std::to_string((version >> 32) & 0xFFFF) + "." + std::to_string((version >> 16) & 0xFFFF) + "." +
           std::to_string(version & 0xFFFF);
}

uint64_t parseVersion(const std::string& text) {
    const std::string digits = text.rfind('v', 0) == 0 ? text.substr(1) : text;
    std::vector<uint64_t> parts;
    std::istringstream in(digits);
    std::string piece;
    const std::invalid_argument format("Version string must be in format major.minor.patch");
    while (std::getline(in, piece, '.')) {
        try {
            std::size_t used = 0;
            parts.push_back(std::stoull(piece, &used, 10) & 0xFFFF);
            if (used != piece.size()) throw format;
        } catch (const std::logic_error&) {
            throw format;
        }
    }
    if (parts.size() != 3 || (!digits.empty() && digits.back() == '.')) throw format;
    return makeVersion(parts[0], parts[1], parts[2]);
}

std::optional<std::string> versionInSRecordFile(const std::string& path) {
    std::ifstream in(path);
    std::string collected, line;
    for (int i = 0; i < 2 && std::getline(in, line); ++i) {
        if (line.size() < 8) throw std::invalid_argument("S-record line too short: " + line);
        const long count = std::stol(line.substr(2, 2), nullptr, 16);
        const std::string data = line.substr(8, static_cast<std::size_t>(std::max(0L, 2 * (count - 3))));
        for (std::size_t at = 0; at < data.size(); at += 2) {
            const std::string pair = data.substr(at, 2);
            std::size_t used = 0;
            const int value = std::stoi(pair, &used, 16);
            if (used != pair.size()) throw std::invalid_argument("S-record data not hexadecimal: " + line);
            collected += static_cast<char>(value);
        }
    }
    std::smatch match;
    static const std::regex pattern("v\\d+\\.\\d+\\.\\d+");
    if (!std::regex_search(collected, match, pattern)) return std::nullopt;
    return match.str();
}
