/*
 * Compiles the pattern anew for every call and matches within one try block, so a std::regex_error
 * from either step ends as false.
 */
#include "frontend/core/validators/UsrMgrGeneralUtils.h"

#include <exception>
#include <iostream>
#include <regex>

bool UsrMgrGeneralUtils::RegexMatch(const std::string& text, const std::string& pattern) {
    try {
        return std::regex_match(text, std::regex(pattern, std::regex::ECMAScript));
    } catch (const std::exception& error) {
        std::cout << "Exception in UsrMgrGeneralUtils::RegexMatch. Error:" << error.what() << std::flush;
        return false;
    }
}
