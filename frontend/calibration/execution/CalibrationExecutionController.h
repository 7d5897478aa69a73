#pragma once

#include "frontend/calibration/execution/CalibrationRunNotes.h"
#include "frontend/calibration/execution/CutRunFate.h"
#include "frontend/core/services/BaseController.h"
#include "frontend/sensors/TlEnums.h"

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class UserMangementController;

namespace korvane::frontend::sensors {
class SensorListController;
}

namespace korvane::frontend {

// (device type or name, serial number) put into the device information of a calibration.
using CalibrationDeviceIdentity = std::function<QPair<QString, QString>()>;

// The run of one backend calibration as the four execution controllers share it: the GUI state
// that follows the backend's state, the status polling with its failure count, the error texts,
// cancel, reset, repeat and recovery, and the calibration audit entries. A kind supplies its
// calls, its request and result fields and its own error rows.
//
// Threads: the GUI thread; the owned one-thread callThread pool runs the user's calls, the owned
// one-thread trailThread pool sends the audit entries in order, and the status poll runs on the
// global pool under pollWatcher. The other controllers are only pointed to. No lock: every answer
// is taken back on the GUI thread.
class CalibrationExecutionController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY state_Changed FINAL)
    Q_PROPERTY(bool runLost READ runLost NOTIFY runLostChanged FINAL)
    Q_PROPERTY(bool resultStoredShown READ resultStoredShown NOTIFY resultStoredShownChanged FINAL)
    Q_PROPERTY(bool callPending READ callPending NOTIFY callPendingChanged FINAL)
    Q_PROPERTY(QString pendingOperation READ pendingOperation NOTIFY callPendingChanged FINAL)
    Q_PROPERTY(bool cancelOwed READ cancelOwed NOTIFY cancelOwedChanged FINAL)
    // What the end of the run a Cancel ended left owed (cancelEndOwed); empty when nothing.
    Q_PROPERTY(QString cancelEndNote READ cancelEndNote NOTIFY cancelEndNoteChanged FINAL)
    Q_PROPERTY(QString calibratedSensorName READ calibratedSensorName WRITE setCalibratedSensorName NOTIFY
                   calibratedSensorNameChanged)
    Q_PROPERTY(QString calibratedSensorSerial READ calibratedSensorSerial WRITE setCalibratedSensorSerial NOTIFY
                   calibratedSensorSerialChanged)
    Q_PROPERTY(QString currentUserForCalibration READ currentUserForCalibration WRITE setCurrentUserForCalibration
                   NOTIFY currentUserForCalibrationChanged)
    Q_PROPERTY(QString calibratedSensorType READ calibratedSensorType WRITE setCalibratedSensorType NOTIFY
                   calibratedSensorTypeChanged)
    Q_PROPERTY(QString currentCalibratedSensorUuid READ currentCalibratedSensorUuid WRITE
                   setCurrentCalibratedSensorUuid NOTIFY currentCalibratedSensorUuidChanged)
    Q_PROPERTY(QString currentCalibratedSensorCaliVerId READ currentCalibratedSensorCaliVerId WRITE
                   setCurrentCalibratedSensorCaliVerId NOTIFY currentCalibratedSensorCaliVerIdChanged)
    Q_PROPERTY(QString calibratedSensorModel READ calibratedSensorModel WRITE setCalibratedSensorModel NOTIFY
                   calibratedSensorModelChanged)
    Q_PROPERTY(QVariant sensorQuality READ sensorQuality WRITE setSensorQuality NOTIFY sensorQualityChanged)
    Q_PROPERTY(TlEnums::QmlPageTypeInUi qmlPage READ qmlPage WRITE setQmlPage NOTIFY qmlPageChanged)

