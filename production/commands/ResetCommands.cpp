#include "ResetCommands.h"

#include <QDir>

#include <filesystem>

#include "ImportedCommands.h"
#include "HelperChild.h"
#include "ProdFlagPaths.h"
#include "logging/Logger.h"
#include "systeminfo/SystemInfoPaths.h"
#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

namespace fs = std::filesystem;

namespace {

const std::string kDbScript = "kvn_sys_db_init.sh";
const std::string kDataPartitionScript = "kvn_sys_sd_card_init.sh";
constexpr int kStartTimeoutMs = 30000;
constexpr int kDbFinishTimeoutMs = 120000;
constexpr int kDataPartitionFinishTimeoutMs = 300000;
constexpr int kSettleSeconds = 5;
const std::string kCryptoIdDirectory = "/mnt/emmc_config/crypto_id";
const std::string kResetDbPrefix = "RESET_DB: ";
const std::string kHardResetPrefix = "HARD_RESET: ";

struct ScriptRun {
    std::optional<std::string> error;  // the failure text; exitCode fills in for a failed end
    int exitCode = 0;
    bool failedEnd = false;
};

// Runs "sudo" with the script; logs its standard error when it ends with a failure.
ScriptRun runScript(const std::string& script, int finishTimeoutMs, const std::string& logPrefix) {
    logging::Logger::instance().information(logPrefix + "running: " + script);
    const ChildOutcome outcome =
        RunChild(ProgramPath(utils::PROGRAM_SUDO), {ToQText(script)}, finishTimeoutMs, kStartTimeoutMs);
    if (!outcome.started) return {"Failed to start " + script};
    if (!outcome.finished) return {script + " timed out."};
    if (outcome.succeeded) return {};
    logging::Logger::instance().error(logPrefix + "stderr: " + outcome.errorOutput);
    return {std::string(), outcome.exitCode, true};
}

// Removes a directory that is not a link with its content, anything else as a file.
bool removeEntry(const fs::path& entry) {
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(entry, error))) {
        fs::remove_all(entry, error);
    } else {
        fs::remove(entry, error);
    }
    return !error;
}

QFileInfoList entriesOf(const std::string& directory, const QStringList& patterns = {}) {
    return QDir(ToQText(directory)).entryInfoList(patterns, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                               QDir::NoDotAndDotDot);
}

}  // namespace

bool removeFileIfExists(const std::string& path) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return true;
    return fs::remove(path, error) && !error;
}

QString wildcardPattern(const QString& prefix) { return prefix + "*"; }

ResetDbCmdHandler::ResetDbCmdHandler(std::string_view name, std::string_view description)
    : BaseCmdHandler(name, description) {}

CmdExeStatus ResetDbCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (!args.empty()) return Helper::CreateErrorStatus(GetName(), "RESET_DB takes no arguments.");
    const auto script = Helper::FindProgram(kDbScript);
    if (!script) {
        return Helper::CreateErrorStatus(GetName(), "RESET_DB is not available on this device (" + kDbScript +
                                                        " not found).");
    }
    const std::string flag = Helper::RootedPath(DB_INITIALIZED_FLAG);
    if (!removeFileIfExists(flag)) {
        return Helper::CreateErrorStatus(GetName(), "Failed to clear the database init flag " + flag +
                                                        " (root privileges required).");
    }
    const ScriptRun run = runScript(*script, kDbFinishTimeoutMs, kResetDbPrefix);
    if (run.failedEnd) {
        return Helper::CreateErrorStatus(GetName(),
                                         "Database reset failed (exit code: " + std::to_string(run.exitCode) + ").");
    }
    if (run.error) return Helper::CreateErrorStatus(GetName(), *run.error);
    logging::Logger::instance().information(kResetDbPrefix + "database reset completed.");
    return Helper::CreatePassedStatus(GetName());
}

HardResetCmdHandler::HardResetCmdHandler(std::string_view name, std::string_view description)
    : BaseCmdHandler(name, description) {}

CmdExeStatus HardResetCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (!args.empty()) return Helper::CreateErrorStatus(GetName(), "HARD_RESET takes no arguments.");
    const auto script = Helper::FindProgram(kDataPartitionScript);
    if (!script) {
        return Helper::CreateErrorStatus(GetName(), "HARD_RESET is not available on this device (" +
                                                        kDataPartitionScript + " not found).");
    }
    if (auto error = reinitializeDataPartition(*script)) return Helper::CreateErrorStatus(GetName(), *error);
    if (auto error = removeIdentityAndRecords()) return Helper::CreateErrorStatus(GetName(), *error);
    Helper::SyncFilesystems();
    logging::Logger::instance().information(kHardResetPrefix + "factory reset completed (no reboot performed).");
    return Helper::CreatePassedStatus(GetName());
}

std::optional<std::string> HardResetCmdHandler::reinitializeDataPartition(const std::string& script) const {
    auto& log = logging::Logger::instance();
    if (!Helper::StopUsbMtpSetup()) {
        log.warning(kHardResetPrefix + "failed to stop korvane-usb-mtp-setup (may not be running).");
    }
    if (Helper::IsPostgresqlActive() && !Helper::StopPostgresql()) {
        log.warning(kHardResetPrefix + "failed to stop the database service.");
    }
    if (!Helper::UnmountDataPartition(kSettleSeconds)) {
        return "Failed to unmount the data partition; reset not started.";
    }
    const ScriptRun run = runScript(script, kDataPartitionFinishTimeoutMs, kHardResetPrefix);
    if (run.failedEnd) {
        return "Data partition re-initialization failed (exit code: " + std::to_string(run.exitCode) + ").";
    }
    if (run.error) return run.error;
    if (!Helper::MountDataPartition(kSettleSeconds)) return "Data partition re-initialized but could not be remounted.";
    log.information(kHardResetPrefix + "data partition re-initialized and remounted.");
    return std::nullopt;
}

std::optional<std::string> HardResetCmdHandler::removeIdentityAndRecords() const {
    const std::string deviceInfo = Helper::RootedPath(systeminfo::DEVICE_INFO_FILE);
    if (!removeFileIfExists(deviceInfo)) {
        return "Failed to delete the device-info file " + deviceInfo + " (root privileges required).";
    }
    bool wiped = true;
    for (const QFileInfo& entry : entriesOf(Helper::RootedPath(kCryptoIdDirectory))) {
        wiped = removeEntry(entry.absoluteFilePath().toStdString()) && wiped;
    }
    if (!wiped) return "Failed to wipe the crypto-ID directory " + kCryptoIdDirectory + ".";
    logging::Logger::instance().information(kHardResetPrefix + "device identity removed.");

    for (const std::string& flag : {SYSINIT_FLAG, ENDTEST_FLAG, PROVISIONING_FLAG}) {
        const std::string path = Helper::RootedPath(flag);
        if (!removeFileIfExists(path)) return "Failed to delete the provisioning flag " + path + ".";
    }
    const QStringList records{wildcardPattern(".phase-"), ".prodswpack-manifest*", ".task-*", wildcardPattern("stage-")};
    for (const QFileInfo& entry : entriesOf(Helper::RootedPath(EMMC_FLAG_DIRECTORY), records)) {
        const std::string path = entry.absoluteFilePath().toStdString();
        if (!removeEntry(path)) return "Failed to delete the provisioning record " + path + ".";
    }
    const auto errors = Helper::ClearDirectory(Helper::RootedPath(IMPORTED_COMMAND_DIRECTORY));
    if (!errors.empty()) return "Failed to remove the imported commands: " + errors.front();
    return std::nullopt;
}

}  // namespace korvane::tools::prod
