/*
 * Runs a pH calibration by supplying the pH requests, status handling and result handling that the
 * base class's frames call. A start goes through prepareInitialize(), which reads the page's
 * values and returns a closure that completes and sends the request. Each backend status lands in
 * lastStatus, from which handleStepOutcome() marks the buffers and judges the follow-up call for
 * generating or transferring the result. applyResult() finally unpacks the kept result into the
 * properties the page shows. Closures work on captured copies and hand changes to members back
 * through the outcome's take function.
 */
#include "frontend/calibration/execution/PhCalibrationExecutionController.h"

#include "frontend/calibration/execution/CalibrationClientCalls.h"
#include "frontend/calibration/settings/BuffersetAdapter.h"
#include "frontend/calibration/settings/CalibrationResultPoints.h"
#include "frontend/calibration/settings/PhCalibrationSettingController.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/constants/CalibrationStates.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "logging/Logger.h"

#include <QCoreApplication>

namespace korvane::frontend {

namespace phcal = proto::korvane::ds::phcal;
namespace common = proto::korvane::ds::common;
namespace calibration = proto::korvane::ds::calibration;
namespace sensorsetting = proto::korvane::ds::sensorsetting;
namespace states = constants::ph_calibration;
using korvane::logging::logDebug;
using korvane::logging::logError;
using korvane::logging::logTrace;
using korvane::logging::logWarning;

namespace {

CalibrationExecutionController::Traits phTraits() {
    CalibrationExecutionController::Traits t{};
    // Filled by position, so the order here has to match the order in which the base class
    // declares its states.
    t.states = {states::STATE_IDLE,          states::STATE_INITIALIZED, states::STATE_STEP_IN_PROGRESS,
                states::STATE_STEP_FAILED,   states::STATE_STEP_COMPLETED, states::STATE_SUCCEEDED,
                states::STATE_FAILED,        states::STATE_CANCELLED,   states::STATE_INTERNAL_COMMUNICATION_ERROR};
    t.className = "PhCalibrationExecutionController";
    t.rpcKind = "Ph";
    t.logPrefix = t.cancelCheckPrefix = "pHCalibration";
    t.initializedPrefix = "phCalibration";
    t.cancelSentPrefix = "PhCalibration";
    t.lookUpSensor = true;
    t.stepCompletedState = true;
    t.statusErrorAfterOutcome = true;
    t.shortFormInStepFailed = true;
    t.twoStepCommands = true;
    t.maxIterationNote = false;
    t.userBeforeCancelCheck = false;
    t.cutTransferStored = true;
    t.repeatInterval = 200;
    t.commentFailedWarning = "CalibrationExecutionController::updatePhCalibrationResultWithComment() grpc failed !";
    t.commentRefusalWarned = true;
    return t;
}

// Start, Continue, Repeat, RetryTransfer, Generate, Transfer and Cancel, in that order.
using Client = korvane::clients::PhCalibrationServiceClient;
using Calls = CalibrationClientCalls<Client, proto::korvane::ds::phcal::PhCalibrationStatusResponse>;
// The table holds only member pointers and no client, so one constant serves every controller; the
// client is passed with each call.
const Calls kCalls{&Client::GetCurrentPhCalibrationStatus,
                   {&Client::StartPhCalibration,
                    &Client::ContinueToNextPhCalibrationStep,
                    &Client::RepeatPhCalibrationStep,
                    &Client::RetryTransferPhCalibrationResult,
                    &Client::GeneratePhCalibrationResult,
                    &Client::TransferPhCalibrationResult,
                    &Client::CancelPhCalibration}};

}  // namespace

PhCalibrationExecutionController::PhCalibrationExecutionController(
    std::shared_ptr<PhCalibrationSettingController> settingController, UserMangementController* userManagement,
    QObject* parent, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    CalibrationDeviceIdentity deviceIdentity, sensors::SensorListController* sensorList,
    TemperatureController* temperatureController)
    : CalibrationExecutionController(phTraits(), userManagement, sensorList, parent, std::move(auditTrailClient),
                                     std::move(deviceIdentity)),
      settingController(std::move(settingController)),
      temperature(temperatureController) {
    // Done in the body because client is a member: it does not exist yet while the base class
    // constructor runs.
    setKeptResultCalls(keptResultCallsOf(client));
}

// Waited for here rather than left to the base class: a poll uses this class's client and
// overrides, which are gone by the time the base destructor runs.
PhCalibrationExecutionController::~PhCalibrationExecutionController() { waitForPoll(); }

void PhCalibrationExecutionController::setPhCalibrationComment(const QString& value) {
    if (assign(m_comment, value)) emit ph_calibration_commentChanged();
}
void PhCalibrationExecutionController::setSensorQualityHmk(const QVariant& value) {
    if (assign(m_sensorQualityHmk, value)) emit sensorQualityHmkChanged();
}
void PhCalibrationExecutionController::setIsHmkCalibration(bool newHmkCalibration) {
    if (assign(m_isHmkCalibration, newHmkCalibration)) emit isHmkCalibrationChanged();
}
void PhCalibrationExecutionController::setIsManualTemperatureComp(bool value) {
    if (assign(m_isManualTemperatureComp, value)) emit isManualTemperatureCompChanged();
}

std::shared_ptr<google::protobuf::Message> PhCalibrationExecutionController::fetchCalibrationStatus() { return kCalls.fetchCalibrationStatus(client); }

// Keeps the reply in lastStatus, which markBuffers() and handleStepOutcome() read, so a status has
// to be taken before either of them runs.
CalibrationExecutionController::BackendStatus PhCalibrationExecutionController::takeStatus(const google::protobuf::Message& reply) {
    return Calls::take(lastStatus, reply);
}

CalibrationExecutionController::CallOutcome PhCalibrationExecutionController::call(Command command) { return kCalls.call(client, command); }

// The marks set by markBuffers() live in the setting controller's bufferset and would outlast the
// run, so they are reset there.
void PhCalibrationExecutionController::cleanUp() {
    if (settingController) settingController->resetBuffersetCalibState();
}

// Without user management the name taken last stays as it is.
void PhCalibrationExecutionController::takePerformingUser() {
    if (userManagement && assign(m_performedBy, userManagement->currentUser()))
        emit calib_result_performedby_username_Changed();
}

// Reads the page's flags, the user, the device and the sensor now and captures them by value, so
// that changes made while the start is under way do not reach the request. The returned closure
// adds what must be fetched from the backend and sends it.
CalibrationExecutionController::InitializeCall PhCalibrationExecutionController::prepareInitialize(const QString& sensorId) {
    phcal::PhCalibrationInitRequest request;
    request.set_sensorid(sensorId.toStdString());
    if (userManagement) {
        request.set_user_id(userManagement->currentUserUuid().toStdString());
        request.set_username(userManagement->currentUser().toStdString());
    }
    request.set_ismanualtemperaturecomp(m_isManualTemperatureComp);
    const QPair<QString, QString> device = deviceIdentity();
    request.mutable_calideviceinfo()->set_type(device.first.toStdString());
    request.mutable_calideviceinfo()->set_serial_no(device.second.toStdString());

    auto* hmk = request.mutable_hmkoptions();
    hmk->set_hmk_calibration(m_isHmkCalibration);
    const auto sensor = sensorList && sensorList->connectedSensorModel()
                            ? sensorList->connectedSensorModel()->findSensorByUuid(sensorId)
                            : nullptr;
    // For a sensor that is not in the connected list these three fields keep their protobuf
    // defaults, false and 0.
    if (sensor) {
        hmk->set_hmk_calibration_active(sensor->qualityMode() == TlEnums::SensorQualityModeType::HmkMode);
        hmk->set_initial_offset(sensor->hmkInitialOffset());
        hmk->set_initial_slope(sensor->hmkInitialSlope());
    }
    // Fixed once for the whole start: bufferset, setting and number of points must all come from
    // the same kind of run, even if the page's switch changes meanwhile.
    const bool hmkRun = m_isHmkCalibration;
    const std::shared_ptr<PhCalibrationSettingController> settings = settingController;
    // A setting never fetched is read with the start on the call thread, and taken once it ends.
    const bool readFirst = settings && !settings->isBackendDataFetched();
    common::ItemVersionUuidPair known;
    // Settings already fetched are applied here, while the setting controller can be read
    // directly; the closure then only sends them.
    if (!readFirst) {
        StartSetting start;
        if (settings) {
            const auto set = hmkRun ? settings->selectedHMKBufferset() : settings->selectedBufferset();
            if (set) start.bufferset = set->phBufferset();
            start.setting = settings->settingResponse(hmkRun);
            start.points = settings->noOfCalibPoints();
            start.autoCalib = settings->autoCalib();
        }
        known = applySetting(request, start, hmkRun);
    }
    // Read before the closure runs, so that the call thread need not ask the setting controller
    // for it. It is passed to pointsOf() along with the stored setting.
    const int knownPoints = settings ? settings->noOfCalibPoints() : 0;
    // Mutable because the captured request is completed inside. The closure is good for one call:
    // a second one would append the member buffers to the list again.
    return [this, request, settings, readFirst, hmkRun, knownPoints, known]() mutable -> CallOutcome {
        std::function<void()> take;
        common::ItemVersionUuidPair sent = known;
        if (readFirst) {
            // Shared between the request and the take function, so the setting controller ends up
            // with the very version the run was started with, without a second read.
            const auto stored = std::make_shared<const PhCalibrationSettingController::StoredSettings>(
                settings->readStoredSettings());
            const PhCalibrationSettingController::StoredSettings::One& one = hmkRun ? stored->hmk : stored->ph;
            StartSetting start;
            start.bufferset = one.bufferset;
            start.setting = one.setting;
            // Points and automatic mode come from the pH setting even for an HMK run, where
            // applySetting() passes over both.
            start.points = PhCalibrationSettingController::pointsOf(stored->ph.setting, knownPoints);
            start.autoCalib = stored->ph.setting.phcalibrationsetting().autocal();
            sent = applySetting(request, start, hmkRun);
            take = [settings, stored] { settings->takeStoredSettings(*stored); };
        }
        CallOutcome outcome = sendInitialize(request);
        // Changes to members wait for this function instead of being made on the call thread. It
        // is attached to a failed start as well, so pendingSetting then names what was tried, not
        // what was accepted.
        outcome.take = [this, take, sent] {
            if (take) take();
            pendingSetting = sent;
        };
        return outcome;
    };
}

// Works on its arguments alone, without reading run state, so both the direct path and the closure
// on the call thread can use it. Returns the item and version of the setting it put into the
// request.
common::ItemVersionUuidPair PhCalibrationExecutionController::applySetting(phcal::PhCalibrationInitRequest& request,
                                                                          const StartSetting& start, bool hmkRun) {
    *request.mutable_bufferset() = start.bufferset;
    // The version's id, not the item's: it pins the exact state of the setting, even if the
    // setting is edited later.
    request.set_calibration_settings_id(start.setting.phcalibrationsetting().header().itemversionuuid());
    if (hmkRun) {
        // An HMK run has a fixed number of points and takes its buffers in any order, whatever the
        // setting says.
        request.set_calibrationpoints(kHmkCalibrationPoints);
        request.set_buffersinorder(false);
    } else {
        request.set_calibrationpoints(start.points);
        // The two flags are opposites: with automatic calibration on, the order is free (false);
        // with it off, the buffers have to come in order (true).
        request.set_buffersinorder(!start.autoCalib);
    }
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(start.setting.phcalibrationsetting().header().itemuuid());
    pair.set_versionuuid(start.setting.phcalibrationsetting().header().itemversionuuid());
    return pair;
}

// Adds each member buffer of the set to the request, then sends the start. The first buffer that
// cannot be read ends the attempt before the backend is asked to initialize anything.
PhCalibrationExecutionController::CallOutcome PhCalibrationExecutionController::sendInitialize(
    phcal::PhCalibrationInitRequest& request) {
    // Every member buffer as stored; a calibration against an unreadable one is not started.
    for (const auto& member : request.bufferset().bufferuuids()) {
        phcal::PhBufferResponse reply;
        const bool answered = client.GetASpecificVersionOfASpecificPhBuffer(member, &reply);
        if (!answered || !reply.status().successfull()) {
            // Two causes, two texts: an answer with an unsuccessful status points to the database,
            // no answer at all to the backend.
            logWarning() << "pHCalibration Initialization failed: buffer " << member.itemuuid()
                         << " could not be read.";
            // Not the set's fault: the backend, or its database, did not answer.
            return {false, false, true,
                    answered ? tr("T_Calibration_not_started_buffers_unreadable_",
                                  "Calibration not started: the buffers of the set cannot be read from the database. "
                                  "Try again once the database can be reached.")
                             : tr("T_Calibration_not_started_backend_unreachable_",
                                  "Calibration not started: the backend cannot be reached. Try again in a moment.")};
        }
        *request.mutable_phbufferlist()->add_buffers() = reply.buffer();
    }
    phcal::PhCalibrationInitResponse reply;
    const bool transport = client.InitializePhCalibration(request, &reply);
    // The reply's status counts only if the call got through: no connection gives false and false,
    // a refusal by the backend gives true and false.
    return {transport, transport && reply.status().successfull()};
}

bool PhCalibrationExecutionController::initializeCalibration(const QString& sensor_id) {
    return initializeFrame(sensor_id);
}

void PhCalibrationExecutionController::resetControllerAndLogEvent() { resetAndLogEvent(); }

bool PhCalibrationExecutionController::repeatCalibration() {
    return repeatFrame([this] {
        // A copy, so the id passed on by reference stays the same even if the new start changes
        // the last sensor id.
        const QString sensor = lastSensorId();
        return initializeCalibration(sensor);
    });
}

void PhCalibrationExecutionController::markBuffers() {
    if (!settingController) return;
    // The mark goes to the set of the current mode, the same choice prepareInitialize() makes, so
    // it shows on the buffers the run was started with as long as the mode is unchanged.
    const auto set = m_isHmkCalibration ? settingController->selectedHMKBufferset() : settingController->selectedBufferset();
    if (set) set->updateCalibStatus(lastStatus.current_status(), lastStatus.calib_assumed_value(), lastStatus.calib_value());
}

int PhCalibrationExecutionController::readDecimalPoint(const QString& sensorId) {
    // A client of its own for each read, so nothing is shared with calls made from other threads.
    SensorSettingsSerivceClient settings;
    common::UniqueID id;
    id.set_uuid(sensorId.toStdString());
    sensorsetting::SensorSettingResponse reply;
    if (!settings.GetSettingOfSpecificKnownSensor(id, &reply)) {
        logError() << "GetSettingOfSpecificKnownSensor grpc failed !";
        // Negative stands for "not read", which no number of decimal places can be;
        // prepareFollowUp() then keeps the places it had.
        return -1;
    }
    sensorsetting::SensorSettingsPh ph;
    reply.sensor_setting_payload().sensor_setting().UnpackTo(&ph);
    return ph.decimal_point();
}

// Returns the call that a status asks for: state 6 generates the result, state 7 transfers it.
// handleStepOutcome() later judges the outcome for the same states, so the two switches have to be
// changed together.
CalibrationExecutionController::FollowUpCall PhCalibrationExecutionController::prepareFollowUp() {
    // The calibrated sensor, not the previous result's.
    const QString sensorId = lastSensorId();
    return [this, sensorId](const google::protobuf::Message& status) -> CallOutcome {
        // The cast relies on the status being the pH reply type, as fetched through kCalls.
        switch (static_cast<const phcal::PhCalibrationStatusResponse&>(status).current_state()) {
        case 6: return call(Command::Generate);
        case 7: {
            CallOutcome outcome = call(Command::Transfer);
            // The decimal places are read only after a transfer that succeeded; otherwise the
            // failed outcome goes back untouched for followUp() to judge.
            if (!outcome.transport || !outcome.successful) return outcome;
            const int places = readDecimalPoint(sensorId);
            if (places >= 0) outcome.take = [this, places] { m_phDecimalPoint = places; };
            return outcome;
        }
        // In any other state nothing is sent.
        default: return {false, false, true};
        }
    };
}

// Judges the status just taken. The answer is true when the step or the follow-up went through;
// stop is set when the run must not go on, with the error state already in place.
bool PhCalibrationExecutionController::handleStepOutcome(bool& stop) {
    const int status = lastStatus.current_status();
    switch (lastStatus.current_state()) {
    case 5:
        // Stopped before the status is looked at, so also for those that end in the plain false
        // below.
        stopFetchBackendDataTimer();
        if (status == 18) {
            logDebug() << "kCalib_Failed_CannotFindBuffer " << lastStatus.calib_value() << " "
                       << lastStatus.calib_assumed_value() << " " << state().toStdString();
            // The buffer is marked on this failure too, so the page can show which one was not
            // found, but the step does not count as done.
            markBuffers();
            return false;
        }
        if (status == 21) {
            logDebug() << "kCalib_Step_CompletedInfo from backend " << lastStatus.calib_value() << " "
                       << lastStatus.calib_assumed_value() << " " << state().toStdString();
            markBuffers();
            return true;
        }
        return false;
    case 6: {
        const CallOutcome& outcome = followUpOutcome();
        if (!outcome.transport) {
            // A lost call is only counted and the status is still looked at: with status 21 the
            // buffers are marked and the answer is true. A refusal by the backend, in contrast,
            // ends the run at once.
            ++fetchFailureCount;
        } else if (!outcome.successful) {
            setInternalError(traits.states.stepFailed, tr("T_Unable_to_generate_calibration_result_CCC_",
                                                            "Unable to generate calibration result. (CCC)"));
            stop = true;
            return false;
        }
        if (status != 21) return false;
        logDebug() << "kCalibrating_CalibrationCompleted - Info from backend " << lastStatus.calib_value() << " "
                   << lastStatus.calib_assumed_value();
        markBuffers();
        return true;
    }
    case 7:
        return followUp(tr("T_Unable_to_transfer_calibration_result_RR_", "Unable to transfer calibration result. (RR)"), stop);
    default: return false;
    }
}

// Only status 12 has a short form. An empty string means that there is no pH wording for the
// status.
QString PhCalibrationExecutionController::kindStatusText(int status, bool shortForm) const {
    switch (status) {
    case 12:
        return shortForm ? tr("T_AutoRead_timeout_", "AutoRead timeout.")
                         : tr("T_Calibration_failed_AutoRead_timeout_", "Calibration failed: AutoRead timeout.");
    case 16: return tr("T_Calibration_temperature_too_high_", "infofiin#Calibration temperature too high!");
    case 17: return tr("T_Calibration_temperature_too_low_", "infofiin#Calibration temperature too low!");
    case 18: return tr("T_Cannot_find_buffer_", "infofiin#Cannot find buffer!");
    case 19: return tr("T_Buffer_already_used_", "infofiin#Buffer already used!");
    case 20: return tr("T_Buffer_used_is_not_in_order_", "infofiin#Buffer used is not in order!");
    default: return {};
    }
}

CalibrationExecutionController::CallOutcome PhCalibrationExecutionController::callResult(common::GenericResponse& reply) {
    const bool transport = client.GetCurrentPhCalibrationResult(&reply);
    return {transport, transport && reply.status().successfull()};
}

bool PhCalibrationExecutionController::finalizeAndGenerateResults() { return finalizeFrame(); }

// Publishes lastResult, which must have been fetched before. Returns the quality to show: the raw
// number for an HMK result, the sensor list's standard quality for the rest, and an invalid
// QVariant when there is no sensor list to convert it.
QVariant PhCalibrationExecutionController::applyResult() {
    // Cleared first, so that data which cannot be unpacked leaves empty values and not those of
    // the previous run.
    resultInfo.Clear();
    lastResult.calib_data().UnpackTo(&resultInfo);
    const phcal::PhPayloadData& payload = resultInfo.payload();
    if (assign(m_timestamp, QString::fromStdString(lastResult.header().createdatts())))
        emit calib_result_timestamp_Changed();
    if (assign(m_relativeSlope, payload.dslope())) emit calib_result_relative_slope_Changed();
    if (assign(m_qualityIndex, static_cast<int>(payload.nquality()))) emit calib_result_quality_index_Changed();
    std::vector<CalibrationResultPoints::CalibPoint> points;
    for (const auto& measurement : payload.measurements()) {
        // Reference values become the assumed pair and readings the measured pair, in the order
        // the backend measured them in its list.
        CalibrationResultPoints::CalibPoint point;
        point.set_assumed_ph_value(measurement.drefphvalue());
        point.set_assumed_temp(measurement.dreftemperature());
        point.set_measured_ph_voltage(measurement.drawvalue());
        point.set_measured_temp(measurement.dtemperature());
        points.push_back(point);
    }
    // A new object for each result, so whoever still holds the previous points keeps them
    // unchanged.
    resultPoints = std::make_shared<CalibrationResultPoints>();
    resultPoints->append(points);
    setSensorQualityHmk(QVariant(payload.bhmkactive()));
    // The result decides the mode from here on: the flag is the one the next start reads, unless
    // the page sets it again. The comment stored with the result likewise replaces what was typed.
    setIsHmkCalibration(payload.bhmkactive());
    setPhCalibrationComment(QString::fromStdString(payload.comment()));
    if (payload.bhmkactive()) return QVariant(static_cast<int>(payload.nquality()));
    if (!sensorList) return {};
    return QVariant(static_cast<int>(sensorList->getStdQuality(TlEnums::SensorDeviceType::Ph, payload.nquality())));
}

// Changes a copy and leaves lastResult alone, so a save that fails does not leave an unsaved
// comment in the kept result.
bool PhCalibrationExecutionController::updatePhCalibrationResultWithComment() {
    calibration::CalibrationResult copy = lastResult;
    phcal::PhCalibrationResultInfo info;
    copy.calib_data().UnpackTo(&info);
    info.mutable_payload()->set_comment(m_comment.toStdString());
    // The payload is a packed Any, so a changed comment takes effect only once the whole info is
    // packed back.
    copy.mutable_calib_data()->PackFrom(info);
    // The closure owns its copy: a result applied while the save is running does not change what
    // is sent.
    return saveCommentFrame("updatePhCalibrationResultWithComment", [this, copy] {
        phcal::PhCalibrationResultResponse reply;
        const bool answered = client.UpdatePhCalibrationResult(copy, &reply);
        return CommentReply::of(answered, reply);
    });
}

}  // namespace korvane::frontend
