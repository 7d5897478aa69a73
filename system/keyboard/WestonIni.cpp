#include "WestonIni.h"

#include <sstream>
#include <vector>

namespace korvane::system {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string> sectionOf(const std::string& line) {
    const std::string text = trimmed(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    return trimmed(text.substr(1, text.size() - 2));
}

bool isKeyLine(const std::string& line, const std::string& key) {
    const std::string text = trimmed(line);
    if (text.empty() || text.front() == '#') return false;
    const auto equals = text.find('=');
    return equals != std::string::npos && trimmed(text.substr(0, equals)) == key;
}

// Lines [begin, end) of the first section of the name; begin is the header's line.
bool findSection(const std::vector<std::string>& lines, const std::string& section, std::size_t& begin,
                 std::size_t& end) {
    for (begin = 0; begin < lines.size(); ++begin) {
        if (sectionOf(lines[begin]) == section) break;
    }
    if (begin == lines.size()) return false;
    for (end = begin + 1; end < lines.size() && !sectionOf(lines[end]); ++end) {
    }
    return true;
}

}  // namespace

std::optional<std::string> westonIniValue(const std::string& text, const std::string& section, const std::string& key) {
    const std::vector<std::string> lines = linesOf(text);
    std::size_t begin = 0, end = 0;
    if (!findSection(lines, section, begin, end)) return std::nullopt;
    for (std::size_t index = begin + 1; index < end; ++index) {
        if (isKeyLine(lines[index], key)) {
            const std::string line = trimmed(lines[index]);
            return trimmed(line.substr(line.find('=') + 1));
        }
    }
    return std::nullopt;
}

std::string withWestonIniValue(const std::string& text, const std::string& section, const std::string& key,
                               const std::string& value) {
    std::vector<std::string> lines = linesOf(text);
    const std::string entry = key + "=" + value;
    std::size_t begin = 0, end = 0;
    if (!findSection(lines, section, begin, end)) {
        if (!lines.empty() && !trimmed(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    } else {
        bool replaced = false;
        for (std::size_t index = begin + 1; index < end && !replaced; ++index) {
            if (isKeyLine(lines[index], key)) {
                lines[index] = entry;
                replaced = true;
            }
        }
        if (!replaced) {
            std::size_t at = end;  // after the section's last non-blank line
            while (at > begin + 1 && trimmed(lines[at - 1]).empty()) --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        }
    }
    std::string result;
    for (const std::string& line : lines) result += line + "\n";
    return result;
}

}  // namespace korvane::system
