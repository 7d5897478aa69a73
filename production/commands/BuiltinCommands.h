#pragma once

namespace korvane::tools::prod {

// Gives every built-in command's registry row its creator.
void RegisterBuiltinCommands();

}  // namespace korvane::tools::prod
