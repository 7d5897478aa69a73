/*
 * Runs external programs synchronously and condenses how they ended into one ChildOutcome.
 * RunAsRoot only puts sudo in front and then shares RunChild.
 */
#include "HelperChild.h"

#include <QProcess>

#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

QString ProgramPath(const std::string& name) { return QString::fromStdString(utils::ProgramTable::resolve(name)); }

ChildOutcome RunChild(const QString& executable, const QStringList& arguments, int timeoutMs, int startTimeoutMs) {
    QProcess process;
    process.start(executable, arguments, QIODevice::ReadWrite);
    ChildOutcome outcome;
    outcome.started = process.waitForStarted(startTimeoutMs);
    outcome.finished = outcome.started && process.waitForFinished(timeoutMs);
    // A child still running here has overrun its time; it is killed and then waited for, so that
    // none is left behind.
    if (!outcome.finished && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    // 0 also stands for a child that never started or overran, so callers must decide by succeeded
    // and not by the code.
    outcome.exitCode = outcome.finished ? process.exitCode() : 0;
    outcome.succeeded = outcome.finished && !outcome.crashed && outcome.exitCode == 0;
    QByteArray printed = process.readAllStandardOutput();
    // Output "ab\0cd" is cut to "ab"; error output is kept whole.
    const int nul = printed.indexOf('\0');
    if (nul >= 0) printed.truncate(nul);
    outcome.output = printed.toStdString();
    outcome.errorOutput = process.readAllStandardError().toStdString();
    return outcome;
}

ChildOutcome RunAsRoot(const std::string& name, QStringList arguments, int timeoutMs) {
    arguments.prepend(ProgramPath(name));
    return RunChild(ProgramPath(utils::PROGRAM_SUDO), arguments, timeoutMs);
}

std::string ExecutionStatusText(const ChildOutcome& outcome) {
    return std::string(outcome.crashed ? "Execution: Crash, " : "Execution: Succeeded, ") +
           "Exit code: " + std::to_string(outcome.exitCode);
}

QString ToQText(const std::string& value) {
    // Passing the size keeps text behind an embedded zero byte.
    return QString::fromUtf8(value.data(), static_cast<int>(value.size()));
}

}  // namespace korvane::tools::prod
