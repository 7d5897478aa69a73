#pragma once

#include <string>
#include <vector>

namespace korvane::tools::prod {

// One built-in command's word and help text, laid out for the command list.
struct CommandHelp {
    std::string name;
    std::string help;
};

// The 47 rows in registration order (GET_IMAGE_VERSION_NATIVE with an empty help).
const std::vector<CommandHelp>& CommandHelpTexts();

}  // namespace korvane::tools::prod
