#pragma once

#include <string>
#include <vector>

namespace korvane::systeminfo {

// A program and its fixed arguments, run with an argument vector (never through a shell).
struct ProgramCall {
    std::string program;
    std::vector<std::string> arguments;
};

// The external programs that the system information runs. Tests point them at stand-ins.
struct SystemPrograms {
    std::string git = "git";
    ProgramCall reboot{"sudo", {"systemctl", "reboot", "--no-wall"}};
};

}  // namespace korvane::systeminfo
