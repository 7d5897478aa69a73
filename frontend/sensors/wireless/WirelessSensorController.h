/*
 * Declares the controller behind the wireless screen and the narrow set of functions through which
 * it reaches the sensor list. QML reads the properties and calls the invokable methods, which talk
 * to the measurement service through the client. Results come back another way: the subscribed
 * handler holds the model, and onSensorsUpdated has to be connected to the list service's update
 * signal for the summary to follow it. The setters are public because the properties are writable,
 * and they emit on a real change only.
 */
#pragma once

#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/sensors/SensorListHandlers.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SensorListService.h"
#include "utils/grpc/ClientChannel.h"

#include <QObject>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <string>
#include <memory>

namespace korvane::frontend::sensors {

// The controller's four operations on the sensor list service; start-up binds them all.
struct SensorListAccess {
    std::function<void(SensorListHandler*)> subscribe;
    // Called from the controller's destructor, so whatever it captures must still be alive then.
    std::function<void(SensorListHandler*)> unsubscribe;
    std::function<void()> removeWirelessSensors;
    std::function<int()> getWirelessAdapterCount;
};

// The four operations bound to the one sensor list service.
SensorListAccess sensorListAccessOf(SensorListService& service);

// Scans for, connects and disconnects wireless sensors and sums up their states for the
// wireless screen; the states themselves arrive through the sensor event stream.
class WirelessSensorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool scanRunning READ scanRunning WRITE setScanRunning NOTIFY scanRunningChanged)
    Q_PROPERTY(bool anySensorInProgress READ anySensorInProgress WRITE setAnySensorInProgress NOTIFY
                   anySensorInProgressChanged)
    Q_PROPERTY(bool anySensorConnectingFailed READ anySensorConnectingFailed WRITE setAnySensorConnectingFailed
                   NOTIFY anySensorConnectingFailedChanged)
    Q_PROPERTY(bool anySensorConnectionAborted READ anySensorConnectionAborted WRITE setAnySensorConnectionAborted
                   NOTIFY anySensorConnectionAbortedChanged)
    Q_PROPERTY(int adapterCount READ adapterCount WRITE setAdapterCount NOTIFY adapterCountChanged)
    Q_PROPERTY(int connectedSensorsCount READ connectedSensorsCount WRITE setConnectedSensorsCount NOTIFY
                   connectedSensorsCountChanged)
    Q_PROPERTY(SensorListModel* wirelessSensorModel READ wirelessSensorModel NOTIFY wirelessSensorModelChanged FINAL)

public:
    // Two minutes in milliseconds, after which the scan flag is cleared unless a new start has
    // restarted the timer.
    static constexpr int kScanTimeoutMs = 120000;

    // The client talks to the backend at its usual address unless another target is given.
    WirelessSensorController(QObject* parent, SensorListAccess access,
                             const std::string& target = korvane::utils::grpc::backendTarget());
    // Takes the handler off the sensor list before it is freed.
    ~WirelessSensorController() override;

    bool scanRunning() const { return *scanFlag; }
    bool anySensorInProgress() const { return inProgress; }
    bool anySensorConnectingFailed() const { return connectingFailed; }
    bool anySensorConnectionAborted() const { return connectionAborted; }
    int adapterCount() const { return adapters; }
    int connectedSensorsCount() const { return connectedCount; }
    // The handler is created in the constructor and not replaced later, so this is valid for the
    // controller's whole life.
    SensorListModel* wirelessSensorModel() const { return listHandler->model(); }

    void setScanRunning(bool running);
    void setAnySensorInProgress(bool value);
    void setAnySensorConnectingFailed(bool value);
    void setAnySensorConnectionAborted(bool value);
    void setAdapterCount(int value);
    void setConnectedSensorsCount(int value);

    // Blocks until the backend answers; empties the wireless list only if the reply says that a
    // scan is active.
    Q_INVOKABLE void startWirelessSensorScan();
    Q_INVOKABLE void stopWirelessSensorScan();
    // Takes sensor identifiers as strings; those already connected are dropped, and if none remain
    // no call is made.
    Q_INVOKABLE void connectWirelessSensors(QVariantList sensors_list);
    Q_INVOKABLE void disconnectWirelessSensor(const QString& sensor_unique_id);

    // Read access for checking the timeout; starting and stopping stay with setScanRunning, which
    // keeps timer and flag in step.
    const QTimer& timer() const { return scanTimer; }

signals:
    void scanRunningChanged();
    void scanFinished();
    void anySensorInProgressChanged();
    void adapterCountChanged();
    void connectedSensorsCountChanged();
    void anySensorConnectingFailedChanged();
    void anySensorConnectionAbortedChanged();
    void wirelessSensorModelChanged();

public slots:
    // Recomputes the whole summary from the model, so it may run any number of times with the same
    // result.
    void onSensorsUpdated();

private:
    SensorListAccess sensorListAccess;
    MeasurementServiceClient client;
    bool inProgress = false;
    // Shared with listHandler, which thus sees a change without being told. It must stay declared
    // before listHandler, because members are initialised in this order and the handler's
    // constructor argument is this pointer.
    std::shared_ptr<bool> scanFlag;
    bool connectingFailed = false;
    bool connectionAborted = false;
    int adapters = 0;
    int connectedCount = 0;
    // Owned here, while the list service is handed the raw pointer on subscribing.
    std::unique_ptr<WirelessSensorListHandler> listHandler;
    QTimer scanTimer;
};

}  // namespace korvane::frontend::sensors
