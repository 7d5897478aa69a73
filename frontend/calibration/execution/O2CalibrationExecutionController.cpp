/*
 * Steers an oxygen calibration by filling in the hooks of the shared base controller with the
 * oxygen service's calls, states, texts and result types. A start keeps its choices as pending
 * values, prepareInitialize turns them into a request and a call, and initializationAccepted makes
 * them the run's own, which Repeat uses again. Each status reply lands in lastStatus, and backend
 * states 5, 6 and 7 are answered with Continue, Generate and Transfer. The result stays packed in
 * lastResult, and its calibration type decides how it is unpacked for display and for saving a
 * comment. Settings notices go through a table of sentence patterns for translation.
 */
#include "frontend/calibration/execution/O2CalibrationExecutionController.h"

#include "frontend/calibration/execution/CalibrationBackendState.h"
#include "frontend/calibration/execution/CalibrationClientCalls.h"
#include "frontend/calibration/settings/O2CalibrationSettingController.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/constants/CalibrationStates.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/sensors/SensorListController.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <iterator>
#include <vector>

namespace korvane::frontend {

namespace o2cal = proto::korvane::ds::o2cal;
namespace bodcal = proto::korvane::ds::bodcal;
namespace common = proto::korvane::ds::common;
namespace calibration = proto::korvane::ds::calibration;
namespace states = constants::o2_calibration;
using korvane::logging::logWarning;

namespace {

CalibrationExecutionController::Traits o2Traits() {
    // The empty braces value-initialise the struct, so a trait not named below has its default and
    // not an indeterminate value.
    CalibrationExecutionController::Traits t{};
    // The states are taken by position, not by name: an entry moved in this list would stand for
    // another state.
    t.states = {states::STATE_IDLE,          states::STATE_INITIALIZED, states::STATE_STEP_IN_PROGRESS,
                states::STATE_STEP_FAILED,   states::STATE_STEP_COMPLETED, states::STATE_SUCCEEDED,
                states::STATE_FAILED,        states::STATE_CANCELLED,   states::STATE_INTERNAL_COMMUNICATION_ERROR};
    t.className = "O2CalibrationExecutionController";
    t.rpcKind = "O2";
    t.logPrefix = t.initializedPrefix = t.cancelCheckPrefix = t.cancelSentPrefix = "O2Calibration";
    t.lookUpSensor = false;
    t.stepCompletedState = false;
    t.statusErrorAfterOutcome = false;
    t.shortFormInStepFailed = true;
    t.twoStepCommands = false;
    t.maxIterationNote = true;
    t.userBeforeCancelCheck = false;
    t.repeatInterval = 1000;
    t.commentFailedWarning = "O2CalibrationExecutionController::updateO2CalibrationResultWithComment grpc failed !";
    t.cutTransferStored = true;
    t.commentRefusalWarned = false;
    t.cancelEndRead = true;
    return t;
}

// The calib_type values that say what lastResult's calib_data holds: 2 is unpacked as
// LyrCalibrationResult, 5 as BodCalibrationResultInfo, and any other type matches neither branch.
// This 5 has nothing to do with backend state 5 or status 5 further down.
constexpr int kCalibTypeLyr = 2;
constexpr int kCalibTypeBod = 5;

// Start, Continue, Repeat, RetryTransfer, Generate, Transfer and Cancel, in that order.
using Client = korvane::clients::O2CalibrationServiceClient;
using Calls = CalibrationClientCalls<Client, proto::korvane::ds::o2cal::O2CalibrationStatusResponse>;
// Holds member function pointers and no client: the client is passed in with the call, so one
// constant table serves every controller instance.
const Calls kCalls{&Client::GetCurrentO2CalibrationStatus,
                   {&Client::StartO2Calibration,
                    &Client::ContinueToNextO2CalibrationStep,
                    &Client::RepeatO2CalibrationStep,
                    &Client::RetryTransferO2CalibrationResult,
                    &Client::GenerateO2CalibrationResult,
                    &Client::TransferO2CalibrationResult,
                    &Client::CancelO2Calibration}};

}  // namespace

namespace {

// One sentence of the backend's settings notices and the interface's words for it: its English
// form (numbers and caps captured in the order of %1, %2, ...), the key and the English text.
struct NoticeForm {
    // A regular expression for the whole sentence, with "#" for a number. Brackets and full stops
    // of the sentence need a backslash, and a literal "#" cannot be written because each one is
    // replaced.
    const char* pattern;
    // Nested because QT_TRANSLATE_NOOP3 expands to a braced pair, which fills key and english
    // together.
    struct {
        const char* key;
        // Handed to translate() as the disambiguation, so it takes part in finding the catalogue
        // entry and has to change together with it.
        const char* english;
    } words;
};
// One capture group for each "#", so a pattern's numbers count towards %1, %2 and so on. It takes
// forms such as 1.05, -3 or 2e-05, but checks only the characters, not that they make a number.
constexpr const char* kNumber = "([-+0-9.eE]+)";
// Each pattern has to follow the backend's sentence to the letter; a sentence reworded there is no
// longer matched and appears untranslated. The closing full stop is part of each pattern, which
// keeps a short sentence from matching the start of a longer one. The placeholders follow the
// order of the captures, not a fixed meaning: for the newly fitted cap %1 is the t90, elsewhere it
// is mostly the slope.
const NoticeForm kNoticeForms[] = {
    {R"re(Sensor cap change detected \(cap "([^"]*)" at the start, "([^"]*)" now\)\.)re",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_settings_cap_changed_VAR1_VAR2_",
     "Sensor cap change detected (cap \"%1\" at the start, \"%2\" now).")},
    {R"(The settings a cut calibration changed are restored \(slope adjustment #, t90 # s\)\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_cut_run_settings_restored_VAR1_VAR2_",
     "The settings a cut calibration changed are restored (relative slope %1, t90 %2 s).")},
    {R"(The settings a cut calibration changed are restored where the sensor still held them\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_cut_run_settings_restored_where_held_",
     "The settings a cut calibration changed are restored where the sensor still held them.")},
    {R"(The settings a cut calibration changed are not written back\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_cut_run_settings_not_written_back_",
     "The settings a cut calibration changed are not written back.")},
    {R"(The calibration cut during its transfer was not stored: the sensor now holds a calibration made )"
     R"(elsewhere\. Its settings follow that one \(slope adjustment #, t90 # s\)\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_cut_run_settings_follow_elsewhere_VAR1_VAR2_",
     "The calibration cut during its transfer was not stored: the sensor now holds a calibration "
     "made elsewhere. Its settings follow that one (relative slope %1, t90 %2 s).")},
    {R"(The calibration cut during its transfer is stored: the sensor had taken it\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_cut_run_result_stored_",
     "The calibration cut during its transfer is stored: the sensor had taken it.")},
    {R"(The sensor now holds a calibration made elsewhere, and its settings follow that one\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_settings_follow_elsewhere_",
     "The sensor now holds a calibration made elsewhere, and its settings follow that one.")},
    {R"(The sensor had slope adjustment # and t90 # s, as before the run: nothing is written back\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_settings_as_before_VAR1_VAR2_",
     "The sensor had relative slope %1 and t90 %2 s, as before the run: nothing is written back.")},
    {R"(The sensor had slope adjustment # and t90 # s; written back: slope adjustment #, t90 # s\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_settings_written_back_VAR1_VAR2_VAR3_VAR4_",
     "The sensor had relative slope %1 and t90 %2 s; written back: relative slope %3, t90 %4 s.")},
    {R"(The sensor had slope adjustment # and t90 # s; written back: t90 # s\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_settings_t90_written_back_VAR1_VAR2_VAR3_",
     "The sensor had relative slope %1 and t90 %2 s; written back: t90 %3 s.")},
    {R"(The sensor had slope adjustment # and t90 # s, set since the run wrote its own: they stay\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_settings_set_since_VAR1_VAR2_",
     "The sensor had relative slope %1 and t90 %2 s, set since the run wrote its own: they stay.")},
    {R"(The sensor had slope adjustment # and t90 # s: nothing of the run's is on it\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_settings_none_of_the_run_VAR1_VAR2_",
     "The sensor had relative slope %1 and t90 %2 s: nothing of the run's is on it.")},
    {R"(The sensor has t90 # s and slope adjustment #; the slope adjustment of the cap now fitted is set )"
     R"(by its calibration\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_settings_on_new_cap_VAR1_VAR2_",
     "The sensor has t90 %1 s and relative slope %2; the relative slope of the cap now fitted is set by "
     "its calibration.")},
    {R"(During the step another client set t90 # s; the step's own t90 replaced it\.)",
     QT_TRANSLATE_NOOP3("O2CalibrationExecutionController", "T_O2_t90_set_elsewhere_during_step_VAR1_",
     "During the step another client set t90 %1 s; the step's own t90 replaced it.")},
};

