/*
 * Carries an auto-read request from the signal autoReadRequested through the coordinator to
 * startAutoRead, and sends the outcome to the backend. Acceptance goes to the coordinator alone,
 * while a status change or a refusal goes to the coordinator first and then out as a report.
 * Reports run on the reporter pool, so the slots return without waiting for the reply.
 */
#include "frontend/sensors/VexAutoReadStateHandler.h"

#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/sensors/SensorAdapter.h"

#include <QDebug>

namespace korvane::frontend::sensors {

VexAutoReadStateHandler::VexAutoReadStateHandler(std::unique_ptr<MeasurementServiceClient> client, QObject* parent)
    : QObject(parent), measurementServiceClient(std::move(client)), coordinator(new SensorAutoReadCoordinator(this)) {
    reporter.setMaxThreadCount(1);
    connect(this, &VexAutoReadStateHandler::autoReadRequested, this, &VexAutoReadStateHandler::onAutoReadRequested);
    // The coordinator's second argument is dropped, since the view is told just the sensor
    // identifier.
    connect(coordinator, &SensorAutoReadCoordinator::autoReadStartRequested, this,
            [this](const QString& sensorUuid, const QString&) { emit startAutoRead(sensorUuid); });
    // A timeout takes the same path as a refusal by the view, so in both cases the backend gets a
    // reset.
    connect(coordinator, &SensorAutoReadCoordinator::autoReadRequestTimedOut, this,
            &VexAutoReadStateHandler::rejectAutoReadRequest);
}

VexAutoReadStateHandler::VexAutoReadStateHandler(QObject* parent)
    : VexAutoReadStateHandler(std::make_unique<MeasurementServiceClient>(), parent) {}

VexAutoReadStateHandler::~VexAutoReadStateHandler() {
    // The coordinator goes first, so it can raise no further timeout that would queue a report.
    // Waiting then lets queued reports finish while the client they point to still exists.
    delete coordinator;
    reporter.waitForDone();
}

void VexAutoReadStateHandler::setWirelessScreenActive(bool value) {
    if (value == wirelessScreen) return;
    wirelessScreen = value;
    emit wirelessScreenActiveChanged();
}

void VexAutoReadStateHandler::setMeasurementHistoryViewActive(bool value) {
    if (value == historyView) return;
    historyView = value;
    emit measurementHistoryViewActiveChanged();
}

void VexAutoReadStateHandler::onAutoReadRequested(SensorAdapter* sensor) {
    if (!sensor) return;
    const QString uuid = sensor->sensorUuid();
    qDebug() << "VexAutoReadStateHandler::onAutoReadRequested " << uuid;
    // A false return ends the request here with a warning; no refusal is reported, so the earlier
    // pending request is left as it is.
    if (!coordinator->requestAutoRead(uuid, sensor->currentSensorMode()))
        qWarning() << "VexAutoReadStateHandler::onAutoReadRequested: AutoRead request for " << uuid
                   << " is already pending. Ignoring the new request.";
}

void VexAutoReadStateHandler::onAutoReadRequestAccepted(const QString& sensorUuid) {
    qDebug() << "VexAutoReadStateHandler::onAutoReadRequestAccepted " << sensorUuid;
    coordinator->acceptAutoReadRequest(sensorUuid);
}

void VexAutoReadStateHandler::onAutoReadStatus(const QString& sensorUuid, bool isActive) {
    qDebug() << "VexAutoReadStateHandler::onAutoReadStatus " << sensorUuid << ", isActive:"
             << (isActive ? "true" : "false");
    coordinator->updateAutoReadStatus(sensorUuid, isActive);
    sendAutoReadState(sensorUuid, false, isActive);
}

void VexAutoReadStateHandler::rejectAutoReadRequest(const QString& sensorUuid) {
    qDebug() << "VexAutoReadStateHandler::rejectAutoReadRequest " << sensorUuid;
    coordinator->rejectAutoReadRequest(sensorUuid);
    sendAutoReadState(sensorUuid, true, false);
}

void VexAutoReadStateHandler::sendAutoReadState(const QString& sensorUuid, bool resetRequest, bool active) {
    proto::korvane::ds::measurement::vex::SensorAutoReadStateUpdateRequest request;
    request.mutable_sensor_id()->set_uuid(sensorUuid.toStdString());
    auto* state = request.mutable_autoread_state();
    // One report carries either the reset or the active flag. With resetRequest true, the value of
    // active is ignored.
    if (resetRequest)
        state->set_reset_autoread_request(true);
    else
        state->set_autoread_active(active);
    // The task gets a plain pointer because it does not own the client, and its own copy of the
    // request because the local one ends with this call.
    MeasurementServiceClient* client = measurementServiceClient.get();
    reporter.start([client, request] {
        proto::korvane::ds::status::RequestStatus reply;
        client->SetAutoReadState(request, &reply);
    });
}

}  // namespace korvane::frontend::sensors
