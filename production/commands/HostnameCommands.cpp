#include "HostnameCommands.h"

#include <unistd.h>

#include <array>

#include "CommandRegistry.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

namespace {

constexpr std::size_t kMaxKeyLength = 64;

logging::Logger& log() { return logging::Logger::instance(); }
std::string_view help(std::string_view word) { return CommandRegistry::HelpText(word); }

std::string runningHostname() {
    std::array<char, 256> buffer{};
    if (gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
    return std::string(buffer.data());
}

}  // namespace

GetHostnameCmd::GetHostnameCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo, HostnameProvider provider)
    : InternalCmdHandler("GET_HOSTNAME", help("GET_HOSTNAME"), std::move(deviceInfo)),
      provider(provider ? std::move(provider) : HostnameProvider(runningHostname)) {}

CmdExeStatus GetHostnameCmd::Execute_Impl(const std::vector<std::string>& args) {
    if (!args.empty()) return Helper::CreateErrorStatus(GetName(), "GET_HOSTNAME takes no arguments");
    std::string hostname = GetDeviceInfo()->GetValue("hostname").value_or("");
    if (hostname.empty()) hostname = provider();
    if (hostname.empty()) {
        log().error(GetName() + ": Failed to get hostname");
        return Helper::CreateErrorStatus(GetName(), "Failed to get hostname");
    }
    log().information(GetName() + ": hostname is : " + hostname);
    return Helper::CreateSuccessStatus(GetName(), hostname);
}

SetHostnameCmdHandler::SetHostnameCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo,
                                             DeviceInfoWrapper::HostnameDeriver deriver)
    : InternalCmdHandler("SET_HOSTNAME", help("SET_HOSTNAME"), std::move(deviceInfo)), deriver(std::move(deriver)) {}

CmdExeStatus SetHostnameCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        log().error(GetName() + ": Invalid number of arguments");
        return Helper::CreateErrorStatus(GetName(), "Invalid number of arguments");
    }
    return args.front().empty() ? BackToDerived() : SetManual(args.front());
}

CmdExeStatus SetHostnameCmdHandler::SetManual(const std::string& label) {
    if (!DeviceInfoWrapper::isCanonicalDnsLabel(label)) {
        log().error(GetName() + ": Not a canonical DNS label: " + label);
        return Helper::CreateErrorStatus(GetName(), "Not a canonical DNS label (a-z 0-9 '-' only, max 63 chars, "
                                                    "no leading/trailing/consecutive hyphens)");
    }
    auto& info = *GetDeviceInfo();
    if (!info.SetValue("hostname", label) || !info.SetValue("hostname_source", "manual")) {
        log().error(GetName() + ": Failed to set hostname");
        return Helper::CreateErrorStatus(GetName(), "Failed to set hostname");
    }
    log().information(GetName() + ": manual hostname set to " + label + ", applies at the next boot");
    return Helper::CreatePassedStatus(GetName());
}

CmdExeStatus SetHostnameCmdHandler::BackToDerived() {
    auto& info = *GetDeviceInfo();
    if (!info.SetValue("hostname_source", "derived") || !info.RederiveHostname(deriver)) {
        log().error(GetName() + ": Failed to derive the hostname");
        return Helper::CreateErrorStatus(GetName(), "Failed to derive the hostname");
    }
    log().information(GetName() + ": back to the derived hostname, applies at the next boot");
    return Helper::CreatePassedStatus(GetName());
}

GetDeviceInfoCmdHandler::GetDeviceInfoCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : InternalCmdHandler("GET_DEVICE_INFO", help("GET_DEVICE_INFO"), std::move(deviceInfo)) {}

CmdExeStatus GetDeviceInfoCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.size() > 1) return Helper::CreateErrorStatus(GetName(), "Expected at most one argument: [key].");
    if (args.empty()) {
        std::string lines;
        for (const auto& [key, value] : GetDeviceInfo()->GetAllValues()) {
            lines += (lines.empty() ? "" : "\n") + key + "=" + value;
        }
        return Helper::CreateSuccessStatus(GetName(), lines);
    }
    const std::string& key = args.front();
    const auto value = GetDeviceInfo()->GetValue(key);
    if (!value) return Helper::CreateErrorStatus(GetName(), "Key '" + key + "' not found.");
    log().information(GetName() + ": " + key + " is: " + *value);
    return Helper::CreateSuccessStatus(GetName(), *value);
}

SetDeviceInfoCmdHandler::SetDeviceInfoCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : InternalCmdHandler("SET_DEVICE_INFO", help("SET_DEVICE_INFO"), std::move(deviceInfo)) {}

CmdExeStatus SetDeviceInfoCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.size() != 2) return Helper::CreateErrorStatus(GetName(), "Expected exactly two arguments: <key> <value>.");
    const std::string& key = args[0];
    const std::string& value = args[1];
    if (!Helper::IsValidDeviceInfoKey(key)) {
        return Helper::CreateErrorStatus(GetName(), "Invalid key '" + key + "' (expected [a-z][a-z0-9_]*, max " +
                                                        std::to_string(kMaxKeyLength) + " chars).");
    }
    if (Helper::IsReservedDeviceInfoKey(key)) {
        return Helper::CreateErrorStatus(GetName(), "Key '" + key + "' is reserved; use its dedicated SET_* command.");
    }
    if (value.empty()) return Helper::CreateErrorStatus(GetName(), "Value cannot be empty.");
    if (!GetDeviceInfo()->SetValue(key, value)) {
        log().error(GetName() + ": Failed to write " + key);
        return Helper::CreateErrorStatus(GetName(), "Failed to write the device-info file (root privileges required).");
    }
    log().information(GetName() + ": " + key + " set to " + value);
    return Helper::CreatePassedStatus(GetName());
}

}  // namespace korvane::tools::prod
