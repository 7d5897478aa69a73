/*
 * Moves a finished BOD calibration onto the probe and into the database. The entry callback notes
 * the newest calibration on the probe, keeps the run's result and orders the accept; a polling
 * task then waits for the probe to become idle and requests the transferring state again, after
 * which the new record is read back and stored. The run's record is recognised by the user, time
 * and point of the kept result, so these must match what the accept sent. sensorHolds uses the
 * same search to settle a kept result against the probe.
 */
#include "RalvikCalibrationStateMachine.h"

#include "sensors/CalibrationDetailsConversions.h"

#include "helpers/CalibrationNames.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"

#include <algorithm>
#include <thread>

namespace korvane::o2cal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;

using Holding = sensor::LeftCalibrationResults::Holding;
using BodResultInfo = proto::korvane::ds::bodcal::BodCalibrationResultInfo;

namespace {
const std::string kTransferFailed = "BOD Calibration result transferring failed: ";
// Shared by the list read before the accept and the one after it; the status code passed alongside
// tells the cause.
const std::string kListFailed = "BOD Calibration FetchCalibrationList failed: Failed to FetchCalibrationList.";

// The run's result as the accept leaves it, with what the run adds to the probe's record: the
// cap read at initialisation (not the one the record names), the point it ordered and the
// instrument it ran on, as the other kinds store them.
std::shared_ptr<cal::CalibrationResult> acceptedResult(const O2CalStateMachineContext& run,
                                                       const dto::BodCalibrationDetailsDto& accept) {
    const auto request = run.getInitRequest();
    BodResultInfo info;
    auto& payload = *info.mutable_payload();
    // Completion time and user name are what findOwnRecord later searches by, so they are taken
    // from the accept itself and not from the request.
    payload.set_completedat(accept.completedAt);
    payload.set_username(accept.userName);
    const auto cap = run.getBodRuntimeSettings();
    // A run without cap settings stores empty cap fields instead of failing.
    payload.set_cap_name(cap ? cap->capName : "");
    payload.set_cap_serial(cap ? cap->capSerial : "");
    payload.set_zero_cal(request->o2calibrationsetting().zero_cal());
    if (request->has_calideviceinfo()) {
        payload.mutable_device()->set_type(request->calideviceinfo().type());
        payload.mutable_device()->set_serial_no(request->calideviceinfo().serial_no());
    }
    auto result = std::make_shared<cal::CalibrationResult>();
    calib::stampRunResult(*result, request->user_id(), accept.completedAt);
    result->mutable_calib_data()->PackFrom(info);
    result->set_device_id(request->sensorid());
    result->set_calib_setting_version_id(request->o2calibrationsetting().header().itemversionuuid());
    result->set_calib_type(cal::kBod);
    result->set_methodname(std::string(korvane::vex::method_names::kBod));
    result->set_username(request->username());
    return result;
}

// Where the probe's records hold the run's: what the accept wrote (its time and user, and no
// return to the default) and the point the run measured, where the record names its own;
// calId and record name it when found.
Holding findOwnRecord(vex::VexBodSensor& probe, const BodResultInfo& kept, std::string& calId,
                      dto::BodCalibrationDetailsDto& record, vex::VexApiStatus* failed = nullptr) {
    // The point is compared as a number, 1.0 for a zero calibration and 0.0 otherwise.
    const bool zero = kept.payload().zero_cal();
    return sensor::findAcceptedRecord<dto::BodCalibrationDetailsDto>(
        probe,
        [&](const std::string& id, dto::BodCalibrationDetailsDto& details) {
            return probe.FetchBodCalibrationDetails(id, details);
        },
        kept.payload().username(), kept.payload().completedat(), {zero ? 1.0 : 0.0},
        [zero](const dto::BodCalibrationDetailsDto& details) {
            // A record that does not name its point takes the run's and so agrees with it. For a
            // zero run the expected value is 1.0: a record without zeroCal gives 1.0, one with
            // zeroCal false gives 0.0 and differs.
            return std::vector<double>{details.zeroCal.value_or(zero) ? 1.0 : 0.0};
        },
        calId, record, failed);
}

// The probe's record under the run's own parts of the kept result.
void completeWith(cal::CalibrationResult& result, const dto::BodCalibrationDetailsDto& record, const std::string& calId) {
    // Unpacked before anything is written, because PackFrom below replaces the data these parts
    // come from.
    BodResultInfo kept;
    result.calib_data().UnpackTo(&kept);
    BodResultInfo info = sensor::toBodResultInfo(record);
    auto& payload = *info.mutable_payload();
    payload.set_cap_name(kept.payload().cap_name());
    payload.set_cap_serial(kept.payload().cap_serial());
    payload.set_zero_cal(kept.payload().zero_cal());
    // Without a device in the kept result, the device part stays as the conversion of the record
    // left it.
    if (kept.payload().has_device()) {
        payload.mutable_device()->set_type(kept.payload().device().type());
        payload.mutable_device()->set_serial_no(kept.payload().device().serial_no());
    }
    result.set_sensor_calibration_internal_id(calId);
    result.mutable_calib_data()->PackFrom(info);
}
}  // namespace

