/*
 * Runs one calibration against the backend and turns the backend's states into the page's state,
 * error texts and audit entries. A user call opens with beginCall or replaceCall, sends its
 * requests in order on the single call thread, and closes with endCall once the answers are back.
 * Timed polls run beside it through poll, takeFetch and applyBackendState. Late answers are sorted
 * out by counters: callGeneration for user calls, fetchNumber for polls, runGeneration for lost
 * runs and cancelChase for cancels still owed. When a run is cut or a cancel does not arrive,
 * repeating timers keep asking the backend how it ended.
 */
#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include "frontend/calibration/execution/CalibrationBackendState.h"
#include "frontend/calibration/execution/CutRunFate.h"
#include "frontend/calibration/settings/CalibrationSettingAudit.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "helpers/CalibrationAuditDescriptions.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtConcurrent>

namespace korvane::frontend {

using korvane::logging::logInformation;
using korvane::logging::logTrace;
using korvane::logging::logWarning;
namespace common = proto::korvane::ds::common;

namespace {

using namespace calibration_state;

// The statuses the frame reads.
// The ends of a run that show the status's error.
bool isErrorEndState(int state) {
    // kCancelled counts here but not in isFailureState. A cancelled run therefore gets a text
    // through showStatusError, yet takeFetch does not clear that text by itself when a later state
    // reads as going on.
    return state == kStepFailed || state == kResultTransferFailed || state == kFailed || state == kCancelled;
}
// The states of a failure the run can move on from (a repeat, a retry, a new start).
bool isFailureState(int state) { return state == kStepFailed || state == kResultTransferFailed || state == kFailed; }
// The run goes on (or has ended well): no failure stands.
bool isGoingOnState(int state) {
    // This leans on the numeric order of the states: everything from kInitialized to
    // kTransferringResult counts, and kStepFailed has to be taken out by name. A state added or
    // renumbered inside that range changes what a repeat does and when an error text is cleared.
    return state == kSucceeded || (state >= kInitialized && state <= kTransferringResult && state != kStepFailed);
}

constexpr int kStatusMaxIterationReached = 5;
constexpr int kStatusStepCompleted = 21;
// takeFetch complains when the count exceeds this value, so five unanswered polls in a row pass in
// silence and the sixth sets the communication error and stops the polling. An answered status
// puts the count back to zero.
constexpr int kMaxFailedPolls = 5;
constexpr unsigned int kPollInterval = 1000;
// The shorter interval is set by executeNextCalibrationStep when it sends Continue, for kinds with
// separate start and continue commands. Initialization, recovery and a run found to have gone on
// use kPollInterval.
constexpr unsigned int kStepPollInterval = 200;

const char* const DASH = "-";

// The backend state of any kind's status reply: each names it current_state.
int backendStateOf(const google::protobuf::Message& reply) {
    // The field is found by name through reflection, so one function serves the different reply
    // types without a common base for them. A missing field or one of another type gives -1, the
    // value the callers also use for a reply that did not come.
    const auto* field = reply.GetDescriptor()->FindFieldByName("current_state");
    if (!field || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_ENUM) return -1;
    return reply.GetReflection()->GetEnumValue(reply, field);
}
// The run's sensor of any kind's status reply: each names it sensor_id.
QString sensorIdOf(const google::protobuf::Message& reply) {
    // An empty result means that the reply names no sensor. The checks for another sensor's run
    // need a name to compare, so an unnamed run is treated as the one being looked for.
    const auto* field = reply.GetDescriptor()->FindFieldByName("sensor_id");
    if (!field || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_STRING) return {};
    return QString::fromStdString(reply.GetReflection()->GetString(reply, field));
}

}  // namespace

CalibrationExecutionController::CalibrationExecutionController(
    const Traits& traits, UserMangementController* userManagement, sensors::SensorListController* sensorList,
    QObject* parent, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    CalibrationDeviceIdentity deviceIdentity)
    : BaseController(QString::fromLatin1(traits.className), parent, std::move(auditTrailClient)),
      traits(traits),
      userManagement(userManagement),
      sensorList(sensorList),
      m_state(traits.states.idle),
      deviceIdentityProvider(std::move(deviceIdentity)) {
    // A single thread makes the backend calls run in the order they were queued. The cancel paths
    // depend on it: a reset's cancel goes out behind whatever call is still running, and a new
    // start's initialization behind both. The expiry of -1 keeps the thread alive while it has
    // nothing to do.
    callThread.setMaxThreadCount(1);
    callThread.setExpiryTimeout(-1);
    trailThread.setMaxThreadCount(1);
    connect(this, &BaseController::error_message_Changed, this, &CalibrationExecutionController::resultStoredShownChanged);
    connect(&pollWatcher, &QFutureWatcher<Polled>::finished, this, [this] {
        // A poll overtaken by a fetch or a stopped timer is dropped.
        if (polledAt != fetchNumber || !isFetchBackendDataTimerActive() || m_callPending) return;
        takeFetch(pollWatcher.result());
    });
    if (sensorList) {
        // While the sensor list is disconnected, takeFetch waits without counting unanswered
        // polls, so a backend that is away does not end in a communication error after the sixth
        // poll. When the list is back, the count starts from zero and failures from before the
        // loss do not add to new ones.
        connect(sensorList, &sensors::SensorListController::listConnectedChanged, this, [this] {
            backendAway = !this->sensorList->listConnected();
            if (!backendAway) fetchFailureCount = 0;
        });
    }
}

// Polls and calls still out hold a bare pointer to this object, so they have to end before its
// members go. The members of a derived class are already destroyed when this body runs; work that
// touches those must be waited for earlier.
CalibrationExecutionController::~CalibrationExecutionController() { waitForPoll(); }

std::string CalibrationExecutionController::logName(const char* operation) const {
    return std::string(traits.className) + ": " + operation + "() called.";
}

// ---- properties

#define KORVANE_COMPARE_SETTER(setter, member, signal) \
    void CalibrationExecutionController::setter(const QString& value) { \
        if (member == value) return;                                      \
        member = value;                                                   \
        emit signal();                                                    \
    }
// The comparison matters most for setState: applyBackendState sets the state with each answered
// poll, and the signal goes out only when the text differs from the one held.
KORVANE_COMPARE_SETTER(setCalibratedSensorName, m_calibratedSensorName, calibratedSensorNameChanged)
KORVANE_COMPARE_SETTER(setCalibratedSensorSerial, m_calibratedSensorSerial, calibratedSensorSerialChanged)
KORVANE_COMPARE_SETTER(setCurrentUserForCalibration, m_currentUserForCalibration, currentUserForCalibrationChanged)
KORVANE_COMPARE_SETTER(setCalibratedSensorType, m_calibratedSensorType, calibratedSensorTypeChanged)
KORVANE_COMPARE_SETTER(setCurrentCalibratedSensorUuid, m_currentCalibratedSensorUuid, currentCalibratedSensorUuidChanged)
KORVANE_COMPARE_SETTER(setCurrentCalibratedSensorCaliVerId, m_currentCalibratedSensorCaliVerId,
                       currentCalibratedSensorCaliVerIdChanged)
KORVANE_COMPARE_SETTER(setCalibratedSensorModel, m_calibratedSensorModel, calibratedSensorModelChanged)
KORVANE_COMPARE_SETTER(setState, m_state, state_Changed)
#undef KORVANE_COMPARE_SETTER

void CalibrationExecutionController::setSensorQuality(const QVariant& value) {
    // Validity is compared besides the value, so a change between no quality and some quality is
    // announced even where the two variants compare as equal.
    if (m_sensorQuality == value && m_sensorQuality.isValid() == value.isValid()) return;
    m_sensorQuality = value;
    emit sensorQualityChanged();
}

void CalibrationExecutionController::setQmlPage(TlEnums::QmlPageTypeInUi value) {
    if (m_qmlPage == value) return;
    m_qmlPage = value;
    emit qmlPageChanged();
}

void CalibrationExecutionController::setRunLost(bool value) {
    if (m_runLost == value) return;
    m_runLost = value;
    emit runLostChanged();
}

// ---- errors

QString CalibrationExecutionController::lostInTransferText() const {
    // The empty text doubles as a flag. loseRun reads it as a kind whose cut transfers are not
    // entered later, and then neither speaks of the transfer nor asks the backend for the run's
    // fate.
    if (!traits.cutTransferStored) return {};
    return tr("T_Calibration_cut_by_backend_loss_in_transfer",
              "The calibration was cut by the loss of the backend during the transfer of its result. "
              "A calibration the sensor took is entered in the calibration history once the backend is back.");
}

namespace {
// How often the backend is asked what became of a lost run: quickly at first, then more slowly
// for as long as it does not know, until the page is reset or a new run begins.
constexpr int kLostRunAskMs = 2000;
// The first question goes out at once and the following ones 2 s after each answer. Forty-five
// questions have 44 gaps, so the quick phase lasts about 88 s plus the time of the calls; after
// that the gap is 10 s.
constexpr int kLostRunAsks = 45;
constexpr int kLostRunSlowAskMs = 10000;
}  // namespace

// Reached when the backend reads idle although runInBackend says it holds a run, or when an owed
// cancel finds the run gone. The run's note is marked with the cause but not ended. runInBackend
// falls first, so the next idle answer is not taken for a second loss.
void CalibrationExecutionController::loseRun() {
    logWarning() << traits.logPrefix << " The backend no longer knows the running calibration.";
    runInBackend = false;
    if (runNotes) runNotes->markCause(runKind, CalibrationRunCause::LostWithBackend);
    stopFetchBackendDataTimer();
    if (runIsCheck()) {
        setError(true, tr("T_Check_cut_by_backend_loss",
                          "The check was cut by the loss of the backend. A check stores no calibration; start it again."));
        setRunLost(true);
        return;
    }
    // A check stores nothing and has returned by now. For the other runs the text depends on
    // whether the transfer had begun and on whether the backend can be asked, which needs a kind
    // that stores cut transfers, a sensor id and a valid start time.
    const QString cutInTransfer = lostInTransferText();
    // backendStatus already reads idle here, so the state before the loss comes from lastRunState.
    // takeFetch, askStoppedRun and repeatAsked therefore save it before they take the new status.
    // transferBegun covers a transfer that was seen earlier in the run.
    const bool inTransfer = transferBegun || lastRunState == kTransferringResult || lastRunState == kResultTransferFailed;
    // What became of it is said once the backend answers; until then, what happens next.
    const bool ask = !cutInTransfer.isEmpty() && !m_lastSensorId.isEmpty() && runStartedAt.isValid();
    if (inTransfer && !cutInTransfer.isEmpty())
        setError(true, cutInTransfer);
    else if (ask)
        setError(true, tr("T_Calibration_cut_by_backend_loss_not_known_yet",
                          "The calibration was cut by the loss of the backend. What became of it is not known yet; "
                          "this message changes once the backend answers."));
    else
        setError(true, tr("T_Calibration_cut_by_backend_loss",
                          "The calibration was cut by the loss of the backend. Nothing was stored; start it again."));
    setRunLost(true);
    // The generation ties the questions to this run. A reset or a successful initialization raises
    // runGeneration, and the answer to an older question is then dropped.
    if (ask) followLostRun(runGeneration, kLostRunAsks, inTransfer);
}

CalibrationRunNote CalibrationExecutionController::runNote() const {
    // The transfer is assumed to have begun. That holds for askStoppedRun, which asks about a fate
    // only in kResultTransferFailed; followLostRun overwrites the flag with what loseRun found
    // out.
    CalibrationRunNote note;
    note.sensorId = m_lastSensorId;
    note.startedAt = runStartedAt;
    note.transferBegun = true;
    return note;
}

CutRunQuestion CalibrationExecutionController::cutRunQuestion(const CalibrationRunNote& run, bool endedInBackend) {
    CutRunQuestion question;
    question.run = run;
    question.keptResults = [this](const proto::korvane::ds::calibration::KeptResultFatesRequest& request,
                                  proto::korvane::ds::calibration::KeptResultFatesResponse* reply) {
        return readKeptResultFates(request, reply);
    };
    // No kept result counts as proof that the sensor took nothing only if both conditions hold.
    // While the run is still open in the backend a result may yet come, which is why askStoppedRun
    // passes false here and followLostRun, whose run is gone, passes true.
    question.noneKeptMeansNotTaken = endedInBackend && keepsEveryWrittenResult();
    return question;
}

QString CalibrationExecutionController::lostRunText(CutRunFate fate) const {
    // An empty text stands for a fate that is not settled, NotKnownYet or Unreadable, and tells
    // followLostRun to ask again. A new fate without a text here would keep the questions going.
    switch (fate) {
    case CutRunFate::Stored:
        return tr("T_Calibration_cut_by_backend_loss_stored",
                  "The calibration was cut by the loss of the backend during the transfer of its result. The sensor "
                  "had taken it: it is stored in the calibration history and in force.");
    case CutRunFate::StoredElsewhereInForce:
        return tr("T_Calibration_cut_by_backend_loss_stored_elsewhere_in_force",
                  "The calibration was cut by the loss of the backend during the transfer of its result. The sensor "
                  "had taken it: it is stored in the calibration history; the sensor measures with a calibration "
                  "made elsewhere.");
    case CutRunFate::NotTaken:
        return tr("T_Calibration_cut_by_backend_loss_not_taken",
                  "The calibration was cut by the loss of the backend. Nothing of it was stored, and the sensor keeps "
                  "the calibration it had before; start it again.");
    case CutRunFate::Dropped:
        return tr("T_Calibration_cut_by_backend_loss_dropped",
                  "The calibration was cut by the loss of the backend. Nothing of it was stored; the sensor's "
                  "calibration information shows the calibration in force. Start it again.");
    case CutRunFate::SetAside:
        return tr("T_Calibration_cut_by_backend_loss_set_aside",
                  "The calibration was cut by the loss of the backend during the transfer of its result. Its result "
                  "kept by the backend could not be read and was set aside: it is not in the calibration history. "
                  "The sensor's calibration information shows the calibration in force.");
    case CutRunFate::NotKnownYet:
    case CutRunFate::Unreadable: break;
    }
    return {};
}

// Asks once on the call thread and sets the next timer only from the answer, so a slow backend
// does not pile up questions. The chain ends when a settled fate is shown, or when the run is no
// longer the lost one on the page.
void CalibrationExecutionController::followLostRun(int generation, int triesLeft, bool inTransfer) {
    CalibrationRunNote note = runNote();
    note.transferBegun = inTransfer;
    // The backend lost the run: it has ended there.
    const CutRunQuestion question = cutRunQuestion(note, true);
    readBesideTheCalls([this, question, generation, triesLeft, inTransfer] {
        const CutRunFate fate = readCutRunFate(question);
        return std::function<void()>([this, fate, generation, triesLeft, inTransfer] {
            // This runs back on the controller's thread, where a reset or a new run may have come
            // while the question was out. Returning here sets no further timer, so the stale chain
            // ends without touching the new run's text.
            if (generation != runGeneration || !m_runLost) return;
            if (const QString text = lostRunText(fate); !text.isEmpty()) {
                logWarning() << traits.logPrefix << " The backend tells what became of the lost calibration ("
                             << static_cast<int>(fate) << ").";
                setError(true, text);
                return;
            }
            const bool quick = triesLeft > 1;
            QTimer::singleShot(quick ? kLostRunAskMs : kLostRunSlowAskMs, this,
                               [this, generation, triesLeft, quick, inTransfer] {
                                   // The count stops at 1 instead of running down to 0. With 2
                                   // left the next question is quick and gets 1; with 1 left it is
                                   // slow and gets 1 again, so the slow questions go on without a
                                   // limit of their own.
                                   followLostRun(generation, quick ? triesLeft - 1 : 1, inTransfer);
                               });
        });
    });
}

namespace {
constexpr int kStoppedRunAskMs = 2000;
}  // namespace

// The polling has stopped at an error, but the run may still be open in the backend. This watch
// notices a backend that was started again, and what became of a failed transfer. watchedAt allows
// one chain of questions per callGeneration, so several errors within the same call do not start
// several chains.
void CalibrationExecutionController::watchStoppedRun() {
    if (!runInBackend || m_runLost || watchedAt == callGeneration) return;
    watchedAt = callGeneration;
    watchedSettled = false;
    const int generation = callGeneration;
    // A failed transfer's result is asked for at once: its text says what the backend knows of it.
    const int firstAsk = backendStatus.state == kResultTransferFailed ? 0 : kStoppedRunAskMs;
    QTimer::singleShot(firstAsk, this, [this, generation] { askStoppedRun(generation); });
}

QString CalibrationExecutionController::failedTransferFateText(CutRunFate fate) const {
    // NotTaken gets no text here, unlike in lostRunText. This run is still open in the backend, so
    // the failure's own text stays on the page and the questions go on.
    switch (fate) {
    case CutRunFate::Stored:
        return tr("T_Result_stored_after_failed_transfer_",
                  "Result stored: the sensor has taken the new calibration, and the calibration history holds it. "
                  "Cancel now only closes the run; Repeat stores nothing twice.");
    case CutRunFate::StoredElsewhereInForce:
        return tr("T_Result_stored_after_failed_transfer_elsewhere_in_force_",
                  "Result stored in the calibration history; the sensor measures with a calibration made elsewhere. "
                  "Cancel now only closes the run; Repeat stores nothing twice.");
    case CutRunFate::Dropped:
        return tr("T_Result_not_taken_after_failed_transfer_",
                  "Result not saved: the backend found that the sensor does not measure with the new calibration, "
                  "and the calibration history does not hold it. The sensor's calibration information shows the "
                  "calibration in force.");
    case CutRunFate::SetAside:
        return tr("T_Result_set_aside_after_failed_transfer_",
                  "Result not saved: the result the backend kept could not be read and was set aside for service; it "
                  "is not in the calibration history. The sensor's calibration information shows the calibration in "
                  "force.");
    case CutRunFate::NotTaken:
    case CutRunFate::NotKnownYet:
    case CutRunFate::Unreadable: break;
    }
    return {};
}

void CalibrationExecutionController::askStoppedRun(int generation) {
    // Asked twice, before the question goes out and when its answer is back. A user call raises
    // callGeneration, and an active poll timer means that normal polling follows the run again;
    // either one ends this chain, because no new timer is set after a false answer.
    const auto watching = [this, generation] {
        return generation == callGeneration && watchedAt == generation && runInBackend && !m_runLost &&
               !m_callPending && !isFetchBackendDataTimerActive();
    };
    if (!watching()) return;
    // Once a settled fate has been shown, watchedSettled stops the question about the fate. The
    // status is still asked each time, since a backend that restarts later has to be noticed as
    // well.
    const bool askFate = traits.cutTransferStored && !watchedSettled && backendStatus.state == kResultTransferFailed &&
                         !m_lastSensorId.isEmpty() && runStartedAt.isValid();
    const CutRunQuestion question = askFate ? cutRunQuestion(runNote(), false) : CutRunQuestion();
    readBesideTheCalls([this, askFate, question, generation, watching] {
        // The status comes before the fate. For a run the backend has lost, the fate is not asked
        // here: loseRun starts its own questions, and those may treat a missing result as not
        // taken.
        const Reply reply = fetchCalibrationStatus();
        const bool lost = reply && backendStateOf(*reply) == kIdle;
        const CutRunFate fate = askFate && reply && !lost ? readCutRunFate(question) : CutRunFate::NotKnownYet;
        return std::function<void()>([this, reply, lost, fate, generation, watching] {
            if (!watching()) return;
            if (lost) {
                // The backend was started again and no longer knows the run.
                lastRunState = backendStatus.state;
                // runInBackend is still set here, so applying the idle status makes
                // applyBackendState call loseRun. With kResultTransferFailed just saved in
                // lastRunState, loseRun picks the text about a cut during the transfer, where the
                // kind has one.
                backendStatus = takeStatus(*reply);
                applyBackendState();
                return;
            }
            if (const QString text = failedTransferFateText(fate); !text.isEmpty()) {
                logWarning() << traits.logPrefix << " The backend settled the result of the failed transfer ("
                             << static_cast<int>(fate) << ").";
                watchedSettled = true;
                // Only a stored result is said in the page's normal style.
                storedNotice = isStoredFate(fate) ? text : QString();
                // storedNotice has to be set before the text. The change of the error message is
                // what raises resultStoredShownChanged, and a reader of that signal should find
                // the new notice already in place.
                setError(true, text);
            }
            QTimer::singleShot(kStoppedRunAskMs, this, [this, generation] { askStoppedRun(generation); });
        });
    });
}

void CalibrationExecutionController::setRunNotes(std::shared_ptr<CalibrationRunNotes> notes, const QString& kind) {
    // The notes are optional: each use in this class tests the pointer first. runKind is the key
    // under which this controller begins, marks and ends its note.
    runNotes = std::move(notes);
    runKind = kind;
}

void CalibrationExecutionController::endRunNote() {
    if (runNotes) runNotes->endRun(runKind);
}

void CalibrationExecutionController::setInternalError(const QString& state, const QString& message) {
    setState(state);
    stopFetchBackendDataTimer();
    setError(true, tr("T_Internal_Error_VAR1_", "Internal Error: %1").arg(message));
}

void CalibrationExecutionController::setCommunicationError(const QString& message) {
    setState(traits.states.communicationError);
    // The timer must be stopped before watchStoppedRun is called, since askStoppedRun gives up
    // while the timer is active. showStatusError keeps the same order.
    stopFetchBackendDataTimer();
    setError(true, tr("T_Communication_Error_VAR1_", "Communication Error: %1").arg(message));
    watchStoppedRun();
}

// The kind's own text from kindStatusText goes first, and the general texts below serve only where
// it is empty. The additions about a calibration the sensor took or may have taken belong to the
// general texts, so a kind that words such a status itself has to say this too.
void CalibrationExecutionController::showStatusError() {
    const BackendStatus& status = backendStatus;
    // Example: status 15 in kResultTransferFailed gives "Result not saved.", followed by the
    // sentence about the history where cut transfers are stored. The same status in kFailed gives
    // "Calibration failed: result not saved." and nothing more.
    const bool shortForm =
        status.state == kResultTransferFailed || (traits.shortFormInStepFailed && status.state == kStepFailed);
    QString message = kindStatusText(status.status, shortForm);
    if (message.isEmpty()) {
        switch (status.status) {
        case 8:
            message = tr("T_Calibration_failed_initialization_data_missing_",
                           "Calibration failed: initialization data missing.");
            break;
        case 10:
            message = tr("T_Calibration_failed_sensor_not_found_", "Calibration failed: sensor not found.");
            break;
        case 11:
            message = tr("T_Calibration_failed_wrong_sensor_type_", "Calibration failed: wrong sensor type.");
            break;
        case 13:
            // Status 13 is a failure between backend and sensor, and the code tells which. A code
            // without a case of its own, such as 2, gets the general communication text.
            switch (status.commCode) {
            case 0:
                message = tr("T_Sensor_Communication_Error_Request_was_not_successfull",
                               "Sensor Communication Error: Request was not successful");
                break;
            case 1:
                message = tr("T_Sensor_Communication_Error_Request_execution_was_not_successfull",
                               "Sensor Communication Error: Request execution was not successful");
                break;
            case 3:
                message = tr("T_Sensor_Communication_Error_Sensor_not_found",
                               "Sensor Communication Error: Sensor not found");
                break;
            case 4:
                message = tr("T_Sensor_Communication_Error_Sensor_not_connected",
                               "Sensor Communication Error: Sensor not connected");
                break;
            case 5:
                message = tr("T_Sensor_Communication_Error_Invalid_Sensor_type",
                               "Sensor Communication Error: Invalid Sensor type");
                break;
            case 6:
                message = tr("T_Sensor_Communication_failed", "Sensor Communication failed");
                break;
            case 7:
                message = tr("T_Sensor_Communication_Timeout", "Sensor Communication Timeout");
                break;
            case 8:
                message = tr("T_Sensor_Communication_Error_Data_format_is_not_correct",
                               "Sensor Communication Error: Data format is not correct");
                break;
            case 9:
                message = tr("T_Sensor_Communication_Error_Data_Type_is_not_correct",
                               "Sensor Communication Error: Data Type is not correct");
                break;
            case 10:
                message = tr("T_Failed_and_not_found", "Failed and not found");
                break;
            case 11:
                message = tr("T_Sensor_Communication_Error_Invalid_Data", "Sensor Communication Error: Invalid Data");
                break;
            default:
                message = tr("T_Sensor_Communication_Error", "Sensor Communication Error");
                break;
            }
            break;
        case 14:
            message = tr("T_Calibration_failed_unknown_calibration_procedure_",
                           "Calibration failed: unknown calibration procedure.");
            break;
        case 15:
            message = shortForm ? tr("T_Result_not_saved_", "Result not saved.")
                                : tr("T_Calibration_failed_result_not_saved_", "Calibration failed: result not saved.");
            if (traits.cutTransferStored && status.state == kResultTransferFailed)
                message += " " + tr("T_Sensor_took_the_calibration_history_follows_",
                                    "The sensor has taken the new calibration; the calibration history enters it "
                                    "as soon as the database takes it, also after Cancel.");
            break;
        case 24:
            message = tr("T_Sensor_holds_a_calibration_made_elsewhere_not_stored_",
                         "The sensor now holds a calibration made elsewhere and measures with it; the result of this "
                         "calibration is not stored.");
            break;
        case 25:
            message = tr("T_Sensor_holds_a_calibration_made_elsewhere_stored_",
                         "The sensor now holds a calibration made elsewhere and measures with it; this calibration "
                         "is in the calibration history.");
            break;
        default:
            message = tr("T_Calibration_failed_", "Calibration failed.");
            break;
        }
        // A transfer cut off from the sensor may have reached it all the same.
        if (traits.cutTransferStored && status.state == kResultTransferFailed && status.status == 13)
            message += " " + tr("T_Sensor_may_have_taken_the_calibration_",
                                "The sensor may have taken the new calibration: if it did, Repeat stores it, and "
                                "Cancel enters it into the calibration history once the sensor can be read.");
    }
    setError(true, message);
    stopFetchBackendDataTimer();
    watchStoppedRun();
}

// ---- polling

void CalibrationExecutionController::waitForPoll() {
    // The timed poll is waited for through its watcher because onFetchTimer starts it on the
    // global thread pool, not on callThread. Waiting for the two own pools would miss it.
    pollWatcher.waitForFinished();
    callThread.waitForDone();
    trailThread.waitForDone();
}

// Usually runs on a worker thread, so it only gathers what the backend says and leaves the page
// alone; takeFetch applies it afterwards. The follow-up call goes out in the same poll as the
// status it answers, so it is judged on that status and not on an older one.
CalibrationExecutionController::Polled CalibrationExecutionController::poll(const FollowUpCall& followUp) {
    Polled polled;
    polled.status = fetchCalibrationStatus();
    if (!polled.status || !followUp) return polled;
    // The result ready is transferred by this follow-up: noted first, since the sensor may take
    // it whatever becomes of this interface.
    const int polledState = backendStateOf(*polled.status);
    // This writes to the run notes from the thread that runs the poll, while beginRun and endRun
    // are called on the controller's own thread.
    if (runNotes && polledState == kResultReady) runNotes->markTransfer(runKind);
    polled.followUp = followUp(*polled.status);
    // A follow-up that was accepted needs no second look, and one without an answer is left for
    // followUp to count. Only a refusal is checked against a fresh status.
    if (!polled.followUp.transport || polled.followUp.successful) return polled;
    // Refused: a call of the run that came first (one that outlived its deadline) may have moved
    // the backend on meanwhile. Then its new state is what this poll saw, and the refusal decides
    // nothing.
    if (Reply after = fetchCalibrationStatus(); after && backendStateOf(*after) != polledState) {
        // The outcome is replaced by one marked as not sent. followUp then returns early, so the
        // refusal raises no internal error, and takeFetch does not count a transfer as begun
        // because of it.
        polled.status = std::move(after);
        polled.followUp = CallOutcome{false, false, true};
    }
    return polled;
}

void CalibrationExecutionController::onFetchTimer() {
    // A tick is skipped while the last poll is still out or a user call is pending, so slow
    // answers do not pile up. One polledAt is therefore enough to remember at which fetchNumber
    // the poll began.
    if (pollWatcher.isRunning() || m_callPending) return;
    polledAt = fetchNumber;
    // The follow-up is prepared on the controller's thread and handed to the worker as a finished
    // callable.
    const FollowUpCall followUp = prepareFollowUp();
    pollWatcher.setFuture(QtConcurrent::run([this, followUp] { return poll(followUp); }));
}

// Blocks the calling thread for the status and a possible follow-up, unlike fetchAsync. Raising
// fetchNumber first makes the watcher drop a timed poll that is still out and would bring an older
// state.
bool CalibrationExecutionController::fetchBackendData(bool) {
    ++fetchNumber;
    return takeFetch(poll(prepareFollowUp()));
}

// ---- the user's calls

template <class R>
void CalibrationExecutionController::send(std::function<R()> work, std::function<void(const R&)> then) {
    // work runs on the call thread and then on this object's thread. The generation is taken when
    // the request is sent: if the user begins another call meanwhile, the request still runs to
    // its end, but its answer is thrown away.
    auto* watcher = new QFutureWatcher<R>(this);
    const int generation = callGeneration;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, then] {
        watcher->deleteLater();
        // The answer of a replaced call is dropped.
        if (generation == callGeneration) then(watcher->result());
    });
    // The future is set after the connection is made, so even work that ends at once cannot finish
    // unnoticed.
    watcher->setFuture(QtConcurrent::run(&callThread, std::move(work)));
}

