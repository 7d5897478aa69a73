/*
 * Takes one program through start, input, wait and read-out. A stage that fails returns at once
 * with its own state, so the output fields are filled only for a program that ended within its
 * limit, crashed or not.
 */
#include "ProcessRunner.h"

#include <QProcess>

namespace korvane::utils {

ProcessOutcome runProcess(const ProcessRequest& request) {
    ProcessOutcome outcome;
    QProcess process;
    if (!request.standardOutputFile.isEmpty()) {
        process.setStandardOutputFile(request.standardOutputFile, QIODevice::Truncate);
    }
    if (request.mergeStandardError) process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(request.program, request.arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(request.startTimeoutMs)) {
        outcome.state = ProcessOutcome::State::NotStarted;
        return outcome;
    }
    if (!request.standardInput.isEmpty()) process.write(request.standardInput);
    // A program that reads its input to the end would otherwise never see that end and keep
    // waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(request.finishTimeoutMs)) {
        outcome.state = ProcessOutcome::State::NotFinished;
        process.kill();
        // kill() does not wait, so the process is given time to end before the QProcess is
        // destroyed.
        process.waitForFinished();
        return outcome;
    }
    outcome.standardOutput = process.readAllStandardOutput();
    outcome.standardError = process.readAllStandardError();
    if (process.exitStatus() == QProcess::CrashExit) {
        outcome.state = ProcessOutcome::State::Crashed;
        return outcome;
    }
    outcome.state = ProcessOutcome::State::Exited;
    outcome.exitCode = process.exitCode();
    return outcome;
}

}  // namespace korvane::utils
