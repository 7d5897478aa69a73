#pragma once

#include "frontend/core/services/BaseController.h"
#include "frontend/sensors/TakenReadings.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <memory>

class UserMangementController;
class VexMeasurementResultsServiceClient;
namespace korvane::frontend::sensors {
class SensorListController;
}

namespace korvane::frontend {

class RidUridMethodSettingController;

// The OUR/SOUR respiration test's samples: OUR and SOUR after every sample, over the real time
// between the readings, and the stored run. The method screen owns the clock and decides when
// samples are taken and when the run ends. A sample is taken only from a current reading (read
// after the run's last sample and within the limit); one that is not is refused and counted.
class RidUridMeasurementController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(bool measurementRunning READ measurementRunning NOTIFY measurementRunningChanged)
    Q_PROPERTY(double ourValue READ ourValue NOTIFY ourValueChanged)
    Q_PROPERTY(double sourValue READ sourValue NOTIFY sourValueChanged)
    Q_PROPERTY(int measureInterval READ measureInterval CONSTANT)
    Q_PROPERTY(QVector<double> chartValues READ chartValues NOTIFY chartValuesChanged)
    Q_PROPERTY(QVector<double> temperatureValues READ temperatureValues NOTIFY chartValuesChanged)
    // Empty while every sample due was taken; otherwise how many were refused and why.
    Q_PROPERTY(QString refusedSamplesMessage READ refusedSamplesMessage NOTIFY refusedSamplesChanged)
    // The span OUR and SOUR are reckoned over, first to last sample's reading, in seconds to 0.1 s.
    Q_PROPERTY(QString rateSpanSeconds READ rateSpanSeconds NOTIFY chartValuesChanged)
    // Each sample's reading, in seconds after the first one's; the curve is drawn over them.
    Q_PROPERTY(QVariantList sampleSeconds READ sampleSeconds NOTIFY chartValuesChanged)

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
    int refusedSamples() const { return refused; }
    QString refusedSamplesMessage() const;
    QString rateSpanSeconds() const;
    QVariantList sampleSeconds() const;

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE bool resetController() override;
    Q_INVOKABLE void startMeasurement(const QString& sensor_uuid);
    Q_INVOKABLE qint64 restartElapsedTimer();
    // True when the backend stored the run.
    Q_INVOKABLE bool stopMeasurement(const QString& sensor_uuid, const QString& referenceTime, const QString& totalTime,
                                     const QString& comment = QString());
    Q_INVOKABLE void cancelMeasurement();
    // One sample of the sensor's DO value and temperature, when its values are current for the
    // run; its DO value, or NaN when the sample is refused.
    Q_INVOKABLE double takeSample(const QString& sensorUuid);
    // Records one sample read at measuredAtMs (the host's monotonic clock) and recomputes OUR and
    // SOUR.
    void addMeasurementValue(double value, double temperature, qint64 measuredAtMs);

signals:
    void ourValueChanged();
    void chartValuesChanged();
    void measurementRunningChanged();
    void sourValueChanged();
    void refusedSamplesChanged();

private:
    void setRunning(bool value);
    void setOur(double value);
    void setSour(double value);

    QVector<double> doValues;
    QVector<double> temperatures;
    // Read times of the samples (the host's monotonic clock, ms).
    QVector<qint64> readTimes;
    korvane::frontend::sensors::TakenReadings readings;
    int refused = 0;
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
