#include "KernelIdentity.h"

#include <sys/utsname.h>

namespace korvane::systeminfo {

std::optional<KernelIdentity> queryKernelIdentity() {
    struct utsname name {};
    if (::uname(&name) != 0) return std::nullopt;
    return KernelIdentity{name.sysname, name.nodename, name.release, name.version, name.machine};
}

}  // namespace korvane::systeminfo
