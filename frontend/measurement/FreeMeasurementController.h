#pragma once

#include "frontend/measurement/IFreeMeasurementBackend.h"
#include "frontend/measurement/IMeasurementResultSelection.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/TakenReadings.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TemperatureController;

namespace korvane::frontend::sensors {
class SensorListController;
}

namespace korvane::sensor {

// What the free measurement is built from; an empty provider gives empty texts.
struct FreeMeasurementDependencies {
    frontend::sensors::SensorListController* sensorListController = nullptr;
    TemperatureController* temperatureController = nullptr;
    std::shared_ptr<IFreeMeasurementBackend> backend;
    std::function<QString()> currentUserUuid;
    std::function<QString()> currentUserName;
    // Device name and device serial.
    std::function<QPair<QString, QString>()> deviceInfo;
    IMeasurementResultSelection* resultSelection = nullptr;
    QString methodName;
    int pollIntervalMs = 500;
};

// The free measurement: stability reads (AutoRead) per sensor through the backend's measurement
// service, one queued command or one state poll per tick, the result sensors of a run, their
// stored result, its sample id and comment, and reloading stored results for the result screen.
// A run is stored only when every result sensor's values are current (read after the values the
// free measurement stored last from that sensor and within the limit); otherwise it is cut, as a
// lost backend cuts it.
class FreeMeasurementController : public QObject {
    Q_OBJECT
    Q_PROPERTY(SensorAdapter* currentResultSensor READ currentResultSensor WRITE setCurrentResultSensor NOTIFY
                   currentResultSensorChanged)
    Q_PROPERTY(SensorListModel* connectedSensors READ connectedSensors CONSTANT)
    Q_PROPERTY(bool autoReadRunning READ autoReadRunning WRITE setAutoReadRunning NOTIFY autoReadRunningChanged)
    Q_PROPERTY(bool autoReadRepeat READ autoReadRepeat WRITE setAutoReadRepeat NOTIFY autoReadRepeatChanged)
    Q_PROPERTY(QString visibiltyMode READ visibiltyMode CONSTANT)
    Q_PROPERTY(int sensorsTimeOutSize READ sensorsTimeOutSize NOTIFY sensorsTimeOutSizeChanged)
    Q_PROPERTY(QString exportComment READ exportComment WRITE setExportComment NOTIFY exportCommentChanged)
    Q_PROPERTY(QString idResult READ idResult WRITE setIdResult NOTIFY idResultChanged)
    Q_PROPERTY(bool backendLost READ backendLost NOTIFY backendLostChanged)
    Q_PROPERTY(bool runCut READ runCut NOTIFY runCutChanged)
    Q_PROPERTY(QStringList runCutChannels READ runCutChannels NOTIFY runCutChanged)
    Q_PROPERTY(bool savePending READ savePending NOTIFY savePendingChanged)
    Q_PROPERTY(int concentrationModeCompareValue READ concentrationModeCompareValue WRITE
                   setConcentrationModeCompareValue NOTIFY concentrationModeCompareValueChanged)

public:
    using SensorEntry = QPair<QString, QString>;  // sensor identifier, sensor mode

    explicit FreeMeasurementController(FreeMeasurementDependencies dependencies, QObject* parent = nullptr);
    ~FreeMeasurementController() override;

    SensorAdapter* currentResultSensor() const { return resultSensor; }
    void setCurrentResultSensor(SensorAdapter* sensor);
    SensorListModel* connectedSensors() const;
    bool autoReadRunning() const { return running; }
    void setAutoReadRunning(bool value);
    bool autoReadRepeat() const { return repeat; }
    void setAutoReadRepeat(bool value);
    QString visibiltyMode() const { return QStringLiteral("FullScreen"); }
    int sensorsTimeOutSize() const { return static_cast<int>(timedOutAutoReads.size()); }
    int concentrationModeCompareValue() const { return concentrationCompare; }
    void setConcentrationModeCompareValue(int value);
    // The backend's sensor values stopped after they had arrived, and have not come back; a run
    // in progress then is cut and no run starts.
    bool backendLost() const { return lost; }
    // The last run ended because the sensors' values were not current (the backend lost, or its
    // values stalled at the end of the run); nothing of it was stored. Said until the user has
    // seen it (a tap on the notice, or the page left) and the backend answers again.
    bool runCut() const { return cut; }
    // The channels of the sensors the last cut run stopped, as their cards name them.
    QStringList runCutChannels() const { return cutChannels; }
    Q_INVOKABLE void dismissRunCut();
    // Told by the sensor list whether the backend's values arrive.
    void setBackendConnected(bool up);
    // A comment or sample id is on its way to the backend.
    bool savePending() const {
        return calibrationUpdateWatcher.isRunning() || measurementUpdateWatcher.isRunning() ||
               resultUpdateWatcher.isRunning();
    }

