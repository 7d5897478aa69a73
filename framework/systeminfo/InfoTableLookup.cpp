#include "InfoTableLookup.h"

#include "KernelIdentity.h"

namespace korvane::systeminfo {

OptionalText findValue(const InfoTable& table, const std::string& key) {
    const auto found = table.find(key);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

OptionalText currentHostname(const InfoTable& releaseTable) {
    if (const auto kernel = queryKernelIdentity()) return kernel->nodeName;
    return findValue(releaseTable, "NODENAME");
}

}  // namespace korvane::systeminfo