// The same poll as the timer's, follow-up included, but queued behind the calls already on the
// call thread. done gets takeFetch's result, which is false for a status that did not come and
// also when the step's outcome stopped the handling.
void CalibrationExecutionController::fetchAsync(const Done& done) {
    const FollowUpCall followUp = prepareFollowUp();
    send<Polled>([this, followUp] { return poll(followUp); },
                 [this, done](const Polled& polled) {
                     // A poll out meanwhile is older than this answer.
                     ++fetchNumber;
                     done(takeFetch(polled));
                 });
}

// work returns a second function that runs on this object's thread, and that function's result
// becomes the accepted flag of callFinished. A return value of true says only that the work was
// sent or queued, not that it succeeded.
bool CalibrationExecutionController::readOnCallThread(const char* operation, std::function<Taking()> work) {
    // A reset's cancel goes out first.
    if (m_callPending && m_pendingOperation == QLatin1String("resetController")) {
        // One call at most waits here: a later one takes its place, and replaceCall empties the
        // slot. A user call that replaces the reset therefore drops the queued work too.
        queuedCall = [this, operation, work] { readOnCallThread(operation, work); };
        return true;
    }
    if (!beginCall(operation)) return false;
    send<Taking>(std::move(work), [this](const Taking& take) { endCall(take()); });
    return true;
}

