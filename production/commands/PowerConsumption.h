#pragma once

#include <QString>

#include <optional>

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// The power board's mean current reading over a number of samples, outliers dropped.
class GetPowerConsumptionCmdHandler : public BaseCmdHandler {
public:
    GetPowerConsumptionCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// One reading through korvane-wirecli; nothing when the run or its reply fails.
std::optional<int> readPowerConsumptionSample();
// The reading in a PASSED reply of korvane-wirecli.
std::optional<int> parsePowerConsumptionReply(const QString& output);

}  // namespace korvane::tools::prod
