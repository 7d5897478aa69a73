#include "O2CalibrationStateMachine.h"

#include "calibration/CalibrationManagerBase.h"
#include "o2calibration/KeptRunSettlement.h"
#include "o2calibration/LyrRunRecord.h"
#include "measurement/calibration/LyrCalibrationExecutor.h"

#include "calculation/OxygenCalculation.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
using Holding = calib::SensorHolding;
using KeptFate = sensor::KeptResultFates::Fate;

namespace {

const std::string kTransferFailed = "O2 Calibration result transferring failed: ";

vexpb::Parameter* addParameter(vexpb::MeasurementData& data, const std::string& name, const std::string& unit,
                               double value) {
    auto* parameter = data.add_parameters();
    parameter->set_parameter_name(name);
    auto* mode = parameter->add_parameter_modes();
    mode->set_name(name);
    mode->set_unit(unit);
    mode->set_value(value);
    return parameter;
}

}  // namespace

double O2CalibrationStateMachine::meanTemperature(const O2CalStateMachineContext& run) {
    double sum = 0.0;
    int count = 0;
    for (const auto& reading : run.getReadings()) {
        if (const auto values = extractPartialPressureAndTemperature(reading)) {
            sum += values->temperature;
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / count;
}

std::shared_ptr<cal::CalibrationResult> O2CalibrationStateMachine::buildResult(O2CalStateMachineContext& run,
                                                                              double slope, double airPressure) const {
    const int rating = calculation::rateLyrSlopeAdjust(static_cast<float>(slope));
    const std::string now = calib::currentTimeText();
    const auto request = run.getInitRequest();
    auto result = std::make_shared<cal::CalibrationResult>();
    calib::stampRunResult(*result, request->user_id(), now);
    const std::string& versionId = result->header().itemversionuuid();
    const auto saved = run.getRuntimeSettings();

    o2pb::LyrCalibrationResult info;
    info.set_quality(static_cast<o2pb::CalibrationQuality>(rating));
    vexpb::LyrCalibrationDetails& details = *info.mutable_lyr_calibration_details();
    details.mutable_calib_device_info()->set_model("Trellium - Tessaro");
    details.mutable_calib_device_info()->set_reference_id(versionId);
    details.mutable_calib_device_info()->set_serial_no(request->calideviceinfo().serial_no());
    details.mutable_calib_device_info()->set_type(request->calideviceinfo().type());
    details.set_slope(slope);
    details.set_ts(now);
    details.set_quality(rating);
    details.set_is_valid(rating != 0);
    details.set_sensor_cap_name(saved->capName);
    details.set_sensor_cap_serial(saved->capSerial);
    auto* measurement = details.add_measurements();
    measurement->set_ts(now);
    measurement->set_tag("O2CalibrationPerformedAt");
    addParameter(*measurement, "AirPressure", "mbar", airPressure);
    addParameter(*measurement, "Temperature", "°C", meanTemperature(run));
    details.set_user_name(request->username());
    details.set_is_default(false);

    result->set_device_id(request->sensorid());
    result->set_calib_setting_version_id(request->o2calibrationsetting().header().itemversionuuid());
    result->set_calib_type(cal::kLyr);
    result->set_methodname("O2 Calibration");
    result->set_username(request->username());
    result->mutable_calib_data()->PackFrom(info);
    return result;
}

void O2CalibrationStateMachine::State_ResultReady_EnterCb(O2CalStateMachineContext& run) {
    const auto executor = run.getExecutor();
    run.setResult(buildResult(run, executor->GetSlope(), executor->GetAirPressure()));
    run.clearStatus();
}

// The cap checked, the result kept and its details written once, then, until it is stored, the
// run's own record looked up in the sensor, the settings after it (the new slope adjustment, or
// that of a calibration made elsewhere and in force since) and the store under its id; a retry
// skips what succeeded.
void O2CalibrationStateMachine::State_Transferring_TransferringResult_EnterCb(O2CalStateMachineContext& run) {
    const auto sensor = run.getSensor();
    const auto saved = run.getRuntimeSettings();
    dto::LyrRuntimeSettingsDto current;
    vex::VexApiStatus code = sensor->FetchLyrRuntimeSettings(current);
    if (code != vex::VexApiStatus::kSuccess) {
        failTransfer(run, cal::kFailed_SensorCommunication, kTransferFailed + "Failed to fetch sensor settings.", code);
        return;
    }
    if (current.capSerial != saved->capSerial && capWithheld(current)) {
        // Not known yet: the transfer can be retried once the sensor gives its cap.
        failTransfer(run, cal::kFailed_SensorCommunication, kTransferFailed + "The sensor does not give its cap yet.");
        return;
    }
    if (current.capSerial != saved->capSerial) {
        // Nothing more goes onto the cap fitted since; a retry could not transfer it.
        endOnCapChange(run, kTransferFailed);
        return;
    }
    const auto result = run.getResult();
    o2pb::LyrCalibrationResult info;
    result->calib_data().UnpackTo(&info);
    vexpb::LyrCalibrationDetails& details = *info.mutable_lyr_calibration_details();
    if (!run.isResultSentToSensor()) {
        // Kept first: should the run be cut once the sensor may hold it, the result is stored
        // when the backend is back (or the settings go back when the sensor did not take it).
        if (!keepResult(run, *result)) return;
        dto::LyrCalibrationDetailsDto record;
        record.completedAt = details.ts();
        record.userName = details.user_name();
        record.bDefault = details.is_default();
        record.bValid = details.is_valid();
        record.nQuality = details.quality();
        record.dSlopeAdjust = details.slope();
        record.capName = details.sensor_cap_name();
        record.capSerial = details.sensor_cap_serial();
        if (!details.calid().empty()) record.calId = details.calid();
        if (!sentToSensor(run, sensor->SetLyrCalibrationDetails(record),
                          kTransferFailed + "Failed to set calibration details to sensor.")) {
            if (run.getUnansweredWriteAt()) noteUnansweredWrite(run);
            return;
        }
    }
    if (!run.isResultPersisted()) {
        // The run's own record, known by what the run wrote: never a newer one made elsewhere.
        std::string calId;
        vex::VexApiStatus failed = vex::VexApiStatus::kSuccess;
        const Holding found = findOwnLyrRecord(*sensor, details, calId, &failed);
        if (found == Holding::kHeld) {
            dto::LyrRuntimeSettingsDto calibrated = *saved;
            calibrated.slopeAdjust = run.getExecutor()->GetSlope();
            if (!writeTransferSettings(run, *sensor, calibrated)) return;
        } else if (found == Holding::kTaken || (found == Holding::kNotHeld && !run.getUnansweredWriteAt())) {
            // Not after an unanswered write: the sensor may take the run's record still.
            if (!followCalibrationInForce(run, *sensor, *saved)) return;
        }
        if (!ownRecordFound(run, found, failed, [&] { settleKeptResult(run, *result, KeptFate::NOT_TAKEN); },
                            "State_Transferring_TransferringResult_EnterCb::FetchCalibrationList error!")) {
            return;
        }
        result->set_sensor_calibration_internal_id(calId);
        details.set_calid(calId);
        result->mutable_calib_data()->PackFrom(info);
        if (!storeResult(run, result, kTransferFailed + "Failed to persist calibration result in DB.")) return;
        if (found == Holding::kTaken) {
            settleKeptResult(run, *result, KeptFate::STORED, true);
            endWithForeignCalibration(run, true);
            return;
        }
        settleKeptResult(run, *result, KeptFate::STORED);
    }
    // The sensor works with the result and the history holds it: nothing more to settle.
    dropKeptSettings(run);
    run.clearStatus();
    TransitionToAsync(cal::kSucceeded);
}

// The kept record tells whoever settles it that the sensor may take the result still.
void O2CalibrationStateMachine::noteUnansweredWrite(O2CalStateMachineContext& run) {
    if (!savedSettingsStore || !owning) return;
    std::lock_guard<std::mutex> guard(sensorWrites);
    KeptO2Calibration record = keptRecord;
    record.set_unanswered_write_at(sensor::KeptResultFates::now());
    if (savedSettingsStore->save(run.getInitRequest()->sensorid(), record).empty()) keptRecord = record;
}

bool O2CalibrationStateMachine::writeTransferSettings(O2CalStateMachineContext& run, vex::VexLyrSensor& sensor,
                                                      const dto::LyrRuntimeSettingsDto& settings) {
    std::unique_lock<std::mutex> guard(sensorWrites);
    if (const std::string why = noteWrite(run, settings); !why.empty()) {
        guard.unlock();
        failTransfer(run, cal::kFailed_InternalError, kTransferFailed + "Failed to keep the sensor settings: " + why);
        return false;
    }
    const vex::VexApiStatus code = sensor.SetLyrRuntimeSettings(settings);
    guard.unlock();
    if (code == vex::VexApiStatus::kSuccess) return true;
    failTransfer(run, cal::kFailed_SensorCommunication, kTransferFailed + "Failed to set sensor settings.", code);
    return false;
}

// Another client's calibration is in force: the sensor works with it, and what the run's end
// writes back is the same.
bool O2CalibrationStateMachine::followCalibrationInForce(O2CalStateMachineContext& run, vex::VexLyrSensor& sensor,
                                                         const dto::LyrRuntimeSettingsDto& saved) {
    const auto following = followingCalibrationInForce(sensor, saved);
    if (!following) {
        failTransfer(run, cal::kFailed_SensorCommunication,
                     kTransferFailed + "Failed to read the calibration in force in the sensor.");
        return false;
    }
    if (!writeTransferSettings(run, sensor, *following)) return false;
    run.setRuntimeSettings(std::make_shared<const dto::LyrRuntimeSettingsDto>(*following));
    return true;
}

}  // namespace korvane::o2cal
