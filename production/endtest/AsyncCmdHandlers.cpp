#include "AsyncCmdHandlers.h"

#include <QFile>
#include <QProcess>

#include "CommandRegistry.h"
#include "frontend/core/services/SystemdServiceHandler.h"
#include "utils/ProgramTable.h"
#include "utils/ProtoJsonReader.h"

namespace korvane::tools::prod {

namespace {
constexpr int kUnitCommandTimeoutMs = 180000;
constexpr int kStopWaitMs = 60000;
const std::string kLauncher = "/usr/bin/kvn_qt_launcher";
const std::string kSystemdRun = "systemd-run";

enum UnitState { kUnknown = 0, kInactive = 1, kActivating = 2, kActiveUnit = 3, kFailedUnit = 4 };

SystemdServiceHandler unitHandler(const QString& unit) {
    return SystemdServiceHandler(unit, false, 0, kUnitCommandTimeoutMs, false);
}

std::shared_ptr<BaseCmdHandler> registryHandler(const std::string& command) {
    return CommandRegistry::Create(command);
}

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
}  // namespace

BaseAsyncCmdHandler::BaseAsyncCmdHandler(std::string_view asyncName, std::string_view command,
                                         std::string programPath,
                                         std::optional<QProcessEnvironment> extraEnvironment, int timeoutMs)
    : ExternalCmdHandler(command, "", programPath, std::move(extraEnvironment), timeoutMs),
      asyncName(asyncName),
      unitName(QStringLiteral("X_ASYNC_SYSTEMD_UNIT_") + fromUtf8(std::string(command))),
      logPath(QString::fromStdString(Helper::RootedPath("/tmp/" + std::string(command) + ".log"))) {}

bool BaseAsyncCmdHandler::HasConfidentialArguments() const {
    const auto handler = registryHandler(GetName());
    return handler && handler->HasConfidentialArguments();
}

bool BaseAsyncCmdHandler::HasConfidentialReply() const {
    const auto handler = registryHandler(GetName());
    return handler && handler->HasConfidentialReply();
}

int BaseAsyncCmdHandler::unitState() const { return static_cast<int>(unitHandler(unitName).status()); }

bool BaseAsyncCmdHandler::stopUnit() const { return unitHandler(unitName).stop(); }

bool BaseAsyncCmdHandler::resetUnit() const { return unitHandler(unitName).resetFailed(); }

std::optional<std::string> CheckAsyncStartAllowed(const std::string& command, int unitState) {
    if (unitState == kActivating || unitState == kActiveUnit) return std::string("already running");
    if (unitState == kFailedUnit) return "previous run failed; call " + ASYNC_STOP_PREFIX + command + " first";
    return std::nullopt;
}

CmdExeStatus MakeAsyncStartStatus(const std::string& id, bool finished, int exitStatus, int exitCode,
                                  const std::string& standardError) {
    if (finished && exitStatus == QProcess::NormalExit && exitCode == 0) {
        return Helper::CreateSuccessStatus(id, "ASYNC_STARTED");
    }
    const std::string text = Helper::Trim(standardError);
    return Helper::CreateErrorStatus(id, text.empty() ? "systemd-run failed" : text);
}

std::string AsyncStartCmdHandler::Execute(const std::vector<std::string>& args) {
    if (const auto refusal = CheckAsyncStartAllowed(GetName(), unitState())) {
        return Helper::ToJson(Helper::CreateErrorStatus(GetAsyncName(), *refusal));
    }
    QFile::remove(GetLogPath());
    QStringList arguments{QString::fromStdString(utils::ProgramTable::resolve(kSystemdRun)),
                          "-u",
                          GetUnitName(),
                          "--no-ask-password",
                          "-E",
                          "KVN_PROD_LOGBOOK_VIA=async",
                          "-p",
                          "StandardOutput=file:" + GetLogPath(),
                          "-p",
                          "StandardError=append:" + GetLogPath() + ".debug",
                          QString::fromStdString(utils::ProgramTable::resolve(kLauncher)),
                          fromUtf8(GetProgramPath()),
                          fromUtf8(GetName())};
    for (const auto& arg : args) arguments << fromUtf8(arg);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (GetExtraEnvironment()) environment.insert(*GetExtraEnvironment());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_SUDO)), arguments,
                  QIODevice::ReadWrite);
    if (process.waitForFinished(GetTimeoutMs())) {
        return Helper::ToJson(MakeAsyncStartStatus(GetAsyncName(), true, process.exitStatus(), process.exitCode(),
                                                   process.readAllStandardError().toStdString()));
    }
    const std::string error = process.errorString().toStdString();
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(kStopWaitMs)) {
            process.kill();
            process.waitForFinished(kStopWaitMs);
        }
    }
    return Helper::ToJson(Helper::CreateErrorStatus(GetAsyncName(), error));
}

std::string AsyncStatusCmdHandler::Execute(const std::vector<std::string>&) {
    CmdExeStatus outer = Helper::CreateSuccessStatus(GetAsyncName(), "");
    CmdAsyncStatus async;
    async.mutable_cmd_status()->set_id(GetName());
    async.mutable_cmd_status()->set_cmd_execution_status("UNKNOWN");
    QFile log(GetLogPath());
    if (log.open(QIODevice::ReadOnly)) {
        const std::string text = log.readAll().toStdString();
        // A log that does not read keeps the unknown status and is shown as it stands.
        CmdExeStatus logged;
        if (korvane::utils::readProtoJson(text, logged)) {
            *async.mutable_cmd_status() = std::move(logged);
        } else {
            async.set_cmd_status_raw(text);
        }
    }
    const int state = unitState();
    async.set_async_process_status(state == kActivating || state == kActiveUnit ? "active"
                                   : state == kInactive                         ? "inactive"
                                   : state == kFailedUnit                       ? "failed"
                                                                                : "unknown");
    outer.mutable_result_any()->PackFrom(async);
    return Helper::ToJson(outer);
}

std::string AsyncStopCmdHandler::Execute(const std::vector<std::string>&) {
    const int state = unitState();
    const std::string unit = GetUnitName().toStdString();
    if (state == kFailedUnit && !resetUnit()) {
        return Helper::ToJson(Helper::CreateErrorStatus(GetAsyncName(), "failed to reset " + unit));
    }
    // An inactive unit may not exist at all (a command that never ran), so its stop cannot fail it.
    if (state == kInactive) stopUnit();
    if (state == kActiveUnit && !stopUnit()) {
        return Helper::ToJson(Helper::CreateErrorStatus(GetAsyncName(), "failed to stop " + unit));
    }
    return Helper::ToJson(Helper::CreateSuccessStatus(GetAsyncName(), ""));
}

}  // namespace korvane::tools::prod
