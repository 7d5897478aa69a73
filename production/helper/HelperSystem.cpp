#include <QProcess>

#include <fstream>
#include <sstream>

#include "Helper.h"
#include "logging/Logger.h"
#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

namespace {

constexpr int kSystemToolTimeoutMs = 30000;
constexpr int kSystemctlTimeoutMs = 10000;
const std::string kSwupdateRootfsIdFile = "/mnt/emmc_config/prod_flags/.korvane_swupdate_updated_rootfs_id";
const std::string kSensorManagerUnit = "korvane-probelinkd.service";

struct ChildOutcome {
    bool finished = false;
    bool succeeded = false;  // ended normally with exit code 0
    std::string output;      // standard output up to its first zero byte
};

QString program(const std::string& name) { return QString::fromStdString(utils::ProgramTable::resolve(name)); }

// Runs program with arguments (no shell) and waits; a child that overruns is killed.
ChildOutcome runChild(const QString& executable, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(executable, arguments, QIODevice::ReadWrite);
    ChildOutcome outcome;
    outcome.finished = process.waitForFinished(timeoutMs);
    if (!outcome.finished) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    QByteArray printed = process.readAllStandardOutput();
    const int nul = printed.indexOf('\0');
    if (nul >= 0) printed.truncate(nul);
    outcome.output = printed.toStdString();
    return outcome;
}

ChildOutcome runAsRoot(const std::string& name, QStringList arguments, int timeoutMs) {
    arguments.prepend(program(name));
    return runChild(program(utils::PROGRAM_SUDO), arguments, timeoutMs);
}

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<int>(value.size())); }

}  // namespace

std::optional<std::string> Helper::GetMountSource(std::string_view mountPoint) {
    const ChildOutcome outcome =
        runChild(program("/usr/bin/findmnt"), {"-n", "-o", "SOURCE", text(mountPoint)}, kSystemToolTimeoutMs);
    const std::string source = Trim(outcome.output);
    if (!outcome.finished || source.empty()) return std::nullopt;
    return source;
}

bool Helper::Mount(const std::string& source, const std::string& target) {
    return runAsRoot("mount", {text(source), text(target)}, kSystemToolTimeoutMs).succeeded;
}

bool Helper::Unmount(const std::string& target) {
    return runAsRoot("umount", {text(target)}, kSystemToolTimeoutMs).succeeded;
}

std::optional<std::string> Helper::GetCurrentSystem() {
    const ChildOutcome outcome = runAsRoot("fw_printenv", {"-n", "KVN_CURRENT"}, kSystemToolTimeoutMs);
    if (!outcome.succeeded || outcome.output.empty()) return std::nullopt;
    return Trim(outcome.output);
}

bool Helper::SetActiveSystem(const std::string& system) {
    return runAsRoot("kvn_sys_set_activce_system.sh", {text(system)}, kSystemToolTimeoutMs).succeeded;
}

void Helper::RebootSystem() {
    auto& log = logging::Logger::instance();
    log.information("Rebooting the system.");
    if (!QProcess::startDetached(program(utils::PROGRAM_SUDO), {program(utils::PROGRAM_SYSTEMCTL), "reboot"})) {
        log.error("Failed to reboot the system.");
    }
}

bool Helper::ScheduleReboot(std::int64_t delaySeconds) {
    auto& log = logging::Logger::instance();
    log.information("Rebooting the system in " + std::to_string(delaySeconds) + " seconds.");
    const ChildOutcome outcome =
        runAsRoot("systemd-run",
                  {"--on-active=" + QString::number(delaySeconds) + "s", program(utils::PROGRAM_SYSTEMCTL), "reboot"},
                  kSystemToolTimeoutMs);
    if (!outcome.succeeded) log.error("Failed to reboot the system.");
    return outcome.succeeded;
}

bool Helper::ControlService(const std::string& action, const std::string& unit, bool noBlock) {
    QStringList arguments{text(action), text(unit)};
    if (noBlock) arguments << "--no-block";
    if (runAsRoot(utils::PROGRAM_SYSTEMCTL, arguments, kSystemctlTimeoutMs).succeeded) return true;
    logging::Logger::instance().error("Failed to " + action + " service: " + unit);
    return false;
}

bool Helper::StartSensorManagerService(bool noBlock) { return ControlService("start", kSensorManagerUnit, noBlock); }

bool Helper::StopSensorManagerService(bool noBlock) { return ControlService("stop", kSensorManagerUnit, noBlock); }

std::optional<std::string> Helper::ReadSwupdateUpdatedRootfsId() {
    std::ifstream in(RootedPath(kSwupdateRootfsIdFile));
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return Trim(content.str());
}

}  // namespace korvane::tools::prod
