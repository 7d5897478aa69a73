/*
 * Replaces text in a copy, left to right; the time variant formats the clock once, so all
 * placeholders in a text get the same time.
 */
#include "TextUtils.h"

#include "DateTimeUtils.h"

namespace korvane::utils {

std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
    std::string result = text;
    // An empty search matches at every position, so the loop below would not end.
    if (search.empty()) return result;
    // Continues behind the inserted text: "a" to "aa" turns "aa" into "aaaa" and stops.
    for (std::size_t position = result.find(search); position != std::string::npos;
         position = result.find(search, position + replacement.size())) {
        result.replace(position, search.size(), replacement);
    }
    return result;
}

std::string replacePlaceholderWithCurrentTime(const std::string& text, const std::string& placeholder,
                                              const std::string& timeFormat) {
    return replaceAll(text, placeholder, getCurrentTimeString(timeFormat));
}

}  // namespace korvane::utils