// The forms' patterns, "#" standing for a number, each matched where the text stands.
const std::vector<QRegularExpression>& noticePatterns() {
    // Compiled once, at the first notice, and kept for the life of the program, since building the
    // expressions for every line would be wasted work.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> made;
        // The table's order is kept, because noticeLineText uses one index for both the pattern
        // and its words. "t90 # s" becomes "t90 ([-+0-9.eE]+) s" here.
        for (const NoticeForm& form : kNoticeForms)
            made.emplace_back(QString::fromLatin1(form.pattern).replace(QLatin1Char('#'), QLatin1String(kNumber)));
        return made;
    }();
    return patterns;
}

// The form's words with the values the backend named, put in at once (a cap may hold a "%").
QString withValues(const QString& text, const QRegularExpressionMatch& match) {
    const auto c = [&](int i) { return match.captured(i); };
    // Every group in the patterns is mandatory, so the last captured index equals the number of
    // values; an empty cap name still counts as one. The forms have at most four, and a form with
    // a fifth would need a case of its own.
    switch (match.lastCapturedIndex()) {
        case 0: return text;
        case 1: return text.arg(c(1));
        // With the caps "A%2" and "B", the two-argument form leaves the first one as "A%2".
        // Chained arg() calls would put "B" inside it.
        case 2: return text.arg(c(1), c(2));
        case 3: return text.arg(c(1), c(2), c(3));
        default: return text.arg(c(1), c(2), c(3), c(4));
    }
}