// Answers kUnknown as long as the probe cannot decide: another calibration type, no BOD probe
// under that device id, a failed status call or an accept still in progress. The result is
// completed for kHeld and kTaken and left unchanged otherwise.
Holding RalvikCalibrationStateMachine::sensorHolds(vex::VexSensorManager& sensors, cal::CalibrationResult& result) {
    if (result.calib_type() != cal::kBod) return Holding::kUnknown;
    // The cast gives null for a sensor of another kind as well as for a null pointer, so one test
    // covers both.
    const auto probe = std::dynamic_pointer_cast<vex::VexBodSensor>(sensors.GetSensor(result.device_id()));
    if (!probe) return Holding::kUnknown;
    dto::BodCalibStatusDto state;
    if (probe->GetBodCalibrationStatus(state) != vex::VexApiStatus::kSuccess || state.state == "ACCEPT_IN_PROGRESS") {
        return Holding::kUnknown;
    }
    BodResultInfo kept;
    result.calib_data().UnpackTo(&kept);
    std::string calId;
    dto::BodCalibrationDetailsDto record;
    const Holding holding = findOwnRecord(*probe, kept, calId, record);
    if (holding == Holding::kHeld || holding == Holding::kTaken) completeWith(result, record, calId);
    return holding;
}

void RalvikCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb(O2CalStateMachineContext& run) {
    // True when the probe answers and still stands at CALPOINT_DONE; a failed status call counts
    // as no.
    const auto waitsForAccept = [&] {
        dto::BodCalibStatusDto state;
        return run.getBodSensor()->GetBodCalibrationStatus(state) == vex::VexApiStatus::kSuccess &&
               state.state == "CALPOINT_DONE";
    };
    // Settled before anything is sent: if the earlier accept did not land, the kept result is
    // marked as not taken and the transfer stops here.
    if (acceptNeverLanded(run, waitsForAccept, [this] { accepted.notTaken(); })) return;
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
    // front() is undefined on an empty list, hence the test. The noted id is the mark against
    // which storeNewCalibration expects something new.
    run.setPreviousSensorCalibrationId(list.payload.empty() ? "" : list.payload.front());
    return true;
}

