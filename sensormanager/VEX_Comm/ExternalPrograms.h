#pragma once

#include <string>
#include <vector>

// The external programs the sensor manager runs, in one table; tests point entries at
// stand-ins. Programs are always started with an argument vector, never through a shell.
struct ExternalPrograms {
    std::string sudo = "sudo";
    std::string uhubctl = "/usr/sbin/uhubctl";
};

ExternalPrograms& Programs();

// Runs program with arguments, waits up to timeoutMs and returns its standard output.
std::string RunProgram(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs);
