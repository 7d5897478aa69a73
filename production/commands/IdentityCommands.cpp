#include "IdentityCommands.h"

#include <QDateTime>

#include <cstdio>

#include "CommandRegistry.h"
#include "HelperChild.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

namespace {

const std::string kCryptoIdDirectory = "/mnt/emmc_config/crypto_id";
const std::string kKeyScript = "kvn_sys_crypto_generate_key.sh";
constexpr int kKeyScriptTimeoutMs = 60000;
constexpr int kClockTimeoutMs = 30000;
const QString kProductionDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

logging::Logger& log() { return logging::Logger::instance(); }
std::string_view help(std::string_view word) { return CommandRegistry::HelpText(word); }

// Logs and answers a failure; the log line is the command name, ": " and the text.
CmdExeStatus failLogged(const std::string& name, const std::string& text) {
    log().error(name + ": " + text);
    return Helper::CreateErrorStatus(name, text);
}

std::optional<CmdExeStatus> checkOneArgument(const std::string& name, const std::vector<std::string>& args) {
    if (args.size() == 1) return std::nullopt;
    return failLogged(name, "Invalid number of arguments");
}

bool generateSshKeys(const std::string& serial) {
    return RunAsRoot(kKeyScript, {ToQText(serial), ToQText(Helper::RootedPath(kCryptoIdDirectory))},
                     kKeyScriptTimeoutMs)
        .succeeded;
}

// Only a real calendar time in exactly this form reaches timedatectl.
bool isProductionDate(const std::string& text) {
    const QString date = ToQText(text);
    const QDateTime parsed = QDateTime::fromString(date, kProductionDateFormat);
    return parsed.isValid() && parsed.toString(kProductionDateFormat) == date;
}

bool runClockStep(const QStringList& arguments) {
    return RunAsRoot("timedatectl", arguments, kClockTimeoutMs).succeeded;
}

}  // namespace

GetIdentityValueCmd::GetIdentityValueCmd(std::string_view name, std::shared_ptr<DeviceInfoWrapper> deviceInfo,
                                         IdentityReadRule rule)
    : InternalCmdHandler(name, help(name), std::move(deviceInfo)), rule(std::move(rule)) {}

CmdExeStatus GetIdentityValueCmd::Execute_Impl(const std::vector<std::string>& args) {
    if (rule.takesNoArguments && !args.empty()) {
        return Helper::CreateErrorStatus(GetName(), GetName() + " takes no arguments");
    }
    const std::optional<std::string> value = GetDeviceInfo()->GetValue(rule.key);
    if (!value) {
        return rule.logs ? failLogged(GetName(), rule.failure) : Helper::CreateErrorStatus(GetName(), rule.failure);
    }
    if (rule.logs) log().information(GetName() + rule.logPrefix + *value);
    return Helper::CreateSuccessStatus(GetName(), *value);
}

GetSerialNumberCmdHandler::GetSerialNumberCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : GetIdentityValueCmd("GET_SERIAL_NUMBER", std::move(deviceInfo),
                          {"serial_number", ": Serial number: ", "Failed to get serial number"}) {}
GetBrandCmd::GetBrandCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : GetIdentityValueCmd("GET_BRAND", std::move(deviceInfo), {"brand", ": Brand is : ", "Failed to get brand"}) {}
GetProductNameCmd::GetProductNameCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : GetIdentityValueCmd("GET_PRODUCT_NAME", std::move(deviceInfo),
                          {"product_name", ": Product name is : ", "Failed to get product name", true}) {}
