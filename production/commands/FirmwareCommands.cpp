#include "FirmwareCommands.h"

#include <QFile>

#include <algorithm>
#include <cctype>

#include "logging/Logger.h"

namespace korvane::tools::prod {

namespace {

const std::string portHint =
    " (if a board is attached, the port may be in use by korvane-probelinkd — stop that service and retry)";
const std::string kLogPrefix = "UPGRADE_FW: ";
constexpr std::size_t kSha256HexDigits = 64;

bool portExists(const std::string& port) { return QFile::exists(QString::fromStdString(port)); }

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The firmware file's SHA-256 equals the manifest's hash (64 hexadecimal digits, either case).
bool firmwareMatchesManifest(const FirmwareManifest& manifest) {
    const std::string& expected = manifest.hash();
    if (expected.size() != kSha256HexDigits ||
        !std::all_of(expected.begin(), expected.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
        return false;
    }
    const auto actual = Helper::FileSha256Hex(Helper::FirmwareDirectory(manifest.target_board()) + manifest.fw_file_name());
    return actual && *actual == lowerCase(expected);
}

}  // namespace

std::string vexPortPath(unsigned index) { return Helper::VexDevice(index); }

std::optional<std::string> upgradeBoardIfNeeded(const std::string& manifestKey, const std::string& updaterBoard,
                                                 const std::string& port, const std::optional<std::string>& extra,
                                                 const std::string& displayName, bool withPortHint) {
    auto& log = logging::Logger::instance();
    const auto manifest = Helper::GetFirmwareManifest(manifestKey);
    if (!manifest) return "No firmware manifest found for " + displayName + ".";
    const auto current = Helper::GetFwVersion(updaterBoard, port);
    if (!current) return "Could not read " + displayName + " firmware version on " + port + (withPortHint ? portHint : "");
    if (*current == manifest->fw_version()) {
        log.information(kLogPrefix + displayName + " already at manifest version " + manifest->fw_version() +
                        " — skipping.");
        return std::nullopt;
    }
    if (!firmwareMatchesManifest(*manifest)) return "Firmware file does not match its manifest for " + displayName + ".";
    log.information(kLogPrefix + displayName + " current=" + *current + " manifest=" + manifest->fw_version() +
                    " — updating.");
    if (!Helper::RunFirmwareUpdateScript(*manifest, extra)) return "Firmware update failed for " + displayName + ".";
    // The script's word is not enough: the board must now announce the manifest's version.
    const auto updated = Helper::GetFwVersion(updaterBoard, port);
    if (updated != manifest->fw_version()) {
        log.error(kLogPrefix + displayName + " reports " + updated.value_or("no version") + " after the update.");
        return "Firmware update failed for " + displayName + ".";
    }
    return std::nullopt;
}

GetFwVersionCmdHandler::GetFwVersionCmdHandler(std::string_view name, std::string_view description)
    : BaseCmdHandler(name, description) {}

CmdExeStatus GetFwVersionCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return Helper::CreateErrorStatus(GetName(), "Expected exactly one board argument <BULP|VEX1|VEX2>.");
    }
    const std::string& board = args.front();
    if (board != "BULP" && board != "VEX1" && board != "VEX2") {
        return Helper::CreateErrorStatus(GetName(),
                                         "Unrecognized board '" + board + "'. Expected BULP, VEX1, or VEX2.");
    }
    const bool isBulp = board == "BULP";
    const std::string port = isBulp ? Helper::RootedPath(BULP_DEVICE) : vexPortPath(board == "VEX1" ? 0 : 1);
    const auto version = Helper::GetFwVersion(isBulp ? "BULP" : "VEX", port);
    if (version) return Helper::CreateSuccessStatus(GetName(), *version);
    return Helper::CreateErrorStatus(GetName(), "Failed to read " + board + " firmware version on " + port +
                                                    (isBulp ? "" : portHint));
}

UpgradeFwCmdHandler::UpgradeFwCmdHandler(std::string_view name, std::string_view description)
    : BaseCmdHandler(name, description) {}

CmdExeStatus UpgradeFwCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return Helper::CreateErrorStatus(GetName(), "Expected exactly one board argument <BULP|VEX|VEX1|VEX2>.");
    }
    const std::string& board = args.front();
    std::optional<std::string> failure;
    if (board == "BULP") {
        failure = upgradeBoardIfNeeded("bulp", "BULP", Helper::RootedPath(BULP_DEVICE), std::nullopt, "BULP", false);
    } else if (board == "VEX1" || board == "VEX2") {
        const unsigned index = board == "VEX1" ? 0 : 1;
        const std::string port = vexPortPath(index);
        if (!portExists(port)) return Helper::CreateErrorStatus(GetName(), board + " not present at " + port + ".");
        failure = upgradeBoardIfNeeded("vex", "VEX", port, std::to_string(index), board, true);
    } else if (board == "VEX") {
        bool anyPresent = false;
        std::string collected;
        for (unsigned index = 0; index < 2; ++index) {
            const std::string port = vexPortPath(index);
            if (!portExists(port)) continue;
            anyPresent = true;
            const std::string name = "VEX" + std::to_string(index + 1);
            if (auto text = upgradeBoardIfNeeded("vex", "VEX", port, std::to_string(index), name, true)) {
                collected += (collected.empty() ? "" : "; ") + *text;
            }
        }
        if (!anyPresent) return Helper::CreateErrorStatus(GetName(), "No VEX boards present.");
        if (!collected.empty()) failure = collected;
    } else {
        return Helper::CreateErrorStatus(GetName(),
                                         "Unrecognized board '" + board + "'. Expected BULP, VEX, VEX1, or VEX2.");
    }
    if (failure) return Helper::CreateErrorStatus(GetName(), *failure);
    return Helper::CreatePassedStatus(GetName());
}

}  // namespace korvane::tools::prod
