#include "PowerConsumption.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>

#include "CommandRegistry.h"
#include "HelperChild.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

namespace {

constexpr int kDefaultSamples = 10;
constexpr int kMaxSamples = 1000;
constexpr long kPauseNs = 100L * 1000 * 1000;
constexpr int kReadingTimeoutMs = 60000;
constexpr double kOutlierShare = 0.2;
constexpr std::size_t kOutlierRemovalFrom = 5;
const std::string kParsePrefix = "bulp read power consumption json parse: ";

void pauseBeforeReading() {
    timespec remaining{0, kPauseNs};
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

std::optional<int> unreadable(const std::string& message) {
    logging::Logger::instance().debug(kParsePrefix + message);
    return std::nullopt;
}

// The mean after dropping the lowest and highest fifth (from five readings on).
double trimmedMean(std::vector<int> samples) {
    if (samples.size() >= kOutlierRemovalFrom) {
        std::sort(samples.begin(), samples.end());
        const std::size_t k = std::max<std::size_t>(1, static_cast<std::size_t>(samples.size() * kOutlierShare));
        if (2 * k < samples.size()) samples = std::vector<int>(samples.begin() + k, samples.end() - k);
    }
    const std::int64_t sum = std::accumulate(samples.begin(), samples.end(), std::int64_t{0});
    return static_cast<double>(sum) / static_cast<double>(samples.size());
}

}  // namespace

std::optional<int> parsePowerConsumptionReply(const QString& output) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(output.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        return unreadable("JSON parse error: " + error.errorString().toStdString());
    }
    if (!document.isObject()) return unreadable("Expected JSON object root");
    const QJsonObject reply = document.object();
    // A busy or failed board answers without a reading of its own.
    if (reply.value("cmd_result").toString() != "PASSED") {
        return unreadable("Reading not PASSED: " + reply.value("cmd_result").toString().toStdString());
    }
    if (!reply.value("result_any").isObject()) return unreadable("Missing or invalid 'result_any' field");
    const QJsonValue payload = reply.value("result_any").toObject().value("payload");
    if (payload.isString()) {
        bool ok = false;
        const int value = payload.toString().toInt(&ok, 10);
        if (ok) return value;
        return unreadable("Payload string is not a valid integer: " + payload.toString().toStdString());
    }
    if (payload.isDouble()) return static_cast<int>(payload.toDouble());
    return unreadable("Unexpected payload type: " + std::to_string(static_cast<int>(payload.type())));
}

std::optional<int> readPowerConsumptionSample() {
    auto& log = logging::Logger::instance();
    const ChildOutcome outcome = RunAsRoot(
        WIRECLI_PROGRAM, {"-p", ToQText(Helper::RootedPath(BULP_DEVICE)), "-c", "204"}, kReadingTimeoutMs);
    if (!outcome.finished) {
        log.debug(" korvane-wirecli (power consumption) command timed out");
        return std::nullopt;
    }
    if (!outcome.succeeded) {
        log.debug("korvane-wirecli (power consumption): BULP command failed (exit code " +
                  std::to_string(outcome.exitCode) + ")");
        return std::nullopt;
    }
    return parsePowerConsumptionReply(QString::fromStdString(outcome.output));
}

GetPowerConsumptionCmdHandler::GetPowerConsumptionCmdHandler()
    : BaseCmdHandler("GET_POWER_CONSUMPTION", CommandRegistry::HelpText("GET_POWER_CONSUMPTION")) {}

CmdExeStatus GetPowerConsumptionCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    auto& log = logging::Logger::instance();
    int count = kDefaultSamples;
    if (!args.empty()) {
        const char* text = args.front().c_str();
        char* end = nullptr;
        errno = 0;
        const long number = std::strtol(text, &end, 10);
        if (end == text) {
            log.error(GetName() + ": Invalid number of samples: " + args.front());
            return Helper::CreateErrorStatus(GetName(), "Invalid number of samples");
        }
        if (errno == ERANGE || number < 1 || number > kMaxSamples) {
            log.error(GetName() + ": Number of samples must be between 1 and 1000");
            return Helper::CreateErrorStatus(GetName(), "Number of samples must be between 1 and 1000");
        }
        count = static_cast<int>(number);
    }

    std::vector<int> samples;
    std::string samplesText;
    for (int i = 0; i < count; ++i) {
        pauseBeforeReading();
        const auto sample = readPowerConsumptionSample();
        if (i > 0) samplesText += ", ";
        samplesText += sample ? std::to_string(*sample) : "ERROR";
        if (sample) samples.push_back(*sample);
    }
    if (samples.empty()) {
        log.error(GetName() + ": No valid samples collected");
        return Helper::CreateErrorStatus(GetName(), "No valid samples collected");
    }
    char mean[64];
    std::snprintf(mean, sizeof mean, "%.2f", trimmedMean(std::move(samples)));
    CmdExeStatus status = Helper::CreateSuccessStatus(GetName(), mean);
    status.set_debug_info(samplesText);
    return status;
}

}  // namespace korvane::tools::prod