    // Asked before the first sensor of a run starts.
    void setActivityGate(std::function<bool()> gate) { activityGate = std::move(gate); }
    // Switches the repeat off and ends the run.
    void stopAllAutoReads();
    proto::korvane::ds::measurement::MeasurementResults currentMeasurementResults() const { return results; }

    // The value text of a stored result by the sensor's measuring mode.
    QString formatMeasuredValue(SensorAdapter& sensor, const QString& sensorId);

public slots:
    void OnAutoReadCmdReceived(proto::korvane::ds::autoread::AutoReadCmdReply response);
    void OnAutoReadCheckStateReceived(proto::korvane::ds::autoread::AutoReadStateResp response);
    // One tick: the queued command or a state poll goes out on a worker thread; its reply is
    // taken here on the controller's thread.
    void autoRead();

public:
    Q_INVOKABLE int getNumberOfSensorsForResult() const { return static_cast<int>(resultSensors.size()); }
    Q_INVOKABLE double monotonicTimestampMs() const;
    Q_INVOKABLE bool startAutoReadExecutor(const QString& uuid, const QString& sensorMode);
    Q_INVOKABLE void startAutoReadExecutorRepeat();
    Q_INVOKABLE void autoReadExecutorRepeat();
    Q_INVOKABLE void sendAllAutoReadFinished();
    Q_INVOKABLE void timeoutAutoRead(const QString& uuid, const QString& sensorMode);
    Q_INVOKABLE void clearResultsSensors();
    Q_INVOKABLE void setExportComment(const QString& newExportComment);
    Q_INVOKABLE void setIdResult(const QString& newIdResult);
    Q_INVOKABLE void setResultSensor(int index);
    Q_INVOKABLE void setResultSensorFromMeasurementHistory(int index);
    Q_INVOKABLE bool loadHistoricalResult(const QString& resultUuid);
    Q_INVOKABLE void setMeasurmentIdComment();
    Q_INVOKABLE QString exportComment() const { return comment; }
    Q_INVOKABLE QString idResult() const { return sampleId; }
    // The held result with this sample id and comment, saved on a worker thread; the answer comes
    // with updateResultReturn, and only a stored change becomes the controller's id and comment.
    Q_INVOKABLE void updResultsInDB(const QString& newSampleId, const QString& newComment);
    Q_INVOKABLE void updateCalibrationHistoryResultInDBWithComment();
    Q_INVOKABLE void updateMeasumentHistoryResultInDBWithId();

signals:
    void currentResultSensorChanged();
    void sensorDataReceivedFromPort();
    void autoReadStatusUpdate(QString uuid, bool finished);
    void autoReadStoped(QString uuid);
    void autoReadFailStoped(QString uuid);
    void autoReadStartFailed(QString uuid);
    void allAutoReadDoneChanged();
    void clearAllARHoldText();
    void autoReadRunningChanged();
    void autoReadRepeatStart();
    void autoReadRepeatFinish();
    void autoReadTimeout(QString uuid);
    void autoReadRepeatChanged();
    void sensorsTimeOutSizeChanged();
    void resultSensorsChanged();
    void exportCommentChanged();
    void idResultChanged();
    // The answers of the saves: {"status": stored, "reason": why not, for the screen}.
    void updateCalibrationResultReturn(QVariantMap qmlRet);
    void updateMeasurmentResultReturn(QVariantMap qmlRet);
    void updateResultReturn(QVariantMap qmlRet);
    void concentrationModeCompareValueChanged();
    void backendLostChanged();
    void runCutChanged();
    void savePendingChanged();
    void calibrationMethodNameChanged();
    void resultStored(QString resultUuid);
    // The result of a finished run could not be stored; the record built for it is kept.
    void resultStoreFailed();

private:
    using SharedAdapter = std::shared_ptr<SensorAdapter>;
    // What one tick got back from the backend.
    struct PollReply {
        bool command = false;
        bool answered = false;
        int run = 0;
        proto::korvane::ds::autoread::AutoReadCmdReply commandReply;
        proto::korvane::ds::autoread::AutoReadStateResp state;
    };
    void takePollReply(const PollReply& reply);
    // What a save of a comment or sample id got back.
    struct SaveOutcome {
        bool answered = true;
        bool stored = true;
        std::string refusal;  // the backend's own words, if it gave any
        proto::korvane::ds::measurement::MeasurementResults record;
    };
    static void saveRecord(IFreeMeasurementBackend* backend,
                           const proto::korvane::ds::measurement::MeasurementResults& record, SaveOutcome& outcome);
    static QVariantMap saveAnswer(const SaveOutcome& outcome);
    void takeResultUpdate(const SaveOutcome& outcome);

