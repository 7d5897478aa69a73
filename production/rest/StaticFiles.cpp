#include "StaticFiles.h"

#include <array>
#include <utility>

namespace korvane::tools::prod::rest {

namespace {
const std::array<std::pair<const char*, const char*>, 7> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".json", "application/json; charset=utf-8"},
}};
}  // namespace

bool isValidFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.' || name.find("..") != std::string::npos) return false;
    for (const unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '.' && c != '_') return false;
    return true;
}

std::string mimeTypeFor(const std::string& name) {
    for (const auto& [ending, type] : kContentTypes) {
        const std::string suffix(ending);
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return type;
    }
    return "";
}

}  // namespace korvane::tools::prod::rest