// One line of a notice, sentence by sentence; from the first sentence without a form on, the
// backend's own words.
QString noticeLineText(const QString& line) {
    QStringList said;
    int at = 0;
    while (at < line.size()) {
        // Space between sentences is dropped here and put back as a single blank by the join at
        // the end.
        if (line.at(at).isSpace()) {
            ++at;
            continue;
        }
        bool known = false;
        for (std::size_t i = 0; i < std::size(kNoticeForms) && !known; ++i) {
            // The anchor makes the match begin exactly at this position. Without it a known
            // sentence further on would match, and the unknown words before it would vanish from
            // the notice.
            const auto match = noticePatterns()[i].match(line, at, QRegularExpression::NormalMatch,
                                                         QRegularExpression::AnchoredMatchOption);
            if (!match.hasMatch()) continue;
            said << withValues(QCoreApplication::translate("O2CalibrationExecutionController",
                                                           kNoticeForms[i].words.key, kNoticeForms[i].words.english),
                               match);
            // Every form consumes at least its own words, so the position moves on with each match
            // and the loop ends.
            at = match.capturedEnd();
            known = true;
        }
        // For a line of a known, an unknown and another known sentence, the first is translated
        // and the other two are shown as the backend wrote them: where an unknown sentence ends
        // cannot be told.
        if (!known) {
            said << line.mid(at);  // words this interface has none for: the backend's own
            break;
        }
    }
    return said.join(QLatin1Char(' '));
}

}  // namespace

O2CalibrationExecutionController::O2CalibrationExecutionController(
    O2CalibrationSettingController* settingController, UserMangementController* userManagement, QObject* parent,
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient, CalibrationDeviceIdentity deviceIdentity,
    korvane::sensor::ICalibrationHistoryComments* historyComments, sensors::SensorListController* sensorList)
    : CalibrationExecutionController(o2Traits(), userManagement, sensorList, parent, std::move(auditTrailClient),
                                     std::move(deviceIdentity)),
      settingController(settingController),
      historyComments(historyComments) {
    // Done in the body because the calls are made from client, which does not exist yet while the
    // base constructor runs.
    setKeptResultCalls(keptResultCallsOf(client));
}

// The wait belongs in this destructor, not only in the base's: a poll uses client and the
// overrides of this class, and both are gone by the time the base destructor runs.
O2CalibrationExecutionController::~O2CalibrationExecutionController() { waitForPoll(); }