public:
    // The backend's view of the run that the frame reads from each kind's status reply.
    struct BackendStatus {
        int state = 0;
        int status = 0;
        int commCode = 0;
    };
    struct CallOutcome {
        CallOutcome(bool transport = false, bool successful = false, bool notSent = false, QString refusal = {},
                    std::function<void()> take = {})
            : transport(transport),
              successful(successful),
              notSent(notSent),
              refusal(std::move(refusal)),
              take(std::move(take)) {}
        bool transport;
        bool successful;
        bool notSent;     // refused before sending
        QString refusal;  // the kind's error text of a refusal, if any
        // The kind's own part of the answer (a read made with the call), taken on the GUI thread.
        std::function<void()> take;
    };
    // The kind's initialization call with its request built: runs on the call thread.
    using InitializeCall = std::function<CallOutcome()>;
    // The follow-up call a fetched status asks for, with the GUI state it needs captured: runs
    // where the status was fetched; notSent when the status asks for none.
    using FollowUpCall = std::function<CallOutcome(const google::protobuf::Message& status)>;
    enum class Command { Start, Continue, Repeat, RetryTransfer, Generate, Transfer, Cancel };

    // The kind's own copies of the nine GUI state names.
    struct States {
        QString idle, initialized, stepInProgress, stepFailed, stepCompleted, succeeded, failed, cancelled,
            communicationError;
    };
    // What differs between the kinds inside the shared frame.
    struct Traits {
        States states;
        const char* className;           // "PhCalibrationExecutionController"
        const char* rpcKind;             // "Ph" in "StartPhCalibration"
        std::string logPrefix;           // "pHCalibration": initialization failures, cancel checks
        std::string initializedPrefix;   // "phCalibration Initialization successful sent."
        std::string cancelCheckPrefix;   // "turbCalibration Cancel request not required."
        std::string cancelSentPrefix;    // "PhCalibration Cancel request sent."
        bool lookUpSensor;               // initialization needs a connected sensor
        bool stepCompletedState;         // state 5 with status 21 shows "STATE_STEP_COMPLETED"
        bool statusErrorAfterOutcome;    // the status error also after a handled step
        bool shortFormInStepFailed;      // short texts in state 4 as well as 9
        bool twoStepCommands;            // Start first, Continue with a 200 ms timer after
        bool maxIterationNote;           // status 5 after a handled step notes the attempts
        bool userBeforeCancelCheck;      // the performing user is taken before the cancel check
        unsigned int repeatInterval;     // timer after an accepted repeat
        const char* commentFailedWarning;  // a comment save that did not reach the backend
        bool commentRefusalWarned;         // the same warning when the backend refuses the save
        bool cutTransferStored;            // a calibration the sensor took in a cut transfer reaches the history
        bool cancelEndRead;                // a Cancel's end is read back for what it left owed (cancelEndOwed)
    };

    CalibrationExecutionController(const Traits& traits, UserMangementController* userManagement,
                                   sensors::SensorListController* sensorList, QObject* parent,
                                   std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                   CalibrationDeviceIdentity deviceIdentity);
    ~CalibrationExecutionController() override;

    QString state() const { return m_state; }
    QString calibratedSensorName() const { return m_calibratedSensorName; }
    void setCalibratedSensorName(const QString& value);
    QString calibratedSensorSerial() const { return m_calibratedSensorSerial; }
    void setCalibratedSensorSerial(const QString& value);
    QString currentUserForCalibration() const { return m_currentUserForCalibration; }
    void setCurrentUserForCalibration(const QString& value);
    QString calibratedSensorType() const { return m_calibratedSensorType; }
    void setCalibratedSensorType(const QString& value);
    QString currentCalibratedSensorUuid() const { return m_currentCalibratedSensorUuid; }
    void setCurrentCalibratedSensorUuid(const QString& value);
    QString currentCalibratedSensorCaliVerId() const { return m_currentCalibratedSensorCaliVerId; }
    void setCurrentCalibratedSensorCaliVerId(const QString& value);
    QString calibratedSensorModel() const { return m_calibratedSensorModel; }
    void setCalibratedSensorModel(const QString& value);
    QVariant sensorQuality() const { return m_sensorQuality; }
    void setSensorQuality(const QVariant& value);
    TlEnums::QmlPageTypeInUi qmlPage() const { return m_qmlPage; }
    void setQmlPage(TlEnums::QmlPageTypeInUi value);

    // The last result fetched by finalizeAndGenerateResults, as the backend sent it (with the
    // sensor's identity where the kind writes it).
    proto::korvane::ds::calibration::CalibrationResult calibrationResult() const { return lastResult; }
    // The sensor given to the last accepted initialization.
    QString lastSensorId() const { return m_lastSensorId; }
    // The backend answered idle while this run was under way: it lost the run (it was started
    // again), and the calibration can only start anew.
    bool runLost() const { return m_runLost; }
    // The error text says that the backend stored the result of a failed transfer: no failure,
    // shown in the page's normal style.
    bool resultStoredShown() const { return !storedNotice.isEmpty() && errorMessage() == storedNotice; }
    // A call the user started is out; its end comes with callFinished. One call at a time:
    // the operations refuse another one meanwhile, reset and cancel replace it.
    bool callPending() const { return m_callPending; }
    QString pendingOperation() const { return m_callPending ? m_pendingOperation : QString(); }
    // A reset of a run the backend held did not reach it (no answer, or its cancel refused): the
    // run still goes on there. Its cancel is sent again until the backend has ended the run; the
    // run's note stays meanwhile, so that a later start tells what became of it.
    bool cancelOwed() const { return m_cancelOwed; }
    QString cancelEndNote() const { return m_cancelEndNote; }

    // What endRunLeftOpen found of a run the backend still had open.
    struct LeftOpen {
        bool answered = false;   // the backend answered the status
        int state = -1;          // the backend state it answered
        bool open = false;       // a run was open (initialized up to a failed transfer)
        bool cancelled = false;  // and the cancel ended it
        QString sensorId;        // the open run's sensor, as the status names it
        bool superseded = false; // the user's own call came first: the run is the user's
        bool otherSensor = false; // the open run is another sensor's: not the one asked for
    };
    // Ends the run the backend still has open from before this interface started (its interface
    // went away mid-run) through the kind's cancel, which leaves the sensor as it was before the
    // run. done on the GUI thread; a backend that does not answer yet is asked again for a
    // while, until the user's first call after since (a userCalls(); -1: now). A run of another
    // sensor than sensorId (empty: any) is not the one left open: it is left as it is.
    void endRunLeftOpen(std::function<void(const LeftOpen&)> done, const QString& sensorId = {}, int since = -1);
    // Counts the user's calls (each start, reset, cancel, read) so far.
    int userCalls() const { return callGeneration; }
    // Waits until the audit entries handed to the trail's thread so far are sent (or failed).
    void waitForTrailEntries() { trailThread.waitForDone(); }
    // Notes each run of this kind from its first step to its end in notes, under kind.
    void setRunNotes(std::shared_ptr<CalibrationRunNotes> notes, const QString& kind);
    // What the backend knows became of this kind's kept results (true when it answered and
    // its reply is successful), and the user's word that a record set aside has been told.
    // Block: call them off the GUI thread. None without a kind's service: never answered.
    bool readKeptResultFates(const proto::korvane::ds::calibration::KeptResultFatesRequest& request,
                             proto::korvane::ds::calibration::KeptResultFatesResponse* reply) const {
        return keptResultCalls.read && keptResultCalls.read(request, reply);
    }
    bool acknowledgeKeptResult(const std::string& record) const {
        return keptResultCalls.acknowledge && keptResultCalls.acknowledge(record);
    }
    // A kind's two kept-result calls through its client (keptResultCallsOf).
    struct KeptResultCalls {
        std::function<bool(const proto::korvane::ds::calibration::KeptResultFatesRequest&,
                           proto::korvane::ds::calibration::KeptResultFatesResponse*)>
            read;
        std::function<bool(const std::string&)> acknowledge;
    };
    // Whether every run of this kind that writes the sensor keeps its result in the backend
    // until it is stored: then no kept result and no stored one means the sensor was not written.
    virtual bool keepsEveryWrittenResult() const { return traits.cutTransferStored; }
    // The question of a run's fate, asked of this kind's kept results and the history; the
    // backend has ended the run (endedInBackend), so that for a kind that keeps every written
    // result nothing kept and nothing stored means nothing written.
    CutRunQuestion cutRunQuestion(const CalibrationRunNote& run, bool endedInBackend);

    Q_INVOKABLE bool fetchBackendData(bool force) override;
    Q_INVOKABLE bool resetController() override;
    Q_INVOKABLE bool executeNextCalibrationStep();
    Q_INVOKABLE bool cancelCalibration();
    Q_INVOKABLE bool tryToRecoverFromError();