GetModelCmd::GetModelCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : GetIdentityValueCmd("GET_MODEL", std::move(deviceInfo), {"model", "", "Model not set", true, false}) {}
GetUsbPidCmd::GetUsbPidCmd(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : GetIdentityValueCmd("GET_USB_PID", std::move(deviceInfo),
                          {"usb_pid", ": USB PID is : ", "Failed to get USB PID", true}) {}
GetDeviceTypeCmdHandler::GetDeviceTypeCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : GetIdentityValueCmd("GET_DEVICE_TYPE", std::move(deviceInfo),
                          {"device_type", ": device type: ", "Failed to get device type"}) {}
GetProductionDateCmdHandler::GetProductionDateCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : GetIdentityValueCmd("GET_PRODUCTION_DATE", std::move(deviceInfo),
                          {"production_date", ": Production date: ", "Failed to get production date"}) {}

SetNormalizedValueCmd::SetNormalizedValueCmd(std::string_view name, std::shared_ptr<DeviceInfoWrapper> deviceInfo,
                                             NormalizedValueNames names)
    : InternalCmdHandler(name, help(name), std::move(deviceInfo)), names(std::move(names)) {}

CmdExeStatus SetNormalizedValueCmd::Fail(const std::string& text) const { return failLogged(GetName(), text); }

std::optional<CmdExeStatus> SetNormalizedValueCmd::Store(const std::vector<std::string>& args, std::string& value) {
    if (auto error = checkOneArgument(GetName(), args)) return error;
    const NormalizedValue normalized = Helper::NormalizeDeviceInfoValue(args.front());
    if (!normalized.error.empty()) return Fail("Invalid " + names.noun + ": " + normalized.error);
    if (!GetDeviceInfo()->SetOrRemoveValue(names.key, normalized.value)) return Fail("Failed to set " + names.noun);
    log().information(GetName() + ": " + names.logNoun + " " +
                      (normalized.value.empty() ? std::string("cleared") : "set to " + normalized.value));
    value = normalized.value;
    return std::nullopt;
}

SetBrandCmdHandler::SetBrandCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : SetNormalizedValueCmd("SET_BRAND", std::move(deviceInfo), {"brand", "brand", "Brand"}) {}

CmdExeStatus SetBrandCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    std::string value;
    if (auto error = Store(args, value)) return *error;
    return Helper::CreatePassedStatus(GetName());
}

SetModelCmdHandler::SetModelCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : SetNormalizedValueCmd("SET_MODEL", std::move(deviceInfo), {"model", "model", "Model"}) {}

CmdExeStatus SetModelCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    std::string value;
    if (auto error = Store(args, value)) return *error;
    if (!GetDeviceInfo()->UpdateDeviceName()) return Fail("Model set, device name not updated");
    return Helper::CreatePassedStatus(GetName());
}

SetProductNameCmdHandler::SetProductNameCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo,
                                                   HostnameDeriver deriver)
    : SetNormalizedValueCmd("SET_PRODUCT_NAME", std::move(deviceInfo), {"product_name", "product name", "Product name"}),
      deriver(std::move(deriver)) {}

CmdExeStatus SetProductNameCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    std::string value;
    if (auto error = Store(args, value)) return *error;
    if (!GetDeviceInfo()->UpdateDeviceName()) return Fail("Product name set, device name not updated");
    if (!GetDeviceInfo()->RederiveHostname(deriver)) return Fail("Product name set, hostname not updated");
    return Helper::CreatePassedStatus(GetName());
}

SetDeviceTypeCmdHandler::SetDeviceTypeCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo,
                                                 HostnameDeriver deriver, std::string cataloguePath)
    : SetNormalizedValueCmd("SET_DEVICE_TYPE", std::move(deviceInfo), {"device_type", "device type", "device type"}),
      deriver(std::move(deriver)),
      cataloguePath(std::move(cataloguePath)) {}

CmdExeStatus SetDeviceTypeCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    // The argument is checked before the previous type is read, as nothing may run for a bad one.
    if (auto error = checkOneArgument(GetName(), args)) return *error;
    const std::optional<std::string> previous = GetDeviceInfo()->GetValue(names.key);
    std::string value;
    if (auto error = Store(args, value)) return *error;
    if (!ApplyCatalogue(value, previous) || !GetDeviceInfo()->UpdateDeviceName()) {
        return Fail("Device type set, product name / model / device name not updated");
    }
    if (!GetDeviceInfo()->RederiveHostname(deriver)) return Fail("Device type set, hostname not updated");
    return Helper::CreatePassedStatus(GetName());
}

// A known type sets its product name and model; clearing a known type removes what it set.
bool SetDeviceTypeCmdHandler::ApplyCatalogue(const std::string& value, const std::optional<std::string>& previous) {
    const ProductCatalogue catalogue = Helper::ReadProductCatalogue(cataloguePath);
    auto& info = *GetDeviceInfo();
    if (!value.empty()) {
        const auto entry = Helper::FindDeviceType(catalogue.types, value);
        if (!entry) {
            log().warning(GetName() + ": device type " + value + " is not in " + cataloguePath +
                          ", product name and model unchanged");
            return true;
        }
        if (!info.SetOrRemoveValue("product_name", entry->product_name) ||
            !info.SetOrRemoveValue("model", entry->model)) {
            return false;
        }
        log().information(GetName() + ": product name " + entry->product_name + ", model " + entry->model);
        return true;
    }
    const auto entry = previous ? Helper::FindDeviceType(catalogue.types, *previous) : std::nullopt;
    if (!entry) return true;
    for (const auto& [key, catalogueValue] : {std::pair{"product_name", entry->product_name}, {"model", entry->model}}) {
        if (info.GetValue(key) == catalogueValue && !info.SetOrRemoveValue(key, "")) return false;
    }
    return true;
}

