#pragma once

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// The main board's own sensors, read through sysfs.
class GetTempraturePCB : public InternalCmdHandler {
public:
    GetTempraturePCB();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

class GetTempratureCPU : public InternalCmdHandler {
public:
    GetTempratureCPU();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

class GetPressure : public InternalCmdHandler {
public:
    GetPressure();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// x, y, z, roll and pitch, or only roll or pitch; the three axes are read at once.
class GetAccelerometerSensorData : public InternalCmdHandler {
public:
    GetAccelerometerSensorData();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

}  // namespace korvane::tools::prod
