#pragma once

#include <QString>

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// Empties the database with the platform's initialisation script.
class ResetDbCmdHandler : public BaseCmdHandler {
public:
    ResetDbCmdHandler(std::string_view name, std::string_view description);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// Factory reset: the data partition, the device identity, the provisioning flags and records and
// the imported commands; no reboot.
class HardResetCmdHandler : public BaseCmdHandler {
public:
    HardResetCmdHandler(std::string_view name, std::string_view description);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
    bool HasConfidentialArguments() const override { return true; }

private:
    std::optional<std::string> reinitializeDataPartition(const std::string& script) const;
    std::optional<std::string> removeIdentityAndRecords() const;
};

// True when nothing is at path or the file there was removed.
bool removeFileIfExists(const std::string& path);
QString wildcardPattern(const QString& prefix);

}  // namespace korvane::tools::prod
