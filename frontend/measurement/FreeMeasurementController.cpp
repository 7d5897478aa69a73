/*
 * Runs AutoRead reads on several sensors through a backend that is called from worker threads.
 * Starts, stops, time-outs and clears put a command in a queue with one place; a timer tick sends
 * it, or a state poll while reads are active, and takePollReply hands the answer to the matching
 * handler. The handlers move sensors between the started, active and result lists until finishAll
 * stores the results or cutRun drops them. The reply to the clear queued by
 * sendAllAutoReadFinished then ends the run or begins a repeat. Run state is shared under
 * stateMutex, which must be recursive because locking methods call each other.
 */
#include "frontend/measurement/FreeMeasurementController.h"

#include "calculation/ValueCurrency.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/core/services/StoredTime.h"
#include "frontend/sensors/SensorListController.h"
#include "logging/Logger.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>

namespace korvane::sensor {

namespace {

namespace autoread = proto::korvane::ds::autoread;
namespace measurement = proto::korvane::ds::measurement;
using logging::logError;
using logging::logInformation;
using logging::logWarning;

// Gives the first match or -1. A list can hold the same sensor twice for a while, so a caller that
// removes by this index takes out one entry and leaves the other.
int indexOfEntry(const QList<FreeMeasurementController::SensorEntry>& list, const QString& uuid) {
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].first == uuid) return i;
    }
    return -1;
}

}  // namespace

FreeMeasurementController::FreeMeasurementController(FreeMeasurementDependencies dependencies, QObject* parent)
    : QObject(parent), deps(std::move(dependencies)), pollTimer(this) {
    // Qt needs both reply types registered before it can carry them as arguments of a queued call
    // between threads.
    qRegisterMetaType<autoread::AutoReadCmdReply>();
    qRegisterMetaType<autoread::AutoReadStateResp>();
    pollTimer.setObjectName(QStringLiteral("pollTimer"));
    pollWatcher.setObjectName(QStringLiteral("pollWatcher"));
    pollWatcher.setParent(this);
    // With this controller as context, the reply is handled on its own thread. The connection is
    // made before any future is set, so a call that finishes quickly is not missed.
    connect(&pollWatcher, &QFutureWatcher<PollReply>::finished, this,
            [this] { takePollReply(pollWatcher.result()); });
    pollTimer.setInterval(deps.pollIntervalMs);
    // Connected first, so on a tick autoRead runs before startAutoReadExecutorRepeat: the queued
    // command leaves first and frees the place for the next restart.
    connect(&pollTimer, &QTimer::timeout, this, &FreeMeasurementController::autoRead);
    pollTimer.start();
    connect(&calibrationUpdateWatcher, &QFutureWatcher<SaveOutcome>::finished, this, [this] {
        // The watcher no longer runs at this point, so whoever reads savePending on this signal
        // sees the new value before the answer itself arrives.
        emit savePendingChanged();
        emit updateCalibrationResultReturn(saveAnswer(calibrationUpdateWatcher.result()));
    });
    connect(&measurementUpdateWatcher, &QFutureWatcher<SaveOutcome>::finished, this, [this] {
        emit savePendingChanged();
        emit updateMeasurmentResultReturn(saveAnswer(measurementUpdateWatcher.result()));
    });
    connect(&resultUpdateWatcher, &QFutureWatcher<SaveOutcome>::finished, this,
            [this] { takeResultUpdate(resultUpdateWatcher.result()); });
    if (deps.sensorListController != nullptr) {
        // The starting state is read directly instead of through setBackendConnected, so a backend
        // that is down from the beginning does not count as lost.
        backendUp = deps.sensorListController->listConnected();
        connect(deps.sensorListController, &frontend::sensors::SensorListController::listConnectedChanged, this,
                [this] { setBackendConnected(deps.sensorListController->listConnected()); });
    }
}

FreeMeasurementController::~FreeMeasurementController() {
    // Blocks until calls still under way have returned, so destruction can take as long as a
    // backend call does.
    pollWatcher.waitForFinished();
    calibrationUpdateWatcher.waitForFinished();
    measurementUpdateWatcher.waitForFinished();
    resultUpdateWatcher.waitForFinished();
}

