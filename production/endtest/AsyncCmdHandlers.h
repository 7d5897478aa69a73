#pragma once

#include <QString>

#include "ExternalCmdHandler.h"

namespace korvane::tools::prod {

// Background runs of a command C in the transient unit X_ASYNC_SYSTEMD_UNIT_<C>; its reply is
// written to "/tmp/<C>.log".
class BaseAsyncCmdHandler : public ExternalCmdHandler {
public:
    BaseAsyncCmdHandler(std::string_view asyncName, std::string_view command, std::string programPath,
                        std::optional<QProcessEnvironment> extraEnvironment, int timeoutMs);

    bool HasConfidentialArguments() const override;
    bool HasConfidentialReply() const override;
    CommandOrigin GetOrigin() const override { return BaseCmdHandler::GetOrigin(); }
    std::optional<ExternalRunRecord> GetLastRun() const override { return std::nullopt; }

    const std::string& GetAsyncName() const { return asyncName; }
    const QString& GetUnitName() const { return unitName; }
    const QString& GetLogPath() const { return logPath; }

protected:
    // State of the unit: 0 unknown, 1 inactive, 2 activating, 3 active, 4 failed.
    int unitState() const;
    bool stopUnit() const;
    bool resetUnit() const;

private:
    std::string asyncName;
    QString unitName;
    QString logPath;
};

class AsyncStartCmdHandler : public BaseAsyncCmdHandler {
public:
    using BaseAsyncCmdHandler::BaseAsyncCmdHandler;
    std::string Execute(const std::vector<std::string>& args) override;
};

class AsyncStatusCmdHandler : public BaseAsyncCmdHandler {
public:
    using BaseAsyncCmdHandler::BaseAsyncCmdHandler;
    std::string Execute(const std::vector<std::string>& args) override;
};

class AsyncStopCmdHandler : public BaseAsyncCmdHandler {
public:
    using BaseAsyncCmdHandler::BaseAsyncCmdHandler;
    std::string Execute(const std::vector<std::string>& args) override;
};

std::optional<std::string> CheckAsyncStartAllowed(const std::string& command, int unitState);
CmdExeStatus MakeAsyncStartStatus(const std::string& id, bool finished, int exitStatus, int exitCode,
                                  const std::string& standardError);

}  // namespace korvane::tools::prod
