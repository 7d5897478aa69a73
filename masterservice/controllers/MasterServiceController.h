#pragma once

#include "controllers/ServiceDataModel.h"
#include "frontend/core/services/BaseServiceHandler.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <vector>

namespace korvane {

using ServiceHandlers = std::vector<std::shared_ptr<BaseServiceHandler>>;

// Starts the units one at a time in list order, each waited for until it is ready, watches
// them while units are live, and stops them in reverse order. Runs on the Qt main thread; every
// unit operation blocks it. With unitsLive false (a development machine) it launches, watches
// and stops nothing by itself.
//
// Threads: the Qt main thread runs every timer and slot; the owned resetPool runs each unit's
// reset-failed on a thread of its own, waited for by the first launch tick. The units are shared
// with the gRPC side. No lock of its own: the reset threads touch only their unit.
class MasterServiceController : public QObject {
    Q_OBJECT
    Q_PROPERTY(korvane::ServiceDataModel* service_data_model READ serviceDataModel CONSTANT)
    Q_PROPERTY(int service_launch_index READ serviceLaunchIndex NOTIFY service_launch_index_Changed)
    Q_PROPERTY(bool is_service_launch_running READ isServiceLaunchRunning NOTIFY is_service_launch_running_Changed)
    Q_PROPERTY(QString current_network_address READ currentNetworkAddress NOTIFY current_network_address_Changed)

public:
    static constexpr int kLaunchTickMs = 100;
    static constexpr int kMonitorIntervalMs = 8000;
    static constexpr int kNetworkIntervalMs = 5000;

    MasterServiceController(QObject* parent, ServiceHandlers units, bool unitsLive);

    ServiceDataModel* serviceDataModel() const { return service_data_model; }
    int serviceLaunchIndex() const { return service_launch_index; }
    bool isServiceLaunchRunning() const { return is_service_launch_running; }
    QString currentNetworkAddress() const { return current_network_address; }
    bool unitsAreLive() const { return unitsLive; }
    const ServiceHandlers& serviceHandlers() const { return units; }

    // A device reset or a system import holds this from its request until it is over; a second
    // one is refused while it is held.
    bool beginExclusiveOperation();
    void endExclusiveOperation();

    static QString statusName(int status);

    // Waits until the reset-failed pass of the last startLaunchingService is over; every unit
    // operation of the controller does so first.
    void finishFailedStateResets();

    Q_INVOKABLE void reboot();
    Q_INVOKABLE void startRecoveryToolService();

signals:
    void service_launch_index_Changed();
    void is_service_launch_running_Changed();
    void current_network_address_Changed();
    void criticalServiceFailed(const QString& service_name);
    // The launcher leaves the main thread free: it waits a tick for a unit, or the launch is over.
    void launchPaused();

public slots:
    void startLaunchingService();
    void stopLaunchingService();
    void serviceLauncher();
    void monitorServiceStatus();
    void applicationAboutToQuit();
    void updateNetworkAddress();
    void handleCriticalServiceFailure(const QString& service_name);

private:
    void setLaunchIndex(int index);
    void setLaunchRunning(bool running);
    void report(const BaseServiceHandler& unit, int status);
    void waitForReady(const BaseServiceHandler& unit);
    // The current unit's part of a launch tick, with its status; true when the launch moved on
    // to the next unit, which may then be handled in the same tick.
    bool launchStep(int status);
    // The next launch tick at once (after a start or a unit found ready) or after the 100 ms tick.
    void scheduleNextTick(bool atOnce);

    ServiceDataModel* service_data_model;
    ServiceHandlers units;
    QTimer launchTimer;
    QTimer monitorTimer;
    int service_launch_index = 0;
    int waitCounterMs = 0;
    bool waiting = false;
    bool is_service_launch_running = false;
    const bool unitsLive;
    bool exclusiveOperation = false;
    QString current_network_address;
    QTimer* networkTimer;
    QThreadPool resetPool;
};

}  // namespace korvane
