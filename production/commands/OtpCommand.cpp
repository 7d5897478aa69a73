#include "OtpCommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cctype>

#include "HelperChild.h"
#include "logging/Logger.h"
#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

namespace {

const std::string kTemporaryDirectoryTemplate = "/tmp/kvn_endtest_otp-XXXXXX";
const std::string kServiceModePrefix = "SM-";
constexpr std::size_t kHexDigits = 12;
constexpr int kStartTimeoutMs = 30000;
const std::string kLogPrefix = "GENERATE_OTP: ";

bool allHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool isValidOtpSerial(const std::string& serial) {
    return !serial.empty() && serial.size() <= 64 && std::all_of(serial.begin(), serial.end(), isAsciiAlnum);
}

std::string normalizeChallenge(const std::string& challenge) {
    std::string result;
    for (const char c : challenge) {
        if (c == ' ' || c == '-') continue;
        result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (result.size() == 2 + kHexDigits && result.compare(0, 2, "SM") == 0 && allHex(std::string_view(result).substr(2))) {
        result.insert(2, "-");
    }
    return result;
}

bool isValidChallenge(const std::string& challenge) {
    if (challenge.size() == kHexDigits) return allHex(challenge);
    return challenge.size() == kServiceModePrefix.size() + kHexDigits &&
           challenge.compare(0, kServiceModePrefix.size(), kServiceModePrefix) == 0 &&
           allHex(std::string_view(challenge).substr(kServiceModePrefix.size()));
}

GenerateOtpCmdHandler::GenerateOtpCmdHandler(std::string_view name, std::string_view description,
                                             std::string scriptPath, std::string keyFilePath, bool useSudo,
                                             int finishTimeoutMs)
    : BaseCmdHandler(name, description),
      scriptPath(std::move(scriptPath)),
      keyFilePath(std::move(keyFilePath)),
      useSudo(useSudo),
      finishTimeoutMs(finishTimeoutMs) {}

CmdExeStatus GenerateOtpCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return Helper::CreateErrorStatus(GetName(), "Expected exactly two arguments <serial> <challenge>.");
    }
    if (!isValidOtpSerial(args[0])) {
        return Helper::CreateErrorStatus(GetName(), "Serial number must be 1-64 letters or digits.");
    }
    const std::string challenge = normalizeChallenge(args[1]);
    if (!isValidChallenge(challenge)) {
        return Helper::CreateErrorStatus(GetName(), "Challenge must be 12 hexadecimal characters or a service-mode "
                                                    "code SM-<12 hex> (spaces/hyphens ignored).");
    }
    return runScript(args[0], challenge);
}

CmdExeStatus GenerateOtpCmdHandler::runScript(const std::string& serial, const std::string& challenge) {
    auto& log = logging::Logger::instance();
    const QString script = ProgramPath(scriptPath);
    const QString keyFile = ToQText(Helper::RootedPath(keyFilePath));
    if (!QFile::exists(script) || !QFile::exists(keyFile)) {
        return Helper::CreateErrorStatus(GetName(), "OTP generation is not available on this device (" + scriptPath +
                                                        " or its secret missing).");
    }
    QTemporaryDir directory(ToQText(Helper::RootedPath(kTemporaryDirectoryTemplate)));
    if (!directory.isValid()) {
        return Helper::CreateErrorStatus(GetName(),
                                         "Cannot create a temporary directory: " + directory.errorString().toStdString());
    }
    const QString outputFile = directory.filePath("otp");
    QStringList arguments{ToQText(serial), ToQText(challenge), keyFile, outputFile};
    QString program = script;
    if (useSudo) {
        arguments.prepend(script);
        program = ProgramPath(utils::PROGRAM_SUDO);
    }
    log.information(kLogPrefix + "running: " + scriptPath + " for serial " + serial);

    const ChildOutcome outcome = RunChild(program, arguments, finishTimeoutMs, kStartTimeoutMs);
    if (!outcome.started) return Helper::CreateErrorStatus(GetName(), "Failed to start " + scriptPath);
    if (!outcome.finished) return Helper::CreateErrorStatus(GetName(), scriptPath + " timed out.");
    if (!outcome.succeeded) {
        log.error(kLogPrefix + "stderr: " + outcome.errorOutput);
        return Helper::CreateErrorStatus(
            GetName(), "OTP generation failed (exit code: " + std::to_string(outcome.exitCode) + ").");
    }
    QFile file(outputFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return Helper::CreateErrorStatus(GetName(), "Failed to read the generated OTP.");
    }
    const QString code = QTextStream(&file).readLine().trimmed();
    if (code.isEmpty()) return Helper::CreateErrorStatus(GetName(), "Generated OTP is empty.");
    return Helper::CreateSuccessStatus(GetName(), code.toStdString());
}

}  // namespace korvane::tools::prod
