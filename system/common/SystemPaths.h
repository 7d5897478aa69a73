#pragma once

#include <string>

namespace korvane::system {

// A fixed absolute path of the platform below the root prefix KORVANE_ROOT (empty when
// installed, so the path itself).
std::string rootedPath(const std::string& absolutePath);

}  // namespace korvane::system
