#pragma once

#include "frontend/core/services/BaseController.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

class UserMangementController;
class VexMeasurementResultsServiceClient;
namespace korvane::frontend::sensors {
class SensorListController;
}

namespace korvane::frontend {

class RidUridMethodSettingController;

// The OUR/SOUR respiration test's samples: OUR and SOUR after every sample and the stored run.
// The method screen owns the clock and decides when samples are taken and when the run ends.
class RidUridMeasurementController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(bool measurementRunning READ measurementRunning NOTIFY measurementRunningChanged)
    Q_PROPERTY(double ourValue READ ourValue NOTIFY ourValueChanged)
    Q_PROPERTY(double sourValue READ sourValue NOTIFY sourValueChanged)
    Q_PROPERTY(int measureInterval READ measureInterval CONSTANT)
    Q_PROPERTY(QVector<double> chartValues READ chartValues NOTIFY chartValuesChanged)

public:
    static constexpr int kMeasureIntervalMs = 15000;

    RidUridMeasurementController(UserMangementController* userManagement,
                                 std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                 korvane::frontend::sensors::SensorListController* sensorList,
                                 RidUridMethodSettingController* settings, QObject* parent = nullptr);
    ~RidUridMeasurementController() override;

    bool measurementRunning() const { return running; }
    double ourValue() const { return our; }
    double sourValue() const { return sour; }
    int measureInterval() const { return kMeasureIntervalMs; }
    QVector<double> chartValues() const { return doValues; }
    QVector<double> temperatureValues() const { return temperatures; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE bool resetController() override;
    Q_INVOKABLE void startMeasurement(const QString& sensor_uuid);
    Q_INVOKABLE qint64 restartElapsedTimer();
    // True when the backend stored the run.
    Q_INVOKABLE bool stopMeasurement(const QString& sensor_uuid, const QString& referenceTime, const QString& totalTime,
                                     const QString& comment = QString());
    Q_INVOKABLE void cancelMeasurement();
    Q_INVOKABLE void addMeasurementValue(double value, double temperature);

signals:
    void ourValueChanged();
    void chartValuesChanged();
    void measurementRunningChanged();
    void sourValueChanged();

private:
    void setRunning(bool value);
    void setOur(double value);
    void setSour(double value);

    QVector<double> doValues;
    QVector<double> temperatures;
    QElapsedTimer elapsed;
    double our = 0.0;
    double sour = 0.0;
    bool running = false;
    UserMangementController* userManagement;
    QPointer<korvane::frontend::sensors::SensorListController> sensorList;
    QPointer<RidUridMethodSettingController> settings;
    std::unique_ptr<VexMeasurementResultsServiceClient> client;
};

}  // namespace korvane::frontend