void O2CalibrationExecutionController::setO2CalibrationComment(const QString& value) {
    if (assign(m_comment, value)) emit o2_calibration_commentChanged();
}
void O2CalibrationExecutionController::setSensorQualityHmk(const QVariant& value) {
    if (assign(m_sensorQualityHmk, value)) emit sensorQualityHmkChanged();
}
void O2CalibrationExecutionController::setIsHmkCalibration(bool value) {
    if (assign(m_isHmkCalibration, value)) emit isHmkCalibrationChanged();
}
void O2CalibrationExecutionController::setPerformedBy(const QString& value) {
    if (assign(m_performedBy, value)) emit calib_result_performedby_username_Changed();
}
void O2CalibrationExecutionController::setRelativeSlope(double value) {
    if (assign(m_relativeSlope, value)) emit calib_result_relative_slope_Changed();
}
void O2CalibrationExecutionController::setQualityIndex(int value) {
    if (assign(m_qualityIndex, value)) emit calib_result_quality_index_Changed();
}
void O2CalibrationExecutionController::setTimestamp(const QString& value) {
    if (assign(m_timestamp, value)) emit calib_result_timestamp_Changed();
}

std::shared_ptr<google::protobuf::Message> O2CalibrationExecutionController::fetchCalibrationStatus() { return kCalls.fetchCalibrationStatus(client); }

CalibrationExecutionController::BackendStatus O2CalibrationExecutionController::takeStatus(const google::protobuf::Message& reply) {
    // Has to come first: the cap serial and the notice below are read from lastStatus, which this
    // call fills from the reply.
    const BackendStatus status = Calls::take(lastStatus, reply);
    // A backend without a run names no cap: the page keeps the one it showed.
    if (status.state != calibration_state::kIdle &&
        assign(m_sensorCapSerial, QString::fromStdString(lastStatus.sensor_cap_serial())))
        emit sensor_cap_serial_Changed();
    // Said with the opened run only; its step's messages are others.
    if (status.state == calibration_state::kInitialized)
        setSettingsNotice(settingsNoticeText(lastStatus.current_status_message()));
    return status;
}

void O2CalibrationExecutionController::setSettingsNotice(const QString& value) {
    if (assign(m_settingsNotice, value)) emit settingsNoticeChanged();
}

QString O2CalibrationExecutionController::settingsNoticeText(const std::string& statusMessage) {
    // Only the text up to the first ": " is dropped, so "Run 1: The sensor had ...; written back:
    // t90 30 s." loses "Run 1: " and keeps the later colon. The cut relies on the backend putting
    // the run's name in front.
    QString message = QString::fromStdString(statusMessage);
    // The run's name before the first line is the backend's, not the sensor's.
    if (const int colon = message.indexOf(QLatin1String(": ")); colon >= 0) message = message.mid(colon + 2);
    QStringList lines;
    // Lines are translated one by one, so a sentence without a form leaves only the rest of its
    // own line in the backend's words; the next line starts afresh.
    for (const QString& line : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) lines << noticeLineText(line);
    return lines.join(QLatin1Char('\n'));
}

QString O2CalibrationExecutionController::cancelEndOwed(const google::protobuf::Message& reply) const {
    // The backend's words for an end whose write-back the sensor did not take.
    static const QString owed =
        QStringLiteral("The sensor did not answer: the settings the run changed are settled as soon as it does.");
    // A reply of another type, or one without exactly these words, gives an empty text, meaning
    // that nothing is said about owed settings. The sentence therefore has to stay the same as the
    // backend's.
    const auto* status = dynamic_cast<const o2cal::O2CalibrationStatusResponse*>(&reply);
    if (!status || !QString::fromStdString(status->current_status_message()).contains(owed)) return {};
    return tr("T_O2_cancelled_settings_owed_",
              "Cancelled, but the sensor did not take its settings back: it keeps those of the calibration until "
              "the backend puts them back, as soon as the sensor answers. Check them on the sensor's settings "
              "screen before measuring.");
}

CalibrationExecutionController::CallOutcome O2CalibrationExecutionController::call(Command command) { return kCalls.call(client, command); }

void O2CalibrationExecutionController::takePerformingUser() {
    // The values of an earlier run are cleared before the new one, so that its slope and quality
    // do not stand beside the new user. "Unknown" remains when there is no user management.
    setPerformedBy(QStringLiteral("Unknown"));
    setRelativeSlope(-1.0);
    setQualityIndex(0);
    if (userManagement) setPerformedBy(userManagement->currentUser());
}

