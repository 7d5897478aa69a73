/*
 * Puts the root prefix in front: /tmp/r and /etc/x give /tmp/r/etc/x.
 */
#include "SystemPaths.h"

#include <cstdlib>

namespace korvane::system {

std::string rootedPath(const std::string& absolutePath) {
    const char* root = std::getenv("KORVANE_ROOT");
    return root == nullptr ? absolutePath : std::string(root) + absolutePath;
}

}  // namespace korvane::system
