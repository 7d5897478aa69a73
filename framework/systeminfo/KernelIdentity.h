#pragma once

#include <optional>
#include <string>

namespace korvane::systeminfo {

// The kernel's identification (uname).
struct KernelIdentity {
    std::string systemName;
    std::string nodeName;
    std::string release;
    std::string version;
    std::string machine;
};

std::optional<KernelIdentity> queryKernelIdentity();

}  // namespace korvane::systeminfo
