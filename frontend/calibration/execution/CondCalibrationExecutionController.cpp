/*
 * Runs a conductivity calibration by supplying the requests, replies and texts that the frames of
 * CalibrationExecutionController work with. The sensor's settings have to be read first, because
 * they fill the cell constants and decide whether the automatic procedure is possible. A start
 * sends the setting and keeps it as pendingSetting, then the backend's states 5, 6 and 7 select
 * the follow-up calls until a result can be applied. In the manual procedure
 * prepareManualCalibrationResult has to fill manualResultRequest before state 6 is followed up.
 * Work for the call thread returns its findings as functions that then update the members.
 */
#include "frontend/calibration/execution/CondCalibrationExecutionController.h"

#include "frontend/calibration/execution/CalibrationClientCalls.h"
#include "calculation/ConductivityCalculation.h"
#include "calculation/ValueCurrency.h"
#include "frontend/calibration/settings/CondCalibrationSettingController.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/constants/CalibrationStates.h"
#include "frontend/constants/SensorUnits.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorListController.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>

#include <cmath>

namespace korvane::frontend {

namespace condcal = proto::korvane::ds::condcal;
namespace common = proto::korvane::ds::common;
namespace calibration = proto::korvane::ds::calibration;
namespace sensorsetting = proto::korvane::ds::sensorsetting;
namespace states = constants::cond_calibration;
using korvane::logging::logTrace;
using korvane::logging::logWarning;

namespace {

// Describes the conductivity variant to the shared base. The states are filled by position, so
// their order has to match the order of the fields in Traits; the value initialisation leaves
// whatever is not named here at zero or empty.
CalibrationExecutionController::Traits condTraits() {
    CalibrationExecutionController::Traits t{};
    t.states = {states::STATE_IDLE,          states::STATE_INITIALIZED, states::STATE_STEP_IN_PROGRESS,
                states::STATE_STEP_FAILED,   states::STATE_STEP_COMPLETED, states::STATE_SUCCEEDED,
                states::STATE_FAILED,        states::STATE_CANCELLED,   states::STATE_INTERNAL_COMMUNICATION_ERROR};
    t.className = "CondCalibrationExecutionController";
    t.rpcKind = "Cond";
    t.logPrefix = t.initializedPrefix = t.cancelCheckPrefix = t.cancelSentPrefix = "CondCalibration";
    t.lookUpSensor = false;
    t.stepCompletedState = false;
    t.statusErrorAfterOutcome = false;
    t.shortFormInStepFailed = true;
    t.twoStepCommands = false;
    t.maxIterationNote = false;
    t.userBeforeCancelCheck = false;
    t.cutTransferStored = true;
    t.repeatInterval = 1000;
    t.commentFailedWarning = "CondCalibrationExecutionController::updateCondCalibrationResultWithComment grpc failed !";
    t.commentRefusalWarned = false;
    return t;
}

constexpr double kArrowStep = 0.001;
constexpr double kStandard1413 = 1413.0;
constexpr float kLinearCoefficient = 1.995f;

// Start, Continue, Repeat, RetryTransfer, Generate, Transfer and Cancel, in that order.
using Client = CondCalibrationServiceClient;
using Calls = CalibrationClientCalls<Client, proto::korvane::ds::condcal::CondCalibrationStatusResponse>;
const Calls kCalls{&Client::GetCurrentCondCalibrationStatus,
                   {&Client::StartCondCalibration,
                    &Client::ContinueToNextCondCalibrationStep,
                    &Client::RepeatCondCalibrationStep,
                    &Client::RetryTransferCondCalibrationResult,
                    &Client::GenerateCondCalibrationResult,
                    &Client::TransferCondCalibrationResult,
                    &Client::CancelCondCalibration}};

}  // namespace

CondCalibrationExecutionController::CondCalibrationExecutionController(
    CondCalibrationSettingController* settingController, UserMangementController* userManagement, QObject* parent,
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient, CalibrationDeviceIdentity deviceIdentity,
    korvane::sensor::ICalibrationHistoryComments* historyComments, sensors::SensorListController* sensorList)
    : CalibrationExecutionController(condTraits(), userManagement, sensorList, parent, std::move(auditTrailClient),
                                     std::move(deviceIdentity)),
      settingController(settingController),
      historyComments(historyComments),
      settingsServiceClient(std::make_unique<SensorSettingsSerivceClient>()) {
    // Handed over in the body because client is built only after the base class, too late for the
    // base's constructor arguments.
    setKeptResultCalls(keptResultCallsOf(client));
}

// Waits here, while this class's members and overrides still exist. Once the base destructor runs,
// a virtual call such as fetchCalibrationStatus no longer reaches this class.
CondCalibrationExecutionController::~CondCalibrationExecutionController() { waitForPoll(); }

// ---- properties

void CondCalibrationExecutionController::setCalibratedSensorUnit(const QString& value) {
    // Emits even when the value is the same, as do the setters for the initial cell constant and
    // the manual conductance; the others emit only if assign returns true.
    m_unit = value;
    emit calibratedSensorUnitChanged();
}
void CondCalibrationExecutionController::setCondCalibrationComment(const QString& value) {
    if (assign(m_comment, value)) emit cond_calibration_commentChanged();
}
void CondCalibrationExecutionController::setInitialCellConstant(double value) {
    m_initialCellConstant = value;
    emit initial_cell_constant_Changed();
}
void CondCalibrationExecutionController::setManualConductanceValue(double value) {
    m_manualConductance = value;
    emit manual_conductance_value_Changed();
}
void CondCalibrationExecutionController::setCurrentCellConstant(double value) {
    if (assign(m_currentCellConstant, value)) emit current_cell_constant_Changed();
}
void CondCalibrationExecutionController::setTempComp(const QString& value) {
    if (assign(m_tempComp, value)) emit temp_comp_Changed();
}
void CondCalibrationExecutionController::setRefTemp(const QString& value) {
    if (assign(m_refTemp, value)) emit ref_temp_Changed();
}

condcal::CondCalibrationSetting CondCalibrationExecutionController::setting() const {
    // Without a setting controller this is an empty message, so callers need no null check of
    // their own.
    return settingController ? settingController->currentSetting() : condcal::CondCalibrationSetting();
}

bool CondCalibrationExecutionController::automaticProcedure() const {
    // Both conditions are needed: a setting of COND_CALIB_AUTO still means the manual procedure
    // for a sensor that does not support the automatic one. The answer is worked out anew on each
    // call, so it follows changes of the setting.
    return m_autoCalibSupported && setting().calibtype() == condcal::COND_CALIB_AUTO;
}

// The sensor's own compensation, whichever procedure calibrates it.
QString CondCalibrationExecutionController::tempComp() const { return m_tempComp; }
QString CondCalibrationExecutionController::refTemp() const {
    // The automatic procedure reports 25 whatever the sensor has stored; m_refTemp itself stays
    // untouched and shows again once the procedure is manual.
    return automaticProcedure() ? QStringLiteral("25") : m_refTemp;
}

// ---- the backend calls

std::shared_ptr<google::protobuf::Message> CondCalibrationExecutionController::fetchCalibrationStatus() { return kCalls.fetchCalibrationStatus(client); }

CalibrationExecutionController::BackendStatus CondCalibrationExecutionController::takeStatus(const google::protobuf::Message& reply) {
    return Calls::take(lastStatus, reply);
}

CalibrationExecutionController::CallOutcome CondCalibrationExecutionController::call(Command command) { return kCalls.call(client, command); }

CalibrationExecutionController::FollowUpCall CondCalibrationExecutionController::prepareFollowUp() {
    // The procedure and the manual request are copied before the function is returned, so an arrow
    // press or a changed setting after this point does not alter what the follow-up sends.
    const bool automatic = automaticProcedure();
    const condcal::CondCalibrationManualResultRequest manual = manualResultRequest;
    return [this, automatic, manual](const google::protobuf::Message& status) -> CallOutcome {
        // State 5 continues, 6 produces the result and 7 transfers it. Other states make no call
        // and say so through the third field. handleStepOutcome judges the outcome by the same
        // numbers, so the two switches have to change together.
        switch (static_cast<const condcal::CondCalibrationStatusResponse&>(status).current_state()) {
        case 5: return call(Command::Continue);
        case 6: {
            // The automatic procedure lets the backend generate the result; the manual one sends
            // the values the user settled on instead.
            if (automatic) return call(Command::Generate);
            proto::korvane::ds::status::RequestStatus reply;
            const bool transport = client.SetManualCondCalibrationResult(manual, &reply);
            // A call counts as successful only if it got through and the backend accepted it; the
            // reply is not consulted after a transport failure.
            return {transport, transport && reply.successfull()};
        }
        case 7: return call(Command::Transfer);
        default: return {false, false, true};
        }
    };
}

// Judges the call that prepareFollowUp made for the same backend state. A state without a
// follow-up returns false and leaves stop as it was.
bool CondCalibrationExecutionController::handleStepOutcome(bool& stop) {
    switch (lastBackendStatus().state) {
    case 5:
        return followUp(tr("T_Unable_Continue_Calibration_due_to_unexpected_backend_state_CSP_", "Unable Continue Calibration due to unexpected backend state. (CSP)"), stop);
    case 6: {
        if (automaticProcedure())
            return followUp(tr("T_Unable_to_generate_calibration_result_CCC_", "Unable to generate calibration result. (CCC)"), stop);
        // The manual result went out through its own client call rather than a Command, so its
        // outcome is checked here directly. A failed transport and a refusal both end in
        // stepFailed with the same text, and stop is set.
        if (followUpOutcome().transport && followUpOutcome().successful) return true;
        setInternalError(traits.states.stepFailed,
                         tr("T_Unable_to_generate_calibration_result_CCC_", "Unable to generate calibration result. (CCC)"));
        stop = true;
        return false;
    }
    case 7:
        return followUp(tr("T_Unable_to_transfer_calibration_result_RR_", "Unable to transfer calibration result. (RR)"), stop);
    default: return false;
    }
}

QString CondCalibrationExecutionController::kindStatusText(int status, bool shortForm) const {
    // These are status codes, not the backend states of handleStepOutcome: 5 here means the
    // attempts are used up, while state 5 there asks for Continue. Codes without a conductivity
    // text of their own give an empty string.
    switch (status) {
    case 5:
        return shortForm ? tr("T_Maximum_number_of_attempts_reached_", "Maximum number of attempts reached.")
                         : tr("T_Calibration_failed_maximum_number_of_attempts_reached_",
                              "Calibration failed: maximum number of attempts reached.");
    case 12:
        return shortForm ? tr("T_AutoRead_timeout_", "AutoRead timeout.")
                         : tr("T_Calibration_failed_AutoRead_timeout_", "Calibration failed: AutoRead timeout.");
    default: return {};
    }
}

void CondCalibrationExecutionController::takePerformingUser() {
    // Without user management the name taken earlier stays.
    if (userManagement) {
        if (assign(m_performedBy, userManagement->currentUser())) emit calib_result_performedby_username_Changed();
    }
}

// Builds the request from the members now and returns the function that makes the calls. That
// function is mutable because it still has to put the setting into its own copy of the request.
CalibrationExecutionController::InitializeCall CondCalibrationExecutionController::prepareInitialize(const QString& sensorId) {
    condcal::CondCalibrationInitRequest request;
    request.set_sensorid(sensorId.toStdString());
    if (userManagement) request.set_user_id(userManagement->currentUserUuid().toStdString());
    request.set_username(userManagement ? userManagement->currentUser().toStdString() : std::string());
    const QPair<QString, QString> device = deviceIdentity();
    request.mutable_calideviceinfo()->set_type(device.first.toStdString());
    request.mutable_calideviceinfo()->set_serial_no(device.second.toStdString());
    request.set_automatic_calib_supported(m_autoCalibSupported);
    // The initial constant is sent, not the current one, so steps made with the arrows do not
    // change the default the backend gets.
    request.set_default_cell_constant(m_initialCellConstant);
    request.set_min_cell_constant(m_minCellConstant);
    request.set_max_cell_constant(m_maxCellConstant);
    // The setting is read again before it is sent, with the start on the call thread.
    const bool autoSupported = m_autoCalibSupported;
    // Copied now as the fallback: if the fresh read fails or is refused, the start goes ahead with
    // this setting.
    const condcal::CondCalibrationSetting known = setting();
    return [this, request, autoSupported, known]() mutable -> CallOutcome {
        condcal::CondCalibrationSetting sent = known;
        condcal::CondCalibrationSettingResponse settingReply;
        const bool answered = settingController && settingController->readSetting(settingReply);
        if (answered && settingReply.status().successfull()) sent = settingReply.condcalibrationsetting();
        // The sensor's ability overrides parts of the setting. With support, the standard becomes
        // 1413 and the compensation linear for COND_CALIB_AUTO, otherwise off. Without support,
        // even a setting of COND_CALIB_AUTO goes out as manual, with an unknown standard and no
        // compensation. Only the sent copy changes; the setting controller gets the reply as it
        // was read.
        if (autoSupported) {
            sent.set_calibstandard(condcal::COND_CALIB_STANDARD_1413);
            sent.set_calibtempcomp(sent.calibtype() == condcal::COND_CALIB_AUTO ? condcal::COND_CALIB_TEMP_COMP_LIN
                                                                                : condcal::COND_CALIB_TEMP_COMP_OFF);
        } else {
            sent.set_calibtype(condcal::COND_CALIB_MANUAL);
            sent.set_calibstandard(condcal::COND_CALIB_STANDARD_UNKNOWN);
            sent.set_calibtempcomp(condcal::COND_CALIB_TEMP_COMP_OFF);
        }
        *request.mutable_condcalibrationsetting() = sent;
        condcal::CondCalibrationInitResponse reply;
        const bool transport = client.InitializeCondCalibration(request, &reply);
        // The calls leave the calibration's members alone and hand their findings to this last
        // function. It records what was sent without looking at whether the backend accepted it,
        // which is why pendingSetting and calibrationSetting are separate.
        return {transport, transport && reply.status().successfull(), false, {},
                [this, answered, settingReply, sent] {
                    if (settingController) settingController->takeSetting(answered, settingReply);
                    pendingSetting = sent;
                }};
    };
}

// Until this point calibrationSetting keeps its earlier value, so sending a setting alone does not
// replace it.
void CondCalibrationExecutionController::initializationAccepted() { calibrationSetting = pendingSetting; }

common::ItemVersionUuidPair CondCalibrationExecutionController::sentSettingPair() const {
    // Taken from the setting that was sent, not from the setting controller, so the pair names the
    // version used for the start even if the user has edited the setting since.
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid(pendingSetting.header().itemuuid());
    pair.set_versionuuid(pendingSetting.header().itemversionuuid());
    return pair;
}

// Refuses before any backend call is made unless takeSensorReading has succeeded.
// repeatCalibration comes through here too and meets the same condition.
bool CondCalibrationExecutionController::initializeCalibration(const QString& sensor_id) {
    if (!sensorSettingsRead) {
        // Without the sensor's cell constants the backend would get zeros.
        logTrace() << logName("initializeCalibration");
        setError(true, tr("T_Calibration_failed_initialization_data_missing_",
                            "Calibration failed: initialization data missing."));
        logWarning() << "CondCalibration Initialization failed: the sensor's settings were never read.";
        return false;
    }
    return initializeFrame(sensor_id);
}

bool CondCalibrationExecutionController::resetController() {
    // Logged before the base's reset, while the state of the run is still there to judge by.
    logAbortedIfRunning();
    return CalibrationExecutionController::resetController();
}

bool CondCalibrationExecutionController::repeatCalibration() {
    return repeatFrame([this] {
        // The local copy keeps the id intact for the whole call, since initializeCalibration takes
        // it by reference and the members may change meanwhile.
        const QString sensor = lastSensorId();
        return initializeCalibration(sensor);
    });
}

CalibrationExecutionController::CallOutcome CondCalibrationExecutionController::callResult(common::GenericResponse& reply) {
    const bool transport = client.GetCurrentCondCalibrationResult(&reply);
    return {transport, transport && reply.status().successfull()};
}

bool CondCalibrationExecutionController::finalizeAndGenerateResults() { return finalizeFrame(); }

// Spreads the payload of lastResult over the result properties and returns the sensor list's
// quality for it, or an empty QVariant when there is no sensor list.
QVariant CondCalibrationExecutionController::applyResult() {
    // UnpackTo leaves its target alone if the type does not match. Clearing first makes such a
    // result read as invalid instead of showing the values of the previous one.
    lastResultInfo.Clear();
    lastResult.calib_data().UnpackTo(&lastResultInfo);
    const condcal::CondPayloadData& payload = lastResultInfo.payload();
    if (assign(m_timestamp, QString::fromStdString(lastResult.header().createdatts())))
        emit calib_result_timestamp_Changed();
    // A valid result gets index 3, any other 0. The same index is used below to ask the sensor
    // list for the quality.
    const int quality = payload.bvalid() ? 3 : 0;
    if (assign(m_qualityIndex, quality)) emit calib_result_quality_index_Changed();
    if (assign(m_resultCellConstant, payload.cellconstant())) emit calib_result_cell_constant_Changed();
    m_calibrationStandard = payload.calibstandard();
    if (assign(m_standardTemp, payload.calibstandardtemp())) emit calib_result_standard_temp_Changed();
    m_isAutoCalibration = payload.bautocal();
    emit is_auto_calibration_Changed();
    // Only a valid result moves the current cell constant; after an invalid one the value from
    // before stays.
    if (payload.bvalid()) setCurrentCellConstant(payload.cellconstant());
    if (!sensorList) return {};
    return QVariant(static_cast<int>(sensorList->getStdQuality(TlEnums::SensorDeviceType::Conductivity, quality)));
}

bool CondCalibrationExecutionController::updateCondCalibrationResultWithComment() {
    // The payload is packed inside the result, so the comment can only be set by unpacking,
    // changing and packing again. This happens on a copy, which the lambda then owns, and
    // lastResult is not changed here.
    calibration::CalibrationResult copy = lastResult;
    condcal::CondCalibrationResultInfo info;
    copy.calib_data().UnpackTo(&info);
    info.mutable_payload()->set_comment(m_comment.toStdString());
    copy.mutable_calib_data()->PackFrom(info);
    return saveCommentFrame("updateCondCalibrationResultWithComment", [this, copy] {
        condcal::CondCalibrationResultResponse reply;
        const bool answered = client.UpdateCondCalibrationResult(copy, &reply);
        return CommentReply::of(answered, reply);
    });
}

// ---- the sensor's settings and the manual cell constant

CondCalibrationExecutionController::SensorReading CondCalibrationExecutionController::readCondSensorSettings(
    const QString& sensorUuid) {
    // Gathers everything into a local reading and sets no member, so it can run away from the
    // object's own thread. If the call fails or is refused, the reading goes back with read still
    // unset, and callers have to check that before using the values.
    SensorReading reading;
    sensorsetting::SensorSettingsPayload request;
    request.set_sensor_type(proto::korvane::ds::sensorsmessages::TYPE_CONDUCTIVITY);
    sensorsetting::SensorSettingsConductivity query;
    query.mutable_sensor_setting_info()->set_unique_id(sensorUuid.toStdString());
    request.mutable_sensor_setting()->PackFrom(query);
    sensorsetting::SensorSettingResponse reply;
    if (!settingsServiceClient->GetSensorCurrentPersistedSetting(request, &reply) || !reply.status().successfull())
        return reading;
    sensorsetting::SensorSettingsConductivity stored;
    reply.sensor_setting_payload().sensor_setting().UnpackTo(&stored);
    reading.read = true;
    reading.cellConstant = stored.manual_set_cell_constant();
    reading.minimum = stored.min_cell_constant();
    reading.maximum = stored.max_cell_constant();
    reading.autoSupported = stored.automatic_calib_supported();
    reading.compensation = QString::fromStdString(stored.en_temp_compensation());
    reading.reference = QString::fromStdString(stored.reference_temp());
    // The stored manual constant counts only if the sensor is set to use it; otherwise the newest
    // calibration takes precedence if it is valid. With 1.0 stored and a valid latest result of
    // 0.98, the reading gets 0.98. If that query fails, finds nothing or finds an invalid result,
    // 1.0 remains.
    if (!stored.use_manual_set_cell_constant()) {
        VexMeasurementResultsServiceClient results(korvane::utils::grpc::backendTarget());
        proto::korvane::ds::measurement::CalibrationResultFilters filters;
        filters.set_sensoruuid(sensorUuid.toStdString());
        filters.set_number_of_records(1);
        common::GenericResponses list;
        if (results.GetCondSensorCalibrationFilterData(filters, &list) && list.status().successfull()) {
            condcal::CondCalibrationResultInfo latest;
            // One record at most was asked for, so the loop just unpacks it. An empty list leaves
            // latest at its defaults, where bvalid is false.
            for (const auto& entry : list.data()) entry.UnpackTo(&latest);
            if (latest.payload().bvalid()) reading.cellConstant = latest.payload().cellconstant();
        }
    }
    return reading;
}

bool CondCalibrationExecutionController::fetchCondSensorSettings(const QString& sensor_uuid) {
    logTrace() << logName("fetchCondSensorSettings");
    // The reading is done in the first function and the members are set in the one it returns, so
    // the remote calls and the property changes stay apart.
    return readOnCallThread("fetchCondSensorSettings", [this, sensor_uuid]() -> Taking {
        const SensorReading reading = readCondSensorSettings(sensor_uuid);
        return [this, reading] { return takeSensorReading(reading); };
    });
}

bool CondCalibrationExecutionController::takeSensorReading(const SensorReading& reading) {
    // A failed reading leaves the values from an earlier one in place and does not touch
    // sensorSettingsRead.
    if (!reading.read) {
        logWarning() << "CondCalibrationExecutionController: reading the sensor's settings failed.";
        return false;
    }
    sensorSettingsRead = true;
    // Current and initial constant start out equal. From here the arrows and valid results move
    // only the current one, while the initial one is kept for the next start.
    setCurrentCellConstant(reading.cellConstant);
    setInitialCellConstant(reading.cellConstant);
    if (assign(m_minCellConstant, reading.minimum)) emit min_cell_constant_Changed();
    if (assign(m_maxCellConstant, reading.maximum)) emit max_cell_constant_Changed();
    m_autoCalibSupported = reading.autoSupported;
    emit auto_calib_supported_Changed();
    setTempComp(reading.compensation);
    setRefTemp(reading.reference);
    return true;
}

// Answers through a signal and changes no property, so a sensor can be looked up without
// disturbing the calibration's own values. The signal also comes after a failed reading, so
// receivers have to check "read" first; the uuid tells them which request the answer belongs to.
void CondCalibrationExecutionController::fetchCondSensorSettingsMap(const QString& sensor_uuid) {
    logTrace() << logName("fetchCondSensorSettingsMap");
    readBesideTheCalls([this, sensor_uuid]() -> std::function<void()> {
        const SensorReading reading = readCondSensorSettings(sensor_uuid);
        const QVariantMap map{{QStringLiteral("read"), reading.read},
                              {QStringLiteral("currentCellConstant"), reading.cellConstant},
                              {QStringLiteral("tempCompensation"), reading.compensation},
                              {QStringLiteral("referenceTemp"), reading.reference}};
        return [this, sensor_uuid, map] { emit condSensorSettingsMapRead(sensor_uuid, map); };
    });
}

void CondCalibrationExecutionController::manualCalibrationUpArrow() {
    // One press turns 0.475 into 0.476. A manual request already prepared keeps its old constant
    // until prepareManualCalibrationResult runs again.
    setCurrentCellConstant(m_currentCellConstant + kArrowStep);
}

void CondCalibrationExecutionController::manualCalibrationDownArrow() {
    setCurrentCellConstant(m_currentCellConstant - kArrowStep);
}

// Fills manualResultRequest from the sensor's present values and the chosen cell constant. Each
// refusal returns before the request is touched, so a request prepared earlier then remains as it
// was.
bool CondCalibrationExecutionController::prepareManualCalibrationResult(QObject* sensor) {
    logTrace() << logName("prepareManualCalibrationResult");
    auto* adapter = qobject_cast<SensorAdapter*>(sensor);
    // Preset for the case of a null or foreign object, where the condition ends before
    // valuesCurrent can give its own reason.
    QString why = QStringLiteral("no sensor");
    if (!adapter || !adapter->valuesCurrent(0, korvane::calculation::monotonicNowMs(), &why)) {
        logWarning() << "CondCalibration: the manual result is not taken, the sensor's values are not current ("
                     << why.toStdString() << ").";
        return false;
    }
    double conductance = adapter->valueForMode(constants::PARAMETER_CONDUCTANCE);
    // The value for the conductance mode is preferred; the sensor's general conductance steps in
    // when that one is not a number.
    if (std::isnan(conductance)) conductance = adapter->sensorValueConductance();
    const double temperature = adapter->sensorTemperature();
    if (std::isnan(conductance) || std::isnan(temperature)) {
        logWarning() << "CondCalibration: the manual result is not taken, the sensor reports no conductance or temperature.";
        return false;
    }
    // This also updates the manual conductance property, so the standard in the request is the
    // same rounded value that the property holds.
    const double standard = calculateManualConductanceValue(conductance, temperature, m_currentCellConstant);
    manualResultRequest.set_manual_cell_constant(m_currentCellConstant);
    manualResultRequest.set_manual_standard(standard);
    manualResultRequest.set_manual_standard_temp(temperature);
    manualResultRequest.set_manual_standard_unit(m_unit.toStdString());
    manualResultRequest.set_manual_temperature_compensation(m_tempComp.toStdString());
    manualResultRequest.set_manual_ref_temperature(m_refTemp.toStdString());
    return true;
}

double CondCalibrationExecutionController::calculateManualConductanceValue(double conductance, double temperature,
                                                                           double cell_constant) {
    namespace calc = korvane::calculation;
    // The conductance is divided by a million for the calculation: 1413 goes in as 0.001413. The
    // fields are filled by position, with 25 degrees and linear compensation as the starting
    // point.
    calc::CondCompensationInput input{static_cast<float>(conductance / 1000000.0),
                                      static_cast<float>(temperature),
                                      static_cast<float>(cell_constant),
                                      25.0f,
                                      kLinearCoefficient,
                                      calc::kCompensationLinear,
                                      calc::kModeConductivity,
                                      0.0f};
    // Only the manual procedure follows the sensor's own settings. "20" selects 20 degrees and
    // other text 25; "Non-linear" and "None" replace the compensation, while an unrecognised text
    // keeps it linear.
    if (!automaticProcedure()) {
        input.referenceTemperature = m_refTemp == QLatin1String("20") ? 20.0f : 25.0f;
        if (m_tempComp == QLatin1String("Non-linear"))
            input.compensationKind = calc::kCompensationNonLinear;
        else if (m_tempComp == QLatin1String("None"))
            input.compensationKind = 0;
    }
    // The factor brings the result to µS/cm, the unit the range is selected by: 1.413 becomes
    // 1413.
    const double microSiemens = calc::calcCompensatedConductivity(input) * 1000.0;
    // A divisor of zero marks a value outside the ranges and must not be divided by. For a range
    // with divisor 1000 and two decimals, 1413 would become 1.41.
    const calc::UnitRange range = calc::selectConductivityRange(microSiemens);
    // Outside every range the value stays in µS/cm.
    const double value =
        range.divisor == 0.0 ? microSiemens : calc::roundToDecimalPlaces(range.decimals, microSiemens / range.divisor);
    setManualConductanceValue(value);
    return value;
}

QString CondCalibrationExecutionController::kappaCalculationWithTemperature(double currentTemp) const {
    // Gives whole-number text without a unit, so 1412.6 reads "1413". The standard is fixed and
    // does not depend on the setting.
    return QString::number(korvane::calculation::standardConductivityAtTemperature(kStandard1413, currentTemp), 'f', 0);
}

}  // namespace korvane::frontend
