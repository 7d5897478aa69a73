#pragma once

#include <string>

namespace korvane::utils {

// Names of the external programs the framework starts. Every command line is built from
// ProgramTable::resolve(<name>), so that a test can point a program at a recording stand-in.
inline const std::string PROGRAM_SUDO = "sudo";
inline const std::string PROGRAM_RM = "rm";
inline const std::string PROGRAM_MKCONFDIR = "kvn_sys_mkconfdir.sh";
inline const std::string PROGRAM_GZIP = "gzip";
inline const std::string PROGRAM_SYSTEMCTL = "systemctl";
inline const std::string PROGRAM_GIT = "git";

class ProgramTable {
public:
    ProgramTable() = delete;

    // The executable started for a program name: its stand-in when one is set, else the name
    // itself (looked up on the search path).
    static std::string resolve(const std::string& name);

    static void setStandIn(const std::string& name, const std::string& executable);
    static void clearStandIns();
};

}  // namespace korvane::utils