SensorListModel* FreeMeasurementController::connectedSensors() const {
    return deps.sensorListController != nullptr ? deps.sensorListController->connectedSensorModel() : nullptr;
}

void FreeMeasurementController::setCurrentResultSensor(SensorAdapter* sensor) {
    // Like the setters below, it signals only a real change, which keeps a two-way binding from
    // triggering itself again.
    if (resultSensor == sensor) return;
    resultSensor = sensor;
    emit currentResultSensorChanged();
}

void FreeMeasurementController::setAutoReadRunning(bool value) {
    if (running == value) return;
    running = value;
    emit autoReadRunningChanged();
}

void FreeMeasurementController::setAutoReadRepeat(bool value) {
    if (repeat == value) return;
    repeat = value;
    emit autoReadRepeatChanged();
}

void FreeMeasurementController::setConcentrationModeCompareValue(int value) {
    if (concentrationCompare == value) return;
    concentrationCompare = value;
    emit concentrationModeCompareValueChanged();
}

void FreeMeasurementController::setRunCut(bool value) {
    // Reset even when the value stays the same: a second cut while the notice is still up has to
    // be seen anew.
    cutSeen = false;
    if (cut == value) return;
    cut = value;
    emit runCutChanged();
}

void FreeMeasurementController::dismissRunCut() {
    // While the backend is lost the notice stays up and is only marked as seen;
    // setBackendConnected takes it down when the backend is back.
    if (!lost)
        setRunCut(false);
    else if (cut)
        cutSeen = true;
}

void FreeMeasurementController::setBackendConnected(bool up) {
    // Both flags start as false, so a first "down" changes nothing here. Only a change from up to
    // down sets lost, and the next "up" clears it.
    if (up == backendUp) return;
    // Must be set before cutRun, which reads it to choose between queueing the clear now and
    // leaving it for the reconnect.
    backendUp = up;
    lost = !up;
    emit backendLostChanged();
    if (up && cutSeen) setRunCut(false);
    if (!up) {
        cutRun("the backend was lost");
    } else if (clearAfterCut) {
        QMutexLocker lock(&stateMutex);
        clearAfterCut = false;
        if (!commandPending) queueCommand(QString(), QString(), autoread::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD);
    }
}

bool FreeMeasurementController::runInProgress() const {
    // A start passes through several stages before its sensor is active: queued, then sent but
    // unanswered. Each stage counts as a run, as does a repeat with restarts still due, so a loss
    // in between cuts it too.
    return !activeAutoReads.isEmpty() || commandPending || startInFlight || statePollActive ||
           (repeat && repeatCountdown > 0);
}

// The run ends here as a stop of every sensor would end it; its readings are not stored.
void FreeMeasurementController::cutRun(const char* why) {
    QMutexLocker lock(&stateMutex);
    if (!runInProgress()) return;
    logWarning() << "AutoRead run cut: " << why;
    // Replies to requests already sent carry the old number. A start confirmed late therefore
    // cannot put its sensor back into the active list.
    ++runNumber;
    // A restart still due on the timer would otherwise queue new starts after the cut.
    disconnect(&pollTimer, &QTimer::timeout, this, &FreeMeasurementController::startAutoReadExecutorRepeat);
    repeatCountdown = 0;
    setAutoReadRepeat(false);
    commandPending = false;
    statePollActive = false;
    // Collected before the lists are emptied, because the signals at the end name these sensors. A
    // sensor whose start is not yet confirmed is only in startedAutoReads, so the two lists are
    // joined without duplicates.
    QStringList stopped = activeAutoReads;
    for (const SensorEntry& entry : startedAutoReads)
        if (!stopped.contains(entry.first)) stopped << entry.first;
    activeAutoReads.clear();
    startedAutoReads.clear();
    timedOutAutoReads.clear();
    clearResultSensorList();
    // Nothing was stored: a comment the run's end gave its result ("Auto Read Timeout") goes with it.
    setExportComment(QString());
    emitAutoReadSensorsChanged();
    if (deps.sensorListController != nullptr) emit deps.sensorListController->autoReadStateCleared();
    // The backend still holds the run; a lost one is told once it answers again.
    if (backendUp)
        queueCommand(QString(), QString(), autoread::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD);
    else
        clearAfterCut = true;
    setAutoReadRunning(false);
    QStringList channels;
    for (const QString& uuid : stopped)
        if (const SharedAdapter sensor = findConnected(uuid); sensor && !channels.contains(sensor->sensorSlot()))
            channels << sensor->sensorSlot();
    // Sorted, so the comparison with the last cut finds different channels and not merely a
    // different order.
    channels.sort();
    const bool renamed = channels != cutChannels;
    cutChannels = channels;
    // setRunCut signals only when the flag flips. If the notice is already up and the channels
    // differ, the change has to be signalled here.
    if (cut && renamed) emit runCutChanged();
    setRunCut(true);
    emit sensorsTimeOutSizeChanged();
    for (const QString& uuid : stopped) emit autoReadStoped(uuid);
    emit clearAllARHoldText();
}

