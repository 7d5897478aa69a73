#pragma once

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// The firmware version a board announces: GET_FW_VERSION <BULP|VEX1|VEX2>.
class GetFwVersionCmdHandler : public BaseCmdHandler {
public:
    GetFwVersionCmdHandler(std::string_view name, std::string_view description);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// Brings a board to its manifest's version: UPGRADE_FW <BULP|VEX|VEX1|VEX2>.
class UpgradeFwCmdHandler : public BaseCmdHandler {
public:
    UpgradeFwCmdHandler(std::string_view name, std::string_view description);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

std::string vexPortPath(unsigned index);
// Empty when the board runs the manifest's version (already or after the update), else the failure.
std::optional<std::string> upgradeBoardIfNeeded(const std::string& manifestKey, const std::string& updaterBoard,
                                                 const std::string& port, const std::optional<std::string>& extra,
                                                 const std::string& displayName, bool withPortHint);

}  // namespace korvane::tools::prod
