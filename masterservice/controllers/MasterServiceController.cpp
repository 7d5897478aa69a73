#include "controllers/MasterServiceController.h"

#include "controllers/SystemCommands.h"
#include "logging/Logger.h"
#include "utils/NetworkAddress.h"
#include "utils/ProgramTable.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>

using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace korvane {

namespace {
const std::array<QString, 5>& statusNames() {
    static const std::array<QString, 5> names{QStringLiteral("kUnknown"), QStringLiteral("kInactive"),
                                              QStringLiteral("kActive"), QStringLiteral("kActiveReady"),
                                              QStringLiteral("kFailed")};
    return names;
}

QVector<ServiceDataModel::Row> initialRows(const ServiceHandlers& units) {
    QVector<ServiceDataModel::Row> rows;
    for (const auto& unit : units) {
        rows.push_back({unit->getServiceName(), statusNames()[kUnknown]});
    }
    return rows;
}
}  // namespace

MasterServiceController::MasterServiceController(QObject* parent, ServiceHandlers handlers, bool unitsLive)
    : QObject(parent),
      service_data_model(new ServiceDataModel(this, initialRows(handlers))),
      units(std::move(handlers)),
      unitsLive(unitsLive),
      networkTimer(new QTimer(this)) {
    launchTimer.setInterval(kLaunchTickMs);
    monitorTimer.setInterval(kMonitorIntervalMs);
    networkTimer->setInterval(kNetworkIntervalMs);
    connect(&launchTimer, &QTimer::timeout, this, &MasterServiceController::serviceLauncher);
    connect(&monitorTimer, &QTimer::timeout, this, &MasterServiceController::monitorServiceStatus);
    connect(this, &MasterServiceController::criticalServiceFailed, this,
            &MasterServiceController::handleCriticalServiceFailure);
    connect(networkTimer, &QTimer::timeout, this, &MasterServiceController::updateNetworkAddress,
            Qt::QueuedConnection);
    if (unitsLive) {
        monitorTimer.start();
        networkTimer->start();
    }
}

QString MasterServiceController::statusName(int status) {
    if (status < 0 || status >= int(statusNames().size())) {
        logError() << "Unknown status enum";
        return statusNames()[kUnknown];
    }
    return statusNames()[status];
}

bool MasterServiceController::beginExclusiveOperation() {
    if (exclusiveOperation) {
        logWarning() << "Device reset or system import already in progress";
        return false;
    }
    exclusiveOperation = true;
    return true;
}

void MasterServiceController::endExclusiveOperation() { exclusiveOperation = false; }

void MasterServiceController::setLaunchIndex(int index) {
    if (service_launch_index != index) {
        service_launch_index = index;
        emit service_launch_index_Changed();
    }
}

void MasterServiceController::setLaunchRunning(bool running) {
    if (is_service_launch_running != running) {
        is_service_launch_running = running;
        emit is_service_launch_running_Changed();
    }
}

void MasterServiceController::report(const BaseServiceHandler& unit, int status) {
    service_data_model->updateServiceData(unit.getServiceName(), statusName(status));
}

void MasterServiceController::startLaunchingService() {
    logging::logTrace() << "void korvane::MasterServiceController::startLaunchingService()";
    setLaunchRunning(true);
    setLaunchIndex(0);
    waitCounterMs = 0;
    waiting = false;
    monitorTimer.stop();
    // Each unit's reset-failed runs on a thread of its own, issued in list order, while the
    // caller goes on; the first launch tick waits for all of them.
    finishFailedStateResets();
    resetPool.setMaxThreadCount(std::max(1, int(units.size())));
    for (const auto& unit : units) {
        QtConcurrent::run(&resetPool, [unit] { unit->resetFailed(); });
    }
    scheduleNextTick(true);
}

void MasterServiceController::finishFailedStateResets() { resetPool.waitForDone(); }

void MasterServiceController::scheduleNextTick(bool atOnce) {
    if (!is_service_launch_running) return;
    launchTimer.start(atOnce ? 0 : kLaunchTickMs);
    if (!atOnce) emit launchPaused();
}

void MasterServiceController::stopLaunchingService() {
    logging::logTrace() << "void korvane::MasterServiceController::stopLaunchingService()";
    setLaunchRunning(false);
    launchTimer.stop();
    if (unitsLive) {
        monitorTimer.start(kMonitorIntervalMs);
    }
    emit launchPaused();
}

// One more tick of waiting for the current unit; ends the launch once its ready time-out is used up.
void MasterServiceController::waitForReady(const BaseServiceHandler& unit) {
    if (!waiting) {
        waitCounterMs = kLaunchTickMs;
        waiting = true;
    }
    if (waitCounterMs < unit.getReadyTimeoutMs()) {
        waitCounterMs += kLaunchTickMs;
        scheduleNextTick(false);
        return;
    }
    logError() << "Service: " << unit.getServiceName().toStdString()
               << " failed to to get ready (timeout). Stopping the launcher.";
    stopLaunchingService();
}

// One status query a tick asks the current unit and the next one: once the current unit is
// ready, the next is handled at once with its answer from the same query, so no unit costs a
// query of its own before its start.
void MasterServiceController::serviceLauncher() {
    finishFailedStateResets();
    if (service_launch_index < 0 || service_launch_index >= int(units.size())) {
        logError() << "Invalid service index: " << service_launch_index << "stoping the launcher.";
        stopLaunchingService();
        return;
    }
    std::vector<BaseServiceHandler*> later;
    if (service_launch_index + 1 < int(units.size())) later.push_back(units[service_launch_index + 1].get());
    std::vector<ServiceStatus> statuses = units[service_launch_index]->statusWith(later);
    if (statuses.empty()) statuses.push_back(kUnknown);
    for (const ServiceStatus status : statuses) {
        if (!launchStep(status)) return;
    }
}

bool MasterServiceController::launchStep(int status) {
    BaseServiceHandler& unit = *units[service_launch_index];
    report(unit, status);
    switch (status) {
        case kActiveReady:
            waiting = false;
            if (service_launch_index == int(units.size()) - 1) {
                logInformation() << "All services are ready. Stopping the launcher.";
                stopLaunchingService();
                return false;
            }
            setLaunchIndex(service_launch_index + 1);
            scheduleNextTick(true);
            return true;
        case kFailed:
            logError() << "Service: " << unit.getServiceName().toStdString() << " failed. Stopping the launcher.";
            stopLaunchingService();
            return false;
        case kActive:
            waitForReady(unit);
            return false;
        case kUnknown:
        case kInactive:
            // Started once; later ticks that still find it down count towards its ready time-out.
            if (waiting) {
                waitForReady(unit);
                return false;
            }
            logInformation() << "Starting service: " << unit.getServiceName().toStdString();
            unit.start();
            waitCounterMs = kLaunchTickMs;
            waiting = true;
            scheduleNextTick(true);
            return false;
        default:
            logError() << "Unknown service status for service: " << unit.getServiceName().toStdString();
            stopLaunchingService();
            return false;
    }
}

void MasterServiceController::monitorServiceStatus() {
    finishFailedStateResets();
    for (const auto& unit : units) {
        const int status = unit->status();
        report(*unit, status);
        if (unit->isCritical() && (status == kFailed || status == kInactive)) {
            emit criticalServiceFailed(unit->getServiceName());
        }
    }
}

void MasterServiceController::handleCriticalServiceFailure(const QString& service_name) {
    logError() << "Critical service failed: " << service_name.toStdString();
    finishFailedStateResets();
    bool found = false;
    for (const auto& unit : units) {
        if (!found && unit->getServiceName() == service_name) {
            found = true;
            unit->resetFailed();
        }
        if (found) {
            unit->stop();
        }
    }
}

void MasterServiceController::applicationAboutToQuit() {
    setLaunchRunning(false);
    launchTimer.stop();
    monitorTimer.stop();
    finishFailedStateResets();
    if (!unitsLive) {
        logInformation() << "Service monitoring disabled (VM mode) - skipping service shutdown.";
        return;
    }
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        (*unit)->stop();
    }
    for (const auto& unit : units) {
        const std::string name = unit->getServiceName().toStdString();
        if (unit->status() == kInactive) {
            logInformation() << "Service: " << name << " is stopped properly.";
        } else {
            logWarning() << "Service: " << name << " is not stopped properly.";
        }
    }
}

void MasterServiceController::updateNetworkAddress() {
    const QString address = utils::getLocalIpv4Addresses();
    if (address != current_network_address) {
        current_network_address = address;
        emit current_network_address_Changed();
    }
}

void MasterServiceController::reboot() {
    if (unitsLive) {
        masterservice::rebootSystem();
    }
}

void MasterServiceController::startRecoveryToolService() {
    masterservice::runWithSudo({QString::fromStdString(utils::PROGRAM_SYSTEMCTL), QStringLiteral("start"),
                                QStringLiteral("korvane-recovery-tool.service")});
}

}  // namespace korvane
