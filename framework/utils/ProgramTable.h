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
inline const std::string PROGRAM_TAR = "tar";
// korvane-panelui extracts the members of software-update packages with it.
inline const std::string PROGRAM_CPIO = "cpio";

class ProgramTable {
public:
    ProgramTable() = delete;

    // The executable started for a program name (a bare name or an absolute path): its stand-in
    // when one is set; else the program of the same base name in the directory that
    // KORVANE_PROGRAM_DIR names, when that exists; else the name itself.
    static std::string resolve(const std::string& name);

    // The environment variable naming a directory of stand-in programs.
    static constexpr const char* PROGRAM_DIR_VARIABLE = "KORVANE_PROGRAM_DIR";

    static void setStandIn(const std::string& name, const std::string& executable);
    static void clearStandIns();
};

}  // namespace korvane::utils
