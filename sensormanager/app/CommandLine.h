#pragma once

#include <map>
#include <string>

using OptionMap = std::map<std::string, std::string>;

OptionMap ParseCommandLine(int argc, const char* const* argv);
bool HasOption(const OptionMap& options, const char* key, const char* alternative = nullptr);
// The value of the first key present; empty when neither is.
std::string OptionValue(const OptionMap& options, const char* key, const char* alternative = nullptr);
