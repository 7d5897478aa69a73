#pragma once

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// Records that the end test has been performed (the end-test flag file).
class FinalizeEndtestCmdHandler : public InternalCmdHandler {
public:
    FinalizeEndtestCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// Starts or stops the sensor manager's unit: CONTROL_SENSORMANAGER <START|STOP>.
class SensorManagerCmdHandler : public BaseCmdHandler {
public:
    SensorManagerCmdHandler(std::string_view name, std::string_view description);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

}  // namespace korvane::tools::prod
