#include "BuiltinCommands.h"

#include "CommandRegistry.h"
#include "EndtestVersion.h"
#include "FinalizeCommands.h"
#include "FirmwareCommands.h"
#include "HostnameCommands.h"
#include "IdentityCommands.h"
#include "ImageVersionCommands.h"
#include "OtpCommand.h"
#include "PowerCommands.h"
#include "ProdFlagPaths.h"
#include "PowerConsumption.h"
#include "ProductionDataCommands.h"
#include "ResetCommands.h"
#include "SensorCommands.h"
#include "UsbPortTest.h"
#include "VexPortTest.h"
#include "systeminfo/SystemInfoPaths.h"

namespace korvane::tools::prod {

namespace {

const std::string kProductCatalogue = "/usr/share/korvane/prod/kvn_device_types.conf";

// A fresh device-information accessor for every call.
std::shared_ptr<DeviceInfoWrapper> deviceInfo() {
    return std::make_shared<DeviceInfoWrapper>(Helper::RootedPath(systeminfo::DEVICE_INFO_FILE));
}

template <typename Handler>
void setDeviceInfoCreator(std::string_view word) {
    CommandRegistry::SetCreator(word, [] { return std::make_shared<Handler>(deviceInfo()); });
}

void registerIdentityCommands() {
    setDeviceInfoCreator<GetSerialNumberCmdHandler>("GET_SERIAL_NUMBER");
    setDeviceInfoCreator<GetBrandCmd>("GET_BRAND");
    setDeviceInfoCreator<SetBrandCmdHandler>("SET_BRAND");
    setDeviceInfoCreator<GetProductNameCmd>("GET_PRODUCT_NAME");
    setDeviceInfoCreator<GetModelCmd>("GET_MODEL");
    setDeviceInfoCreator<SetModelCmdHandler>("SET_MODEL");
    setDeviceInfoCreator<GetUsbPidCmd>("GET_USB_PID");
    setDeviceInfoCreator<SetUsbPidCmdHandler>("SET_USB_PID");
    setDeviceInfoCreator<GetDeviceTypeCmdHandler>("GET_DEVICE_TYPE");
    setDeviceInfoCreator<GetProductionDateCmdHandler>("GET_PRODUCTION_DATE");
    setDeviceInfoCreator<SetProductionDateCmdHandler>("SET_PRODUCTION_DATE");
    CommandRegistry::SetCreator("SET_SERIAL_NUMBER", [] {
        return std::make_shared<SetSerialNumberCmdHandler>(deviceInfo(), Helper::DeriveHostname, SshKeyGenerator{});
    });
    CommandRegistry::SetCreator("SET_PRODUCT_NAME",
                                [] { return std::make_shared<SetProductNameCmdHandler>(deviceInfo(), Helper::DeriveHostname); });
    CommandRegistry::SetCreator("SET_DEVICE_TYPE", [] {
        return std::make_shared<SetDeviceTypeCmdHandler>(deviceInfo(), Helper::DeriveHostname,
                                                         Helper::RootedPath(kProductCatalogue));
    });
}

void registerHostnameCommands() {
    setDeviceInfoCreator<GetHostnameCmd>("GET_HOSTNAME");
    setDeviceInfoCreator<GetDeviceInfoCmdHandler>("GET_DEVICE_INFO");
    setDeviceInfoCreator<SetDeviceInfoCmdHandler>("SET_DEVICE_INFO");
    CommandRegistry::SetCreator("SET_HOSTNAME",
                                [] { return std::make_shared<SetHostnameCmdHandler>(deviceInfo(), Helper::DeriveHostname); });
}

}  // namespace

void RegisterBuiltinCommands() {
    registerIdentityCommands();
    registerHostnameCommands();
    CommandRegistry::SetCreator("SET_POWER_LOW", [] { return std::make_shared<LowPowerCmdHandler>(); });
    CommandRegistry::SetCreator("SET_POWER_NORMAL", [] { return std::make_shared<NormalPowerCmdHandler>(); });
    CommandRegistry::SetCreator("VEX_PORT_TEST", [] { return std::make_shared<VexTestCmdHandler>(); });
    CommandRegistry::SetCreator("SET_POWER_HIGH", [] {
        return std::make_shared<HighPowerCmdHandler>(HighPowerCmdHandler::DisplayEnvironment());
    });
    CommandRegistry::SetCreator("GET_TEMPERATURE_PCB", [] { return std::make_shared<GetTempraturePCB>(); });
    CommandRegistry::SetCreator("GET_TEMPERATURE_CPU", [] { return std::make_shared<GetTempratureCPU>(); });
    CommandRegistry::SetCreator("GET_PRESSURE", [] { return std::make_shared<GetPressure>(); });
    CommandRegistry::SetCreator("GET_ACCELEROMETER_SENSOR_DATA",
                                [] { return std::make_shared<GetAccelerometerSensorData>(); });
    CommandRegistry::SetCreator("GET_PRODUCTION_DATA", [] { return std::make_shared<GetProductionDataCmdHandler>(); });
    CommandRegistry::SetCreator("GET_CRYPTO_ID", [] { return std::make_shared<GetCryptoIdCmdHandler>(); });
    CommandRegistry::SetCreator("DEVICE_REBOOT", [] { return std::make_shared<RebootCmdHandler>(); });
    CommandRegistry::SetCreator("GET_CLI_VERSION",
                                [] { return std::make_shared<GetCliVersionCmdHandler>(EndtestVersionText().toStdString()); });
    CommandRegistry::SetCreator("GET_POWER_CONSUMPTION",
                                [] { return std::make_shared<GetPowerConsumptionCmdHandler>(); });
    CommandRegistry::SetCreator("GENERATE_OTP", [] {
        return std::make_shared<GenerateOtpCmdHandler>("GENERATE_OTP", CommandRegistry::HelpText("GENERATE_OTP"),
                                                       "/usr/bin/kvn_sys_hotp_gen_otp.sh",
                                                       "/etc/kvn_hotp_secret/kvn_hotp_secret.key", true, 10000);
    });
    CommandRegistry::SetCreator("RESET_DB", [] {
        return std::make_shared<ResetDbCmdHandler>("RESET_DB", CommandRegistry::HelpText("RESET_DB"));
    });
    CommandRegistry::SetCreator("HARD_RESET", [] {
        return std::make_shared<HardResetCmdHandler>("HARD_RESET", CommandRegistry::HelpText("HARD_RESET"));
    });
    CommandRegistry::SetCreator("GET_FW_VERSION", [] {
        return std::make_shared<GetFwVersionCmdHandler>("GET_FW_VERSION", CommandRegistry::HelpText("GET_FW_VERSION"));
    });
    CommandRegistry::SetCreator("UPGRADE_FW", [] {
        return std::make_shared<UpgradeFwCmdHandler>("UPGRADE_FW", CommandRegistry::HelpText("UPGRADE_FW"));
    });
    CommandRegistry::SetCreator("USB_PORT_TEST", [] { return std::make_shared<UsbTestCmdHandler>(); });
    for (const char* word : {"GET_IMAGE_VERSION", "GET_IMAGE_VERSION_ACTIVE", "GET_IMAGE_VERSION_NATIVE"}) {
        CommandRegistry::SetCreator(word, [word] {
            return std::make_shared<GetImageVersionCmdHandler>(word, CommandRegistry::HelpText(word));
        });
    }
    CommandRegistry::SetCreator("GET_IMAGE_VERSION_INACTIVE",
                                [] { return std::make_shared<GetImageVersionInactiveCmdHandler>(); });
    CommandRegistry::SetCreator("GET_PRODPACK_INFO", [] {
        return std::make_shared<GetProdpackInfoCmdHandler>(Helper::RootedPath(EMMC_FLAG_DIRECTORY));
    });
    CommandRegistry::SetCreator("FINALIZE_ENDTEST", [] { return std::make_shared<FinalizeEndtestCmdHandler>(); });
    CommandRegistry::SetCreator("CONTROL_SENSORMANAGER", [] {
        return std::make_shared<SensorManagerCmdHandler>("CONTROL_SENSORMANAGER",
                                                         CommandRegistry::HelpText("CONTROL_SENSORMANAGER"));
    });
}

}  // namespace korvane::tools::prod