// Works in three parts. The request is filled here from the controllers' present values, the
// returned function makes the blocking backend calls, and the closure inside its outcome hands
// over what was read. Code that changes this controller belongs in the closure, not among the
// calls.
CalibrationExecutionController::InitializeCall O2CalibrationExecutionController::prepareInitialize(const QString& sensorId) {
    o2cal::O2CalibrationInitRequest request;
    request.set_sensorid(sensorId.toStdString());
    request.set_lyrcheck(pendingLyrCheck);
    request.set_bod_calibration(pendingBod);
    if (userManagement) {
        request.set_user_id(userManagement->currentUserUuid().toStdString());
        request.set_username(userManagement->currentUser().toStdString());
    } else {
        request.set_username("");
    }
    const QPair<QString, QString> device = deviceIdentity();
    request.mutable_calideviceinfo()->set_type(device.first.toStdString());
    request.mutable_calideviceinfo()->set_serial_no(device.second.toStdString());
    // A setting never fetched is read before it is sent, with the start on the call thread.
    const bool read = settingController && !settingController->isBackendDataFetched();
    // A copy, so that the call works on the setting as it was at this moment. Without a setting
    // controller an empty setting is sent.
    const o2cal::O2CalibrationSetting known =
        settingController ? settingController->o2CalibrationSetting() : o2cal::O2CalibrationSetting();
    // The function owns its request; mutable lets it put the setting into that copy just before
    // sending.
    return [this, request, read, known]() mutable -> CallOutcome {
        o2cal::O2CalibrationSetting setting = known;
        o2cal::O2CalibrationSettingResponse settingReply;
        // No read is made when the setting is already known. A read that fails does not stop the
        // start: the setting known before is sent instead.
        const bool answered = read && settingController->readSetting(settingReply);
        if (answered && settingReply.status().successfull()) setting = settingReply.o2calibrationsetting();
        *request.mutable_o2calibrationsetting() = setting;
        o2cal::O2CalibrationInitResponse reply;
        const bool transport = client.InitializeO2Calibration(request, &reply);
        // The status counts only when the call itself got through, so a transport failure is never
        // reported as a success. The refusal text is empty unless the backend gave a reason it can
        // word.
        return {transport, transport && reply.status().successfull(), false, initializationRefusal(reply),
                [this, read, answered, settingReply, setting] {
                    // The setting controller is told of a failed read too, through the flag.
                    // pendingSetting then gets the setting that was really sent, including the
                    // fallback, and has to be filled before initializationAccepted and
                    // sentSettingPair use it.
                    if (read) settingController->takeSetting(answered, settingReply);
                    pendingSetting = setting;
                }};
    };
}

void O2CalibrationExecutionController::initializationAccepted() {
    // Until this point the run fields still describe the run before, so a start that never gets
    // here does not change what Repeat would start.
    sentSetting = pendingSetting;
    runLyrCheck = pendingLyrCheck;
    runBod = pendingBod;
}

common::ItemVersionUuidPair O2CalibrationExecutionController::sentSettingPair() const {
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(pendingSetting.header().itemuuid());
    pair.set_versionuuid(pendingSetting.header().itemversionuuid());
    return pair;
}

bool O2CalibrationExecutionController::initializeCalibration(const QString& sensor_id, bool lyr_check,
                                                             bool bodCalibration) {
    // Both choices have to be stored before initializeFrame, since prepareInitialize takes them
    // from these fields and not as arguments.
    pendingLyrCheck = lyr_check;
    pendingBod = bodCalibration;
    return initializeFrame(sensor_id);
}

CalibrationExecutionController::FollowUpCall O2CalibrationExecutionController::prepareFollowUp() {
    return [this](const google::protobuf::Message& status) -> CallOutcome {
        // Decides on the status passed in, not on lastStatus. The cast is unchecked, so the
        // message has to be one that fetchCalibrationStatus delivered.
        switch (static_cast<const o2cal::O2CalibrationStatusResponse&>(status).current_state()) {
        case 5: return call(Command::Continue);
        case 6: return call(Command::Generate);
        case 7: return call(Command::Transfer);
        // No call is made in any other state; the third flag tells this apart from a call that
        // failed.
        default: return {false, false, true};
        }
    };
}

