/*
 * Matches names against patterns given as text and reports failures in the log instead of throwing
 * them. The directory search calls isRegexMatch for each regular file, so a pattern that does not
 * compile logs one line per file and finds nothing.
 */
#include "RegexMatch.h"

#include "logging/Logger.h"

#include <filesystem>
#include <regex>

namespace korvane::utils {

using korvane::logging::logError;
namespace fs = std::filesystem;

bool isRegexMatch(const std::string& text, const std::string& pattern) {
    try {
        return std::regex_match(text, std::regex(pattern, std::regex::ECMAScript));
    } catch (const std::regex_error& e) {
        logError() << "isRegexMatch: Regex error: " << e.what();
        return false;
    }
}

std::vector<std::string> findFilesInDirMatchingRegex(const std::string& directory, const std::string& pattern) {
    std::vector<std::string> found;
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        logError() << "findFilesInDirMatchingRegex: Directory not found or is not a directory: " << directory;
        return found;
    }
    fs::directory_iterator entry(directory, error);
    // A failed increment ends the loop; the files found until then are still returned.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        // A separate code lets an entry with an unreadable status be skipped without ending the
        // listing.
        std::error_code statusError;
        if (!entry->is_regular_file(statusError)) continue;
        if (isRegexMatch(entry->path().filename().string(), pattern)) found.push_back(entry->path().string());
    }
    if (error) logError() << "findFilesInDirMatchingRegex: Filesystem error: " << error.message();
    return found;
}

}  // namespace korvane::utils