void FreeMeasurementController::setExportComment(const QString& newExportComment) {
    if (comment == newExportComment) return;
    comment = newExportComment;
    emit exportCommentChanged();
}

void FreeMeasurementController::setIdResult(const QString& newIdResult) {
    if (sampleId == newIdResult) return;
    sampleId = newIdResult;
    emit idResultChanged();
}

double FreeMeasurementController::monotonicTimestampMs() const {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Keeps fractions of a millisecond: 1,500,000 ns become 1.5. The steady clock has no fixed
    // relation to the time of day, so only differences between two values mean something.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count()) / 1000000.0;
}

FreeMeasurementController::SharedAdapter FreeMeasurementController::findConnected(const QString& uuid) const {
    SensorListModel* model = connectedSensors();
    return model != nullptr ? model->findSensorByUuid(uuid) : nullptr;
}

int FreeMeasurementController::resultIndexOf(const QString& uuid) const {
    for (std::size_t i = 0; i < resultSensors.size(); ++i) {
        if (resultSensors[i]->sensorUuid() == uuid) return static_cast<int>(i);
    }
    return -1;
}

void FreeMeasurementController::appendResultSensor(const SharedAdapter& sensor) { resultSensors.push_back(sensor); }

void FreeMeasurementController::clearResultSensorList() {
    resultSensors.clear();
    // The current sensor is a raw pointer while the list holds shared owners, so it must not stay
    // set once the list lets go of them.
    setCurrentResultSensor(nullptr);
}

void FreeMeasurementController::emitAutoReadSensorsChanged() {
    if (deps.sensorListController == nullptr) return;
    emit deps.sensorListController->autoReadSensorsChanged(
        std::vector<QString>(activeAutoReads.cbegin(), activeAutoReads.cend()));
}

void FreeMeasurementController::queueCommand(const QString& uuid, const QString& mode, autoread::AUTOREAD_CMD command) {
    // There is one place, and a new command replaces the waiting one. Starts and time-outs
    // therefore check commandPending first, while a clear of all reads may displace what is
    // queued.
    pendingCommand.Clear();
    pendingCommand.set_uuid(uuid.toStdString());
    pendingCommand.set_sensor_mode(mode.toStdString());
    pendingCommand.set_command(command);
    commandPending = true;
}

void FreeMeasurementController::autoRead() {
    // One request at a time: a tick that finds the last call still running does nothing, and a
    // queued command waits for a later tick.
    if (!deps.backend || pollWatcher.isRunning()) return;
    QMutexLocker lock(&stateMutex);
    std::optional<autoread::AutoReadCmdRequest> command;
    if (commandPending) {
        command = pendingCommand;
        commandPending = false;
    } else if (!statePollActive) {
        return;
    }
    // Bridges the gap after commandPending is reset and before the reply makes the sensor active;
    // runInProgress would otherwise see no run.
    startInFlight = command && command->command() == autoread::AUTOREAD_CMD_START;
    const std::shared_ptr<IFreeMeasurementBackend> backend = deps.backend;
    const int run = runNumber;
    // The worker gets copies and a shared hold on the backend, so it reads no member of the
    // controller and the backend outlives the call.
    pollWatcher.setFuture(QtConcurrent::run([backend, command, run] {
        PollReply reply;
        reply.run = run;
        reply.command = command.has_value();
        reply.answered = command ? backend->sendAutoReadCommand(*command, &reply.commandReply)
                                 : backend->checkAutoReadState(&reply.state);
        return reply;
    }));
}