// Shares the call thread but is no user call: it leaves callPending alone and compares no
// generation. The function that work returns runs whatever has happened meanwhile, so it must
// check by itself whether it is still wanted, as followLostRun does, and it must not be empty,
// since it is called without a test.
void CalibrationExecutionController::readBesideTheCalls(std::function<std::function<void()>()> work) {
    using Then = std::function<void()>;
    auto* watcher = new QFutureWatcher<Then>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher] {
        watcher->deleteLater();
        watcher->result()();
    });
    watcher->setFuture(QtConcurrent::run(&callThread, std::move(work)));
}

// A caller that gets true owes one endCall on each of its paths. Without it the call stays
// pending, the timed polls are skipped and further calls are refused.
bool CalibrationExecutionController::beginCall(const char* operation) {
    // A start may replace a pending reset: it checks and cancels the backend's run itself.
    if (m_callPending && m_pendingOperation != QLatin1String("resetController")) {
        logWarning() << traits.className << ": " << operation << " refused: " << m_pendingOperation.toStdString()
                     << " is still waiting for the backend.";
        return false;
    }
    replaceCall(operation);
    return true;
}

void CalibrationExecutionController::replaceCall(const char* operation) {
    // Raising both counters drops the answers of calls and polls still out, though their requests
    // are not stopped. The restart phase is cleared with them, so the new call is not mistaken for
    // a part of an abandoned repeat. The replaced call gets no callFinished of its own.
    ++callGeneration;
    ++fetchNumber;
    restartPhase = RestartPhase::None;
    queuedCall = {};
    m_pendingOperation = QString::fromLatin1(operation);
    m_callPending = true;
    emit callPendingChanged();
}

