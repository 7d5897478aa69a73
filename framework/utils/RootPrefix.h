#pragma once

#include <string>

namespace korvane::utils {

// A fixed absolute path of the platform below the root prefix KORVANE_ROOT, a development and
// test switch; unset or empty (as on the instrument), the path itself.
std::string rootedPath(const std::string& absolutePath);

}  // namespace korvane::utils