void FreeMeasurementController::takePollReply(const PollReply& reply) {
    QMutexLocker lock(&stateMutex);
    // Reset before the checks below, so a start that got no answer does not leave a run in
    // progress for good. An unanswered command is dropped and not queued again.
    startInFlight = false;
    if (!reply.answered || reply.run != runNumber) return;
    if (reply.command)
        OnAutoReadCmdReceived(reply.commandReply);
    else if (statePollActive)
        OnAutoReadCheckStateReceived(reply.state);
}

// Toggles a sensor: an active one is stopped, any other is started. True means that the command
// was queued, not that the backend accepted it; that outcome comes with the reply.
bool FreeMeasurementController::startAutoReadExecutor(const QString& uuid, const QString& sensorMode) {
    QMutexLocker lock(&stateMutex);
    if (commandPending) return false;
    autoread::AUTOREAD_CMD command = autoread::AUTOREAD_CMD_STOP;
    if (activeAutoReads.contains(uuid)) {
        logInformation() << "startAutoReadExecutor: STOP toggle for sensor " << uuid.toStdString();
    } else {
        if (lost) {
            logWarning() << "startAutoReadExecutor: refused, the backend is not connected";
            return false;
        }
        // The gate is asked for the first sensor only. Once a run is going, further sensors join
        // without asking.
        if (activeAutoReads.isEmpty() && !running && activityGate && !activityGate()) {
            logWarning() << "startAutoReadExecutor: refused, another activity is running";
            return false;
        }
        logInformation() << "startAutoReadExecutor: START for sensor " << uuid.toStdString() << " mode='"
                         << sensorMode.toStdString() << "'";
        command = autoread::AUTOREAD_CMD_START;
        // Noted before the backend confirms, so that a repeat or a cut knows the sensor;
        // handleStop takes the entry out again if the start fails.
        startedAutoReads.append({uuid, sensorMode});
        setRunCut(false);
    }
    queueCommand(uuid, sensorMode, command);
    setAutoReadRunning(true);
    return true;
}

void FreeMeasurementController::endRunWhenIdle() {
    if (!activeAutoReads.isEmpty()) return;
    statePollActive = false;
    setAutoReadRunning(false);
}

void FreeMeasurementController::handleStop(const QString& uuid) {
    if (activeAutoReads.contains(uuid)) {
        emit autoReadStoped(uuid);
        activeAutoReads.removeAll(uuid);
        emitAutoReadSensorsChanged();
    }
    const int result = resultIndexOf(uuid);
    // The stopped sensor has already left the active list. With A timed out and B and C still
    // active, 2 > 1 holds and A's result is dropped; with only B left, 1 > 1 fails and A's result
    // stays.
    if (result >= 0 && !timedOutAutoReads.isEmpty() && activeAutoReads.size() > timedOutAutoReads.size()) {
        resultSensors.erase(resultSensors.begin() + result);
        if (resultSensor != nullptr && resultSensor->sensorUuid() == uuid) setCurrentResultSensor(nullptr);
    }
    const int started = indexOfEntry(startedAutoReads, uuid);
    if (started >= 0) startedAutoReads.removeAt(started);
    endRunWhenIdle();
}