SetSerialNumberCmdHandler::SetSerialNumberCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo,
                                                     HostnameDeriver deriver, SshKeyGenerator keyGenerator)
    : InternalCmdHandler("SET_SERIAL_NUMBER", help("SET_SERIAL_NUMBER"), std::move(deviceInfo)),
      deriver(std::move(deriver)),
      keyGenerator(keyGenerator ? std::move(keyGenerator) : SshKeyGenerator(generateSshKeys)) {}

CmdExeStatus SetSerialNumberCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (auto error = checkOneArgument(GetName(), args)) return *error;
    const std::string& serial = args.front();
    if (!Helper::IsValidSerialNumber(serial)) {
        log().error(GetName() + ": Invalid serial number '" + serial + "'");
        return Helper::CreateErrorStatus(GetName(), "Invalid serial number: letters and digits only, 1-64");
    }
    if (!GetDeviceInfo()->SetValue("serial_number", serial)) return failLogged(GetName(), "Failed to set serial number");
    log().information(GetName() + ": Serial number set successfully: " + serial);
    if (!keyGenerator(serial)) {
        log().error(GetName() + ": Failed to generate SSH keys for serial number: " + serial);
        return Helper::CreateErrorStatus(GetName(), "Failed to generate SSH keys for serial number");
    }
    if (!GetDeviceInfo()->RederiveHostname(deriver)) return failLogged(GetName(), "Serial number set, hostname not updated");
    return Helper::CreatePassedStatus(GetName());
}

SetUsbPidCmdHandler::SetUsbPidCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : InternalCmdHandler("SET_USB_PID", help("SET_USB_PID"), std::move(deviceInfo)) {}

CmdExeStatus SetUsbPidCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (auto error = checkOneArgument(GetName(), args)) return *error;
    const std::string& text = args.front();
    const std::string digits = text.size() > 2 ? text.substr(2) : "";
    const bool valid = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && digits.size() <= 4 &&
                       digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!valid) {
        log().error(GetName() + ": Invalid USB PID '" + text + "'");
        return Helper::CreateErrorStatus(GetName(), "Invalid USB PID; expected 0x-prefixed hex in range 0x0000-0xFFFF");
    }
    char formatted[8];
    std::snprintf(formatted, sizeof formatted, "0x%04lX", std::stoul(digits, nullptr, 16));
    if (!GetDeviceInfo()->SetValue("usb_pid", formatted)) return failLogged(GetName(), "Failed to set USB PID");
    log().information(GetName() + ": USB PID set to " + formatted);
    return Helper::CreatePassedStatus(GetName());
}

SetProductionDateCmdHandler::SetProductionDateCmdHandler(std::shared_ptr<DeviceInfoWrapper> deviceInfo)
    : InternalCmdHandler("SET_PRODUCTION_DATE", help("SET_PRODUCTION_DATE"), std::move(deviceInfo)) {}

CmdExeStatus SetProductionDateCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (auto error = checkOneArgument(GetName(), args)) return *error;
    const std::string& date = args.front();
    if (!isProductionDate(date)) return failLogged(GetName(), "Invalid production date; expected YYYY-MM-DD HH:MM:SS");
    const bool ntpOff = runClockStep({"set-ntp", "false"});
    if (!ntpOff) log().warning(GetName() + ": Failed to disable NTP for setting production date");
    const bool clockSet = runClockStep({"set-time", ToQText(date)});
    if (!clockSet) log().warning(GetName() + ": Failed to set production date: " + date);
    if (!GetDeviceInfo()->SetValue("production_date", date)) {
        return Helper::CreateErrorStatus(GetName(), "Failed to set production date in device info");
    }
    log().information(GetName() + ": Successfully set production date: " + date);
    // The help promises the clock, so a clock that was not set is reported; NTP that could not be
    // switched off (a system without it) does not keep the clock from being set.
    if (!clockSet) return failLogged(GetName(), "Production date set, system time not updated");
    return Helper::CreatePassedStatus(GetName());
}

}  // namespace korvane::tools::prod
