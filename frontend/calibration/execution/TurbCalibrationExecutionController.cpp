/*
 * Runs a turbidity calibration over TurbCalibrationServiceClient by filling in the hooks of
 * CalibrationExecutionController. The traits set the base's variants, prepareInitialize builds the
 * request from sensor, user and setting, and takeStatus stores a status reply in lastStatus. From
 * lastStatus, handleStepOutcome then marks the points and judges the generate and transfer calls
 * that the function of prepareFollowUp sends. A result in lastResult is unpacked for the page by
 * applyResult and can be saved again with a comment.
 */
#include "frontend/calibration/execution/TurbCalibrationExecutionController.h"

#include "frontend/calibration/execution/CalibrationClientCalls.h"
#include "frontend/calibration/settings/TurbCalibrationSettingController.h"
#include "frontend/constants/CalibrationStates.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/sensors/SensorListController.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QDebug>

namespace korvane::frontend {

namespace turbcal = proto::korvane::ds::turbcal;
namespace common = proto::korvane::ds::common;
namespace calibration = proto::korvane::ds::calibration;
namespace vex = proto::korvane::ds::measurement::vex;
namespace states = constants::turb_calibration;
using korvane::logging::logTrace;
using korvane::logging::logWarning;

namespace {

// A free function, because the base constructor needs the traits before any member of the derived
// class exists. Traits not named here keep what the empty braces give them.
CalibrationExecutionController::Traits turbTraits() {
    CalibrationExecutionController::Traits t{};
    // Filled by position, so the order has to follow the members of the base's states struct; two
    // swapped names of one type would still compile.
    t.states = {states::STATE_IDLE,          states::STATE_INITIALIZED, states::STATE_STEP_IN_PROGRESS,
                states::STATE_STEP_FAILED,   states::STATE_STEP_COMPLETED, states::STATE_SUCCEEDED,
                states::STATE_FAILED,        states::STATE_CANCELLED,   states::STATE_INTERNAL_COMMUNICATION_ERROR};
    t.className = "TurbCalibrationExecutionController";
    t.rpcKind = "Turb";
    t.logPrefix = t.initializedPrefix = t.cancelSentPrefix = "TurbCalibration";
    t.cancelCheckPrefix = "turbCalibration";
    t.lookUpSensor = true;
    t.stepCompletedState = true;
    t.statusErrorAfterOutcome = true;
    t.shortFormInStepFailed = false;
    t.twoStepCommands = true;
    t.maxIterationNote = false;
    t.userBeforeCancelCheck = true;
    t.repeatInterval = 200;
    t.commentFailedWarning = "TurbCalibrationExecutionController::updateTurbCalibrationResultWithComment grpc failed !";
    t.cutTransferStored = true;
    t.commentRefusalWarned = false;
    return t;
}

// Start, Continue, Repeat, RetryTransfer, Generate, Transfer and Cancel, in that order.
using Client = TurbCalibrationServiceClient;
using Calls = CalibrationClientCalls<Client, proto::korvane::ds::turbcal::TurbCalibrationStatusResponse>;
// Holds member pointers and no client of its own, so fetchCalibrationStatus and call hand in
// serviceClient each time.
const Calls kCalls{&Client::GetCurrentTurbCalibrationStatus,
                   {&Client::StartTurbCalibration,
                    &Client::ContinueToNextTurbCalibrationStep,
                    &Client::RepeatTurbCalibrationStep,
                    &Client::RetryTransferTurbCalibrationResult,
                    &Client::GenerateTurbCalibrationResult,
                    &Client::TransferTurbCalibrationResult,
                    &Client::CancelTurbCalibration}};

}  // namespace

// The parameters hide the members of the same name: in the body, settingController is the
// moved-from parameter, not the member.
TurbCalibrationExecutionController::TurbCalibrationExecutionController(
    std::shared_ptr<TurbCalibrationSettingController> settingController, UserMangementController* userManagement,
    QObject* parent, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    korvane::sensor::ICalibrationHistoryComments* resultsController, sensors::SensorListController* sensorList)
    : CalibrationExecutionController(turbTraits(), userManagement, sensorList, parent, std::move(auditTrailClient), {}),
      settingController(std::move(settingController)),
      resultsController(resultsController) {
    // Done in the body because serviceClient is a member and does not exist yet while the base
    // constructor runs.
    setKeptResultCalls(keptResultCallsOf(serviceClient));
}

// The wait has to happen here: by the time the base destructor runs, serviceClient, lastStatus and
// the overrides of this class are gone, and a poll still under way would use them.
TurbCalibrationExecutionController::~TurbCalibrationExecutionController() { waitForPoll(); }

void TurbCalibrationExecutionController::setCalibratedSensorUnit(const QString& value) {
    if (assign(m_unit, value)) emit calibratedSensorUnitChanged();
}
// Only keeps the text; nothing reaches the backend until updateTurbCalibrationResultWithComment
// reads it.
void TurbCalibrationExecutionController::setTurbCalibrationComment(const QString& value) {
    if (assign(m_comment, value)) emit turb_calibration_commentChanged();
}

// Both signals go out because markPoint writes both flags. The default branch takes every index
// other than 0 and 1, so callers must stay within 0 to 2.
void TurbCalibrationExecutionController::emitPoint(int index) {
    switch (index) {
    case 0: emit step_one_calibrated_Changed(); emit step_one_failed_Changed(); break;
    case 1: emit step_two_calibrated_Changed(); emit step_two_failed_Changed(); break;
    default: emit step_three_calibrated_Changed(); emit step_three_failed_Changed(); break;
    }
}

// Comparing doubles with == works because 1, 2 and 3 are exact in a double; a computed step such
// as 1.9999 would match no point.
void TurbCalibrationExecutionController::markPoint(double step, bool pointFailed) {
    int index = -1;
    if (step == 1.0)
        index = 0;
    else if (step == 2.0)
        index = 1;
    else if (step == 3.0)
        index = 2;
    // A step of 0, 1.5 or 4 ends here, with both arrays and the page left as they were.
    if (index < 0) return;
    // Calibrated means that the point has an outcome, not that it went well. Step 2.0 failing
    // gives calibrated[1] = true and failed[1] = true; a later good pass of the same step sets
    // failed[1] back to false.
    calibrated[index] = true;
    failed[index] = pointFailed;
    emitPoint(index);
}

// Clears both arrays before the first signal, so a slot that reads several marks at once never
// sees some of the old run. User, quality, timestamp and comment are not touched.
void TurbCalibrationExecutionController::cleanUp() {
    for (int i = 0; i < 3; ++i) calibrated[i] = failed[i] = false;
    emit step_one_calibrated_Changed();
    emit step_two_calibrated_Changed();
    emit step_three_calibrated_Changed();
    emit step_one_failed_Changed();
    emit step_two_failed_Changed();
    emit step_three_failed_Changed();
}

// Gets only the client and returns the reply, so lastStatus stays unchanged until takeStatus is
// given that reply.
std::shared_ptr<google::protobuf::Message> TurbCalibrationExecutionController::fetchCalibrationStatus() { return kCalls.fetchCalibrationStatus(serviceClient); }

CalibrationExecutionController::BackendStatus TurbCalibrationExecutionController::takeStatus(const google::protobuf::Message& reply) {
    return Calls::take(lastStatus, reply);
}

CalibrationExecutionController::CallOutcome TurbCalibrationExecutionController::call(Command command) { return kCalls.call(serviceClient, command); }

// The returned function decides from the status passed to it, not from lastStatus, so it does not
// depend on takeStatus having run. State 6 sends Generate, state 7 sends Transfer; in other states
// no call is made, hence neither transport nor success. It captures this and must not outlive the
// object.
CalibrationExecutionController::FollowUpCall TurbCalibrationExecutionController::prepareFollowUp() {
    return [this](const google::protobuf::Message& status) -> CallOutcome {
        // The cast is unchecked: status has to be a TurbCalibrationStatusResponse.
        switch (static_cast<const turbcal::TurbCalibrationStatusResponse&>(status).current_state()) {
        case 6: return call(Command::Generate);
        case 7: return call(Command::Transfer);
        default: return {false, false, true};
        }
    };
}

// Works on lastStatus, so the reply must have been taken before. In state 6 it also reads the
// answer of the follow-up call.
bool TurbCalibrationExecutionController::handleStepOutcome(bool& stop) {
    const int status = lastStatus.current_status();
    switch (lastStatus.current_state()) {
    case 4:
    case 11:
        // Status 18 is the "standard not found" of kindStatusText and the only one that marks a
        // point in these two states; others leave the marks alone.
        if (status == 18) {
            qDebug() << "kCalib_Failed_CannotFindBuffer" << lastStatus.calib_value() << lastStatus.calib_step() << state();
            markPoint(lastStatus.calib_step(), true);
        }
        return false;
    case 5:
        // Comes before the status check so that polling ends in state 5 whatever the status is.
        stopFetchBackendDataTimer();
        if (status != 21) return false;
        markPoint(lastStatus.calib_step(), false);
        return true;
    case 6: {
        const CallOutcome& outcome = followUpOutcome();
        // A call that did not get through only adds to the failure count and leaves stop alone; a
        // call that was answered with a refusal shows the error and sets stop.
        if (!outcome.transport) {
            ++fetchFailureCount;
        } else if (!outcome.successful) {
            setInternalError(traits.states.stepFailed, tr("T_Unable_to_generate_calibration_result_CCC_",
                                                            "Unable to generate calibration result. (CCC)"));
            stop = true;
        }
        if (status == 21) {
            // Points 2 and 3 are the possible last points of a two- or three-point run; a
            // calib_step of 1.0 changes no mark here.
            if (lastStatus.calib_step() == 2.0 || lastStatus.calib_step() == 3.0) markPoint(lastStatus.calib_step(), false);
            return true;
        }
        return outcome.successful;
    }
    case 7:
        return followUp(tr("T_Unable_to_transfer_calibration_result_RR_", "Unable to transfer calibration result. (RR)"), stop);
    default: return false;
    }
}

// shortForm matters for status 12 alone. A status without a text of its own, such as 21, gives an
// empty string.
QString TurbCalibrationExecutionController::kindStatusText(int status, bool shortForm) const {
    switch (status) {
    case 5:
        return tr("T_Calibration_failed_timeout_calibration_point_not_confirmed_",
                  "Calibration failed: timeout, calibration point not confirmed.");
    case 12:
        return shortForm ? tr("T_Internal_error_", "Internal error.")
                         : tr("T_Calibration_failed_internal_error_", "Calibration failed: internal error.");
    case 16: return tr("T_Calibration_temperature_too_high_", "infofiin#Calibration temperature too high!");
    case 17: return tr("T_Calibration_temperature_too_low_", "infofiin#Calibration temperature too low!");
    case 18: return tr("T_Calibration_failed_standard_not_found_", "Calibration failed: standard not found.");
    case 19: return tr("T_infofiin_Standard_already_used_", "infofiin#Standard already used!");
    case 20: return tr("T_infofiin_Standard_used_is_not_in_order_", "infofiin#Standard used is not in order!");
    case 22: return tr("T_Calibration_failed_values_out_of_range_", "Calibration failed: values out of range.");
    case 23:
        return tr("T_Calibration_failed_new_calibration_not_saved_in_sensor_",
                  "Calibration failed: new calibration not saved in the sensor.");
    default: return {};
    }
}

// Without user management the name stays what it was, at first "unknown".
void TurbCalibrationExecutionController::takePerformingUser() {
    if (userManagement && assign(m_performedBy, userManagement->currentUser()))
        emit turb_result_performedby_username_Changed();
}

// Reads user and setting now and returns a function that only sends. The request is captured by
// value, so a setting changed in between does not alter what goes out.
CalibrationExecutionController::InitializeCall TurbCalibrationExecutionController::prepareInitialize(const QString& sensorId) {
    turbcal::TurbCalibrationInitRequest request;
    request.set_sensorid(sensorId.toStdString());
    if (userManagement) request.set_user_id(userManagement->currentUserUuid().toStdString());
    request.set_username(userManagement ? userManagement->currentUser().toStdString() : std::string());
    // Without a setting controller nothing refills the pair, and the ids of the run before would
    // otherwise be sent again.
    pendingSetting.Clear();
    int points = 2;
    if (settingController) {
        pendingSetting.set_itemuuid(settingController->currentSetting().header().itemuuid());
        pendingSetting.set_versionuuid(settingController->currentSetting().header().itemversionuuid());
        // TURB_CALIB_THREE_POINTS gives 3; any other type, or no setting controller, leaves 2.
        if (settingController->calibType() == TurbCalibrationSettingController::TURB_CALIB_THREE_POINTS) points = 3;
    }
    request.set_calibration_settings_id(pendingSetting.versionuuid());
    request.set_calibrationpoints(points);
    return [this, request]() -> CallOutcome {
        turbcal::TurbCalibrationInitResponse reply;
        const bool transport = serviceClient.InitializeTurbCalibration(request, &reply);
        // No answer gives {false, false}, a refusal {true, false}, so the caller can tell a lost
        // call from a rejected one.
        return {transport, transport && reply.status().successfull()};
    };
}

// The pair as it was when the request was built, even if the user has picked another setting
// since.
common::ItemVersionUuidPair TurbCalibrationExecutionController::sentSettingPair() const { return pendingSetting; }

bool TurbCalibrationExecutionController::initializeCalibration(const QString& sensor_id) {
    return initializeFrame(sensor_id);
}

void TurbCalibrationExecutionController::resetControllerAndLogEvent() { resetAndLogEvent(); }

bool TurbCalibrationExecutionController::repeatCalibration() {
    return repeatFrame([this] {
        // A local copy, because initializeCalibration takes a reference and the kept id may be
        // replaced while it runs.
        const QString sensor = lastSensorId();
        return initializeCalibration(sensor);
    });
}

CalibrationExecutionController::CallOutcome TurbCalibrationExecutionController::callResult(common::GenericResponse& reply) {
    const bool transport = serviceClient.GetCurrentTurbCalibrationResult(&reply);
    return {transport, transport && reply.status().successfull()};
}

bool TurbCalibrationExecutionController::finalizeAndGenerateResults() { return finalizeFrame(); }

QVariant TurbCalibrationExecutionController::applyResult() {
    // Cleared first: UnpackTo refuses a message of another type, and the quality then reads 0
    // instead of the previous run's value.
    lastResultInfo.Clear();
    lastResult.calib_data().UnpackTo(&lastResultInfo);
    if (assign(m_timestamp, QString::fromStdString(lastResult.header().createdatts())))
        emit turb_result_timestamp_Changed();
    const int quality = lastResultInfo.payload().quality();
    if (assign(m_qualityIndex, quality)) emit turb_result_quality_index_Changed();
    // The raw quality is already published at this point; without a sensor list only the mapped
    // standard quality is missing, and the answer is an invalid QVariant.
    if (!sensorList) return {};
    return QVariant(static_cast<int>(sensorList->getStdQuality(TlEnums::SensorDeviceType::Turbidity, quality)));
}

bool TurbCalibrationExecutionController::updateTurbCalibrationResultWithComment() {
    // The comment goes into a copy, so lastResult stays as received even when the save fails.
    calibration::CalibrationResult copy = lastResult;
    vex::TurbidityCalibrationResultInfo info;
    copy.calib_data().UnpackTo(&info);
    info.mutable_payload()->set_comment(m_comment.toStdString());
    // calib_data is a packed Any, so the edited info has to be packed again or the comment would
    // stay in the local variable.
    copy.mutable_calib_data()->PackFrom(info);
    // The lambda owns its copy, since lastResult may change on the GUI thread while the save is
    // running.
    return saveCommentFrame("updateTurbCalibrationResultWithComment", [this, copy] {
        turbcal::TurbCalibrationResultResponse reply;
        const bool answered = serviceClient.UpdateTurbCalibrationResult(copy, &reply);
        return CommentReply::of(answered, reply);
    });
}

}  // namespace korvane::frontend