void FreeMeasurementController::OnAutoReadCmdReceived(autoread::AutoReadCmdReply response) {
    QMutexLocker lock(&stateMutex);
    const QString uuid = QString::fromStdString(response.uuid());
    switch (response.status()) {
    case autoread::AUTOREAD_CMD_START_SUCCESSFUL:
        activeAutoReads.append(uuid);
        emitAutoReadSensorsChanged();
        // The sensor may have disconnected since the start was sent. It is active all the same,
        // and the next state poll that lists it asks for its stop.
        if (const auto sensor = findConnected(uuid)) sensor->setAutoReadStartTime(korvane::frontend::storedTimeNow());
        statePollActive = true;
        break;
    case autoread::AUTOREAD_CMD_START_FAILED:
        logWarning() << "Failed to start AutoRead Executor for sensor " << uuid.toStdString();
        // handleStop signals the stop only for an active sensor. One that never became active is
        // signalled here, so the stop is emitted once in either case.
        if (!activeAutoReads.contains(uuid)) emit autoReadStoped(uuid);
        emit autoReadStartFailed(uuid);
        handleStop(uuid);
        break;
    case autoread::AUTOREAD_CMD_STOP_SUCCESSFUL:
    case autoread::AUTOREAD_CMD_UNDEFINED:
        handleStop(uuid);
        break;
    case autoread::AUTOREAD_CMD_STOP_FAILED:
        // The sensor leaves the run although its stop failed, but unlike in handleStop its started
        // entry and its result are kept.
        if (activeAutoReads.contains(uuid)) {
            emit autoReadFailStoped(uuid);
            activeAutoReads.removeAll(uuid);
            emitAutoReadSensorsChanged();
        }
        endRunWhenIdle();
        break;
    case autoread::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD_SUCCESSFUL:
        statePollActive = false;
        activeAutoReads.clear();
        setAutoReadRunning(false);
        if (repeat) emit autoReadRepeatStart();
        else emit clearAllARHoldText();
        break;
    case autoread::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD_FAILED:
        statePollActive = false;
        activeAutoReads.clear();
        emitAutoReadSensorsChanged();
        // With the started list empty, a repeat has nothing to restart, and autoReadExecutorRepeat
        // ends it at once.
        startedAutoReads.clear();
        setAutoReadRunning(false);
        if (repeat) emit autoReadRepeatStart();
        else emit clearAllARHoldText();
        break;
    default:
        break;
    }
}

bool FreeMeasurementController::resultValuesCurrent() const {
    // One point in time for all sensors, so the time the loop takes does not count against the
    // later ones. The first value that is not current decides for the whole run.
    const qint64 now = korvane::calculation::monotonicNowMs();
    for (const SharedAdapter& sensor : resultSensors) {
        QString why;
        if (readings.current(*sensor, now, &why)) continue;
        logWarning() << "AutoRead result of sensor " << sensor->sensorUuid().toStdString() << " is not current: "
                     << why.toStdString();
        return false;
    }
    return true;
}

void FreeMeasurementController::finishAll() {
    if (!resultValuesCurrent()) {
        cutRun("the sensors' values are not current");
        return;
    }
    // Marked as taken only after every sensor has passed, so a cut run uses up no readings.
    for (const SharedAdapter& sensor : resultSensors) readings.take(*sensor);
    // Polling ends before the results are stored, so a state reply still on its way is ignored.
    // startedAutoReads is left alone because a repeat needs it.
    statePollActive = false;
    activeAutoReads.clear();
    storeMeasurementResults();
    emit allAutoReadDoneChanged();
    if (deps.sensorListController != nullptr) emit deps.sensorListController->autoReadAllFinished();
}

void FreeMeasurementController::OnAutoReadCheckStateReceived(autoread::AutoReadStateResp response) {
    QMutexLocker lock(&stateMutex);
    for (const auto& state : response.auto_read()) {
        const QString uuid = QString::fromStdString(state.uuid());
        // A sensor this run does not poll is left alone: a stop would strip it from the run's
        // started sensors and a start would begin a read nobody asked for.
        if (!activeAutoReads.contains(uuid)) continue;
        const auto sensor = findConnected(uuid);
        if (!sensor) {
            logWarning() << "OnAutoReadCheckStateReceived: sensor not available, stopping " << uuid.toStdString();
            // The sensor is active, so this call takes the stop branch. If another command is
            // waiting it returns false, and the next state poll tries again.
            startAutoReadExecutor(uuid, QString());
            continue;
        }
        emit autoReadStatusUpdate(uuid, state.status() == autoread::AUTOREAD_FINISHED);
        const int index = resultIndexOf(uuid);
        // The adapter's own flag decides here, not the status in the reply. A sensor that stops
        // being done loses its result below, and gets a new end time when it is done again.
        if (sensor->autoReadDone() && index < 0) {
            sensor->setAutoReadEndTime(korvane::frontend::storedTimeNow());
            appendResultSensor(sensor);
        } else if (!sensor->autoReadDone() && index >= 0) {
            resultSensors.erase(resultSensors.begin() + index);
            if (resultSensor == sensor.get()) setCurrentResultSensor(nullptr);
        }
    }
    // Checked after the loop, so sensors that became done with this same reply are already among
    // the results.
    if (response.allfinished()) finishAll();
}

