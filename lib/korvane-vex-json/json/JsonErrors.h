#pragma once

#include <string>
#include <vector>

namespace korvane::util::json {

// Problems found while reading one record; entries are only ever appended.
struct JsonErrors {
    std::vector<std::string> fieldErrors;
    std::vector<std::string> generalErrors;

    bool isEmpty() const { return fieldErrors.empty() && generalErrors.empty(); }
    void addError(const std::string& text) { generalErrors.push_back(text); }
    void addFieldError(const std::string& member, const std::string& problem);
    // Field entries first, then general ones, joined by "; ".
    std::string toString() const;
};

}  // namespace korvane::util::json
