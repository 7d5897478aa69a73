#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Helper.h"

namespace korvane::tools::prod {

// Where a handler's command comes from.
struct CommandOrigin {
    std::string origin = "built-in";
    std::string pack;
    std::string sha12;
};

// How a separate program ran.
struct ExternalRunRecord {
    std::string stdout;
    std::string stderr;
    int exit_code = 0;
    bool crashed = false;
    std::int64_t duration_ms = 0;
};

// One end-test command; Execute returns the reply text (the JSON of its status).
class BaseCmdHandler {
public:
    BaseCmdHandler(std::string_view name, std::string_view description);
    virtual ~BaseCmdHandler() = default;
    BaseCmdHandler(const BaseCmdHandler&) = delete;
    BaseCmdHandler& operator=(const BaseCmdHandler&) = delete;

    virtual std::string Execute(const std::vector<std::string>& args);
    virtual const std::string& GetHelpText() const;
    virtual bool HasConfidentialArguments() const;
    virtual bool HasConfidentialReply() const;
    virtual CommandOrigin GetOrigin() const;
    virtual std::optional<ExternalRunRecord> GetLastRun() const;
    virtual const std::string& GetDescription() const;
    virtual CmdExeStatus Execute_Impl(const std::vector<std::string>& args) = 0;

    const std::string& GetName() const { return name; }

private:
    std::string name;
    std::string description;
};

class DeviceInfoWrapper;

// A command carried out inside the tool, possibly on the device-information file.
class InternalCmdHandler : public BaseCmdHandler {
public:
    InternalCmdHandler(std::string_view name, std::string_view description);
    InternalCmdHandler(std::string_view name, std::string_view description,
                       std::shared_ptr<DeviceInfoWrapper> deviceInfo);
    std::shared_ptr<DeviceInfoWrapper> GetDeviceInfo() const { return deviceInfo; }

private:
    std::shared_ptr<DeviceInfoWrapper> deviceInfo;
};

// Base of the power-mode commands.
class BasePowerCmdHandler : public BaseCmdHandler {
public:
    using BaseCmdHandler::BaseCmdHandler;
};

}  // namespace korvane::tools::prod
