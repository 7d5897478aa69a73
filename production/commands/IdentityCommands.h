#pragma once

#include <functional>
#include <memory>
#include <string>

#include "BaseCmdHandler.h"
#include "systeminfo/DeviceInfoWrapper.h"

namespace korvane::tools::prod {

using HostnameDeriver = DeviceInfoWrapper::HostnameDeriver;
using SshKeyGenerator = std::function<bool(const std::string& serialNumber)>;

// How a GET command of the identity family reads and reports its key.
struct IdentityReadRule {
    std::string key;
    std::string logPrefix;  // logged before the value on success
    std::string failure;    // the text when the key cannot be read
    bool takesNoArguments = false;
    bool logs = true;
};

// The GET commands: one device-information key answered unchanged.
class GetIdentityValueCmd : public InternalCmdHandler {
public:
    GetIdentityValueCmd(std::string_view name, std::shared_ptr<DeviceInfoWrapper> deviceInfo, IdentityReadRule rule);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    IdentityReadRule rule;
};

class GetSerialNumberCmdHandler : public GetIdentityValueCmd {
public:
    explicit GetSerialNumberCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
};
class GetBrandCmd : public GetIdentityValueCmd {
public:
    explicit GetBrandCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
};
class GetProductNameCmd : public GetIdentityValueCmd {
public:
    explicit GetProductNameCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
};
class GetModelCmd : public GetIdentityValueCmd {
public:
    explicit GetModelCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
};
class GetUsbPidCmd : public GetIdentityValueCmd {
public:
    explicit GetUsbPidCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
};
class GetDeviceTypeCmdHandler : public GetIdentityValueCmd {
public:
    explicit GetDeviceTypeCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
};
class GetProductionDateCmdHandler : public GetIdentityValueCmd {
public:
    explicit GetProductionDateCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
};

// Names of a normalised identity value in the texts of its SET command.
struct NormalizedValueNames {
    std::string key;
    std::string noun;     // "Invalid <noun>: ", "Failed to set <noun>"
    std::string logNoun;  // "<logNoun> set to v", "<logNoun> cleared"
};

// Base of the SET commands whose one argument is normalised and may clear the key.
class SetNormalizedValueCmd : public InternalCmdHandler {
public:
    SetNormalizedValueCmd(std::string_view name, std::shared_ptr<DeviceInfoWrapper> deviceInfo,
                          NormalizedValueNames names);

protected:
    // Checks and stores the argument; an error status when that fails.
    std::optional<CmdExeStatus> Store(const std::vector<std::string>& args, std::string& value);
    CmdExeStatus Fail(const std::string& text) const;
    const NormalizedValueNames names;
};

class SetBrandCmdHandler : public SetNormalizedValueCmd {
public:
    explicit SetBrandCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

class SetModelCmdHandler : public SetNormalizedValueCmd {
public:
    explicit SetModelCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

class SetProductNameCmdHandler : public SetNormalizedValueCmd {
public:
    SetProductNameCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo, HostnameDeriver deriver);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    HostnameDeriver deriver;
};

class SetDeviceTypeCmdHandler : public SetNormalizedValueCmd {
public:
    SetDeviceTypeCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo, HostnameDeriver deriver,
                            std::string cataloguePath);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    bool ApplyCatalogue(const std::string& value, const std::optional<std::string>& previous);
    HostnameDeriver deriver;
    std::string cataloguePath;
};

class SetSerialNumberCmdHandler : public InternalCmdHandler {
public:
    // An empty generator runs the platform's key script.
    SetSerialNumberCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo, HostnameDeriver deriver,
                              SshKeyGenerator keyGenerator);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;

private:
    HostnameDeriver deriver;
    SshKeyGenerator keyGenerator;
};

class SetUsbPidCmdHandler : public InternalCmdHandler {
public:
    explicit SetUsbPidCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

// Stores a "YYYY-MM-DD HH:MM:SS" production date and sets the system clock to it.
class SetProductionDateCmdHandler : public InternalCmdHandler {
public:
    explicit SetProductionDateCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo);
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

}  // namespace korvane::tools::prod
