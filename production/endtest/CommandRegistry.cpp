#include "CommandRegistry.h"

namespace korvane::tools::prod {

// The rows of the built-in commands join here with their handlers.
std::shared_ptr<BaseCmdHandler> CommandRegistry::Create(const std::string&) { return nullptr; }

bool CommandRegistry::HasCreator(const std::string&) { return false; }

std::vector<std::string_view> CommandRegistry::GetHelpTexts() { return {}; }

}  // namespace korvane::tools::prod
