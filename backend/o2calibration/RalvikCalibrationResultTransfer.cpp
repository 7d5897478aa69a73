#include "RalvikCalibrationStateMachine.h"

#include "sensors/CalibrationDetailsConversions.h"

#include "helpers/CalibrationNames.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"

#include <thread>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

namespace {
const std::string kTransferFailed = "BOD Calibration result transferring failed: ";
const std::string kListFailed = "BOD Calibration FetchCalibrationList failed: Failed to FetchCalibrationList.";
}  // namespace

void RalvikCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb(O2CalStateMachineContext& run) {
    transferThroughIdleSensor(
        run, [&] { return noteNewestCalibration(run) && acceptOnProbe(run); },
        [this](const StepRun& step) { waitForSensorIdleTask(step); }, [&] { return storeNewCalibration(run); },
        kTransferFailed, "Unknown error while starting idle wait task.");
}

// The probe's newest calibration before the accept; none when its history is empty.
bool RalvikCalibrationStateMachine::noteNewestCalibration(O2CalStateMachineContext& run) {
    dto::CalibrationListDto list;
    const vex::VexApiStatus code = run.getBodSensor()->FetchCalibrationList(list);
    if (code != vex::VexApiStatus::kSuccess) {
        failTransfer(run, cal::kFailed_SensorCommunication, kListFailed, code);
        return false;
    }
    run.setPreviousSensorCalibrationId(list.payload.empty() ? "" : list.payload.front());
    return true;
}

bool RalvikCalibrationStateMachine::acceptOnProbe(O2CalStateMachineContext& run) {
    return sentToSensor(run, run.getBodSensor()->SetBodSensorCalibrationDetails(acceptRecord<dto::BodCalibrationDetailsDto>(run)),
                        kTransferFailed + "Failed to set calibration details to sensor.");
}

// Reads the calibration the accept created and stores it; the one noted before never counts.
bool RalvikCalibrationStateMachine::storeNewCalibration(O2CalStateMachineContext& run) {
    const auto probe = run.getBodSensor();
    dto::CalibrationListDto list;
    vex::VexApiStatus code = probe->FetchCalibrationList(list);
    if (code != vex::VexApiStatus::kSuccess || list.payload.empty()) {
        // An empty history is the sensor's answer: its code (success) becomes the last sensor error.
        run.setSensorCommErrorCode(static_cast<std::int32_t>(code));
        failTransfer(run, cal::kFailed_SensorCommunication, kListFailed, code);
        return false;
    }
    const std::string calId = list.payload.front();
    if (!isNewSensorCalibration(run, calId, kTransferFailed)) return false;
    dto::BodCalibrationDetailsDto details;
    code = probe->FetchBodCalibrationDetails(calId, details);
    if (code != vex::VexApiStatus::kSuccess) {
        failTransfer(run, cal::kFailed_SensorCommunication, "BOD Calibration FetchBodCalibrationDetails failed.", code);
        return false;
    }
    // The cap is the one read at initialisation, not the one the record names.
    proto::korvane::ds::bodcal::BodCalibrationResultInfo info = sensor::toBodResultInfo(details);
    const auto cap = run.getBodRuntimeSettings();
    info.mutable_payload()->set_cap_name(cap ? cap->capName : "");
    info.mutable_payload()->set_cap_serial(cap ? cap->capSerial : "");
    // The point this run ordered, and the instrument it ran on, as the other kinds store them.
    const auto request = run.getInitRequest();
    info.mutable_payload()->set_zero_cal(request->o2calibrationsetting().zero_cal());
    if (request->has_calideviceinfo()) {
        info.mutable_payload()->mutable_device()->set_type(request->calideviceinfo().type());
        info.mutable_payload()->mutable_device()->set_serial_no(request->calideviceinfo().serial_no());
    }

    auto result = std::make_shared<cal::CalibrationResult>();
    calib::stampRunResult(*result, request->user_id(), calib::currentTimeText());
    result->set_sensor_calibration_internal_id(calId);
    result->mutable_calib_data()->PackFrom(info);
    result->set_device_id(request->sensorid());
    result->set_calib_setting_version_id(request->o2calibrationsetting().header().itemversionuuid());
    result->set_calib_type(cal::kBod);
    result->set_methodname(std::string(korvane::vex::method_names::kBod));
    result->set_username(request->username());
    return storeResult(run, result, kTransferFailed + "Failed to persist calibration result in DB.");
}

void RalvikCalibrationStateMachine::waitForSensorIdleTask(const StepRun& step) {
    const auto run = getContext();
    const auto probe = run->getBodSensor();
    for (int poll = 1; poll <= timing.bodIdlePolls; ++poll) {
        if (step.cancelled()) return;
        const auto started = std::chrono::steady_clock::now();
        dto::BodCalibStatusDto status;
        const vex::VexApiStatus code = probe->GetBodCalibrationStatus(status);
        if (code != vex::VexApiStatus::kSuccess) {
            if (!step.cancelled()) run->setSensorCommErrorCode(static_cast<std::int32_t>(code));
            failStep(*run, step, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
                 kTransferFailed + "Failed to fetch calibration status while waiting for idle.");
            return;
        }
        if (status.state == "IDLE") {
            if (step.cancelled()) return;
            run->setSensorCalibrationIdle(true);
            TransitionToAsync(cal::kTransferring_TransferringResult, step.generation);
            return;
        }
        if (status.state == "CAL_ERROR") {
            reportProbeError(*run, step, cal::kCalibrating_StepFailed, status.error);
            return;
        }
        std::this_thread::sleep_until(started + timing.bodPollInterval);
    }
    failStep(*run, step, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
         kTransferFailed + "Sensor did not reach idle state within timeout.");
}

}  // namespace korvane::o2cal
