/*
 * Turns a finished pH run into a stored calibration result and moves it to the sensor. On entry to
 * the result-ready state the calculator's outcome and the init request are packed into a
 * CalibrationResult, which the run context then holds. The transferring state unpacks that result,
 * writes its details to the sensor, looks among the sensor's records for the one this run wrote,
 * and stores the result with the id found there. The user name, completion time and slope and
 * offset, or the default flag, serve as the mark for that search, so they must reach the sensor
 * just as they stand in the payload.
 */
#include "PhCalibrationStateMachine.h"

#include "calibration/CalibrationManagerBase.h"

namespace korvane::phcal {

namespace cal = proto::korvane::ds::calibration;
namespace dto = tessaro::vex::dto;
namespace vex = core::lib::measurement::vex;
using proto::korvane::ds::phcal::PhCalibrationResultInfo;
using Holding = sensor::LeftCalibrationResults::Holding;

namespace {

// Neither calid nor the run-wide manual temperature flag is filled in here: the transfer adds both
// later, the flag before the sensor write and the id once the record is found.
PhCalibrationResultInfo resultInfo(const proto::korvane::ds::phcal::PhCalibrationInitRequest& request,
                                   const PhCalculatorResult& outcome, const std::string& now) {
    PhCalibrationResultInfo info;
    auto& payload = *info.mutable_payload();
    payload.set_username(request.username());
    payload.set_completedat(now);
    payload.mutable_device()->set_type(request.calideviceinfo().type());
    payload.mutable_device()->set_serial_no(request.calideviceinfo().serial_no());
    payload.set_bdefault(outcome.isDefault);
    payload.set_bvalid(outcome.valid);
    payload.set_nquality(outcome.quality);
    payload.set_dslope(outcome.slope);
    payload.set_doffset(outcome.offset);
    payload.set_buffersetname(outcome.buffersetName);
    payload.set_comment(outcome.comment);
    payload.set_bhmkcal(outcome.hmkCalibration);
    payload.set_bhmkactive(outcome.hmkActive);
    for (const auto& point : outcome.points) {
        auto& measurement = *payload.add_measurements();
        measurement.set_drefphvalue(point.refPh);
        measurement.set_dreftemperature(point.refTemperature);
        measurement.set_drawvalue(point.rawValue);
        measurement.set_dtemperature(point.temperature);
        // Set to false for each point; whether the run used manual compensation is kept once, on
        // the result and later on the payload.
        measurement.set_bmanualtemperature(false);
    }
    return info;
}

// Copies what the sensor is to keep. The comment stays in the payload alone, and calid is left out
// because it is known only after the sensor holds the record.
dto::PhCalibrationDetailsDto detailsOf(const proto::korvane::ds::phcal::PhPayloadData& payload) {
    dto::PhCalibrationDetailsDto details;
    details.completedAt = payload.completedat();
    details.userName = payload.username();
    details.device.type = payload.device().type();
    details.device.serial_no = payload.device().serial_no();
    details.bDefault = payload.bdefault();
    details.bValid = payload.bvalid();
    details.nQuality = payload.nquality();
    details.dSlope = payload.dslope();
    details.dOffset = payload.doffset();
    details.buffersetName = payload.buffersetname();
    details.bHmkCal = payload.bhmkcal();
    details.bHmkActive = payload.bhmkactive();
    for (const auto& measurement : payload.measurements()) {
        dto::PhCalibMeasurementDto entry;
        entry.dRefPhValue = measurement.drefphvalue();
        entry.dRefTemperature = measurement.dreftemperature();
        entry.dRawValue = measurement.drawvalue();
        entry.dTemperature = measurement.dtemperature();
        entry.bManualTemperature = measurement.bmanualtemperature();
        details.measurements.push_back(entry);
    }
    return details;
}

// What tells the run's record among the sensor's: what the run wrote. A return to the default
// is told by its flag alone: the sensor keeps its own default values, the run none.
std::vector<double> markedValues(bool isDefault, double slope, double offset) {
    if (isDefault) return {1.0};
    // A slope of -58.2 and an offset of 3.1 give {-58.2, 3.1, 0.0}: three values where a default
    // gives one, so the two kinds never yield the same list.
    return {slope, offset, 0.0};
}

sensor::RecordMark markOf(const proto::korvane::ds::phcal::PhPayloadData& payload) {
    return {payload.username(), payload.completedat(), markedValues(payload.bdefault(), payload.dslope(), payload.doffset())};
}

// Must list the same fields in the same order as the payload's mark above; a field added to one
// alone would stop a run's record from matching.
sensor::RecordMark markOf(const dto::PhCalibrationDetailsDto& record) {
    return {record.userName, record.completedAt, markedValues(record.bDefault, record.dSlope, record.dOffset)};
}

// Where the sensor's records hold the run's; calId names it when found.
Holding findOwnRecord(vex::VexpHSensor& sensor, const proto::korvane::ds::phcal::PhPayloadData& payload,
                      std::string& calId, vex::VexApiStatus* failed = nullptr) {
    return sensor::findRunRecord<dto::PhCalibrationDetailsDto>(
        sensor, [&](const std::string& id, dto::PhCalibrationDetailsDto& details) {
            return sensor.FetchPhCalibrationDetails(id, details);
        },
        [](const dto::PhCalibrationDetailsDto& record) { return markOf(record); }, markOf(payload), calId,
        static_cast<dto::PhCalibrationDetailsDto*>(nullptr), failed);
}

// The sensor's id for the calibration, in the result and in its payload.
void setCalibrationId(cal::CalibrationResult& result, PhCalibrationResultInfo& info, const std::string& calId) {
    // The payload's id is set before packing, since PackFrom serializes a copy and later changes
    // to info would not reach the result.
    result.set_sensor_calibration_internal_id(calId);
    info.mutable_payload()->set_calid(calId);
    result.mutable_calib_data()->PackFrom(info);
}

}  // namespace

// Asks the same question as the transfer but from a result alone, without a run. A missing sensor
// or one that is not a pH sensor gives kUnknown, and the result is changed only when the record is
// found.
Holding PhCalibrationStateMachine::sensorHolds(vex::VexSensorManager& sensors, cal::CalibrationResult& result) {
    const auto sensor = std::dynamic_pointer_cast<vex::VexpHSensor>(sensors.GetSensor(result.device_id()));
    if (!sensor) return Holding::kUnknown;
    PhCalibrationResultInfo info;
    result.calib_data().UnpackTo(&info);
    std::string calId;
    const Holding holding = findOwnRecord(*sensor, info.payload(), calId);
    if (holding == Holding::kHeld || holding == Holding::kTaken) setCalibrationId(result, info, calId);
    return holding;
}

// The time is read once, so the result's stamp and the payload's completion time, which is part of
// the mark, carry the same text.
std::shared_ptr<cal::CalibrationResult> PhCalibrationStateMachine::buildResult(PhCalStateMachineContext& run) const {
    const std::string now = calib::currentTimeText();
    const auto request = run.getInitRequest();
    PhCalculatorResult outcome;
    run.getExecutor()->GetResult(outcome);

    auto result = std::make_shared<cal::CalibrationResult>();
    calib::stampRunResult(*result, request->user_id(), now);
    result->set_device_id(request->sensorid());
    result->set_calib_setting_version_id(request->calibration_settings_id());
    result->set_calib_type(cal::kPh);
    result->set_methodname("pH Calibration");
    result->set_username(request->username());
    result->mutable_calib_data()->PackFrom(resultInfo(*request, outcome, now));
    result->set_ismanualtemperaturecomp(request->ismanualtemperaturecomp());
    return result;
}

void PhCalibrationStateMachine::State_ResultReady_EnterCb(PhCalStateMachineContext& run) {
    run.setResult(buildResult(run));
    run.clearStatus();
}

// The result kept, the details once, then the sensor's calibration id and the store; a retry
// skips what succeeded. A kept result outlives a cut between the sensor write and the store.
void PhCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb(PhCalStateMachineContext& run) {
    const auto result = run.getResult();
    PhCalibrationResultInfo info;
    result->calib_data().UnpackTo(&info);
    if (!run.isResultSentToSensor()) {
        // The flag goes into info first and is then packed back, so the kept result and the one
        // stored later both contain it.
        info.mutable_payload()->set_ismanualtemperaturecomp(result->ismanualtemperaturecomp());
        result->mutable_calib_data()->PackFrom(info);
        const auto deadline = recordWriteDeadline(run);
        // Keeping comes before the sensor write: if it fails, the run fails with
        // kFailed_InternalError and the sensor has not been touched.
        if (!accepted.keep(result)) {
            failTransfer(run, cal::kFailed_InternalError,
                         "pH Calibration result transfer failed: " + accepted.notKeptText());
            return;
        }
        if (!sentToSensor(run, run.getSensor()->SetpHCalibrationDetails(detailsOf(info.payload()), deadline),
                          "pH Calibration result transfer failed: Failed to set calibration details to sensor.")) {
            return;
        }
    }
    // The run's own record, known by what the run wrote: never a newer one made elsewhere.
    std::string calId;
    vex::VexApiStatus failed = vex::VexApiStatus::kSuccess;
    const Holding found = findOwnRecord(*run.getSensor(), info.payload(), calId, &failed);
    // Without the run's own record there is no id to store, so the step ends here and the result
    // is not persisted.
    if (!ownRecordFound(run, found, failed, [this] { accepted.notTaken(); })) return;
    setCalibrationId(*result, info, calId);
    // The id is already in the result at this point, so the stored copy names the sensor's record.
    // A retry after a successful store skips the call and goes on.
    if (!run.isResultPersisted() && !storeResult(run, result, "pH Calibration result persist failed.")) return;
    accepted.stored(found == Holding::kTaken);
    // With kTaken the result is stored like any other, but the run ends through
    // endWithForeignCalibration instead of kSucceeded.
    if (found == Holding::kTaken) {
        endWithForeignCalibration(run, true);
        return;
    }
    run.clearStatus();
    TransitionToAsync(cal::kSucceeded);
}

}  // namespace korvane::phcal
