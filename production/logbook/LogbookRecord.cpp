/*
 * Maps results to their words and back through one table indexed by the enum's numeric value.
 */
#include "LogbookRecord.h"

#include <array>

namespace korvane::tools::prod {

namespace {
// The order must match LogbookResult, since both directions convert between index and enum by a
// cast.
constexpr std::array<const char*, 6> kResultWords = {"PASSED", "FAILED",  "ERROR",
                                                     "WARNING", "INFO",   "REFUSED"};
}

std::string LogbookResultWord(LogbookResult result) {
    const int value = static_cast<int>(result);
    if (value < 0 || value >= static_cast<int>(kResultWords.size())) return "INFO";
    return kResultWords[static_cast<std::size_t>(value)];
}

std::optional<LogbookResult> ParseLogbookResultWord(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        // Folds ASCII letters only, whatever the locale.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (std::size_t i = 0; i < kResultWords.size(); ++i) {
        if (upper == kResultWords[i]) return static_cast<LogbookResult>(i);
    }
    return std::nullopt;
}

}  // namespace korvane::tools::prod
