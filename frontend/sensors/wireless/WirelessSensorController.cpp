/*
 * Turns the wireless screen's requests into blocking backend calls and sums up the sensor states
 * into properties. A reply never changes a sensor's state here: states reach the model through the
 * list handler, and onSensorsUpdated then recounts them. The scan flag is a bool shared with that
 * handler, while a single-shot timer bounds how long it stays set. Failed or refused calls are
 * logged and leave the properties as they were.
 */
#include "frontend/sensors/wireless/WirelessSensorController.h"

#include "logging/Logger.h"

#include <QDebug>

namespace korvane::frontend::sensors {

namespace wlpb = proto::korvane::ds::wireless;

namespace {

const QString kConnected = QStringLiteral("connected");

// Stores a value and emits the change signal only when it differs.
template <typename T>
void assign(WirelessSensorController* self, T& field, T value, void (WirelessSensorController::*changed)()) {
    // The field is written before the signal goes out, so a slot that calls the getter already
    // sees the new value.
    if (field == value) return;
    field = value;
    emit(self->*changed)();
}

}  // namespace

SensorListAccess sensorListAccessOf(SensorListService& service) {
    // The lambdas hold the service by reference, so it must outlive the controller, whose
    // destructor still calls unsubscribe.
    return {[&service](SensorListHandler* handler) { service.subscribe(handler); },
            [&service](SensorListHandler* handler) { service.unsubscribe(handler); },
            [&service] { service.removeWirelessSensors(); },
            [&service] { return static_cast<int>(service.getWirelessAdapterCount()); }};
}

WirelessSensorController::WirelessSensorController(QObject* parent, SensorListAccess access,
                                                   const std::string& target)
    : QObject(parent),
      sensorListAccess(std::move(access)),
      client(target),
      scanFlag(std::make_shared<bool>(false)),
      listHandler(std::make_unique<WirelessSensorListHandler>(scanFlag)) {
    // Called without a check, so subscribe must be bound; an empty std::function would throw here.
    sensorListAccess.subscribe(listHandler.get());
    scanTimer.setSingleShot(true);
    scanTimer.setInterval(kScanTimeoutMs);
    connect(&scanTimer, &QTimer::timeout, this, &WirelessSensorController::stopWirelessSensorScan);
}

WirelessSensorController::~WirelessSensorController() {
    scanTimer.stop();
    // Must run while listHandler still exists: the service was given a plain pointer, and the
    // members are destroyed after this body.
    if (sensorListAccess.unsubscribe) sensorListAccess.unsubscribe(listHandler.get());
}

void WirelessSensorController::setScanRunning(bool running) {
    // Calling start on a running timer begins the full interval again, so a repeated true extends
    // the scan although assign then emits nothing.
    if (running)
        scanTimer.start();
    else
        scanTimer.stop();
    assign(this, *scanFlag, running, &WirelessSensorController::scanRunningChanged);
}

void WirelessSensorController::setAnySensorInProgress(bool value) {
    assign(this, inProgress, value, &WirelessSensorController::anySensorInProgressChanged);
}

void WirelessSensorController::setAnySensorConnectingFailed(bool value) {
    assign(this, connectingFailed, value, &WirelessSensorController::anySensorConnectingFailedChanged);
}

void WirelessSensorController::setAnySensorConnectionAborted(bool value) {
    assign(this, connectionAborted, value, &WirelessSensorController::anySensorConnectionAbortedChanged);
}

void WirelessSensorController::setAdapterCount(int value) {
    assign(this, adapters, value, &WirelessSensorController::adapterCountChanged);
}

void WirelessSensorController::setConnectedSensorsCount(int value) {
    assign(this, connectedCount, value, &WirelessSensorController::connectedSensorsCountChanged);
}

void WirelessSensorController::startWirelessSensorScan() {
    logging::logTrace() << "void WirelessSensorController::startWirelessSensorScan()";
    wlpb::ScanWirelessSensorsResponse reply;
    if (!client.ScanForWirelessSensors(&reply))
        logging::logWarning() << "WirelessSensorController::startWirelessSensorScan gRPC failed!";
    // Also covers the failed call, where the reply still holds its default false. Returning before
    // the removal keeps the listed sensors when no scan began.
    if (!reply.scan_active()) return;
    sensorListAccess.removeWirelessSensors();
    setScanRunning(true);
}

// Ends the scan for the screen only: flag and timer are reset, and the backend is not called.
void WirelessSensorController::stopWirelessSensorScan() { setScanRunning(false); }

void WirelessSensorController::connectWirelessSensors(QVariantList sensors_list) {
    wlpb::WirelessSensorsConnectionRequest request;
    wlpb::WirelessSensorConnectionResponse reply;
    // Works on a copy of the model's sensor list and edits sensors_list, which is by value, so the
    // caller's selection stays intact.
    const auto snapshot = listHandler->model()->sensors();
    for (const auto& sensor : snapshot) {
        const QVariant id(sensor->sensorUuid());
        // An identifier the model does not know stays in the request. With w1 connected, the
        // selection w2, w1, w4 is sent as w2, w4.
        if (sensors_list.contains(id) && sensor->actualState() == kConnected) sensors_list.removeOne(id);
    }
    if (sensors_list.isEmpty()) return;
    for (const QVariant& id : sensors_list) request.add_sensor_unique_ids(id.toString().toStdString());
    if (!client.WirelessSensorConnect(request, &reply))
        logging::logWarning() << "WirelessSensorController::connectWirelessSensors gRPC failed!";
    if (reply.status() != 0) qWarning() << "WirelessSensorConnect Connection not Successful" << reply.status();
}

void WirelessSensorController::disconnectWirelessSensor(const QString& sensor_unique_id) {
    wlpb::WirelessSensorDisconnectRequest request;
    wlpb::WirelessSensorConnectionResponse reply;
    request.set_sensor_unique_id(sensor_unique_id.toStdString());
    if (!client.WirelessSensorDisconnect(request, &reply))
        logging::logWarning() << "WirelessSensorController::disconnectWirelessSensor gRPC failed!";
    if (reply.status() != 0) qWarning() << "WirelessSensorConnect Disconnection not Successful" << reply.status();
}

void WirelessSensorController::onSensorsUpdated() {
    // Set before the state flags, so slots of those signals already read the current adapter
    // count.
    setAdapterCount(sensorListAccess.getWirelessAdapterCount());
    // Collected in locals and published after the loop, so no signal shows a half-counted list.
    // For connecting and connectingFailed the result is busy and failed true, aborted false,
    // connected 0.
    bool busy = false, failed = false, aborted = false;
    int connected = 0;
    for (const auto& sensor : listHandler->model()->sensors()) {
        const QString state = sensor->actualState();
        if (state == QLatin1String("connecting") || state == QLatin1String("disconnecting")) busy = true;
        else if (state == kConnected) ++connected;
        else if (state == QLatin1String("connectingFailed")) failed = true;
        else if (state == QLatin1String("connectionAborted")) aborted = true;
    }
    setAnySensorInProgress(busy);
    setAnySensorConnectingFailed(failed);
    setAnySensorConnectionAborted(aborted);
    setConnectedSensorsCount(connected);
}

}  // namespace korvane::frontend::sensors
