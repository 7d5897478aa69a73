#include "BuiltinCommands.h"

#include "CommandRegistry.h"
#include "EndtestVersion.h"
#include "FinalizeCommands.h"
#include "FirmwareCommands.h"
#include "ImageVersionCommands.h"
#include "OtpCommand.h"
#include "ProdFlagPaths.h"
#include "PowerConsumption.h"
#include "ProductionDataCommands.h"
#include "ResetCommands.h"
#include "SensorCommands.h"
#include "UsbPortTest.h"

namespace korvane::tools::prod {

void RegisterBuiltinCommands() {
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