    SharedAdapter findConnected(const QString& uuid) const;
    int resultIndexOf(const QString& uuid) const;
    void appendResultSensor(const SharedAdapter& sensor);
    void clearResultSensorList();
    void queueCommand(const QString& uuid, const QString& mode, proto::korvane::ds::autoread::AUTOREAD_CMD command);
    void handleStop(const QString& uuid);
    void endRunWhenIdle();
    void finishAll();
    void storeMeasurementResults();
    void fillResultSensorsFromRecord(const proto::korvane::ds::measurement::MeasurementResults& record,
                                     const QString& recordComment, const QString& recordSampleId,
                                     const QString& recordUser);
    void applyStoredQuality(SensorAdapter& sensor, const proto::korvane::ds::measurement::Result& result) const;
    QString resultTemperatureText(double celsius) const;
    void emitAutoReadSensorsChanged();
    bool runInProgress() const;
    bool resultValuesCurrent() const;
    void cutRun(const char* why);
    void setRunCut(bool value);
    QString userUuid() const { return deps.currentUserUuid ? deps.currentUserUuid() : QString(); }
    QString userName() const { return deps.currentUserName ? deps.currentUserName() : QString(); }

    FreeMeasurementDependencies deps;
    QStringList activeAutoReads;
    QList<SensorEntry> startedAutoReads;
    QList<SensorEntry> timedOutAutoReads;
    std::vector<SharedAdapter> resultSensors;
    SensorAdapter* resultSensor = nullptr;
    proto::korvane::ds::autoread::AutoReadCmdRequest pendingCommand;
    bool commandPending = false;
    bool startInFlight = false;
    bool statePollActive = false;
    bool running = false;
    bool repeat = false;
    int repeatCountdown = 0;
    QString comment;
    QString sampleId;
    int concentrationCompare = 1;
    bool backendUp = false;
    bool lost = false;
    bool cut = false;
    bool cutSeen = false;
    QStringList cutChannels;
    // A cut run may still run in a backend that only stalled: it is cleared once it answers.
    bool clearAfterCut = false;
    proto::korvane::ds::measurement::MeasurementResults results;
    // The values each sensor's last stored result was made of.
    frontend::sensors::TakenReadings readings;
    std::function<bool()> activityGate;
    QTimer pollTimer;
    QRecursiveMutex stateMutex;
    QFutureWatcher<SaveOutcome> calibrationUpdateWatcher;
    QFutureWatcher<SaveOutcome> measurementUpdateWatcher;
    QFutureWatcher<SaveOutcome> resultUpdateWatcher;
    QString savingSampleId;
    QString savingComment;
    QFutureWatcher<PollReply> pollWatcher;
    // Counts cut runs: a reply sent before a cut is not taken after it.
    int runNumber = 0;
};

}  // namespace korvane::sensor

Q_DECLARE_METATYPE(proto::korvane::ds::autoread::AutoReadCmdReply)
Q_DECLARE_METATYPE(proto::korvane::ds::autoread::AutoReadStateResp)
