#pragma once

#include "frontend/core/services/BaseController.h"
#include "frontend/sensors/TakenReadings.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_measurementlog.pb.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MeasurementLogServiceClient;
class SensorAdapter;
class UserMangementController;
class VexMeasurementResultsServiceClient;
class QThread;
class QTimer;

namespace korvane::frontend::sensors {
class SensorListController;
}
namespace korvane::tessaro::frontend::methodeditor {
class ITessaroGenericMethodServiceClient;
}
namespace korvane::sensor {
class IAutomaticExport;
class SensorCalibrationSnapshot;
}  // namespace korvane::sensor

namespace korvane::frontend {

class LogSettlement;

// One measured value of a logger method and what a run logged of it.
struct LoggedMeasuredValue {
    QString channel;
    QString displayLabel;
    QString expectedSensorType;
    QString label;
    QString configuredMode;
    QString loggedMode;
    QString unit;
    std::shared_ptr<SensorAdapter> sensor;
    QVector<double> values;
    QVector<double> temperatures;
};

// The measurement logger: the active method's measured values checked against the connected
// sensors, one sample of each per tick of the view's timer, the run's log session with its
// records (appended on a writer thread), the history result and its automatic export. A sample
// whose sensors' values are not current (read before the run's last sample or longer ago than the
// limit, as after a stalled sensor manager or a lost backend) is left out; a run with samples left
// out or not taken by the backend is stored as incomplete and said to be cut. The stored result
// names the first and last sample the log holds. A history result or a close the backend did not
// take at the stop is owed to it and sent again off the GUI thread until it lands (LogSettlement).
//
// Threads: the GUI thread; the records of a run are sent on writerThread, owned from
// startLogWriter until stopLogWriter drains and deletes it. The other controllers are only
// pointed to. No lock: work reaches the writer as queued calls.
class MeasurementLoggerController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(bool measurementRunning READ measurementRunning NOTIFY measurementRunningChanged FINAL)
    Q_PROPERTY(int measureInterval READ measureInterval NOTIFY measureIntervalChanged FINAL)
    Q_PROPERTY(double maxDurationMinutes READ maxDurationMinutes NOTIFY maxDurationMinutesChanged FINAL)
    Q_PROPERTY(QVariantList chartValues READ chartValues NOTIFY chartValuesChanged)
    // The stored samples' times after the run's start in seconds, one per chart value.
    Q_PROPERTY(QVariantList chartSampleSeconds READ chartSampleSeconds NOTIFY chartValuesChanged)
    Q_PROPERTY(double lastSampleSeconds READ lastSampleSeconds NOTIFY chartValuesChanged)
    Q_PROPERTY(QString desiredChannel READ desiredChannel NOTIFY desiredChannelChanged FINAL)
    Q_PROPERTY(QString desiredSensorType READ desiredSensorType NOTIFY desiredSensorTypeChanged FINAL)
    Q_PROPERTY(QVariantList measuredValueSensors READ measuredValueSensors NOTIFY measuredValueSensorsChanged FINAL)
    Q_PROPERTY(QVariantList resultPages READ resultPages NOTIFY resultPagesChanged)
    Q_PROPERTY(QVariantList resultChartValues READ resultChartValues NOTIFY resultPagesChanged)
    Q_PROPERTY(QVariantList resultSampleSeconds READ resultSampleSeconds NOTIFY resultPagesChanged)
    Q_PROPERTY(bool sampleIdEnteredManually READ sampleIdEnteredManually NOTIFY sampleIdChanged FINAL)
    Q_PROPERTY(QString sampleId READ sampleId NOTIFY sampleIdChanged FINAL)
    // Empty while every sample of the run was measured and stored; otherwise what is missing.
    Q_PROPERTY(QString runCutMessage READ runCutMessage NOTIFY runCutChanged FINAL)
    // Empty unless the last stopped run's history result is still owed to the backend.
    Q_PROPERTY(QString historyPendingMessage READ historyPendingMessage NOTIFY historyPendingChanged FINAL)

public:
    using GenericMethodClient = korvane::tessaro::frontend::methodeditor::ITessaroGenericMethodServiceClient;

