#pragma once

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// Checks through the sensor manager that a sensor is seen on a channel: VEX_PORT_TEST <A-D|1-4>.
class VexTestCmdHandler : public BaseCmdHandler {
public:
    VexTestCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

}  // namespace korvane::tools::prod
