#include "condcalibration/CondCalibrationStateMachine.h"

#include "calibration/CalibrationManagerBase.h"
#include "condcalibration/CellConstantWindow.h"
#include "condcalibration/CondResultRecords.h"
#include "measurement/calibration/CondCalibrationExecutor.h"

#include "dto/LiveDataRecords.h"

namespace korvane::condcal {

namespace cal = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
namespace dto = tessaro::vex::dto;
namespace vex = core::lib::measurement::vex;
using Holding = sensor::LeftCalibrationResults::Holding;

namespace {

// The sensor leaves its defaults; a manual cell constant takes effect only through this write.
vex::VexApiStatus makeSettingsFollow(vex::VexConductivitySensor& sensor, bool manual, double cellConstant) {
    dto::CondSettingsDto settings;
    auto status = sensor.GetCondSettings(settings);
    if (status == vex::VexApiStatus::kSuccess) {
        settings.isOnDefault = false;
        settings.useManualSetCellConstant = manual;
        if (manual) settings.manualSetCellConstant = cellConstant;
        status = sensor.UpdateCondSettings(settings);
    }
    return status;
}

void setCalibrationId(cal::CalibrationResult& result, condpb::CondCalibrationResultInfo& info, const std::string& calId) {
    result.set_sensor_calibration_internal_id(calId);
    info.mutable_payload()->set_calid(calId);
    result.mutable_calib_data()->PackFrom(info);
}

// What tells the run's record among the sensor's: what the run wrote and the sensor keeps (the
// default flag, the valid flag, the cell constant). A return to the default is told by its flag
// alone: the sensor keeps its own default value; a cell constant outside the valid range is not
// kept by the sensor either.
std::vector<double> markedValues(bool isDefault, bool valid, double cellConstant) {
    if (isDefault) return {1.0};
    if (!valid) return {0.0, 0.0};
    return {0.0, 1.0, cellConstant};
}

sensor::RecordMark markOf(const condpb::CondPayloadData& payload) {
    return {payload.username(), payload.completedat(),
            markedValues(payload.bdefault(), payload.bvalid(), payload.cellconstant())};
}

sensor::RecordMark markOf(const dto::CondCalibrationDetailsDto& record) {
    return {record.userName, record.completedAt, markedValues(record.bDefault, record.bValid, record.cellConstant)};
}

// Where the sensor's records hold the run's; calId names it when found.
Holding findOwnRecord(vex::VexConductivitySensor& sensor, const condpb::CondPayloadData& payload, std::string& calId,
                      vex::VexApiStatus* failed = nullptr) {
    return sensor::findRunRecord<dto::CondCalibrationDetailsDto>(
        sensor, [&](const std::string& id, dto::CondCalibrationDetailsDto& details) {
            return sensor.FetchCondSensorCalibrationDetails(id, details);
        },
        [](const dto::CondCalibrationDetailsDto& record) { return markOf(record); }, markOf(payload), calId,
        static_cast<dto::CondCalibrationDetailsDto*>(nullptr), failed);
}

// Conductance of the newest reading and mean temperature of all readings that carry both.
CondReading summarise(const std::vector<CondCalStateMachineContext::ReadingPtr>& readings) {
    CondReading last{0.0, 0.0};
    double temperatureSum = 0.0;
    int counted = 0;
    for (const auto& reading : readings) {
        CondReading values;
        if (!reading || !CondCalibrationStateMachine::extractConductanceAndTemperature(*reading, values)) continue;
        last = values;
        temperatureSum += values.second;
        ++counted;
    }
    return {last.first, counted > 0 ? temperatureSum / counted : 0.0};
}

}  // namespace

Holding CondCalibrationStateMachine::sensorHolds(vex::VexSensorManager& sensors, cal::CalibrationResult& result) {
    const auto sensor = std::dynamic_pointer_cast<vex::VexConductivitySensor>(sensors.GetSensor(result.device_id()));
    if (!sensor) return Holding::kUnknown;
    condpb::CondCalibrationResultInfo info;
    result.calib_data().UnpackTo(&info);
    const auto& kept = info.payload();
    std::string calId;
    const Holding holding = findOwnRecord(*sensor, kept, calId);
    if (holding == Holding::kNotHeld || holding == Holding::kUnknown) return holding;
    // The settings follow the calibration in force only.
    if (holding == Holding::kHeld &&
        makeSettingsFollow(*sensor, !kept.bautocal(), kept.cellconstant()) != vex::VexApiStatus::kSuccess) {
        return Holding::kUnknown;
    }
    setCalibrationId(result, info, calId);
    return holding;
}

std::shared_ptr<cal::CalibrationResult> CondCalibrationStateMachine::buildResult(CondCalStateMachineContext& run) const {
    const auto request = run.getInitRequest();
    const auto executor = run.getExecutor();
    const std::string now = calib::currentTimeText();
    const float cellConstant = executor->GetCellConstant();
    const bool valid = cellConstantWindow(*request).contains(cellConstant);
    const CondReading summary = summarise(run.getReadings());

    condpb::CondCalibrationResultInfo info;
    auto& payload = *info.mutable_payload();
    payload.set_cellconstant(cellConstant);
    payload.set_completedat(now);
    payload.set_bvalid(valid);
    payload.set_nquality(valid ? 1 : 0);
    payload.set_username(request->username());
    payload.set_calibstandard(executor->GetStandardValue());
    payload.set_calibstandardtemp(executor->GetCalibrationTemperature());
    payload.set_bautocal(true);
    payload.set_temperaturecompensation("Linear");
    payload.set_reftemperature("25");
    payload.set_calibstandardunit("µS/cm");
    addPerformedAtMeasurement(payload, now, {"Conductance", "µS", summary.first}, summary.second);
    return newRunResult(*request, info, now);
}

void CondCalibrationStateMachine::State_ResultReady_EnterCb(CondCalStateMachineContext& run) {
    if (!run.getExecutor()->IsAutoCalibration()) return;
    run.setResult(buildResult(run));
    run.clearStatus();
}

// Each write that succeeded is skipped by a retry: the result kept, details, then list id and
// store, then settings. A kept result outlives a cut between the sensor write and the store.
void CondCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb(CondCalStateMachineContext& run) {
    const auto result = run.getResult();
    if (!result) {
        failTransfer(run, cal::kFailed_InternalError, "Cond Calibration transfer failed: No result.");
        return;
    }
    condpb::CondCalibrationResultInfo info;
    result->calib_data().UnpackTo(&info);
    if (!run.isResultSentToSensor()) {
        const auto request = run.getInitRequest();
        auto& payload = *info.mutable_payload();
        payload.mutable_device()->set_type(request->calideviceinfo().type());
        payload.mutable_device()->set_serial_no(request->calideviceinfo().serial_no());
        result->mutable_calib_data()->PackFrom(info);
        const auto deadline = recordWriteDeadline(run);
        if (!accepted.keep(result)) {
            failTransfer(run, cal::kFailed_InternalError,
                         "Cond Calibration result transferring failed: " + accepted.notKeptText());
            return;
        }
        if (!sentToSensor(run, run.getSensor()->SetCondSensorCalibrationDetails(detailsOf(info.payload()), deadline),
                          "Cond Calibration result transferring failed: Failed to set calibration details to sensor.")) {
            return;
        }
    }
    if (!run.isResultPersisted()) {
        // The run's own record, known by what the run wrote: never a newer one made elsewhere.
        std::string calId;
        vex::VexApiStatus failed = vex::VexApiStatus::kSuccess;
        const Holding found = findOwnRecord(*run.getSensor(), info.payload(), calId, &failed);
        if (!ownRecordFound(run, found, failed, [this] { accepted.notTaken(); })) return;
        setCalibrationId(*result, info, calId);
        if (!storeResult(run, result, "Cond Calibration result persist failed.")) return;
        if (found == Holding::kTaken) {
            // The settings stay with the calibration in force.
            accepted.stored(true);
            endWithForeignCalibration(run, true);
            return;
        }
    }
    if (!run.isSensorSettingsUpdated()) {
        if (!updateSensorSettings(run, info)) return;
        run.setSensorSettingsUpdated(true);
    }
    accepted.stored();
    run.clearStatus();
    TransitionToAsync(cal::kSucceeded);
}

bool CondCalibrationStateMachine::updateSensorSettings(CondCalStateMachineContext& run,
                                                       const condpb::CondCalibrationResultInfo& info) {
    const auto status = makeSettingsFollow(*run.getSensor(), !run.getExecutor()->IsAutoCalibration(),
                                           info.payload().cellconstant());
    if (status == vex::VexApiStatus::kSuccess) return true;
    failTransfer(run, cal::kFailed_SensorCommunication,
                 "Cond Calibration transfer failed: Failed to update conductivity settings of sensor.", status);
    return false;
}

}  // namespace korvane::condcal
