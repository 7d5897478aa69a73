#pragma once

#include <QByteArray>

#include <string>
#include <vector>

namespace korvane::system {

// What a program run gave back: whether it started, its exit status (-1 when it did not end
// normally) and the first line of its output (up to the first line feed, without it).
struct CommandResult {
    bool started = false;
    bool finished = false;  // ended within the time limit (normally or by a signal)
    int exitCode = -1;
    std::string firstLine;
    std::string output;
    std::string errorText;  // standard error, white space trimmed at both ends

    bool succeeded() const { return started && exitCode == 0; }
};

struct CommandSpec {
    std::string program;  // a program-table name
    std::vector<std::string> arguments;
    bool mergeStandardError = false;
    QByteArray standardInput{};
    int timeoutMs = 30000;
};

// Runs the program through the program table with an argument vector, never a shell.
CommandResult runCommand(const CommandSpec& spec);

}  // namespace korvane::system
