#include "PowerCommands.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "CommandRegistry.h"
#include "HelperChild.h"
#include "PowerPidFile.h"
#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

namespace {

constexpr int kStopWaitMs = 10000;
constexpr int kWaitStepMs = 200;
constexpr std::chrono::seconds kGrace{8};
constexpr int kNoTimeout = -1;
const std::string kBrightnessScript = "kvn_sys_set_lcd_brightness.sh";
const std::string kProvisioningUnit = "korvane-prod-provisioning-manager.service";
const std::string kCompositorUnit = "weston";
const std::string kLoadUser = "instrument";

volatile sig_atomic_t stopRequested = 0;
void onStopSignal(int) { stopRequested = 1; }

// SIGTERM and SIGINT set the stop flag while alive.
class StopSignals {
public:
    StopSignals() {
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &previousTerm);
        sigaction(SIGINT, &action, &previousInt);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &previousTerm, nullptr);
        sigaction(SIGINT, &previousInt, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousTerm {};
    struct sigaction previousInt {};
};

// Switching steps wait for their program and ignore its result.
void runAsRoot(const std::string& program, const QStringList& arguments) { RunAsRoot(program, arguments, kNoTimeout); }
void systemctl(const std::string& verb, const std::string& unit, bool noBlock = false) {
    QStringList arguments{ToQText(verb)};
    if (noBlock) arguments << "--no-block";
    runAsRoot(utils::PROGRAM_SYSTEMCTL, arguments << ToQText(unit));
}
void setBrightness(const char* level) { runAsRoot(kBrightnessScript, {level}); }

std::string pidFile() { return Helper::RootedPath(POWER_HIGH_PID_FILE); }

std::optional<int> parseDuration(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

QProcessEnvironment mergedEnvironment(const QProcessEnvironment& extra) {
    QProcessEnvironment environment;
    environment.insert(QProcessEnvironment::systemEnvironment());
    environment.insert(extra);
    return environment;
}

// Waits until a load ends, the deadline passes or a stop signal arrives.
void waitForLoads(LoadProcess& stress, LoadProcess& glmark, std::optional<int> durationSeconds) {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> deadline;
    if (durationSeconds) deadline = Clock::now() + std::chrono::seconds(*durationSeconds) + kGrace;
    while (!stopRequested) {
        if (!stress.isRunning() || !glmark.isRunning() || (deadline && Clock::now() >= *deadline)) return;
        stress.waitForFinished(kWaitStepMs);
    }
}

// A load that ended by itself with a failure, before we stopped it.
std::optional<std::string> failedLoad(LoadProcess& stress, LoadProcess& glmark) {
    if (stopRequested) return std::nullopt;
    if (stress.endedWithFailure()) return "stress-ng ended. " + stress.errorText();
    if (glmark.endedWithFailure()) return "glmark2 ended. " + glmark.errorText();
    return std::nullopt;
}

}  // namespace

LoadCommand buildStressArguments(std::optional<int> durationSeconds) {
    QStringList arguments{"--cpu", "0", "--vm", "2", "--vm-bytes", "90%"};
    if (durationSeconds) arguments << "--timeout" << QString::number(*durationSeconds);
    return {QString::fromStdString(utils::ProgramTable::resolve("stress-ng")), arguments};
}

LoadCommand buildGlmarkCommand(const QProcessEnvironment& environment, std::optional<int> durationSeconds) {
    QStringList arguments{"-u", ToQText(kLoadUser), "env"};
    for (const QString& variable : environment.keys()) arguments << variable + "=" + environment.value(variable);
    arguments << QString::fromStdString(utils::ProgramTable::resolve("glmark2-es2-wayland")) << "--fullscreen"
              << "--annotate";
    if (durationSeconds) {
        arguments << "-b" << "texture:duration=" + QString::number(*durationSeconds);
    } else {
        arguments << "--run-forever" << "-b" << "texture";
    }
    return {ProgramPath(utils::PROGRAM_SUDO), arguments};
}

CmdExeStatus runHighPowerLoad(const HighPowerLoadConfig& config, const std::string& name,
                              std::optional<int> durationSeconds, const std::function<void()>& prepare) {
    PidFileLock lock(config.pidFilePath);
    if (!lock.tryAcquire()) return Helper::CreateErrorStatus(name, "already running");
    if (prepare) prepare();
    const StopSignals stopSignals;
    const QProcessEnvironment environment = mergedEnvironment(config.environment);

    const std::unique_ptr<LoadProcess> stress = config.processFactory();
    const auto [stressProgram, stressArguments] = buildStressArguments(durationSeconds);
    if (!stress->start(stressProgram, stressArguments, environment)) {
        return Helper::CreateErrorStatus(name, "Failed to start stress-ng. " + stress->errorText());
    }
    const std::unique_ptr<LoadProcess> glmark = config.processFactory();
    const auto [glmarkProgram, glmarkArguments] = buildGlmarkCommand(config.environment, durationSeconds);
    if (!glmark->start(glmarkProgram, glmarkArguments, environment)) {
        stress->stop();
        return Helper::CreateErrorStatus(name, "Failed to start glmark2. " + glmark->errorText());
    }
    waitForLoads(*stress, *glmark, durationSeconds);
    const std::optional<std::string> failure = failedLoad(*stress, *glmark);
    stress->stop();
    glmark->stop();
    // A load that ends by itself with an error is no high-power run.
    if (failure) return Helper::CreateErrorStatus(name, *failure);
    return Helper::CreatePassedStatus(name);
}

LowPowerCmdHandler::LowPowerCmdHandler()
    : BasePowerCmdHandler("SET_POWER_LOW", CommandRegistry::HelpText("SET_POWER_LOW")) {}

CmdExeStatus LowPowerCmdHandler::Execute_Impl(const std::vector<std::string>&) {
    if (auto error = stopRunningHighPower(pidFile(), kStopWaitMs)) return Helper::CreateErrorStatus(GetName(), *error);
    Helper::StartSensorManagerService(false);
    systemctl("stop", kProvisioningUnit, true);
    systemctl("stop", kCompositorUnit, true);
    setBrightness("0");
    return Helper::CreatePassedStatus(GetName());
}

NormalPowerCmdHandler::NormalPowerCmdHandler()
    : BasePowerCmdHandler("SET_POWER_NORMAL", CommandRegistry::HelpText("SET_POWER_NORMAL")) {}

CmdExeStatus NormalPowerCmdHandler::Execute_Impl(const std::vector<std::string>&) {
    if (auto error = stopRunningHighPower(pidFile(), kStopWaitMs)) return Helper::CreateErrorStatus(GetName(), *error);
    Helper::StartSensorManagerService(false);
    systemctl("start", kCompositorUnit);
    systemctl("start", kProvisioningUnit);
    setBrightness("7");
    return Helper::CreatePassedStatus(GetName());
}

HighPowerCmdHandler::HighPowerCmdHandler(std::optional<QProcessEnvironment> environment)
    : BasePowerCmdHandler("SET_POWER_HIGH", CommandRegistry::HelpText("SET_POWER_HIGH")),
      environment(std::move(environment)) {}

QProcessEnvironment HighPowerCmdHandler::DisplayEnvironment() {
    QProcessEnvironment display;
    display.insert("QT_QPA_PLATFORM", "wayland");
    display.insert("QT_QPA_EGLFS_ALWAYS_SET_MODE", "1");
    display.insert("QT_QPA_EGLFS_KMS_CONFIG", "/etc/eglfs_kms.config");
    display.insert("QT_WAYLAND_SHELL_INTEGRATION", "xdg-shell");
    display.insert("WAYLAND_DISPLAY", "/run/wayland-0");
    display.insert("XDG_RUNTIME_DIR", "/run/");
    return display;
}

CmdExeStatus HighPowerCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    const std::optional<int> duration = args.empty() ? std::nullopt : parseDuration(args.front());
    const HighPowerLoadConfig config(environment.value_or(QProcessEnvironment()), pidFile(), createLoadProcess);
    return runHighPowerLoad(config, GetName(), duration, [] {
        Helper::StartSensorManagerService(false);
        setBrightness("7");
        systemctl("start", kCompositorUnit);
        systemctl("start", kProvisioningUnit);
    });
}

}  // namespace korvane::tools::prod
