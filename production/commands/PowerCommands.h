#pragma once

#include <QProcessEnvironment>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "BaseCmdHandler.h"
#include "LoadProcess.h"

namespace korvane::tools::prod {

// Where a running SET_POWER_HIGH holds its lock.
inline const std::string POWER_HIGH_PID_FILE = "/run/kvn-endtest/power-high.pid";

struct HighPowerLoadConfig {
    HighPowerLoadConfig(const QProcessEnvironment& environment, std::string pidFilePath,
                        LoadProcessFactory processFactory)
        : environment(environment), pidFilePath(std::move(pidFilePath)), processFactory(std::move(processFactory)) {}
    QProcessEnvironment environment;  // added to the system environment of the loads
    std::string pidFilePath;
    LoadProcessFactory processFactory;
};

using LoadCommand = std::pair<QString, QStringList>;

LoadCommand buildStressArguments(std::optional<int> durationSeconds);
LoadCommand buildGlmarkCommand(const QProcessEnvironment& environment, std::optional<int> durationSeconds);
// Runs both loads until one ends, the duration plus a grace passes or SIGTERM/SIGINT arrives.
CmdExeStatus runHighPowerLoad(const HighPowerLoadConfig& config, const std::string& name,
                              std::optional<int> durationSeconds, const std::function<void()>& prepare);

// Display off, compositor and provisioning unit stopped.
class LowPowerCmdHandler : public BasePowerCmdHandler {
public:
    LowPowerCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// Display, compositor and provisioning unit back on.
class NormalPowerCmdHandler : public BasePowerCmdHandler {
public:
    NormalPowerCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// Processor, memory and graphics load: SET_POWER_HIGH [timeout_sec].
class HighPowerCmdHandler : public BasePowerCmdHandler {
public:
    explicit HighPowerCmdHandler(std::optional<QProcessEnvironment> environment = std::nullopt);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

    // The extra environment the registry gives the load programs.
    static QProcessEnvironment DisplayEnvironment();

private:
    std::optional<QProcessEnvironment> environment;
};

}  // namespace korvane::tools::prod