// Keeps the run's result, then orders the accept; a cut from here on leaves the kept result to
// be decided by the probe.
bool RalvikCalibrationStateMachine::acceptOnProbe(O2CalStateMachineContext& run) {
    // Built once and used for both the kept result and the probe, so the two carry the same time
    // and user name.
    const auto accept = acceptRecord<dto::BodCalibrationDetailsDto>(run);
    const auto deadline = recordWriteDeadline(run);
    // Keeping comes before sending. If it fails, nothing is ordered, since a cut after the accept
    // would leave no kept result to compare with the probe.
    if (!accepted.keep(acceptedResult(run, accept))) {
        failTransfer(run, cal::kFailed_InternalError,
                     kTransferFailed + accepted.notKeptText());
        return false;
    }
    return sentToSensor(run, run.getBodSensor()->SetBodSensorCalibrationDetails(accept, deadline),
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
    // A cheap check on the newest id, made before the search through the records; a new id alone
    // does not prove that the record is the run's, which findOwnRecord decides.
    if (!isNewSensorCalibration(run, list.payload.front(), kTransferFailed)) return false;
    // The run's own record, known by what the accept wrote: never a newer one made elsewhere.
    BodResultInfo kept;
    accepted.toStore("")->calib_data().UnpackTo(&kept);
    std::string calId;
    dto::BodCalibrationDetailsDto details;
    // Filled by the search, so that an undecided outcome is reported with the code of the call
    // that failed.
    vex::VexApiStatus failed = vex::VexApiStatus::kSuccess;
    const Holding found = findOwnRecord(*probe, kept, calId, details, &failed);
    if (found == Holding::kUnknown) {
        failTransfer(run, cal::kFailed_SensorCommunication, "BOD Calibration FetchBodCalibrationDetails failed.", failed);
        return false;
    }
    if (found == Holding::kNotHeld) {
        // An unanswered write is considered first; past this point the kept result is given up as
        // not taken and the run ends on a foreign calibration.
        if (unansweredWriteNotShown(run)) return false;
        accepted.notTaken();
        endWithForeignCalibration(run, false);
        return false;
    }
    const auto result = accepted.toStore(calib::currentTimeText());
    completeWith(*result, details, calId);
    if (!storeResult(run, result, kTransferFailed + "Failed to persist calibration result in DB.")) return false;
    // Follows the successful store. If storing fails, the method has already returned and the kept
    // result is not marked as stored.
    accepted.stored(*run.getResult(), found == Holding::kTaken);
    // The run's record was found and is stored, yet the run still ends on the foreign calibration
    // and does not complete normally; true tells this case from the one above, where nothing was
    // stored.
    if (found == Holding::kTaken) {
        endWithForeignCalibration(run, true);
        return false;
    }
    return true;
}

// Polls until IDLE, CAL_ERROR, a failed call or the last poll; other states just wait on. With 3
// polls at an interval of 2 s, the timeout is reported after about 6 s, because the last poll is
// followed by a sleep too.
void RalvikCalibrationStateMachine::waitForSensorIdleTask(const StepRun& step) {
    const auto run = getContext();
    const auto probe = run->getBodSensor();
    for (int poll = 1; poll <= timing.bodIdlePolls; ++poll) {
        if (step.cancelled()) return;
        const auto started = std::chrono::steady_clock::now();
        dto::BodCalibStatusDto status;
        const vex::VexApiStatus code = probe->GetBodCalibrationStatus(status);
        if (code != vex::VexApiStatus::kSuccess) {
            // The error code belongs to the run and carries no generation, so a cancelled step
            // must not overwrite it; the failure below does carry one.
            if (!step.cancelled()) run->setSensorCommErrorCode(static_cast<std::int32_t>(code));
            failStep(*run, step, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
                 kTransferFailed + "Failed to fetch calibration status while waiting for idle.");
            return;
        }
        if (status.state == "IDLE") {
            // Tested again after the status call, so a cancelled wait does not mark the sensor
            // idle.
            if (step.cancelled()) return;
            // Set before the transition is requested, so the flag is in place when the
            // transferring state is entered again.
            run->setSensorCalibrationIdle(true);
            TransitionToAsync(cal::kTransferring_TransferringResult, step.generation);
            return;
        }
        if (status.state == "CAL_ERROR") {
            // A calibration error on the probe leads to the failed step, not to the failed
            // transfer used for the other errors here.
            reportProbeError(*run, step, cal::kCalibrating_StepFailed, status.error);
            return;
        }
        std::this_thread::sleep_until(started + timing.bodPollInterval);
    }
    failStep(*run, step, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
         kTransferFailed + "Sensor did not reach idle state within timeout.");
}

}  // namespace korvane::o2cal
