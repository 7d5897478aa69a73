#pragma once

#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/core/services/BaseController.h"

#include <QFutureWatcher>
#include <QString>

#include <optional>

namespace korvane::frontend {

// The barometric pressure the sensor manager measures, kept in millibar and shown in the unit
// of the miscellaneous settings; polled every 5 s while a page shows an oxygen sensor.
class AirPressureController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(double pressureValue READ pressureValue NOTIFY pressureChanged)
    Q_PROPERTY(QString pressureUnit READ pressureUnit NOTIFY pressureChanged)

public:
    explicit AirPressureController(QObject* parent = nullptr);
    ~AirPressureController() override;

    double pressureValue() const;
    QString pressureUnit() const;
    // "MBAR", "MMHG" or "INHG"; a change emits pressureChanged.
    void setPressureUnit(const QString& unitKey);

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE void startPolling();
    Q_INVOKABLE void stopPolling();
    Q_INVOKABLE double convertFromMbar(double pressureInMbar) const;

signals:
    void pressureChanged();

protected:
    void onFetchTimer() override;

private:
    static constexpr unsigned int kPollingIntervalMs = 5000;

    // The poll's call runs on a worker: a held backend does not stop the page. fromTimer: a
    // tick of the polling timer, whose failure is logged.
    void poll(bool fromTimer);
    void takePressure(const std::optional<double>& mbar, bool fromTimer);

    QString unitKey;
    double pressureInMbar = 0.0;
    MeasurementServiceClient client;
    QFutureWatcher<std::optional<double>> pollWatcher;
    bool pollFromTimer = false;
};

}  // namespace korvane::frontend