void CalibrationExecutionController::endCall(bool accepted) {
    // With no call pending this does nothing, so a second end of the same call raises no second
    // callFinished.
    if (!m_callPending) return;
    // Cleared before the signals, so that a slot on callFinished can begin the next call at once.
    // The queued work runs only if no slot did so; it is moved out first, because its own
    // replaceCall empties queuedCall.
    m_callPending = false;
    emit callPendingChanged();
    emit callFinished(m_pendingOperation, accepted);
    if (queuedCall && !m_callPending) {
        const std::function<void()> next = std::move(queuedCall);
        queuedCall = {};
        next();
    }
}

bool CalibrationExecutionController::refuse(bool chained) {
    // In a restart the pending call belongs to the repeat. It is then ended by restartFinished,
    // after restart has returned false to repeatAsked, and ending it here would report the repeat
    // too early.
    if (!chained) endCall(false);
    return false;
}

// Applies one poll in a fixed order: the status first, then what the follow-up brought, then the
// kind's own handling of the step, and last the error text. It returns false when no status came
// or when the kind's handling asked to stop.
bool CalibrationExecutionController::takeFetch(const Polled& polled) {
    logTrace() << logName("fetchBackendData");
    const google::protobuf::Message* reply = polled.status.get();
    if (!reply) {
        // A lost backend is waited for: its first answer tells whether the run survived it.
        if (backendAway) return false;
        ++fetchFailureCount;
        if (fetchFailureCount > kMaxFailedPolls)
            setCommunicationError(tr("T_Failed_to_fetch_backend_data_", "Failed to fetch backend data."));
        return false;
    }
    lastRunState = backendStatus.state;
    backendStatus = takeStatus(*reply);
    fetchFailureCount = 0;
    // A failure the run has moved on from is past: its text goes.
    if (isFailureState(lastRunState) && isGoingOnState(backendStatus.state)) resetError();
    applyBackendState();

    polledFollowUp = polled.followUp;
    // In kResultReady the follow-up is the call that transfers the result. It counts as begun even
    // when no answer came, because the sensor may have taken the result all the same; loseRun
    // later chooses its text by this.
    if (backendStatus.state == kResultReady && !polledFollowUp.notSent) transferBegun = true;
    if (polledFollowUp.take && polledFollowUp.transport && polledFollowUp.successful) polledFollowUp.take();
    bool stop = false;
    const bool handled = handleStepOutcome(stop);
    // A stop comes with a text already set, for instance from followUp's internal error. Going on
    // would let showStatusError overwrite it.
    if (stop) return false;
    // A kind that has handled the outcome keeps its own text, unless its traits ask for the
    // status's error on top. Example: in kStepFailed with handled true and statusErrorAfterOutcome
    // false, nothing more is shown.
    if (isErrorEndState(backendStatus.state) && (traits.statusErrorAfterOutcome || !handled)) showStatusError();
    if (handled && traits.maxIterationNote && backendStatus.status == kStatusMaxIterationReached)
        setError(false, tr("T_Maximum_number_of_attempts_reached_", "Maximum number of attempts reached."));
    return true;
}

