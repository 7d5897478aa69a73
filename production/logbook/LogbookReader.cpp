/*
 * Reads text files line by line and joins the logbook with its rotated predecessor, older lines
 * first. An unreadable file counts as empty, so a logbook that was never rotated needs no special
 * case.
 */
#include "LogbookReader.h"

#include <fstream>

namespace korvane::tools::prod {

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return line;
}

std::vector<std::string> ReadNonEmptyLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ReadLogbookLines(const std::string& path) {
    std::vector<std::string> lines = ReadNonEmptyLines(path + ".1");
    const std::vector<std::string> current = ReadNonEmptyLines(path);
    lines.insert(lines.end(), current.begin(), current.end());
    return lines;
}

std::vector<std::string> ReadLogbookTail(const std::string& path, std::size_t n) {
    std::vector<std::string> lines = ReadNonEmptyLines(path);
    // The rotated file is read only when the current one is too short. With n = 5, 3 current and
    // 10 rotated lines give 13, of which the first 8 are erased.
    if (lines.size() < n) {
        std::vector<std::string> rotated = ReadNonEmptyLines(path + ".1");
        lines.insert(lines.begin(), rotated.begin(), rotated.end());
    }
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(n));
    return lines;
}

}  // namespace korvane::tools::prod
