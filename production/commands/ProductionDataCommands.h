#pragma once

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// A board's serial number with the fixed production date: GET_PRODUCTION_DATA <BULP/VEX1/VEX2/MAINBOARD>.
class GetProductionDataCmdHandler : public BaseCmdHandler {
public:
    GetProductionDataCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// The device's two public identity keys.
class GetCryptoIdCmdHandler : public BaseCmdHandler {
public:
    GetCryptoIdCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// Hands a reboot 2 s from now to systemd.
class RebootCmdHandler : public BaseCmdHandler {
public:
    RebootCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

class GetCliVersionCmdHandler : public BaseCmdHandler {
public:
    explicit GetCliVersionCmdHandler(std::string version);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    std::string version;
};

}  // namespace korvane::tools::prod
