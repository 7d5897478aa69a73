/*
 * Picks single values out of timedatectl's texts by plain separator search, and leaves the checks
 * of server names and clock texts to the utils helpers.
 */
#include "TimeTexts.h"

#include "utils/DateTimeUtils.h"
#include "utils/NetworkAddress.h"


#include <vector>

namespace korvane::system_service {

namespace {
// Empty parts are kept, so two blanks in a row shift the words after them. The separator must not
// be empty, or the loop would find it at the same place without end.
std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + separator.size()) {
        parts.push_back(text.substr(start, found - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}
}  // namespace

bool isTimeServerName(const std::string& text) { return utils::isHostNameOrIpv4(text); }

bool isUtcTimeText(const std::string& text) { return utils::isUtcClockText(text); }

std::optional<std::string> dateAndTimeOf(const std::string& timedatectlTime) {
    const std::vector<std::string> words = splitAt(timedatectlTime, " ");
    if (words.size() < 3) return std::nullopt;
    return words[1] + " " + words[2];
}

std::string transmitTimestampOf(const std::string& ntpMessage) {
    static const std::string key = "TransmitTimestamp=";
    for (const std::string& field : splitAt(ntpMessage, ", ")) {
        if (field.compare(0, key.size(), key) != 0) continue;
        const std::string rest = field.substr(key.size());
        // Cuts at a further '='; without one, find gives npos and substr keeps the whole rest.
        return rest.substr(0, rest.find('='));
    }
    return {};
}

}  // namespace korvane::system_service
