#pragma once

#include <string>

// Whole-text regular-expression match of the user-management entries.
class UsrMgrGeneralUtils {
public:
    UsrMgrGeneralUtils() = delete;

    // True when pattern (ECMAScript) covers text from its first to its last character; an
    // invalid pattern gives false and one message on standard output.
    static bool RegexMatch(const std::string& text, const std::string& pattern);
};
