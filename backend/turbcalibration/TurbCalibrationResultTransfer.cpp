/*
 * Carries an accepted turbidity calibration from the sensor into the stored results. Entering the
 * transferring state first checks for an accept the sensor is still waiting for, then hands an
 * accept step, an idle wait and a store step to the shared transfer routine. The accept step notes
 * the calibration the sensor has now and keeps the run's result before it writes to the sensor.
 * The store step looks for a new calibration and then for the run's own record, known by the user
 * and time the accept wrote. The same search settles a result that a cut run left behind.
 */
#include "TurbCalibrationStateMachine.h"

#include "sensors/CalibrationDetailsConversions.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"

namespace korvane::turbcal {

namespace cal = proto::korvane::ds::calibration;
namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace vexpb = proto::korvane::ds::measurement::vex;
using Holding = sensor::LeftCalibrationResults::Holding;

namespace {
// Prefix for the failure texts of a transfer; the cause follows it, as in "Turbidity Calibration
// result transferring failed: Sensor did not reach idle state within timeout."
const std::string kTransferFailed = "Turbidity Calibration result transferring failed: ";
// Passed in place of a calibration id to fetch the calibration in use now. The record that comes
// back carries the real id in calId, and that id is what gets noted and compared.
const std::string kCurrentCalibration = "currentCal";

// The run's result as the accept leaves it: the sensor's record follows once it is stored.
std::shared_ptr<cal::CalibrationResult> acceptedResult(const proto::korvane::ds::turbcal::TurbCalibrationInitRequest& request,
                                                       const dto::TurbCalibrationDetailsDto& accept) {
    auto result = std::make_shared<cal::CalibrationResult>();
    calib::stampRunResult(*result, request.user_id(), accept.completedAt);
    result->set_device_id(request.sensorid());
    result->set_calib_setting_version_id(request.calibration_settings_id());
    result->set_calib_type(cal::kTurbidity);
    result->set_methodname("Turbidity Calibration");
    result->set_username(request.username());
    // Time and user are copied from the accept record, not taken afresh: findOwnRecord later
    // matches the sensor's records on these two values, and a new time stamp here would leave the
    // run's own record unfindable.
    vexpb::TurbidityCalibrationResultInfo info;
    info.mutable_payload()->set_completed_at(accept.completedAt);
    info.mutable_payload()->set_user_name(accept.userName);
    result->mutable_calib_data()->PackFrom(info);
    return result;
}

// Overwrites the payload packed at the accept with one built from the sensor's full record.
// Callers therefore unpack the kept user and time, which the search needs, before they call this.
void completeWith(cal::CalibrationResult& result, const dto::TurbCalibrationDetailsDto& record, const std::string& calId) {
    result.set_sensor_calibration_internal_id(calId);
    result.mutable_calib_data()->PackFrom(sensor::toTurbidityCalibrationResultInfo(record, calId));
}

// Where the sensor's records hold the run's: what the accept wrote (its time and user, and no
// return to the default); calId and record name it when found.
Holding findOwnRecord(vex::VexTurbiditySensor& sensor, const vexpb::TurbidityCalibrationResultInfo& kept,
                      std::string& calId, dto::TurbCalibrationDetailsDto& record,
                      vex::VexApiStatus* failed = nullptr) {
    // The empty braces and the lambda returning an empty vector give the search no calibration
    // values to compare, so user name and completion time identify the record.
    return sensor::findAcceptedRecord<dto::TurbCalibrationDetailsDto>(
        sensor,
        [&](const std::string& id, dto::TurbCalibrationDetailsDto& details) {
            return sensor.FetchTurbiditySensorCalibrationDetails(id, details);
        },
        kept.payload().user_name(), kept.payload().completed_at(), {},
        [](const dto::TurbCalibrationDetailsDto&) { return std::vector<double>{}; }, calId, record, failed);
}

// Outcomes of the sensor's idle wait.
enum IdleOutcome { kIdle = 0, kCalibrationError = 1, kStatusReadFailed = 2, kTimedOut = 3, kCancelled = 4 };
}  // namespace

// A transfer passes through here more than once: when the idle wait succeeds,
// waitForSensorIdleTask sets the idle flag and enters this same state again, so that the store
// step can follow.
void TurbCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb(TurbCalStateMachineContext& run) {
    // A failed status read gives false, so a lost connection is not mistaken for a sensor that
    // still waits in CALPOINT_DONE.
    const auto waitsForAccept = [&] {
        dto::TurbCalibStatusDto state;
        return run.getSensor()->FetchTurbiditySensorCalibrationStatus(state) == vex::VexApiStatus::kSuccess &&
               state.state == "CALPOINT_DONE";
    };
    if (acceptNeverLanded(run, waitsForAccept, [this] { accepted.notTaken(); })) return;
    transferThroughIdleSensor(
        run, [&] { return acceptOnSensor(run); }, [this](const StepRun& step) { waitForSensorIdleTask(step); },
        [&] { return storeNewCalibration(run); }, kTransferFailed, "No thread available to wait for sensor idle.");
}

// Asks the sensor what became of a kept result. kUnknown means the question cannot be answered
// now: another kind of result, no such turbidity sensor, an unreadable status or an accept still
// under way. The result is completed in place for kHeld and kTaken and left as it was otherwise.
Holding TurbCalibrationStateMachine::sensorHolds(vex::VexSensorManager& sensors, cal::CalibrationResult& result) {
    if (result.calib_type() != cal::kTurbidity) return Holding::kUnknown;
    const auto sensor = std::dynamic_pointer_cast<vex::VexTurbiditySensor>(sensors.GetSensor(result.device_id()));
    if (!sensor) return Holding::kUnknown;
    dto::TurbCalibStatusDto state;
    // During ACCEPT_IN_PROGRESS the record may not be written yet, and a search now could report
    // kNotHeld for a calibration that is about to appear.
    if (sensor->FetchTurbiditySensorCalibrationStatus(state) != vex::VexApiStatus::kSuccess ||
        state.state == "ACCEPT_IN_PROGRESS") {
        return Holding::kUnknown;
    }
    vexpb::TurbidityCalibrationResultInfo kept;
    result.calib_data().UnpackTo(&kept);
    std::string calId;
    dto::TurbCalibrationDetailsDto record;
    const Holding holding = findOwnRecord(*sensor, kept, calId, record);
    if (holding == Holding::kHeld || holding == Holding::kTaken) completeWith(result, record, calId);
    return holding;
}

// Notes the sensor's current calibration, keeps the run's result, then orders the accept that
// stores a new one. A cut from here on leaves the kept result to be decided by the sensor.
bool TurbCalibrationStateMachine::acceptOnSensor(TurbCalStateMachineContext& run) {
    const auto sensor = run.getSensor();
    dto::TurbCalibrationDetailsDto current;
    vex::VexApiStatus code = sensor->FetchTurbiditySensorCalibrationDetails(kCurrentCalibration, current);
    // The id must be known before the accept, as the store step compares against it.
    // kSensorNotFound is treated as having no current calibration and notes an empty id; any other
    // error stops the transfer while the sensor is still untouched.
    if (code == vex::VexApiStatus::kSuccess) {
        run.setPreviousSensorCalibrationId(current.calId.value_or(""));
    } else if (code == vex::VexApiStatus::kSensorNotFound) {
        run.setPreviousSensorCalibrationId("");
    } else {
        failTransfer(run, cal::kFailed_SensorCommunication, kTransferFailed + "Failed to fetch the current calibration.",
                     code);
        return false;
    }
    const auto accept = acceptRecord<dto::TurbCalibrationDetailsDto>(run);
    const auto deadline = recordWriteDeadline(run);
    // Keeping comes before the write. In the reverse order, a cut between the two could leave a
    // calibration in the sensor with no kept result to match it.
    if (!accepted.keep(acceptedResult(*run.getInitRequest(), accept))) {
        failTransfer(run, cal::kFailed_InternalError,
                     kTransferFailed + accepted.notKeptText());
        return false;
    }
    return sentToSensor(run, sensor->SetTurbiditySensorCalibrationDetails(accept, deadline),
                        kTransferFailed + "Failed to set calibration details to sensor.");
}

// Reads the calibration the accept created and stores it; the one noted before never counts.
bool TurbCalibrationStateMachine::storeNewCalibration(TurbCalStateMachineContext& run) {
    dto::TurbCalibrationDetailsDto details;
    const vex::VexApiStatus code = run.getSensor()->FetchTurbiditySensorCalibrationDetails(kCurrentCalibration, details);
    const std::string calId = details.calId.value_or("");
    // Success alone is not enough: a missing id becomes empty through value_or and could not be
    // compared with the one noted before the accept.
    if (code != vex::VexApiStatus::kSuccess || calId.empty()) {
        // A record without an id is the sensor's answer: its code (success) becomes the last sensor error.
        run.setSensorCommErrorCode(static_cast<std::int32_t>(code));
        failTransfer(run, cal::kFailed_SensorCommunication, kTransferFailed + "Failed to fetch the current calibration.",
                     code);
        return false;
    }
    // If "A" was noted before the accept and "A" is read again, no new calibration has become
    // current and the step ends here; "B" lets it go on.
    if (!isNewSensorCalibration(run, calId, kTransferFailed)) return false;
    const auto result = accepted.toStore(calib::currentTimeText());
    vexpb::TurbidityCalibrationResultInfo kept;
    result->calib_data().UnpackTo(&kept);
    // The run's own record, known by what the accept wrote: never a newer one made elsewhere.
    std::string ownId;
    dto::TurbCalibrationDetailsDto own;
    vex::VexApiStatus failed = vex::VexApiStatus::kSuccess;
    // A new current calibration may still come from someone else, so the records are searched for
    // the run's own. Its ownId, not calId, goes into the stored result.
    const Holding found = findOwnRecord(*run.getSensor(), kept, ownId, own, &failed);
    if (found == Holding::kUnknown) {
        failTransfer(run, cal::kFailed_SensorCommunication, kTransferFailed + "Failed to fetch the calibration list.",
                     failed);
        return false;
    }
    if (found == Holding::kNotHeld) {
        // The kept result is reported as not taken only after this check returns false; when it
        // returns true, the step ends with the kept result untouched.
        if (unansweredWriteNotShown(run)) return false;
        accepted.notTaken();
        endWithForeignCalibration(run, false);
        return false;
    }
    completeWith(*result, own, ownId);
    // A database failure returns before accepted.stored is called, so the kept result is not
    // marked as stored.
    if (!storeResult(run, result, kTransferFailed + "Failed to persist calibration result in DB.")) return false;
    accepted.stored(*run.getResult(), found == Holding::kTaken);
    // With kTaken the result is stored all the same, but the run ends through
    // endWithForeignCalibration, and false keeps the caller from treating it as an ordinary
    // completion.
    if (found == Holding::kTaken) {
        endWithForeignCalibration(run, true);
        return false;
    }
    return true;
}

void TurbCalibrationStateMachine::waitForSensorIdleTask(const StepRun& step) {
    const auto run = getContext();
    std::string errorText;
    vex::VexApiStatus code = vex::VexApiStatus::kSuccess;
    const int outcome = run->getSensor()->WaitForCalibrationIdle(timing.idleTimeout.count(), timing.pollInterval.count(),
                                                                 step.cancelled, errorText, &code);
    // Cancellation can arrive while the wait is returning its outcome; a cancelled step must not
    // change status or state any more.
    if (step.cancelled()) return;
    switch (outcome) {
        case kIdle:
            // The flag has to be set before the transition is requested, because the state's entry
            // may run at once on another thread and would find the sensor not yet marked idle.
            run->setSensorCalibrationIdle(true);
            TransitionToAsync(cal::kTransferring_TransferringResult, step.generation);
            return;
        case kCalibrationError:
            setStatusAndTransitionAsync(*run, cal::kTransferring_ResultTransferFailed, cal::kFailed_InternalError,
                                        kTransferFailed + errorText, step.generation);
            return;
        case kStatusReadFailed:
            run->setSensorCommErrorCode(static_cast<std::int32_t>(code));
            setStatusAndTransitionAsync(*run, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
                                        kTransferFailed + "Failed to fetch calibration status while waiting for idle.",
                                        step.generation);
            return;
        case kTimedOut:
            setStatusAndTransitionAsync(*run, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
                                        kTransferFailed + "Sensor did not reach idle state within timeout.",
                                        step.generation);
            return;
        // kCancelled ends here, as would an unlisted number, and leaves the run as it is.
        default:
            return;
    }
}

}  // namespace korvane::turbcal