void CalibrationExecutionController::applyBackendState() {
    const States& s = traits.states;
    switch (backendStatus.state) {
    case kIdle:
        // runInBackend tells a lost run from a backend that simply has none open: idle before a
        // start or after an end passes in silence.
        if (runInBackend) loseRun();
        setState(s.idle);
        break;
    case kInitialized: setState(s.initialized); break;
    case kDeterminingNextStep:
    case kStepInProgress:
    case kCalibrationCompleted:
    case kResultReady: setState(s.stepInProgress); break;
    case kTransferringResult:
        transferBegun = true;
        setState(s.stepInProgress);
        break;
    case kStepFailed: setState(s.stepFailed); break;
    case kResultTransferFailed:
        transferBegun = true;
        setState(s.stepFailed);
        break;
    case kStepCompleted:
        // Kinds without a state of their own for a completed step show it as still in progress.
        // For the others the page changes only with status 21; with another status in this state
        // the page keeps the state it had.
        if (!traits.stepCompletedState)
            setState(s.stepInProgress);
        else if (backendStatus.status == kStatusStepCompleted)
            setState(s.stepCompleted);
        break;
    case kSucceeded:
        // The three ends clear the flag and end the note. The backend may read idle afterwards,
        // and with the flag still set that would be taken for the loss of the run.
        runInBackend = false;
        endRunNote();
        setState(s.succeeded);
        break;
    case kFailed:
        runInBackend = false;
        endRunNote();
        setState(s.failed);
        break;
    case kCancelled:
        runInBackend = false;
        endRunNote();
        setState(s.cancelled);
        break;
    default:
        setInternalError(s.failed, tr("T_An_unexpected_error_has_occurred_Unknown_state_",
                                        "An unexpected error has occurred. (Unknown state)"));
        break;
    }
}

// Gives true only for a follow-up that went out and was accepted. One not sent changes nothing, an
// unanswered one counts as a failed poll, and a refused one ends the polling with the given text
// and asks takeFetch to stop through the flag.
bool CalibrationExecutionController::followUp(const QString& refusal, bool& stop) {
    const CallOutcome& outcome = polledFollowUp;
    if (outcome.notSent) return false;
    if (!outcome.transport) {
        ++fetchFailureCount;
        return false;
    }
    if (!outcome.successful) {
        setInternalError(traits.states.stepFailed, refusal);
        stop = true;
        return false;
    }
    return true;
}

// ---- a run left open by an earlier start

namespace {
constexpr int kLeftOpenRetryMs = 2000;
// Ten questions with nine waits of 2 s between them give a backend that is still starting about 18
// s, plus the time of the calls. After the tenth, done is told that there was no answer.
constexpr int kLeftOpenTries = 10;
}  // namespace

void CalibrationExecutionController::endRunLeftOpen(std::function<void(const LeftOpen&)> done,
                                                    const QString& sensorId, int since) {
    // With a negative since, calls are counted from now. A caller that repeats the check later can
    // pass the count from its first one, so that a user call made in between still makes the check
    // step back.
    askForRunLeftOpen(std::move(done), kLeftOpenTries, since < 0 ? callGeneration : since, sensorId);
}

// generation: the user's calls when the check began; once one came, the run is the user's own.
void CalibrationExecutionController::askForRunLeftOpen(std::function<void(const LeftOpen&)> done, int tries,
                                                       int generation, const QString& sensorId) {
    // The check stands directly before the request is queued. A user call that begins later is
    // queued behind it on the same thread, so the cancel below cannot reach a run that the user
    // starts meanwhile.
    if (generation != callGeneration) {
        LeftOpen superseded;
        superseded.superseded = true;
        done(superseded);
        return;
    }
    readBesideTheCalls([this, done, tries, generation, sensorId] {
        LeftOpen found;
        const Reply reply = fetchCalibrationStatus();
        found.answered = reply != nullptr;
        found.state = reply ? backendStateOf(*reply) : -1;
        found.open = found.state >= kInitialized && found.state <= kResultTransferFailed;
        if (found.open) found.sensorId = sensorIdOf(*reply);
        // Another sensor's run is recognized only when both ids are known. It is then no longer
        // marked as open, so no cancel goes out to it, while its state stays in the answer for the
        // log.
        found.otherSensor = found.open && !sensorId.isEmpty() && !found.sensorId.isEmpty() && found.sensorId != sensorId;
        if (found.otherSensor) found.open = false;
        if (found.open) {
            const CallOutcome cancel = call(Command::Cancel);
            found.cancelled = cancel.transport && cancel.successful;
        }
        return std::function<void()>([this, done, tries, generation, sensorId, found] {
            // Each retry goes through askForRunLeftOpen again and so checks anew whether the user
            // has begun a call. An answer of any kind ends the tries, also one whose cancel was
            // refused.
            if (!found.answered && tries > 1) {
                QTimer::singleShot(kLeftOpenRetryMs, this, [this, done, tries, generation, sensorId] {
                    askForRunLeftOpen(done, tries - 1, generation, sensorId);
                });
                return;
            }
            if (found.open && found.cancelled)
                logWarning() << traits.logPrefix << " A calibration left open in state " << found.state
                             << " by an earlier start of the interface is cancelled.";
            else if (found.open)
                logWarning() << traits.logPrefix << " A calibration left open in state " << found.state
                             << " by an earlier start of the interface could not be cancelled.";
            else if (found.otherSensor)
                logInformation() << traits.logPrefix << " The calibration open in state " << found.state
                                 << " is another sensor's than the one left open: it is left as it is.";
            done(found);
        });
    });
}

// ---- cancelling

void CalibrationExecutionController::cancelBackendCalibrationAndSetErrorIfInCancelableState(const Done& done) {
    // Works inside a call that the caller has already begun, and leaves ending it to done. done
    // gets true when nothing was open or the backend took the cancel, and false for a missing
    // status, an unknown state or a failed cancel. The status is kept in backendStatus for the
    // caller, but the page's state is not changed from it.
    logTrace() << logName("CancelBackendCalibrationAndSetErrorIfInCancelableState");
    send<Reply>([this] { return fetchCalibrationStatus(); }, [this, done](const Reply& reply) {
        if (!reply) {
            logWarning() << traits.cancelCheckPrefix << " Canceling: Fetching backend data failed.";
            setError(true, tr("T_Communication_Error_Failed_to_fetch_backend_data_",
                                "Communication Error: Failed to fetch backend data."));
            done(false);
            return;
        }
        backendStatus = takeStatus(*reply);
        const int st = backendStatus.state;
        if (st == kIdle || st == kSucceeded || st == kFailed || st == kCancelled) {
            logInformation() << traits.cancelCheckPrefix << " Cancel request not required.";
            done(true);
        } else if (st >= kInitialized && st <= kResultTransferFailed) {
            logInformation() << traits.cancelCheckPrefix << " Cancel request required.";
            cancelBackendCalibrationAndSetError(done);
        } else {
            logWarning() << traits.cancelCheckPrefix << " Canceling: Unknown state.";
            setError(true, tr("T_Internal_Error_Unknown_state_", "Internal Error: Unknown state."));
            done(false);
        }
    });
}

void CalibrationExecutionController::cancelBackendCalibrationAndSetError(const Done& done) {
    logTrace() << logName("CancelBackendCalibrationAndSetError");
    send<CallOutcome>([this] { return call(Command::Cancel); }, [this, done](const CallOutcome& outcome) {
        if (outcome.transport && outcome.successful) {
            logInformation() << traits.cancelSentPrefix << " Cancel request sent.";
            done(true);
            return;
        }
        if (outcome.transport)
            logWarning() << traits.logPrefix << " Cancel request failed.";
        else
            logWarning() << traits.logPrefix << " Cancel request communication error.";
        setError(true, tr("T_Communication_Error_Failed_to_fetch_backend_data_",
                            "Communication Error: Failed to fetch backend data."));
        done(false);
    });
}

bool CalibrationExecutionController::cancelOnly(const char* operation) {
    // Sends the cancel without asking first whether a run is open, and takes the place of whatever
    // call is pending. The backend's answer alone decides the accepted flag.
    stopFetchBackendDataTimer();
    replaceCall(operation);
    cancelBackendCalibrationAndSetError([this](bool ok) { endCall(ok); });
    return true;
}

namespace {
// A run whose cancel the backend took but has not ended yet is asked again this often.
constexpr int kCancelEndAskMs = 200;
// The first question goes out at once, so fifteen questions have 14 waits of 200 ms, about 2.8 s
// plus the time of the calls. After the last one the reply is read as it stands.
constexpr int kCancelEndAsks = 15;
}  // namespace

bool CalibrationExecutionController::resetController() {
    logTrace() << logName("resetController");
    // The page is set back to idle at once, before the backend has answered. If the cancel then
    // turns out not to have reached an open run, resetAnswered takes the page from idle to the
    // communication error.
    cleanUp();
    stopFetchBackendDataTimer();
    // The run's note stays until the backend has ended the run; one it no longer holds ends now.
    const bool runOpen = runInBackend || m_cancelOwed;
    if (!runOpen) endRunNote();
    // Cleared only after runOpen was taken from it. runOpen also counts a cancel still owed: an
    // earlier reset has cleared this flag already, although its run may go on in the backend.
    runInBackend = false;
    // Ends the questions about a lost run, whose answers compare this number before they change
    // the page's text.
    ++runGeneration;
    setRunLost(false);
    setCancelEndNote({});
    setState(traits.states.idle);
    resetError();
    backendStatus = {};
    clearStatus();
    // Whatever was out is dropped; the run in the backend is cancelled behind it.
    replaceCall("resetController");
    cancelBackendCalibrationAndSetErrorIfInCancelableState([this, runOpen](bool ended) {
        // The cancel went out to a run the backend held open: its end is read back.
        const bool cancelSent = backendStatus.state >= kInitialized && backendStatus.state <= kResultTransferFailed;
        // The cancel check has filled backendStatus again, and cancelSent needed it. It is emptied
        // now so that the old run's state does not become the lastRunState of the next one.
        backendStatus = {};
        clearStatus();
        if (runOpen && ended && cancelSent && traits.cancelEndRead) {
            readCancelEnd(kCancelEndAsks);
            return;
        }
        resetAnswered(runOpen, ended);
    });
    return true;
}

