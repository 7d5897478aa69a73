/*
 * Joins by plain concatenation: with KORVANE_ROOT set to "/tmp/t", "/mnt" becomes "/tmp/t/mnt".
 */
#include "utils/RootPrefix.h"

#include <cstdlib>

namespace korvane::utils {

std::string rootedPath(const std::string& absolutePath) {
    const char* root = std::getenv("KORVANE_ROOT");
    if (root == nullptr || *root == '\0') return absolutePath;
    return std::string(root) + absolutePath;
}

}  // namespace korvane::utils
