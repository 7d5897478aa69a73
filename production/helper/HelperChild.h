#pragma once

#include <QStringList>

#include <string>

namespace korvane::tools::prod {

// How one child program ended.
struct ChildOutcome {
    bool started = false;
    bool finished = false;  // ended within its time-out
    bool crashed = false;
    int exitCode = 0;        // as the process object reports it at the end of the wait
    bool succeeded = false;  // ended normally with exit code 0
    std::string output;      // standard output up to its first zero byte
    std::string errorOutput;
};

// The executable for a program name or fixed path, through the program table.
QString ProgramPath(const std::string& name);

// Runs the program with its arguments (no shell, read and write channels open) and waits up to
// the time-outs; a child that overruns is killed.
ChildOutcome RunChild(const QString& executable, const QStringList& arguments, int timeoutMs,
                      int startTimeoutMs = 30000);
// The same through "sudo".
ChildOutcome RunAsRoot(const std::string& name, QStringList arguments, int timeoutMs);

// "Execution: Crash, " or "Execution: Succeeded, " followed by "Exit code: " and the code.
std::string ExecutionStatusText(const ChildOutcome& outcome);

QString ToQText(const std::string& value);

}  // namespace korvane::tools::prod