// The backend can take a cancel before the run has ended, so its status is read until the run is
// no longer open. Without a reply the state is -1, which ends the reading, and the cancel counts
// as settled with nothing owed.
void CalibrationExecutionController::readCancelEnd(int tries) {
    send<Reply>([this] { return fetchCalibrationStatus(); }, [this, tries](const Reply& reply) {
        const int st = reply ? backendStateOf(*reply) : -1;
        if (st >= kInitialized && st <= kResultTransferFailed && tries > 1) {
            // send would take a new generation when the timer fires and could not tell that
            // another call had come during the wait. The generation is therefore kept from now and
            // compared before the next question.
            const int generation = callGeneration;
            QTimer::singleShot(kCancelEndAskMs, this, [this, tries, generation] {
                if (generation == callGeneration) readCancelEnd(tries - 1);
            });
            return;
        }
        const QString owed = reply ? cancelEndOwed(*reply) : QString();
        if (owed.isEmpty()) {
            resetAnswered(true, true);
            return;
        }
        logWarning() << traits.logPrefix << " The calibration is cancelled, but its end left the sensor's settings owed.";
        // The cancel itself went through, so the run's note ends and nothing is chased. The call
        // still ends as not accepted, with the state cancelled, so that what the run's end left
        // owed stays on the page.
        cancelSettled();
        setError(true, owed);
        setCancelEndNote(owed);
        setState(traits.states.cancelled);
        endCall(false);
    });
}

void CalibrationExecutionController::setCancelEndNote(const QString& value) {
    if (m_cancelEndNote == value) return;
    m_cancelEndNote = value;
    emit cancelEndNoteChanged();
}

namespace {
constexpr int kCancelAgainMs = 2000;
}  // namespace

void CalibrationExecutionController::setCancelOwed(bool value) {
    if (m_cancelOwed == value) return;
    m_cancelOwed = value;
    emit cancelOwedChanged();
}

// ended: the backend answered that no run is open any more, or took the cancel.
void CalibrationExecutionController::resetAnswered(bool runOpen, bool ended) {
    // With no run known to be open, a cancel that got no answer leaves nothing owed, and the reset
    // counts as done. Otherwise the cancel is remembered and sent again until the backend settles
    // it.
    if (!runOpen || ended) {
        cancelSettled();
        endCall(true);
        return;
    }
    logWarning() << traits.logPrefix << " The cancel did not reach the backend; it is sent again until the backend "
                 << "answers.";
    if (runNotes) runNotes->markCause(runKind, CalibrationRunCause::CancelNotReached);
    setCancelOwed(true);
    setState(traits.states.communicationError);
    setError(true, tr("T_Cancel_did_not_reach_the_backend_",
                      "Not cancelled yet: the backend does not answer, and the calibration still runs there. It is "
                      "ended as soon as the backend answers, also after Back; Cancel tries again now."));
    // Each chase takes a new number, and a timer or answer that carries an older one does nothing.
    // The counter is atomic because chaseCancel also reads it on the call thread.
    const int chase = ++*cancelChase;
    QTimer::singleShot(kCancelAgainMs, this, [this, chase] { chaseCancel(chase); });
    endCall(false);
}

void CalibrationExecutionController::cancelSettled() {
    // Raising the number stops a chase whose timer or question is still out. This has to happen
    // before a new run can be open, or the old chase could cancel that one.
    ++*cancelChase;
    setCancelOwed(false);
    endRunNote();
}

void CalibrationExecutionController::chaseCancel(int chase) {
    if (chase != *cancelChase || !m_cancelOwed) return;
    // The sensor's id and the counter's pointer are copied here, so that the work on the call
    // thread does not read members that this thread may be changing.
    const QString sensorId = m_lastSensorId;
    const std::shared_ptr<std::atomic<int>> current = cancelChase;
    readBesideTheCalls([this, chase, current, sensorId] {
        Reply status;
        bool ended = false, lost = false;
        // A new run or a settled cancel came first: this try is not the run's any more.
        if (chase == *current) {
            status = fetchCalibrationStatus();
            const int st = status ? backendStateOf(*status) : -1;
            const bool open = st >= kInitialized && st <= kResultTransferFailed;
            // Idle: a backend started again no longer knows the run; another sensor's run is not ours.
            const QString named = status ? sensorIdOf(*status) : QString();
            // The run is lost if the backend reads idle, or if it holds an open run that names
            // another sensor. Neither gets a cancel. An open run that names no sensor is taken for
            // ours and is cancelled.
            lost = status && (st == kIdle || (open && !named.isEmpty() && named != sensorId));
            ended = status && !open;
            if (open && !lost) {
                const CallOutcome cancel = call(Command::Cancel);
                ended = cancel.transport && cancel.successful;
                // Read again, because the run may have ended by itself between the two calls. If
                // this second status does not come, cancelChased goes by the accepted cancel.
                if (ended) status = fetchCalibrationStatus();
            }
        }
        return std::function<void()>(
            [this, chase, status, ended, lost] { cancelChased(chase, status, ended || lost, lost); });
    });
}

void CalibrationExecutionController::cancelChased(int chase, const Reply& after, bool ended, bool lost) {
    if (chase != *cancelChase || !m_cancelOwed) return;
    if (!ended) {
        // The backend did not answer or refused the cancel, so the same chase goes on under its
        // number. There is no limit to the tries; a settled cancel, a lost run or a newer chase
        // ends them.
        QTimer::singleShot(kCancelAgainMs, this, [this, chase] { chaseCancel(chase); });
        return;
    }
    // The page still shows the owed cancel if no call is pending and its state is still the
    // communication error. If the user has gone on, the bookkeeping is done all the same, but text
    // and state are left alone.
    const bool shown = !m_callPending && m_state == traits.states.communicationError;
    if (lost) {
        // Its fate is asked of the backend as for any run it lost; the note stays for that.
        ++*cancelChase;
        setCancelOwed(false);
        if (!shown) return;
        runInBackend = true;
        loseRun();
        setState(traits.states.idle);
        return;
    }
    const int endedIn = after ? backendStateOf(*after) : kCancelled;
    if (endedIn == kCancelled)
        logInformation() << traits.cancelSentPrefix << " Cancel request sent.";
    else
        logWarning() << traits.logPrefix << " The calibration had ended in state " << endedIn
                     << " before the cancel reached the backend.";
    cancelSettled();
    // The page still waiting on it says the end the backend gives: the run may have ended on its
    // own (stored or failed) before the cancel came.
    if (!shown) return;
    const QString cancelled =
        tr("T_Cancel_reached_the_backend_", "Cancelled: the backend answers again and has ended the calibration.");
    if (!after) {
        // It took the cancel: the run is cancelled there.
        setError(true, cancelled);
        setState(traits.states.cancelled);
        return;
    }
    lastRunState = backendStatus.state;
    backendStatus = takeStatus(*after);
    if (endedIn == kSucceeded)
        setError(false, tr("T_Cancel_came_after_the_run_succeeded_",
                           "Not cancelled: the backend answers again, and the run had ended successfully before the "
                           "cancel reached it."));
    else if (endedIn != kFailed)
        setError(true, cancelled);
    applyBackendState();
    // A failed run is told by the backend's own reason.
    if (endedIn == kFailed) showStatusError();
}

bool CalibrationExecutionController::cancelCalibration() {
    logTrace() << logName("cancelCalibration");
    cleanUp();
    // With neither polling nor a call pending there is nothing to cancel from here. The method
    // then returns true at once, without a request and without callFinished.
    if (!isFetchBackendDataTimerActive() && !m_callPending) return true;
    stopFetchBackendDataTimer();
    replaceCall("cancelCalibration");
    cancelBackendCalibrationAndSetErrorIfInCancelableState([this](bool ok) { endCall(ok); });
    return true;
}

void CalibrationExecutionController::logAbortedIfRunning() {
    if (m_state != traits.states.initialized && m_state != traits.states.stepInProgress) return;
    logCalibrationEvent(korvane::vex::calibration_audit_labels::kCalibrationFinished, "aborted",
                        korvane::vex::AuditTrailCalibrationFinished());
}

void CalibrationExecutionController::resetAndLogEvent() {
    // The entry must come before the reset, which sets the state to idle: logAbortedIfRunning
    // writes only while the state is initialized or step in progress. A reset after an ended run
    // therefore logs no abort.
    logAbortedIfRunning();
    resetController();
}

void CalibrationExecutionController::logCalibrationEvent(const char* event, const char* status,
                                                         const google::protobuf::Message& description) {
    // Without user management, a client or a logged-in user, no entry is written and nobody is
    // told. The entry is built completely on this thread, and the audit thread gets only copies of
    // the entry and the client's pointer.
    if (!userManagement || !auditTrailClient()) return;
    common::ItemVersionUuidPair user;
    // The user's ids as the interface holds them: the GUI thread asks the backend nothing.
    if (!userManagement->loggedInUserUuidPair(user)) return;
    std::map<std::string, std::string> details = calibrationSettingAuditDetails();
    details["Status"] = status;
    details["Sensor ID"] = m_calibratedSensorSerial.toStdString();
    const proto::korvane::ds::audittrail::AuditTrail entry =
        productAuditEntry(user, description, event, CALIBRATION_AUDIT_ITEM, details);
    // A backend that does not answer holds neither the page nor the run's calls; the client keeps
    // the entry until the backend answers.
    QtConcurrent::run(&trailThread, [client = auditTrailClient(), entry] { client->SendAuditTrail(entry); });
}

