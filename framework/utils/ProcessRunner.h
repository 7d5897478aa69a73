#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvane::utils {

// One run of an external program: started with an argument vector, never through a shell.
struct ProcessRequest {
    QString program;
    QStringList arguments{};
    QString standardOutputFile{};  // when set, standard output goes to this file (truncated)
    QByteArray standardInput{};  // written to the program's standard input, which is then closed
    bool mergeStandardError = false;  // standard error joins standard output
    int startTimeoutMs = 30000;
    int finishTimeoutMs = -1;  // -1: wait without limit
};

struct ProcessOutcome {
    enum class State { NotStarted, NotFinished, Crashed, Exited };
    State state = State::NotStarted;
    int exitCode = -1;          // valid when state is Exited
    QByteArray standardOutput;  // what the program wrote to standard output (unless sent to a file)
    QByteArray standardError;   // what the program wrote to standard error

    bool succeeded() const { return state == State::Exited && exitCode == 0; }
    // The exit code, or -1 when the program did not start, did not end or was killed by a signal.
    int status() const { return state == State::Exited ? exitCode : -1; }
};

// Runs the program to its end (or until a limit passes, after which it is killed) on the
// calling thread; needs no event loop.
ProcessOutcome runProcess(const ProcessRequest& request);

}  // namespace korvane::utils
