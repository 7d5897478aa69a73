#include "ExternalCmdHandler.h"

#include <QProcess>

#include <chrono>
#include <thread>

#include "ProcessTree.h"
#include "StopSignalForwarding.h"
#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

namespace {

const std::string kLauncher = "/usr/bin/kvn_qt_launcher";
const QString kRunAsUser = QStringLiteral("instrument");

using Clock = std::chrono::steady_clock;

std::int64_t elapsedMs(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

ExternalRunRecord readRun(QProcess& process, Clock::time_point start) {
    ExternalRunRecord run;
    run.stdout = Helper::Trim(process.readAllStandardOutput().toStdString());
    run.stderr = Helper::Trim(process.readAllStandardError().toStdString());
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exit_code = process.exitCode();
    run.duration_ms = elapsedMs(start);
    return run;
}

}  // namespace

ExternalCmdHandler::ExternalCmdHandler(std::string_view name, std::string_view description,
                                       const std::string& programPath,
                                       std::optional<QProcessEnvironment> extraEnvironment, int timeoutMs)
    : BaseCmdHandler(name, description),
      programPath(programPath),
      timeoutMs(timeoutMs),
      extraEnvironment(std::move(extraEnvironment)) {}

CmdExeStatus ExternalCmdHandler::Execute_Impl(const std::vector<std::string>&) {
    return Helper::CreateErrorStatus(GetName(), "Not implemented");
}

std::string ExternalCmdHandler::Execute(const std::vector<std::string>& args) {
    using utils::ProgramTable;
    QString program;
    QStringList arguments;
    if (launcher.empty()) {
        program = QString::fromStdString(ProgramTable::resolve(utils::PROGRAM_SUDO));
        arguments << "-u" << kRunAsUser << QString::fromStdString(ProgramTable::resolve(kLauncher));
    } else {
        program = QString::fromStdString(ProgramTable::resolve(launcher.front()));
        for (std::size_t i = 1; i < launcher.size(); ++i) arguments << QString::fromStdString(launcher[i]);
    }
    arguments << QString::fromStdString(programPath);
    for (const auto& arg : args) arguments << QString::fromUtf8(arg.data(), static_cast<int>(arg.size()));

    QProcessEnvironment environment;
    environment.insert(QProcessEnvironment::systemEnvironment());
    if (extraEnvironment) environment.insert(*extraEnvironment);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    const auto start = Clock::now();
    process.start(QIODevice::ReadWrite);
    process.waitForStarted(-1);
    const int childPid = static_cast<int>(process.processId());

    std::string reply;
    {
        StopSignalForwarding forwarding(childPid);
        const bool finished = process.waitForFinished(timeoutMs);
        for (int i = 0; forwarding.stopping() && i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (finished) {
            lastRun = readRun(process, start);
            reply = MakeReply(GetName(), lastRun->stdout, lastRun->exit_code, lastRun->crashed);
        } else {
            const std::string message = process.errorString().toStdString();
            if (process.state() != QProcess::NotRunning) {
                // An overrun stops the whole tree, not only sudo.
                TerminateProcessTree(childPid, kProcessTreeGraceMs);
                process.waitForFinished(60000);
            }
            lastRun = readRun(process, start);
            reply = Helper::ToJson(Helper::CreateErrorStatus(GetName(), message));
        }
    }
    return reply;
}

std::string MakeReply(std::string_view name, const std::string& stdoutText, int exitCode, bool crashed) {
    if (!stdoutText.empty()) return stdoutText;
    const std::string message =
        (crashed ? std::string("external command was terminated")
                 : "external command exited with code " + std::to_string(exitCode)) +
        " without a reply";
    return Helper::ToJson(Helper::CreateErrorStatus(name, message));
}

}  // namespace korvane::tools::prod
