#pragma once

#include <functional>
#include <memory>
#include <string>

#include "BaseCmdHandler.h"
#include "systeminfo/DeviceInfoWrapper.h"

namespace korvane::tools::prod {

// The stored host name, else the running one.
class GetHostnameCmd : public InternalCmdHandler {
public:
    using HostnameProvider = std::function<std::string()>;
    // An empty provider asks the kernel for the running host name.
    GetHostnameCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo, HostnameProvider provider = {});
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    HostnameProvider provider;
};

// A manual host name, or "" to go back to the derived one.
class SetHostnameCmdHandler : public InternalCmdHandler {
public:
    SetHostnameCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo, DeviceInfoWrapper::HostnameDeriver deriver);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    CmdExeStatus SetManual(const std::string& label);
    CmdExeStatus BackToDerived();
    DeviceInfoWrapper::HostnameDeriver deriver;
};

// One key of the device-information file, or every entry as sorted key=value lines.
class GetDeviceInfoCmdHandler : public InternalCmdHandler {
public:
    explicit GetDeviceInfoCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// Writes a custom key; the platform keys have their own commands.
class SetDeviceInfoCmdHandler : public InternalCmdHandler {
public:
    explicit SetDeviceInfoCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

}  // namespace korvane::tools::prod