bool O2CalibrationExecutionController::handleStepOutcome(bool& stop) {
    // The same three states as in prepareFollowUp, and the two switches have to stay in step: a
    // state added only here would ask for a follow-up that makes no call. Any other state answers
    // false, which leaves the outcome to the caller.
    switch (lastBackendStatus().state) {
    case 5:
        return followUp(tr("T_Unable_Continue_Calibration_due_to_unexpected_backend_state_CSP_", "Unable Continue Calibration due to unexpected backend state. (CSP)"), stop);
    case 6:
        return followUp(tr("T_Unable_to_generate_calibration_result_CCC_", "Unable to generate calibration result. (CCC)"), stop);
    case 7:
        return followUp(tr("T_Unable_to_transfer_calibration_result_RR_", "Unable to transfer calibration result. (RR)"), stop);
    default: return false;
    }
}

QString O2CalibrationExecutionController::initializationRefusal(const o2cal::O2CalibrationInitResponse& reply) {
    calibration::CalibRequestStatus reason;
    // The checks build on one another: UnpackTo fills reason, and only then can has_text be asked.
    // The backend's text is not shown itself; its presence marks a reason to be worded below. A
    // successful start, or a reply without such details, gives an empty string.
    if (reply.status().successfull() || !reply.status().has_extended_status() ||
        !reply.status().extended_status().UnpackTo(&reason) || !reason.has_text()) {
        return {};
    }
    switch (reason.status()) {
    case calibration::kFailed_CalibInitalization:
        return tr("T_O2_cut_run_settings_not_restored_",
                  "Not started: the settings a cut calibration left could not be restored. Set the sensor's t90 and "
                  "relative slope on its settings screen or confirm them, then start again.");
    case calibration::kFailed_SensorCommunication:
        return tr("T_O2_cut_run_not_settled_",
                  "Not started: a cut calibration of this sensor is not settled yet. Try again in a moment.");
    case calibration::kFailed_SensorNotConnected:
        return tr("T_O2_cap_not_given_yet_",
                  "Not started: the sensor does not give its cap yet. Try again in a moment.");
    case calibration::kFailed_InternalError:
        return tr("T_O2_settings_cannot_be_kept_",
                  "Not started: the sensor's settings cannot be kept while it is calibrated.");
    default: return {};
    }
}

QString O2CalibrationExecutionController::lostInTransferText() const {
    return tr("T_O2_calibration_cut_in_transfer_",
              "The calibration was cut by the loss of the backend during its transfer. If the sensor had taken it, it "
              "is stored; otherwise the sensor is back on its settings before.");
}

QString O2CalibrationExecutionController::kindStatusText(int status, bool shortForm) const {
    // These are status codes, not the states of handleStepOutcome: 5 here means the attempts are
    // used up, while state 5 there is answered with Continue. An empty text means that oxygen has
    // no wording of its own for the code.
    switch (status) {
    case 5:
        return tr("T_Calibration_failed_maximum_number_of_attempts_reached_",
                  "Calibration failed: maximum number of attempts reached.");
    case 11:
        return shortForm ? tr("T_Wrong_sensor_type_", "Wrong sensor type.")
                         : tr("T_Calibration_failed_wrong_sensor_type_", "Calibration failed: wrong sensor type.");
    case 26:
        // The run has ended: Repeat starts a new one, which takes the cap now fitted.
        return tr("T_O2_cap_changed_run_ended_",
                  "Calibration ended: the sensor's cap was changed. Repeat starts again with the cap now fitted.");
    case 12:
        return shortForm ? tr("T_AutoRead_timeout_", "AutoRead timeout.")
                         : tr("T_Calibration_failed_AutoRead_timeout_", "Calibration failed: AutoRead timeout.");
    case 20: return tr("T_Invalid_calibration_point", "Invalid calibration point");
    case 15:
        // A plain oxygen run keeps its result while it waits at the failed transfer: the history
        // enters it on Repeat, or once the run is cancelled.
        if (runBod || lastBackendStatus().state != calibration_state::kResultTransferFailed) return {};
        return tr("T_Result_not_saved_", "Result not saved.") + " " +
               tr("T_Sensor_took_the_oxygen_calibration_history_follows_",
                  "The sensor has taken the new calibration: Repeat stores it once the database takes it; after "
                  "Cancel, the calibration history enters it as soon as the database takes it.");
    case 16:
    case 17:
    case 18:
    case 19: return tr("T_Calibration_failed_", "Calibration failed.");
    default: return {};
    }
}

void O2CalibrationExecutionController::resetControllerAndLogEvent(bool) { resetAndLogEvent(); }

