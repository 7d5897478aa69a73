#pragma once

#include <string>

// The service's version text: version, one blank, build hash ("0.9.26 4c0b57f").
std::string VersionString();
std::string BuildHashString();
std::string FullVersionString();