// ---- the run

bool CalibrationExecutionController::sensorConnected(const QString& sensorId) const {
    return sensorList && sensorList->connectedSensorModel() &&
           sensorList->connectedSensorModel()->findSensorByUuid(sensorId) != nullptr;
}

bool CalibrationExecutionController::initializeFrame(const QString& sensorId) {
    logTrace() << logName("initializeCalibration");
    // A repeat after a failed run starts again inside its own call.
    const bool chained = restartPhase != RestartPhase::None;
    if (!chained && !beginCall("initializeCalibration")) return false;
    if (traits.lookUpSensor && !sensorConnected(sensorId)) return refuse(chained);
    // The trait decides when the performing user is taken: here, before the backend is asked about
    // an open run, or in initializeChecked, after that run is out of the way.
    if (traits.userBeforeCancelCheck) takePerformingUser();
    const InitializeCall initialize = prepareInitialize(sensorId);
    const Done done = chained ? Done([this](bool ok) { restartFinished(ok); }) : Done([this](bool ok) { endCall(ok); });
    // A start first clears away whatever run the backend still holds. If that fails, nothing is
    // initialized, so two runs do not come to stand on each other.
    cancelBackendCalibrationAndSetErrorIfInCancelableState([this, sensorId, initialize, done](bool cancelled) {
        // Nothing of an earlier run stays open in the backend: its note ends, an owed cancel with it.
        if (cancelled) cancelSettled();
        if (!cancelled) {
            setError(true, tr("T_Calibration_failed_running_process_could_not_be_cancelled_",
                                "Calibration failed: running process could not be cancelled."));
            logWarning() << traits.logPrefix
                         << " Initialization failed: Error while attemting to cancel any existing process.";
            done(false);
            return;
        }
        initializeChecked(sensorId, initialize, done);
    });
    return true;
}

void CalibrationExecutionController::initializeChecked(const QString& sensorId, const InitializeCall& initialize,
                                                       const Done& done) {
    if (!traits.userBeforeCancelCheck) takePerformingUser();
    send<CallOutcome>(initialize, [this, sensorId, done](const CallOutcome& outcome) {
        initializeSent(sensorId, outcome, done);
    });
}

void CalibrationExecutionController::initializeSent(const QString& sensorId, const CallOutcome& outcome,
                                                    const Done& done) {
    // What the call brought is taken before the outcome is judged, so it arrives for a refused
    // initialization too. A call that was not sent shows a text only if it gives a reason.
    if (outcome.take) outcome.take();
    if (outcome.notSent) {
        if (!outcome.refusal.isEmpty()) setError(true, outcome.refusal);
        done(false);
        return;
    }
    if (!outcome.transport) {
        setError(true, tr("T_Communication_Error_Failed_to_initialize_calibration_",
                            "Communication Error: Failed to initialize calibration."));
        setState(traits.states.communicationError);
        logWarning() << traits.logPrefix << " Initialization failed: Failed to initialize calibration. (comm err)";
        done(false);
        return;
    }
    if (!outcome.successful) {
        // The kind's reason, where its backend gave one.
        setError(true, !outcome.refusal.isEmpty() ? outcome.refusal
                                                  : tr("T_Calibration_failed_initialization_not_possible_",
                                                       "Calibration failed: initialization not possible."));
        logWarning() << traits.logPrefix << " Initialization failed: Failed to initialize calibration. (backend res)";
        done(false);
        return;
    }
    // These must be set before the fetch below. If the backend already reads idle there,
    // applyBackendState needs runInBackend to see that the new run was lost, and the old run's
    // transferBegun would choose the wrong text for it.
    setRunLost(false);
    runInBackend = true;
    transferBegun = false;
    ++runGeneration;
    // The fetch's result is ignored on purpose of the flow: the backend has accepted the run, so
    // the start counts even if this one status does not come. The poll timer started here then
    // reads the state and counts the failures.
    fetchAsync([this, sensorId, done](bool) {
        m_lastSensorId = sensorId;
        initializationAccepted();
        startFetchBackendDataTimer(kPollInterval, false, false, false);
        logInformation() << traits.initializedPrefix << " Initialization successful sent.";
        // The stored description names no sensor: the entry's "Sensor ID" detail does.
        logCalibrationEvent(korvane::vex::calibration_audit_labels::kCalibrationStarted, "started",
                            korvane::vex::makeCalibrationStartedDescription(std::string(), sentSettingPair()));
        done(true);
    });
}

bool CalibrationExecutionController::executeNextCalibrationStep() {
    const bool chained = restartPhase != RestartPhase::None;
    if (!chained && !beginCall("executeNextCalibrationStep")) return false;
    // Kinds without separate commands send Start for each step. The others send Start from the
    // initialized state and Continue afterwards, and switch to the shorter poll interval before
    // the call goes out; ticks that fall within the pending call are skipped.
    Command command = Command::Start;
    if (m_state == traits.states.initialized) {
        // The run's first step: from here on the sensor may change, so a cut is told at the next start.
        runStartedAt = QDateTime::currentDateTimeUtc();
        if (runNotes) runNotes->beginRun(runKind, m_lastSensorId, runStartedAt, runVariant());
    }
    if (!traits.twoStepCommands) {
        logTrace() << logName("executeNextCalibrationStep");
    } else if (m_state == traits.states.initialized) {
        logTrace() << traits.className << ": Start" << traits.rpcKind << "Calibration() called.";
    } else {
        logTrace() << traits.className << ": ExecuteNext" << traits.rpcKind << "CalibrationStep() called.";
        startFetchBackendDataTimer(kStepPollInterval, false, false, false);
        command = Command::Continue;
    }
    const Done done = chained ? Done([this](bool ok) { restartFinished(ok); }) : Done([this](bool ok) { endCall(ok); });
    send<CallOutcome>([this, command] { return call(command); },
                      [this, done](const CallOutcome& outcome) { stepSent(outcome, done); });
    return true;
}

void CalibrationExecutionController::stepSent(const CallOutcome& outcome, const Done& done) {
    if (!outcome.transport) {
        // No answer stops the polling and leaves the run to watchStoppedRun, since the step may
        // have begun all the same. A refusal below only shows its text and leaves state and
        // polling as they are.
        setCommunicationError(tr("T_Failed_to_start_calibration_", "Failed to start calibration."));
        done(false);
        return;
    }
    if (!outcome.successful) {
        // The kind's reason, where its backend gave one.
        setError(true, !outcome.refusal.isEmpty() ? outcome.refusal
                                                  : tr("T_Calibration_failed_initialization_not_possible_",
                                                       "Calibration failed: initialization not possible."));
        done(false);
        return;
    }
    // The status is fetched before the call ends, so the page already shows the step's state when
    // callFinished arrives. The step was accepted, so a failed fetch does not make the call fail.
    fetchAsync([done](bool) { done(true); });
}

bool CalibrationExecutionController::repeatFrame(const std::function<bool()>& restart) {
    logTrace() << logName("repeatCalibration");
    // restart is the kind's own way to initialize the run anew. It is used only if the backend
    // reports kFailed; the other failures are repeated inside the run that is still open.
    if (!beginCall("repeatCalibration")) return false;
    // Judged on the backend's state now: the last one the page saw may be out of date.
    send<Reply>([this] { return fetchCalibrationStatus(); },
                [this, restart](const Reply& reply) { repeatAsked(reply, restart); });
    return true;
}

void CalibrationExecutionController::repeatAsked(const Reply& reply, const std::function<bool()>& restart) {
    if (!reply) {
        repeatSent(CallOutcome());
        return;
    }
    lastRunState = backendStatus.state;
    backendStatus = takeStatus(*reply);
    fetchFailureCount = 0;
    const int st = backendStatus.state;
    // The run went on without a repeat (a call that outlived its deadline went through): the
    // page follows it again, without the error of before.
    const bool goneOn = isGoingOnState(st);
    if (goneOn) resetError();
    applyBackendState();
    // The state chooses the remedy: kStepFailed repeats the step, kResultTransferFailed sends only
    // the transfer again, and kFailed needs a whole new run. A run that has gone on is simply
    // followed again, and for the remaining states the repeat is refused.
    if (st == kResultTransferFailed || st == kStepFailed) {
        const Command command = st == kStepFailed ? Command::Repeat : Command::RetryTransfer;
        send<CallOutcome>([this, command] { return call(command); },
                          [this](const CallOutcome& outcome) { repeatSent(outcome); });
        return;
    }
    if (st == kFailed) {
        // Set before restart is called. initializeFrame reads the phase to see that it runs inside
        // the repeat; without it, beginCall would refuse the initialization because the repeat
        // itself is pending.
        restartPhase = RestartPhase::Initializing;
        if (!restart()) restartFinished(false);
        return;
    }
    if (goneOn) {
        // A run that has already succeeded needs no further polls. The repeat still counts as
        // accepted, since the page now shows the right state.
        if (st != kSucceeded) startFetchBackendDataTimer(kPollInterval, false, false, false);
        endCall(true);
        return;
    }
    // A run the backend lost keeps its message.
    if (!m_runLost)
        setError(true, tr("T_Calibration_failed_repeat_not_possible_", "Calibration failed: repeat not possible."));
    endCall(false);
}

