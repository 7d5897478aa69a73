#pragma once

#include <functional>
#include <string>

// Walks comma-separated "key=value" settings, handing each pair to `apply`; stops at the first
// pair that is malformed or that `apply` refuses (with `error` set).
bool forEachSetting(const std::string& settings, std::string& error,
                    const std::function<bool(const std::string& key, const std::string& value)>& apply);