void FreeMeasurementController::timeoutAutoRead(const QString& uuid, const QString& sensorMode) {
    QMutexLocker lock(&stateMutex);
    if (commandPending) return;
    const bool active = activeAutoReads.contains(uuid);
    if (active) {
        // Only a running read is stopped; a time-out of any other sensor queues nothing.
        queueCommand(uuid, sensorMode, autoread::AUTOREAD_CMD_STOP);
        setAutoReadRunning(true);
        // A second entry for a sensor that is already listed: the reply to the stop removes one,
        // and the other keeps the sensor available for a repeat.
        startedAutoReads.append({uuid, sensorMode});
    }
    timedOutAutoReads.append({uuid, sensorMode});
    // When the only active sensor times out, nothing else is left to wait for, so the run finishes
    // with the values it has. With two active sensors, the first time-out just queues a stop.
    if (active && timedOutAutoReads.size() == 1 && activeAutoReads.size() == 1) {
        const auto sensor = findConnected(uuid);
        if (sensor && resultIndexOf(uuid) < 0) {
            sensor->setAutoReadEndTime(korvane::frontend::storedTimeNow());
            // Set before finishAll, so the comment is in place when the result is stored.
            setExportComment(QStringLiteral("Auto Read Timeout"));
            appendResultSensor(sensor);
        }
        finishAll();
    }
    emit autoReadTimeout(uuid);
}

void FreeMeasurementController::sendAllAutoReadFinished() {
    QMutexLocker lock(&stateMutex);
    queueCommand(QString(), QString(), autoread::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD);
    // A repeat restarts the sensors from this list, so it is emptied only when none is to follow.
    if (!repeat) startedAutoReads.clear();
    timedOutAutoReads.clear();
    clearResultSensorList();
    setExportComment(QString());
    setIdResult(QString());
    emitAutoReadSensorsChanged();
    if (deps.sensorListController != nullptr) emit deps.sensorListController->autoReadStateCleared();
}

void FreeMeasurementController::stopAllAutoReads() {
    // Must come first: sendAllAutoReadFinished and the reply to its clear both look at the flag,
    // and would otherwise keep the started list and begin another round.
    setAutoReadRepeat(false);
    sendAllAutoReadFinished();
}

void FreeMeasurementController::autoReadExecutorRepeat() {
    repeatCountdown = startedAutoReads.size();
    if (repeatCountdown == 0) {
        // Nothing to restart: the repeat ends at once.
        setAutoReadRepeat(false);
        emit autoReadRepeatFinish();
        return;
    }
    // Unique, because a second call would otherwise connect the slot twice and queue restarts from
    // two calls per tick.
    connect(&pollTimer, &QTimer::timeout, this, &FreeMeasurementController::startAutoReadExecutorRepeat,
            Qt::UniqueConnection);
}

void FreeMeasurementController::startAutoReadExecutorRepeat() {
    if (repeatCountdown > 0) {
        // Walks the list from back to front, one start per tick. With [A, B], position 1 restarts
        // B: the start appends it, giving [A, B, B], and removing position 1 leaves [A, B].
        // Position 0 then turns this into [B, A], so each sensor is listed once again.
        const int position = repeatCountdown - 1;
        const SensorEntry entry = startedAutoReads.value(position);
        // A refused start, for instance while a command is still queued, leaves the count as it
        // is, and the same sensor is tried on the next tick.
        if (startAutoReadExecutor(entry.first, entry.second)) {
            --repeatCountdown;
            startedAutoReads.removeAt(position);
        }
    }
    if (repeatCountdown <= 0) {
        disconnect(&pollTimer, &QTimer::timeout, this, &FreeMeasurementController::startAutoReadExecutorRepeat);
        setAutoReadRepeat(false);
        emit autoReadRepeatFinish();
    }
}

}  // namespace korvane::sensor
