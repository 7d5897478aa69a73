#include <QProcess>


#include "Helper.h"
#include "logging/Logger.h"
#include "HelperChild.h"
#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

namespace {

constexpr int kSystemToolTimeoutMs = 30000;
constexpr int kSystemctlTimeoutMs = 10000;
const std::string kSensorManagerUnit = "korvane-probelinkd.service";

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<int>(value.size())); }

}  // namespace

std::optional<std::string> Helper::GetMountSource(std::string_view mountPoint) {
    const ChildOutcome outcome =
        RunChild(ProgramPath("/usr/bin/findmnt"), {"-n", "-o", "SOURCE", text(mountPoint)}, kSystemToolTimeoutMs);
    const std::string source = Trim(outcome.output);
    if (!outcome.finished || source.empty()) return std::nullopt;
    return source;
}

bool Helper::Mount(const std::string& source, const std::string& target, const std::string& options) {
    QStringList arguments{text(source), text(target)};
    if (!options.empty()) arguments = QStringList{"-o", text(options)} + arguments;
    return RunAsRoot("mount", arguments, kSystemToolTimeoutMs).succeeded;
}

bool Helper::Unmount(const std::string& target) {
    return RunAsRoot("umount", {text(target)}, kSystemToolTimeoutMs).succeeded;
}

std::optional<std::string> Helper::GetCurrentSystem() {
    const ChildOutcome outcome = RunAsRoot("fw_printenv", {"-n", "KVN_CURRENT"}, kSystemToolTimeoutMs);
    if (!outcome.succeeded || outcome.output.empty()) return std::nullopt;
    return Trim(outcome.output);
}

bool Helper::SetActiveSystem(const std::string& system) {
    return RunAsRoot("kvn_sys_set_activce_system.sh", {text(system)}, kSystemToolTimeoutMs).succeeded;
}

void Helper::RebootSystem() {
    auto& log = logging::Logger::instance();
    log.information("Rebooting the system.");
    if (!QProcess::startDetached(ProgramPath(utils::PROGRAM_SUDO), {ProgramPath(utils::PROGRAM_SYSTEMCTL), "reboot"})) {
        log.error("Failed to reboot the system.");
    }
}

bool Helper::ScheduleReboot(std::int64_t delaySeconds) {
    auto& log = logging::Logger::instance();
    log.information("Rebooting the system in " + std::to_string(delaySeconds) + " seconds.");
    const ChildOutcome outcome =
        RunAsRoot("systemd-run",
                  {"--on-active=" + QString::number(delaySeconds) + "s", ProgramPath(utils::PROGRAM_SYSTEMCTL), "reboot"},
                  kSystemToolTimeoutMs);
    if (!outcome.succeeded) log.error("Failed to reboot the system.");
    return outcome.succeeded;
}

bool Helper::ControlService(const std::string& action, const std::string& unit, bool noBlock) {
    QStringList arguments{text(action), text(unit)};
    if (noBlock) arguments << "--no-block";
    if (RunAsRoot(utils::PROGRAM_SYSTEMCTL, arguments, kSystemctlTimeoutMs).succeeded) return true;
    logging::Logger::instance().error("Failed to " + action + " service: " + unit);
    return false;
}

bool Helper::StartSensorManagerService(bool noBlock) { return ControlService("start", kSensorManagerUnit, noBlock); }

bool Helper::StopSensorManagerService(bool noBlock) { return ControlService("stop", kSensorManagerUnit, noBlock); }

}  // namespace korvane::tools::prod
