/*
 * Names the external programs in one place, so that callers pass a constant instead of spelling a
 * name themselves. Being inline, each is a single object shared by all sources that include it.
 */
#pragma once

#include "utils/ProgramTable.h"

#include <string>

namespace korvane::system {

// The external programs of korvane-sysgovd, each resolved through the program table.
inline const std::string PROGRAM_TIMEDATECTL = "timedatectl";
inline const std::string PROGRAM_NETWORKCTL = "networkctl";
inline const std::string PROGRAM_TEE = "tee";
inline const std::string PROGRAM_MOUNT = "mount";
inline const std::string PROGRAM_UMOUNT = "umount";
inline const std::string PROGRAM_TIMEOUT = "timeout";
inline const std::string PROGRAM_LS = "ls";
inline const std::string PROGRAM_SYNC = "sync";
// Given as a full path, unlike the bare names above.
inline const std::string PROGRAM_CRYPT_SCRIPT = "/usr/bin/kvn_sys_crypt.sh";
using utils::PROGRAM_SUDO;
using utils::PROGRAM_SYSTEMCTL;

}  // namespace korvane::system
