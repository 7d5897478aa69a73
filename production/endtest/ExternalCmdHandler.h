#pragma once

#include <QProcessEnvironment>

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// Runs a separate program for one command: sudo -u instrument /usr/bin/kvn_qt_launcher <program>
// <args...>. Its trimmed standard output is the reply.
class ExternalCmdHandler : public BaseCmdHandler {
public:
    ExternalCmdHandler(std::string_view name, std::string_view description, const std::string& programPath,
                       std::optional<QProcessEnvironment> extraEnvironment, int timeoutMs);

    std::string Execute(const std::vector<std::string>& args) override;
    CommandOrigin GetOrigin() const override { return origin; }
    std::optional<ExternalRunRecord> GetLastRun() const override { return lastRun; }
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

    const std::string& GetProgramPath() const { return programPath; }
    const std::optional<QProcessEnvironment>& GetExtraEnvironment() const { return extraEnvironment; }
    int GetTimeoutMs() const { return timeoutMs; }
    void SetOrigin(CommandOrigin value) { origin = std::move(value); }

private:
    std::string programPath;
    int timeoutMs;
    std::optional<QProcessEnvironment> extraEnvironment;
    std::vector<std::string> launcher;
    CommandOrigin origin{"installed", "", ""};
    std::optional<ExternalRunRecord> lastRun;
};

// The reply of a finished run: its output, or an error status when it printed nothing.
std::string MakeReply(std::string_view name, const std::string& stdoutText, int exitCode, bool crashed);

}  // namespace korvane::tools::prod
