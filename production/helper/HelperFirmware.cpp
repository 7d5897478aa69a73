#include "Helper.h"
#include "HelperChild.h"
#include "logging/Logger.h"
#include "utils/ProtoJsonReader.h"

namespace korvane::tools::prod {

namespace {

constexpr int kVersionTimeoutMs = 10000;
constexpr int kUpdateStartTimeoutMs = 30000;
constexpr int kUpdateFinishTimeoutMs = 600000;
const std::string kFirmwareRoot = "/usr/share/korvane/firmware";
const std::string kManifestFileName = "kvn_fw_manifest.json";
const std::string kUpdateScriptName = "kvn_fw_update.sh";
const std::string kFlashkitPath = "/usr/bin/" + FLASHKIT_PROGRAM;
const std::string kVersionLinePrefix = "Software Version: ";

std::optional<std::string> updaterVersion(const QStringList& arguments, const std::string& failure) {
    const ChildOutcome outcome = RunChild(ProgramPath(kFlashkitPath), arguments, kVersionTimeoutMs);
    if (!outcome.succeeded) {
        logging::Logger::instance().error(failure + std::to_string(outcome.exitCode));
        return std::nullopt;
    }
    return Helper::ParseUpdaterVersionOutput(QString::fromStdString(Helper::Trim(outcome.output)));
}

std::optional<std::string> firstVersionLine(const std::string& output) {
    std::size_t begin = 0;
    while (begin <= output.size()) {
        std::size_t end = output.find('\n', begin);
        if (end == std::string::npos) end = output.size();
        const std::string line = Helper::Trim(output.substr(begin, end - begin));
        if (line.compare(0, kVersionLinePrefix.size(), kVersionLinePrefix) == 0) {
            std::string version = Helper::Trim(line.substr(kVersionLinePrefix.size()));
            if (!version.empty()) return version;
        }
        begin = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string Helper::FirmwareDirectory(const std::string& board) { return RootedPath(kFirmwareRoot + "/" + board + "/"); }

std::optional<std::string> Helper::GetBulpFwVersion() {
    return updaterVersion({"--getFwVersion", "-p", ToQText(RootedPath(BULP_DEVICE)), "-t", "BULP"},
                          "Failed to read BULP firmware version. Process exit code: ");
}

std::optional<std::string> Helper::GetVexFwVersion(unsigned board) {
    return updaterVersion({"--getFwVersion", "-p", ToQText(VexDevice(board))},
                          "Failed to read VEX firmware version. Process exit code: ");
}

std::optional<std::string> Helper::GetFwVersion(const std::string& target, const std::string& port) {
    const ChildOutcome outcome = RunChild(ProgramPath(FLASHKIT_PROGRAM),
                                          {"-t", ToQText(target), "-p", ToQText(port), "--getFwVersion"}, kVersionTimeoutMs);
    auto& log = logging::Logger::instance();
    if (!outcome.succeeded) {
        log.error("Helper::GetFwVersion: failed to query " + target + " on " + port +
                  ". exit code: " + std::to_string(outcome.exitCode));
        return std::nullopt;
    }
    auto version = firstVersionLine(outcome.output);
    if (!version) log.error("Helper::GetFwVersion: could not parse version from output: " + outcome.output);
    return version;
}

std::optional<FirmwareManifest> Helper::GetFirmwareManifest(const std::string& board) {
    auto& log = logging::Logger::instance();
    const std::string path = FirmwareDirectory(board) + kManifestFileName;
    std::string text;
    if (!ReadFileToString(path, text)) {
        log.debug("Helper::GetFirmwareManifest: manifest not found: " + path);
        return std::nullopt;
    }
    FirmwareManifest manifest;
    if (!utils::readProtoJson(text, manifest)) {
        log.error("Helper::GetFirmwareManifest: failed to parse manifest: " + path);
        return std::nullopt;
    }
    if (manifest.target_board() != board) {
        log.error("Helper::GetFirmwareManifest: target_board mismatch in manifest. expected: " + board +
                  " got: " + manifest.target_board());
        return std::nullopt;
    }
    log.debug("Helper::GetFirmwareManifest: parsed manifest for " + board + " fw_version: " + manifest.fw_version());
    return manifest;
}

bool Helper::RunFirmwareUpdateScript(const FirmwareManifest& manifest, const std::optional<std::string>& extra) {
    auto& log = logging::Logger::instance();
    const std::string directory = FirmwareDirectory(manifest.target_board());
    const QString program = ProgramPath(directory + kUpdateScriptName);
    QStringList arguments{ToQText(directory + kManifestFileName), ToQText(directory + manifest.fw_file_name())};
    if (extra) arguments << ToQText(*extra);
    log.information("Helper::RunFirmwareUpdateScript: running: " + program.toStdString() + " " +
                    arguments.join(' ').toStdString());
    const ChildOutcome outcome = RunChild(program, arguments, kUpdateFinishTimeoutMs, kUpdateStartTimeoutMs);
    if (!outcome.started) {
        log.error("Helper::RunFirmwareUpdateScript: failed to start update script.");
        return false;
    }
    if (!outcome.finished) {
        log.error("Helper::RunFirmwareUpdateScript: update script timed out.");
        return false;
    }
    log.debug("Helper::RunFirmwareUpdateScript: stdout: " + outcome.output);
    log.debug("Helper::RunFirmwareUpdateScript: stderr: " + outcome.errorOutput);
    log.information(std::string("Helper::RunFirmwareUpdateScript: ") + (outcome.succeeded ? "succeeded." : "failed.") +
                    " exit code: " + std::to_string(outcome.exitCode));
    return outcome.succeeded;
}

}  // namespace korvane::tools::prod
