#pragma once

#include "frontend/sensors/SensorAutoReadCoordinator.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>

class MeasurementServiceClient;
class SensorAdapter;

namespace korvane::frontend::sensors {

// Takes a sensor's auto-read request, keeps one pending per sensor, asks the measurement view to
// start it and reports auto-read states and refusals to the backend, in their order on a thread
// of their own: a backend that does not answer does not hold the screen.
//
// Threads: the GUI thread takes requests; the owned one-thread reporter pool sends. It owns the
// client; the coordinator is only pointed to. No lock: the reports touch only the client.
class VexAutoReadStateHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool wirelessScreenActive READ wirelessScreenActive WRITE setWirelessScreenActive NOTIFY
                   wirelessScreenActiveChanged)
    Q_PROPERTY(bool measurementHistoryViewActive READ measurementHistoryViewActive WRITE
                   setMeasurementHistoryViewActive NOTIFY measurementHistoryViewActiveChanged)

public:
    // Reports through the given client; the default one talks to the backend on its own channel.
    explicit VexAutoReadStateHandler(std::unique_ptr<MeasurementServiceClient> client, QObject* parent = nullptr);
    explicit VexAutoReadStateHandler(QObject* parent = nullptr);
    ~VexAutoReadStateHandler() override;

    bool wirelessScreenActive() const { return wirelessScreen; }
    void setWirelessScreenActive(bool value);
    bool measurementHistoryViewActive() const { return historyView; }
    void setMeasurementHistoryViewActive(bool value);
    SensorAutoReadCoordinator& requests() { return *coordinator; }

signals:
    void autoReadRequested(SensorAdapter* sensor);
    void startAutoRead(const QString& sensorUuid);
    void wirelessScreenActiveChanged();
    void measurementHistoryViewActiveChanged();

public slots:
    void onAutoReadRequestAccepted(const QString& sensorUuid);
    void onAutoReadStatus(const QString& sensorUuid, bool isActive);
    void rejectAutoReadRequest(const QString& sensorUuid);

private slots:
    void onAutoReadRequested(SensorAdapter* sensor);

private:
    void sendAutoReadState(const QString& sensorUuid, bool resetRequest, bool active);

    std::unique_ptr<MeasurementServiceClient> measurementServiceClient;
    // One thread, so the reports keep their order; it ends before the client goes.
    QThreadPool reporter;
    SensorAutoReadCoordinator* coordinator;
    bool wirelessScreen = false;
    bool historyView = false;
};

}  // namespace korvane::frontend::sensors