    MeasurementLoggerController(QObject* parent, UserMangementController* userManagement,
                                std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                korvane::frontend::sensors::SensorListController* sensorList,
                                std::shared_ptr<GenericMethodClient> methodClient,
                                korvane::sensor::IAutomaticExport* exportController);
    ~MeasurementLoggerController() override;

    bool measurementRunning() const { return running; }
    int measureInterval() const { return intervalMs; }
    double maxDurationMinutes() const { return durationMinutes; }
    QVariantList chartValues() const;
    QVariantList chartSampleSeconds() const;
    double lastSampleSeconds() const;
    QString desiredChannel() const { return channel; }
    QString desiredSensorType() const { return sensorType; }
    QVariantList measuredValueSensors() const;
    QVariantList resultPages() const { return pages; }
    QVariantList resultChartValues() const { return resultChart; }
    QVariantList resultSampleSeconds() const { return resultSeconds; }
    bool sampleIdEnteredManually() const { return sampleMode == SampleIdMode::Manual; }
    QString sampleId() const { return runSampleIdText; }
    QString runCutMessage() const;
    QString historyPendingMessage() const;

    const std::vector<LoggedMeasuredValue>& measuredValues() const { return values; }
    QString logSessionUuid() const { return sessionUuid; }
    bool historyStored() const { return stored; }
    const proto::korvane::ds::measurement::MeasurementResults& storedResult() const { return storedResults; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE bool resetController() override;
    Q_INVOKABLE bool loadActiveMethodSettings(const QString& methodUuid);
    Q_INVOKABLE QVariantMap validateConfiguredSensors();
    Q_INVOKABLE SensorAdapter* sensorForMeasuredValue(int index);
    Q_INVOKABLE QVariantMap loadSessionResult(const QString& sessionUuid);
    Q_INVOKABLE QString takeAutoExportError();
    Q_INVOKABLE void setRunSampleId(const QString& sampleId);
    Q_INVOKABLE void startMeasurement(const QString& sensorUuid);
    Q_INVOKABLE void stopMeasurement(const QString& sensorUuid, int elapsedSeconds);
    Q_INVOKABLE void cancelMeasurement();
    Q_INVOKABLE double logSample();

public slots:
    void onAutoExportFinished(const QVariantMap& map);

signals:
    void measurementRunningChanged();
    void measureIntervalChanged();
    void maxDurationMinutesChanged();
    void chartValuesChanged();
    void desiredChannelChanged();
    void desiredSensorTypeChanged();
    void measuredValueSensorsChanged();
    void resultPagesChanged();
    void sampleIdChanged();
    void autoExportFailed();
    void runCutChanged();
    void historyPendingChanged();
    // A sample that waited for its reading past its tick was stored; value of measured value 1.
    void sampleLoggedLate(double value);

private:
    enum class SampleIdMode { None, Manual, Automatic };
    enum class SampleReadiness { Ready, Due, NotCurrent };

    std::shared_ptr<SensorAdapter> sensorForChannel(const QString& key) const;
    std::shared_ptr<SensorAdapter> findSensorOnChannel(const QString& key, const QString& expectedType) const;
    QString loggedModeFor(const LoggedMeasuredValue& value, const SensorAdapter& sensor) const;
    void assignRunSampleId();
    void setRunning(bool value);
    void buildResultPages();
    void releaseSensors(bool clearModes);
    int missedSamples() const;
    int samplesSoFar() const;
    void updateRunCut();
    SampleReadiness sampleReadiness(qint64 now, QString* channelOut, QString* why) const;
    double storeSample();
    void retryPendingSample();
    void leaveOutSample();
    void leaveOutPendingSample();
    void withdrawPendingSample();

    void startLogWriter();
    void stopLogWriter();
    void openLogSession();
    void postLogRecord(const proto::korvane::ds::measurementlog::AppendLogRecordRequest& record, int sample);
    // The first and last sample the log holds (all taken, without a session); -1 for none.
    std::pair<int, int> loggedSamples() const;
    proto::korvane::ds::measurement::AddMeasurementResults historyRequest() const;
    void storeHistoryResult();
    void closeLogSession(const QString& status);
    void onOwedHistoryStored(const QString& session, const proto::korvane::ds::measurement::MeasurementResults& result);
    void autoExportResult();
    void recordAutoExportFailure(const QString& detail);

    // Run configuration.
    QString methodUuid;
    QString methodName;
    QString methodVersion;
    // The measuring speed of measured value 1 as the method stores it; the run's session keeps it.
    std::string measuringSpeed;
    SampleIdMode sampleMode = SampleIdMode::None;
    QString sampleIdPrefix;
    QString comment;
    QString typedSampleId;
    QString automaticMethodUuid;
    unsigned automaticCounter = 1;
    QString firstLabel;
    QString channel = QStringLiteral("CHANNEL_1_VEX");
    QString sensorType;
    int intervalMs = 15000;
    double durationMinutes = 60.0;
    QString exportPath;
    QString exportFileName;
    bool exportPdf = false;
    bool exportCsv = false;
    bool exportJson = false;
    std::vector<LoggedMeasuredValue> values;

    // Run state.
    bool running = false;
    std::shared_ptr<SensorAdapter> primarySensor;
    QVariantList pages;
    QVariantList resultChart;
    QVariantList resultSeconds;
    QString runSampleIdText;
    // The run's start (monotonic) and each stored sample's time after it in seconds.
    qint64 runStartMs = 0;
    QVector<double> sampleSeconds;
    // Samples of the run so far, and those left out because the sensors' values were not current.
    korvane::frontend::sensors::TakenReadings readings;
    int samplesTaken = 0;
    int samplesSkipped = 0;
    bool cut = false;
    // The sample of the last tick waits for its reading until sampleDeadlineMs (monotonic).
    bool samplePending = false;
    qint64 sampleDeadlineMs = 0;

    // Persistence.
    QString sessionUuid;
    proto::korvane::ds::measurementlog::MeasurementLogSessionData sessionData;
    proto::korvane::ds::measurement::MeasurementResults storedResults;
    bool stored = false;
    QString autoExportError;
    // What the backend made of the run's records, counted on the writer thread: those it did not
    // take, and the first and last sample (index in the series) it took.
    struct AppendOutcome {
        std::atomic<int> failed{0};
        std::atomic<int> firstStored{-1};
        std::atomic<int> lastStored{-1};
    };
    std::shared_ptr<AppendOutcome> appends = std::make_shared<AppendOutcome>();
    // At the stop: what the backend did not take, handed to the settlement.
    std::optional<proto::korvane::ds::measurement::AddMeasurementResults> owedHistory;
    std::optional<proto::korvane::ds::measurementlog::UpdateLogSessionDataRequest> owedClose;
    // The session of the last stopped run while its history result is owed.
    QString historyOwedFor;

    UserMangementController* userManagement;
    QPointer<korvane::frontend::sensors::SensorListController> sensorList;
    std::shared_ptr<GenericMethodClient> methodClient;
    korvane::sensor::IAutomaticExport* exporter;
    std::shared_ptr<MeasurementLogServiceClient> logClient;
    std::shared_ptr<VexMeasurementResultsServiceClient> resultsClient;
    std::unique_ptr<korvane::sensor::SensorCalibrationSnapshot> snapshot;
    QThread* writerThread = nullptr;
    QObject* writer = nullptr;
    QTimer* sampleRetry;
    std::unique_ptr<LogSettlement> settlement;
};

}  // namespace korvane::frontend