signals:
    void state_Changed();
    void runLostChanged();
    void resultStoredShownChanged();
    void callPendingChanged();
    void cancelOwedChanged();
    void cancelEndNoteChanged();
    // The end of a call the user started, named by its operation ("initializeCalibration", ...).
    void callFinished(const QString& operation, bool accepted);
    // The answer of a comment save: {"status": stored, "reason": why not, for the screen}.
    void commentUpdateReturn(QVariantMap reply);
    void calibratedSensorNameChanged();
    void calibratedSensorSerialChanged();
    void currentUserForCalibrationChanged();
    void calibratedSensorTypeChanged();
    void currentCalibratedSensorUuidChanged();
    void currentCalibratedSensorCaliVerIdChanged();
    void calibratedSensorModelChanged();
    void sensorQualityChanged();
    void qmlPageChanged();

protected:
    // The kind's calls. Each answers whether the call arrived and whether the reply was successful.
    // The status call alone, safe on a worker thread: the reply, or null when it failed.
    virtual std::shared_ptr<google::protobuf::Message> fetchCalibrationStatus() = 0;
    // Keeps a reply of fetchCalibrationStatus as the last status and answers the frame's view of it.
    virtual BackendStatus takeStatus(const google::protobuf::Message& reply) = 0;
    virtual void clearStatus() = 0;
    // The kind's calls that need no GUI state; safe on the call thread.
    virtual CallOutcome call(Command command) = 0;
    // Builds the initialization request on the GUI thread; the call it answers sends it.
    virtual InitializeCall prepareInitialize(const QString& sensorId) = 0;
    // Safe on the call thread.
    virtual CallOutcome callResult(proto::korvane::ds::common::GenericResponse& reply) = 0;
    // Built on the GUI thread before each status fetch.
    virtual FollowUpCall prepareFollowUp() = 0;
    // The rest of a fetched status once its follow-up (followUpOutcome) came back; stop ends
    // the poll at once with false.
    virtual bool handleStepOutcome(bool& stop) = 0;
    // The kind's own error row for a status; an empty text leaves the frame's rows.
    virtual QString kindStatusText(int status, bool shortForm) const {
        (void)status;
        (void)shortForm;
        return {};
    }
    // The kind's clean-up before a reset or a cancel.
    virtual void cleanUp() {}
    // What a run lost in its transfer is said to have become; empty: the text of any lost run.
    virtual QString lostInTransferText() const;
    // Takes the performing user of the result.
    virtual void takePerformingUser() {}
    // What of the kind the accepted run is, where it names one (kBodRunVariant); empty: the kind itself.
    virtual QString runVariant() const { return {}; }
    // The accepted run is a check, which stores no calibration.
    virtual bool runIsCheck() const { return false; }
    // Called after an accepted initialization, before the timer starts.
    virtual void initializationAccepted() {}
    // The setting version the initialization sent, for the start entry.
    virtual proto::korvane::ds::common::ItemVersionUuidPair sentSettingPair() const { return {}; }
    // Whether the sensor's identity and the user are written into the kept result.
    virtual bool writesIdentityIntoResult() const { return true; }
    // Fills the kind's result properties from the kept result; answers the sensor quality to show.
    virtual QVariant applyResult() = 0;
    // What a status read after a Cancel says the run's end left owed (the sensor's settings not
    // back yet), in the interface's words; empty: nothing, the page may leave.
    virtual QString cancelEndOwed(const google::protobuf::Message& reply) const {
        (void)reply;
        return {};
    }

    // Waits for a poll and the calls in flight; each kind calls it before its client goes.
    void waitForPoll();
    // Set once by the kind's constructor.
    void setKeptResultCalls(KeptResultCalls calls) { keptResultCalls = std::move(calls); }

    using Done = std::function<void(bool)>;

    // The frame's operations, behind each kind's own invokables.
    bool initializeFrame(const QString& sensorId);
    // restart starts the kind's initialization again (true when it went out); the step follows.
    bool repeatFrame(const std::function<bool()>& restart);
    // Fetches the finished run's result off the GUI thread; the answer comes with
    // callFinished("finalizeAndGenerateResults", accepted), the result's properties filled.
    bool finalizeFrame();
    void resetAndLogEvent();
    // What a comment save got back: the ids of the reply's result and the backend's own words.
    struct CommentReply {
        bool answered = false;
        proto::korvane::ds::status::RequestStatus status;
        std::string deviceId;
        std::string versionId;

        // The answer of a save whose reply carries the stored result as calibrationresult();
        // a reply of a call that did not go through counts as empty.
        template <typename Reply>
        static CommentReply of(bool answered, Reply& reply) {
            if (!answered) reply.Clear();
            CommentReply answer;
            answer.answered = answered;
            answer.status = reply.status();
            answer.deviceId = reply.calibrationresult().device_id();
            answer.versionId = reply.calibrationresult().header().itemversionuuid();
            return answer;
        }
    };
    // Sends a comment save (work, safe on the call thread) as one of the user's calls; the answer
    // comes with commentUpdateReturn and callFinished(operation, stored), the reply's ids taken.
    bool saveCommentFrame(const char* operation, std::function<CommentReply()> work);

    // The follow-up call of the status being taken.
    const CallOutcome& followUpOutcome() const { return polledFollowUp; }
    // The follow-up at states 5, 6 and 7: its outcome, counted or turned into the internal error.
    bool followUp(const QString& refusal, bool& stop);
    // A read the page starts, on the call thread as one of the user's calls: work answers what
    // to take on the GUI thread, which answers whether the read was accepted.
    using Taking = std::function<bool()>;
    bool readOnCallThread(const char* operation, std::function<Taking()> work);
    // A read for another view, none of the user's calls: work runs on the call thread and
    // answers what to do with its answer on the GUI thread.
    void readBesideTheCalls(std::function<std::function<void()>()> work);

    void setState(const QString& value);
    void setInternalError(const QString& state, const QString& message);
    void setCommunicationError(const QString& message);
    void showStatusError();
    void cancelBackendCalibrationAndSetErrorIfInCancelableState(const Done& done);
    void cancelBackendCalibrationAndSetError(const Done& done);
    // A cancel of the user's own (O2's BOD cancel): replaces a pending call.
    bool cancelOnly(const char* operation);
    void logAbortedIfRunning();
    // The calibration audit entry of a logged-in user; none without one.
    void logCalibrationEvent(const char* event, const char* status, const google::protobuf::Message& description);

    // Assigns a changed value and answers whether it changed.
    template <class T>
    static bool assign(T& member, const T& value) {
        if (member == value) return false;
        member = value;
        return true;
    }
    static bool assign(QVariant& member, const QVariant& value) {
        if (member == value && member.isValid() == value.isValid()) return false;
        member = value;
        return true;
    }

    std::string logName(const char* operation) const;
    const BackendStatus& lastBackendStatus() const { return backendStatus; }
    QPair<QString, QString> deviceIdentity() const { return deviceIdentityProvider ? deviceIdentityProvider() : QPair<QString, QString>(); }
    // The connected sensor of that id, or none.
    bool sensorConnected(const QString& sensorId) const;

    const Traits traits;
    UserMangementController* userManagement;
    sensors::SensorListController* sensorList;
    proto::korvane::ds::calibration::CalibrationResult lastResult;
    int fetchFailureCount = 0;