bool O2CalibrationExecutionController::cancelBodCalibration() {
    korvane::logging::logTrace() << logName("cancelBodCalibration");
    return cancelOnly("cancelBodCalibration");
}

bool O2CalibrationExecutionController::repeatCalibration(bool) {
    // A failed run starts again as the same kind of run.
    return repeatFrame([this] {
        const QString sensor = lastSensorId();
        // The values of the last accepted run, not the pending ones, which may come from a start
        // that was refused.
        return initializeCalibration(sensor, runLyrCheck, runBod);
    });
}

CalibrationExecutionController::CallOutcome O2CalibrationExecutionController::callResult(common::GenericResponse& reply) {
    const bool transport = client.GetCurrentO2CalibrationResult(&reply);
    return {transport, transport && reply.status().successfull()};
}

bool O2CalibrationExecutionController::finalizeAndGenerateResults(bool) { return finalizeFrame(); }

QVariant O2CalibrationExecutionController::applyResult() {
    if (lastResult.calib_type() == kCalibTypeBod) {
        bodcal::BodCalibrationResultInfo info;
        lastResult.calib_data().UnpackTo(&info);
        setTimestamp(QString::fromStdString(lastResult.header().createdatts()));
        // A BOD result brings no slope, so the field goes back to -1.0 and does not keep that of
        // an earlier run.
        setRelativeSlope(-1.0);
        // BOD knows only valid or not valid, which is put on the oxygen quality scale as 3 or 0.
        setQualityIndex(info.payload().bvalid() ? 3 : 0);
    } else if (lastResult.calib_type() == kCalibTypeLyr) {
        o2cal::LyrCalibrationResult info;
        lastResult.calib_data().UnpackTo(&info);
        setTimestamp(QString::fromStdString(lastResult.header().createdatts()));
        setRelativeSlope(info.lyr_calibration_details().slope());
        const int quality = info.quality();
        // The scale runs from 0 to 3: a quality of 2 stays 2, while 7 or a negative value becomes
        // -1.
        setQualityIndex(quality >= 0 && quality <= 3 ? quality : -1);
    }
    // Cleared with each result, so that marks set through these setters for an earlier one do not
    // carry over.
    setSensorQualityHmk(QVariant(false));
    setIsHmkCalibration(false);
    if (!sensorList) return {};
    // Rates m_qualityIndex, so it has to follow the setters above. BOD results are rated on the
    // Lyr scale as well. Without a sensor list the answer is an invalid QVariant.
    return QVariant(static_cast<int>(sensorList->getStdQuality(TlEnums::SensorDeviceType::Lyr, m_qualityIndex)));
}

bool O2CalibrationExecutionController::updateO2CalibrationResultWithComment() {
    // The comment goes into a copy, so lastResult stays as it was received whatever becomes of the
    // save.
    calibration::CalibrationResult copy = lastResult;
    if (copy.calib_type() == kCalibTypeLyr) {
        o2cal::LyrCalibrationResult info;
        copy.calib_data().UnpackTo(&info);
        info.mutable_lyr_calibration_details()->set_comment(m_comment.toStdString());
        // calib_data holds serialised bytes, and info is only an unpacked copy of them: without
        // packing it again the comment would not be sent.
        copy.mutable_calib_data()->PackFrom(info);
    } else if (copy.calib_type() == kCalibTypeBod) {
        bodcal::BodCalibrationResultInfo info;
        copy.calib_data().UnpackTo(&info);
        info.mutable_payload()->set_comment(m_comment.toStdString());
        copy.mutable_calib_data()->PackFrom(info);
    }
    // The function takes the result by value and makes its own client, so it shares nothing with
    // this controller while it runs apart from it.
    return saveCommentFrame("updateO2CalibrationResultWithComment", [copy] {
        o2cal::O2CalibrationResultResponse reply;
        CommentReply answer;
        VexMeasurementResultsServiceClient results(korvane::utils::grpc::backendTarget());
        answer.answered = results.UpdateO2CalibrationResult(copy, &reply);
        // After a failed call the reply could be partly filled; clearing it leaves the status and
        // both ids below empty.
        if (!answer.answered) reply.Clear();
        answer.status = reply.status();
        answer.deviceId = reply.result().sensor_id();
        answer.versionId = reply.result().header().itemversionuuid();
        return answer;
    });
}

}  // namespace korvane::frontend
