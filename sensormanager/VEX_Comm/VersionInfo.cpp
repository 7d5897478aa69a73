#include "VEX_Comm/VersionInfo.h"

std::string VersionString() { return KORVANE_PROBELINKD_VERSION; }
std::string BuildHashString() { return KORVANE_PROBELINKD_BUILD_HASH; }
std::string FullVersionString() { return VersionString() + " " + BuildHashString(); }
