#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// The built-in commands and their help texts.
class CommandRegistry {
public:
    static std::shared_ptr<BaseCmdHandler> Create(const std::string& word);
    static bool HasCreator(const std::string& word);
    static std::vector<std::string_view> GetHelpTexts();
};

}  // namespace korvane::tools::prod
