#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

BaseCmdHandler::BaseCmdHandler(std::string_view name, std::string_view description)
    : name(name), description(description) {}

std::string BaseCmdHandler::Execute(const std::vector<std::string>& args) { return Helper::ToJson(Execute_Impl(args)); }

const std::string& BaseCmdHandler::GetHelpText() const { return GetDescription(); }

bool BaseCmdHandler::HasConfidentialArguments() const { return false; }

bool BaseCmdHandler::HasConfidentialReply() const { return false; }

CommandOrigin BaseCmdHandler::GetOrigin() const { return CommandOrigin{}; }

std::optional<ExternalRunRecord> BaseCmdHandler::GetLastRun() const { return std::nullopt; }

const std::string& BaseCmdHandler::GetDescription() const { return description; }

InternalCmdHandler::InternalCmdHandler(std::string_view name, std::string_view description)
    : BaseCmdHandler(name, description) {}

InternalCmdHandler::InternalCmdHandler(std::string_view name, std::string_view description,
                                       std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : BaseCmdHandler(name, description), deviceInfo(std::move(deviceInfo)) {}

}  // namespace korvane::tools::prod