void CalibrationExecutionController::repeatSent(const CallOutcome& outcome) {
    if (!outcome.transport) {
        // No answer within the call's deadline: the backend may have taken the repeat all the
        // same and still be at it. Its status tells.
        fetchAsync([this](bool fetched) { repeatUnanswered(fetched); });
        return;
    }
    if (!outcome.successful) {
        // A backend started again no longer knows the run: its status then says the run was lost.
        fetchAsync([this](bool) {
            if (!m_runLost)
                setError(true, tr("T_Calibration_failed_repeat_not_possible_", "Calibration failed: repeat not possible."));
            endCall(false);
        });
        return;
    }
    fetchAsync([this](bool) {
        startFetchBackendDataTimer(traits.repeatInterval, false, false, false);
        endCall(true);
    });
}

// fetched: the backend answered its status after a repeat it did not answer; the fetch has
// shown that status (a failure the run still stands in with its own text).
void CalibrationExecutionController::repeatUnanswered(bool fetched) {
    if (!fetched) {
        setState(traits.states.communicationError);
        stopFetchBackendDataTimer();
        setError(true, tr("T_Communication_Error_Failed_to_repeat_calibration_",
                          "Communication Error: Failed to repeat calibration."));
        endCall(false);
        return;
    }
    logWarning() << traits.logPrefix << " The repeat was not answered in time; the backend's state is "
                 << backendStatus.state << ".";
    // Example: if the backend is back in kStepInProgress, the polling starts again and the call is
    // accepted. If it still stands in kStepFailed, the call is accepted too, but nothing is polled
    // and the fetch has shown the failure. Only a lost or idle run ends the call as not accepted.
    if (isGoingOnState(backendStatus.state) && backendStatus.state != kSucceeded)
        startFetchBackendDataTimer(traits.repeatInterval, false, false, false);
    // A lost run keeps its message; a failure the backend still holds is offered again.
    endCall(!m_runLost && backendStatus.state != kIdle);
}

// The restart of a failed run: its initialization, then its first step, inside the repeat.
void CalibrationExecutionController::restartFinished(bool accepted) {
    // Called once after each part of the restart. After the initialization it sends the first
    // step, which comes back here in the phase Stepping and ends the call. The page sees one call,
    // repeatCalibration, with one callFinished for all of it.
    if (accepted && restartPhase == RestartPhase::Initializing) {
        restartPhase = RestartPhase::Stepping;
        executeNextCalibrationStep();
        return;
    }
    // Cleared before endCall, so that a call begun from a slot on callFinished opens a call of its
    // own and does not take itself for a part of this repeat.
    restartPhase = RestartPhase::None;
    if (accepted) {
        endCall(true);
        return;
    }
    // An accepted initialization has started the poll timer already. If the first step then fails,
    // the timer has to be stopped here.
    stopFetchBackendDataTimer();
    setError(true, tr("T_Calibration_failed_repeat_not_possible_", "Calibration failed: repeat not possible."));
    endCall(false);
}

bool CalibrationExecutionController::tryToRecoverFromError() {
    logTrace() << logName("tryToRecoverFromError");
    if (!beginCall("tryToRecoverFromError")) return false;
    // The status is read once before the polling resumes. If it does not come, the timer is not
    // started here and the user can try again; if it shows that the run was lost, loseRun has set
    // the text and the call ends as not accepted.
    fetchAsync([this](bool fetched) {
        if (!fetched) {
            setError(true, tr("T_Communication_Error_Failed_to_recover_from_error_",
                                "Communication Error: Failed to recover from error."));
            endCall(false);
            return;
        }
        // A lost run keeps its message; the page offers a new start.
        if (m_runLost) {
            endCall(false);
            return;
        }
        startFetchBackendDataTimer(kPollInterval, false, false, false);
        endCall(true);
    });
    return true;
}

bool CalibrationExecutionController::finalizeFrame() {
    logTrace() << logName("finalizeAndGenerateResults");
    stopFetchBackendDataTimer();
    // The status that showed the end came inside a call: the fetch follows once it ends.
    if (m_callPending) {
        // The queued call comes back into this method from endCall, when no call is pending any
        // more. If a slot on callFinished begins another call first, the queued one is dropped.
        queuedCall = [this] { finalizeFrame(); };
        return true;
    }
    replaceCall("finalizeAndGenerateResults");
    send<ResultReply>(
        [this] {
            ResultReply answer;
            answer.outcome = callResult(answer.reply);
            return answer;
        },
        [this](const ResultReply& answer) { resultFetched(answer); });
    return true;
}

void CalibrationExecutionController::resultFetched(const ResultReply& answer) {
    if (!answer.outcome.transport) {
        setError(true, tr("T_Communication_Error_Failed_to_finalize_and_generate_results_",
                            "Communication Error: Failed to finalize and generate results."));
        setState(traits.states.communicationError);
        endCall(false);
        return;
    }
    if (!answer.outcome.successful) {
        setError(true, tr("T_Calibration_failed_results_could_not_be_generated_",
                            "Calibration failed: results could not be generated."));
        endCall(false);
        return;
    }
    // The reply is copied into the next step, because the answer belongs to a watcher that is
    // about to be deleted. The status is fetched once more before the result is taken, and the
    // result is taken even if that fetch fails.
    const common::GenericResponse reply = answer.reply;
    fetchAsync([this, reply](bool) {
        takeResult(reply);
        endCall(true);
    });
}

void CalibrationExecutionController::takeResult(const common::GenericResponse& reply) {
    // Emptied first, so that a reply whose data does not unpack as this type leaves an empty
    // result and empty ids instead of those of the run before.
    lastResult.Clear();
    reply.data().UnpackTo(&lastResult);
    setCurrentCalibratedSensorUuid(QString::fromStdString(lastResult.device_id()));
    setCurrentCalibratedSensorCaliVerId(QString::fromStdString(lastResult.header().itemversionuuid()));
    // The name, serial and user must be in lastResult before applyResult runs, since that works on
    // the result as it stands then.
    if (writesIdentityIntoResult()) {
        lastResult.set_device_serial(m_calibratedSensorSerial.toStdString());
        lastResult.set_device_name(m_calibratedSensorName.toStdString());
        lastResult.set_username(m_currentUserForCalibration.toStdString());
    }
    const QVariant quality = applyResult();
    common::ItemVersionUuidPair resultPair;
    resultPair.set_itemuuid(lastResult.header().itemuuid());
    resultPair.set_versionuuid(lastResult.header().itemversionuuid());
    logCalibrationEvent(korvane::vex::calibration_audit_labels::kCalibrationFinished, "ready",
                        korvane::vex::makeCalibrationFinishedDescription("", resultPair));
    setQmlPage(TlEnums::QmlPageTypeInUi::KCalibrationPage);
    setSensorQuality(quality);
    // Raised last, when the ids, the page and the quality are set, so that a listener that reads
    // them back finds those of the new calibration.
    if (sensorList) emit sensorList->calibrationDataUpdated(m_currentCalibratedSensorUuid);
}

// Answers through commentUpdateReturn in both cases: at once with a reason if another call is
// pending, otherwise when the backend's reply is back. The return value says only whether the work
// was sent or queued; whether the comment was stored is in the signal's status and in the accepted
// flag of callFinished.
bool CalibrationExecutionController::saveCommentFrame(const char* operation, std::function<CommentReply()> work) {
    logTrace() << logName(operation);
    const bool sent = readOnCallThread(operation, [this, work] {
        const CommentReply answer = work();
        return Taking([this, answer] {
            const bool stored = answer.answered && answer.status.successfull();
            // The ids follow the reply, a failed one's empty ones too.
            setCurrentCalibratedSensorUuid(QString::fromStdString(answer.deviceId));
            setCurrentCalibratedSensorCaliVerId(QString::fromStdString(answer.versionId));
            QString reason;
            if (!answer.answered)
                reason = tr("T_The_backend_did_not_answer", "The backend did not answer.");
            else if (!stored)
                reason = answer.status.error().text().empty()
                             ? tr("T_The_backend_did_not_store_the_change", "The backend did not store the change.")
                             : QString::fromStdString(answer.status.error().text());
            // A missing answer is always logged, a refusal only for kinds whose traits ask for it.
            // The page is told the reason either way, with a general text where the backend gave
            // none.
            if (!answer.answered || (!stored && traits.commentRefusalWarned)) logWarning() << traits.commentFailedWarning;
            emit commentUpdateReturn({{QStringLiteral("status"), stored}, {QStringLiteral("reason"), reason}});
            return stored;
        });
    });
    if (!sent)
        emit commentUpdateReturn({{QStringLiteral("status"), false},
                                  {QStringLiteral("reason"), tr("T_Another_call_is_still_waiting_for_the_backend",
                                                                "Another call is still waiting for the backend.")}});
    return sent;
}

}  // namespace korvane::frontend
