/*
 * Cuts the text at commas and skips empty items; pairs before a bad one have already been applied.
 */
#include "SimSettings.h"

#include <sstream>

bool forEachSetting(const std::string& settings, std::string& error,
                    const std::function<bool(const std::string& key, const std::string& value)>& apply) {
    std::istringstream in(settings);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) continue;
        // Only the first equals sign splits: "a=b=c" gives key "a" and value "b=c".
        const auto equals = item.find('=');
        if (equals == std::string::npos) {
            error = "expected key=value: " + item;
            return false;
        }
        if (!apply(item.substr(0, equals), item.substr(equals + 1))) return false;
    }
    return true;
}
