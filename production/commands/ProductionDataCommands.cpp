#include "ProductionDataCommands.h"

#include "CommandRegistry.h"

namespace korvane::tools::prod {

namespace {

const std::string kProductionDate = ",18.08.2025";
const std::string kCryptoIdDirectory = "/mnt/emmc_config/crypto_id";
const std::string kSshKeyFile = "kvn_ssh_key.pub.b64";
const std::string kRsaKeyFile = "kvn_rsa_key.public.pem.b64";
constexpr std::int64_t kRebootDelaySeconds = 2;

std::string_view help(std::string_view word) { return CommandRegistry::HelpText(word); }

std::optional<std::string> boardSerial(const std::string& board) {
    if (board == "MAINBOARD") return Helper::ReadSocSerialNumber();
    if (board == "BULP") return Helper::ReadBulpProductionData();
    Helper::StopSensorManagerService(false);  // it holds the adapters' ports; it stays stopped
    return Helper::ReadVexProductionData(board == "VEX1" ? 0 : 1);
}

}  // namespace

GetProductionDataCmdHandler::GetProductionDataCmdHandler()
    : BaseCmdHandler("GET_PRODUCTION_DATA", help("GET_PRODUCTION_DATA")) {}

CmdExeStatus GetProductionDataCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.empty()) return Helper::CreateErrorStatus(GetName(), "No argument provided");
    const std::string& board = args.front();
    if (board != "MAINBOARD" && board != "BULP" && board != "VEX1" && board != "VEX2") {
        return Helper::CreateErrorStatus(GetName(), "Invalid argument");
    }
    // A co-processor board that cannot be read is reported, not answered with the processor's serial.
    const auto serial = boardSerial(board);
    if (!serial) return Helper::CreateErrorStatus(GetName(), "Failed to read serial number");
    return Helper::CreateSuccessStatus(GetName(), *serial + kProductionDate);
}

GetCryptoIdCmdHandler::GetCryptoIdCmdHandler() : BaseCmdHandler("GET_CRYPTO_ID", help("GET_CRYPTO_ID")) {}

CmdExeStatus GetCryptoIdCmdHandler::Execute_Impl(const std::vector<std::string>&) {
    const std::string sshPath = Helper::RootedPath(kCryptoIdDirectory + "/" + kSshKeyFile);
    const std::string rsaPath = Helper::RootedPath(kCryptoIdDirectory + "/" + kRsaKeyFile);
    std::string ssh;
    std::string rsa;
    const bool sshRead = Helper::ReadFileToString(sshPath, ssh);
    const bool rsaRead = Helper::ReadFileToString(rsaPath, rsa);
    if (sshRead && rsaRead) {
        return Helper::CreateSuccessStatus(GetName(), "ssh_pub:(" + ssh + ") , rsa_pub:(" + rsa + ")");
    }
    CmdExeStatus status = Helper::CreateFailedStatus(GetName());
    if (sshRead) {
        status.set_debug_info("failed to read rsa key file: " + rsaPath);
    } else if (rsaRead) {
        status.set_debug_info("failed to read ssh key file: " + sshPath);
    } else {
        status.set_debug_info("failed to read both crypto ID files: " + sshPath + ", " + rsaPath);
    }
    return status;
}

RebootCmdHandler::RebootCmdHandler() : BaseCmdHandler("DEVICE_REBOOT", help("DEVICE_REBOOT")) {}

CmdExeStatus RebootCmdHandler::Execute_Impl(const std::vector<std::string>&) {
    if (!Helper::ScheduleReboot(kRebootDelaySeconds)) return Helper::CreateErrorStatus(GetName(), "Reboot failed");
    return Helper::CreatePassedStatus(GetName());
}

GetCliVersionCmdHandler::GetCliVersionCmdHandler(std::string version)
    : BaseCmdHandler("GET_CLI_VERSION", help("GET_CLI_VERSION")), version(std::move(version)) {}

CmdExeStatus GetCliVersionCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (!args.empty()) return Helper::CreateErrorStatus(GetName(), "GET_CLI_VERSION takes no arguments");
    return Helper::CreateSuccessStatus(GetName(), version);
}

}  // namespace korvane::tools::prod