private:
    KeptResultCalls keptResultCalls;
    // Set while the sensor list says the backend is gone; its failed polls are waited out.
    bool backendAway = false;
    using Reply = std::shared_ptr<google::protobuf::Message>;
    // A status with the follow-up it asked for.
    struct Polled {
        Reply status;
        CallOutcome followUp{false, false, true};
    };
    // The status call and its follow-up: safe on a worker.
    Polled poll(const FollowUpCall& followUp);
    struct ResultReply {
        CallOutcome outcome;
        proto::korvane::ds::common::GenericResponse reply;
    };
    void resultFetched(const ResultReply& answer);
    void takeResult(const proto::korvane::ds::common::GenericResponse& reply);
    // Runs work on the call thread and hands its answer to then on the GUI thread, unless the
    // call was replaced meanwhile.
    template <class R>
    void send(std::function<R()> work, std::function<void(const R&)> then);
    // A fetch of the status out of the call thread, taken as fetchBackendData takes it.
    void fetchAsync(const Done& done);
    bool beginCall(const char* operation);
    void replaceCall(const char* operation);
    void endCall(bool accepted);
    // The end of a refused operation, false.
    bool refuse(bool chained);
    void initializeChecked(const QString& sensorId, const InitializeCall& initialize, const Done& done);
    void initializeSent(const QString& sensorId, const CallOutcome& outcome, const Done& done);
    void stepSent(const CallOutcome& outcome, const Done& done);
    // The backend's status a repeat asked for (null: no answer), and the repeat it allows.
    void repeatAsked(const Reply& reply, const std::function<bool()>& restart);
    void repeatSent(const CallOutcome& outcome);
    void repeatUnanswered(bool fetched);
    void restartFinished(bool accepted);
    void askForRunLeftOpen(std::function<void(const LeftOpen&)> done, int tries, int generation,
                           const QString& sensorId);
    // The rest of a fetch once its status came back (or failed).
    bool takeFetch(const Polled& polled);
    // The GUI state of the backend's state in the last status.
    void applyBackendState();
    void onFetchTimer() override;

    QString m_state;
    QString m_calibratedSensorName;
    QString m_calibratedSensorSerial;
    QString m_currentUserForCalibration;
    QString m_calibratedSensorType;
    QString m_currentCalibratedSensorUuid;
    QString m_currentCalibratedSensorCaliVerId;
    QString m_calibratedSensorModel;
    QVariant m_sensorQuality;
    TlEnums::QmlPageTypeInUi m_qmlPage = TlEnums::QmlPageTypeInUi::KUndefined;
    QString m_lastSensorId;
    // Between an accepted initialization and the run's end or reset.
    bool runInBackend = false;
    // The run's result transfer has begun: the sensor may hold its calibration.
    bool transferBegun = false;
    bool m_runLost = false;
    // The backend state the poll before the last one saw.
    int lastRunState = 0;
    void setRunLost(bool value);
    void loseRun();
    // Asks the backend (its kept results, then its history) what became of the lost run and says
    // it on the page; asked again while not known, until the page is reset or a new run begins.
    void followLostRun(int generation, int triesLeft, bool inTransfer);
    // What the page says of a lost run once the backend told its fate; empty while not known.
    QString lostRunText(CutRunFate fate) const;
    // While the page waits with the run open and no poll (a failed step or transfer, a
    // communication error), asks the backend again: a backend that lost the run loses it here at
    // once, and a result of a failed transfer the backend stored meanwhile is said to be stored.
    // Ends with the user's next call, the run's end or its loss.
    void watchStoppedRun();
    void askStoppedRun(int generation);
    // What the page says of a failed transfer's result the backend stored; empty while not stored.
    // What the page says of a failed transfer's result once the backend settled it (stored or
    // not); empty while it is not settled.
    QString failedTransferFateText(CutRunFate fate) const;
    // What the page says where no repeat can store the run's result.
    static bool isStoredFate(CutRunFate fate) {
        return fate == CutRunFate::Stored || fate == CutRunFate::StoredElsewhereInForce;
    }
    // The user's calls when the watch began, and whether its result was said to be stored.
    int watchedAt = -1;
    bool watchedSettled = false;
    // The text said once the backend stored a failed transfer's result.
    QString storedNotice;
    // A reset whose cancel did not reach the backend (runOpen: the backend held a run).
    void resetAnswered(bool runOpen, bool ended);
    // The end of a run the reset's Cancel ended, read back (asked again while the backend has not
    // ended it yet, up to tries reads): an end that left something owed is said on the page,
    // which stays.
    void readCancelEnd(int tries);
    void setCancelOwed(bool value);
    // The cancel owed, sent again (chase counts the tries' rounds) until the backend has ended the run.
    void chaseCancel(int chase);
    void cancelChased(int chase, const Reply& after, bool ended, bool lost);
    // The backend has ended the run the page left.
    void cancelSettled();
    bool m_cancelOwed = false;
    QString m_cancelEndNote;
    void setCancelEndNote(const QString& value);
    // Advanced on the GUI thread when the cancel owed is settled or a new one is owed: a try
    // queued before that does nothing.
    std::shared_ptr<std::atomic<int>> cancelChase = std::make_shared<std::atomic<int>>(0);
    // The note of this run (its sensor, start and transfer), for the history's answer.
    CalibrationRunNote runNote() const;
    void endRunNote();
    std::shared_ptr<CalibrationRunNotes> runNotes;
    QString runKind;
    QDateTime runStartedAt;
    // Counts resets and starts: a lost run's follow-up belongs to one.
    int runGeneration = 0;
    BackendStatus backendStatus;
    CalibrationDeviceIdentity deviceIdentityProvider;
    // The timer's status poll runs on a worker; a fetch made meanwhile makes its reply stale.
    QFutureWatcher<Polled> pollWatcher;
    CallOutcome polledFollowUp{false, false, true};
    int fetchNumber = 0;
    int polledAt = 0;
    // The user's calls: one thread, so one call out at a time, in order.
    QThreadPool callThread;
    // The audit entries: sent off the GUI thread, one after the other in the order written.
    QThreadPool trailThread;
    int callGeneration = 0;
    bool m_callPending = false;
    QString m_pendingOperation;
    // A result fetch asked for while a call was out, or a read while a reset was: sent once
    // it ends.
    std::function<void()> queuedCall;
    // Where a repeat of a failed run stands in starting it again.
    enum class RestartPhase { None, Initializing, Stepping };
    RestartPhase restartPhase = RestartPhase::None;
};

}  // namespace korvane::frontend
