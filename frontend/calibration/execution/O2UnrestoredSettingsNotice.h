#pragma once

#include "korvane_o2calibration_service.pb.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace korvane::clients {
class O2CalibrationServiceClient;
}

namespace korvane::frontend {

// The oxygen sensors whose settings a cut calibration changed and the backend could not restore:
// why, and the settings each has now, as the backend tells them (asked at the interface's start
// and every few seconds). The backend refuses a calibration of such a sensor until the user has
// set its settings on the sensor's settings screen or confirmed them here.
//
// Threads: the GUI thread; the backend calls run on the owned one-thread pool, their answers
// are taken on the GUI thread. Owns its client.
class O2UnrestoredSettingsNotice : public QObject {
    Q_OBJECT
    // The sensors told, in the backend's order.
    Q_PROPERTY(QStringList sensorIds READ sensorIds NOTIFY changed FINAL)
    // One paragraph per sensor; empty when none is told.
    Q_PROPERTY(QString text READ text NOTIFY changed FINAL)
    // Told since the last dismiss (the start notice).
    Q_PROPERTY(bool unread READ unread NOTIFY changed FINAL)

public:
    explicit O2UnrestoredSettingsNotice(std::shared_ptr<clients::O2CalibrationServiceClient> client,
                                        QObject* parent = nullptr, int pollMs = 5000);
    ~O2UnrestoredSettingsNotice() override;

    // Asks at once, then every poll interval.
    Q_INVOKABLE void check();
    QStringList sensorIds() const;
    QString text() const;
    bool unread() const { return m_unread && !told.sensors().empty(); }
    // The paragraph of one sensor; empty when it is not told.
    Q_INVOKABLE QString textFor(const QString& sensorId) const;
    // The user takes the settings shown for the sensor (or for every sensor told) as its own.
    Q_INVOKABLE void confirm(const QString& sensorId);
    Q_INVOKABLE void confirmAll();
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    // A confirmation the backend did not take.
    void confirmFailed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString paragraph(const grpc::korvane::o2calibration::UnrestoredO2SensorSettings& sensor) const;
    void take(const grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse& reply);

    std::shared_ptr<clients::O2CalibrationServiceClient> client;
    grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse told;
    bool m_unread = true;
    QTimer poll;
    QThreadPool calls;
};

}  // namespace korvane::frontend
