#pragma once

#include "CalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"

#include "logging/Logger.h"
#include "sensors/VexSensors.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace korvane::dblayer {
class DbCalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::calib {

// Packs a machine status into a RequestStatus: successfull exactly on kOk, the code in
// extended_status as a CalibRequestStatus.
void setCalibRequestStatus(proto::korvane::ds::status::RequestStatus& status,
                           proto::korvane::ds::calibration::Status code);
// The text of a command refused because the run has ended, naming how it ended (a run left open
// by a client that went away is cancelled by the touch interface's next start).
void setEndedRunText(proto::korvane::ds::status::RequestStatus& status, proto::korvane::ds::calibration::State ended);

// A failure text followed by the database's reason from a failed store status: its error
// text and, in parentheses, the driver's message.
std::string withStoreReason(const std::string& text, const proto::korvane::ds::status::RequestStatus& status);

// The version text of the next version of a stored result ("1" for a fresh item); throws
// std::runtime_error("GenerateNewVersionOfAnExistingCalibration" + family + " calibration_version_count
// error!") when the count cannot be read.
std::string GenerateNewVersionOfAnExistingCalibration(const std::string& itemUuid,
                                                      dblayer::DbCalibrationManagement& calibrationDb,
                                                      const std::string& family);

// False, with the refusal in status, when the acting user may not use the permission.
bool actingUserMay(const usermanagement::ActingUserCheck& check, const std::string& userUuid,
                   const std::string& permission, proto::korvane::ds::status::RequestStatus& status);

// The header of a run's result: new item and version ids, version "1", the time as creation
// and edit time, the user as creator and editor.
void stampRunResult(proto::korvane::ds::calibration::CalibrationResult& result, const std::string& user,
                    const std::string& now);
// A result about to be stored as a new item: new item and version ids, its first version, now
// as creation and edit time, the user as creator and editor. Throws as
// GenerateNewVersionOfAnExistingCalibration does.
void stampNewCalibrationResult(proto::korvane::ds::calibration::CalibrationResult& result, const std::string& user,
                               dblayer::DbCalibrationManagement& calibrationDb, const std::string& family);
// As actingUserMay for a response with a status field, which is written only on refusal.
template <class Response>
bool actingUserMayAnswer(const usermanagement::ActingUserCheck& check, const std::string& userUuid,
                         const std::string& permission, Response& response) {
    proto::korvane::ds::status::RequestStatus refusal;
    if (actingUserMay(check, userUuid, permission, refusal)) return true;
    *response.mutable_status() = refusal;
    return false;
}

std::string newUuidText();
std::string currentTimeText();

// Stores a new version of a stored result (count + 1, new version id, edited now); answered is
// the request with only the new version id. Throws as GenerateNewVersionOfAnExistingCalibration.
void storeNewResultVersion(const proto::korvane::ds::calibration::CalibrationResult& request,
                           dblayer::DbCalibrationManagement& calibrationDb, const std::string& family,
                           proto::korvane::ds::calibration::CalibrationResult& answered,
                           proto::korvane::ds::status::RequestStatus& status);

// The stored result with that id packed into data, an empty one when the lookup failed.
void packStoredResult(dblayer::DbCalibrationManagement& calibrationDb, const proto::korvane::ds::common::UniqueID& id,
                      proto::korvane::ds::common::GenericResponse& response);

// The run side of a calibration manager: the manager mutex, the one current machine and the
// run commands. Replacing a machine retires the old run and returns at once.
// Threads. The kind's gRPC service calls every operation from its pool; the machine's own
// threads call back only through onResultStored. Ownership. The current machine is shared with
// its detached transitions, which keep a retired one alive until they end.
// Locks: mutex guards the machine pointer and the event records and is held across every event
// posted (the machine's recursive mutex is taken under it, never the other way round);
// machineMutex guards the pointer alone, so the status reads it while an event runs.
template <typename MachineT>
class CalibrationManagerBase {
public:
    using Event = proto::korvane::ds::calibration::Event;
    using Status = proto::korvane::ds::calibration::Status;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;

protected:
    CalibrationManagerBase() = default;

    ~CalibrationManagerBase() {
        if (stateMachine) stateMachine->retire();
    }

    // Caller holds mutex.
    void replaceMachine(std::shared_ptr<MachineT> next) {
        std::shared_ptr<MachineT> previous;
        {
            std::lock_guard<std::mutex> guard(machineMutex);
            previous = std::move(stateMachine);
            stateMachine = std::move(next);
        }
        if (previous) previous->retire();
    }

    // The current machine, without waiting for an operation under mutex.
    std::shared_ptr<MachineT> currentMachine() const {
        std::lock_guard<std::mutex> guard(machineMutex);
        return stateMachine;
    }

    // Caller holds mutex. Makes next the current machine and posts kOnInitialize with the request
    // packed into a Variant (once more should the machine answer from an end state).
    template <typename InitRequest>
    Status startRun(std::shared_ptr<MachineT> next, const InitRequest& request) {
        replaceMachine(std::move(next));
        auto variant = std::make_shared<proto::korvane::ds::common::Variant>();
        variant->mutable_value()->PackFrom(request);
        const auto data = std::make_shared<EventData>(proto::korvane::ds::calibration::kOnInitialize, variant);
        Status status = stateMachine->processEvent(proto::korvane::ds::calibration::kOnInitialize, data);
        if (status == proto::korvane::ds::calibration::kEventNotHandled_CurrentStateIsEndState) {
            status = stateMachine->processEvent(proto::korvane::ds::calibration::kOnInitialize, data);
        }
        return status;
    }

    // Posts the command's event record (one per event kind, reused) to the current machine.
    void fireEvent(Event event, RequestStatus& response) {
        std::lock_guard<std::mutex> guard(mutex);
        auto& record = eventRecords[event];
        if (!record) record = std::make_shared<EventData>(event);
        const Status status = stateMachine->processEvent(event, record);
        setCalibRequestStatus(response, status);
        if (status == proto::korvane::ds::calibration::kEventNotHandled_CurrentStateIsEndState)
            setEndedRunText(response, stateMachine->getSettledState());
    }

    // The run's state, status, last sensor error and sensor ("Unknown" before an initialisation);
    // takes no lock that an event or a transition holds.
    template <typename StatusResponse>
    static void fillRunStatus(const MachineT& machine, StatusResponse& response) {
        const auto run = machine.getContext();
        response.mutable_status()->set_successfull(true);
        response.set_current_state(machine.getSettledState());
        response.set_current_status(run->getStatus());
        response.set_current_status_message(run->getStatusMessage());
        response.set_last_sensor_comm_error_code(core::lib::measurement::vex::toInterfaceStatusCode(
            static_cast<core::lib::measurement::vex::VexApiStatus>(run->getSensorCommErrorCode())));
        const auto request = run->getInitRequest();
        response.set_sensor_id(request ? request->sensorid() : "Unknown");
    }

    // The current run's result packed into data; without one a debug line and not successfull.
    void packCurrentResult(proto::korvane::ds::common::GenericResponse& response, const std::string& operation) const {
        const auto result = stateMachine->getContext()->getResult();
        if (!result) {
            logging::logDebug() << operation << ": No result";
            response.mutable_status()->set_successfull(false);
            return;
        }
        response.mutable_data()->PackFrom(*result);
        response.mutable_status()->set_successfull(true);
    }

    mutable std::mutex mutex;
    std::shared_ptr<MachineT> stateMachine;  // written under mutex and machineMutex
    mutable std::mutex machineMutex;         // innermost; only for the pointer's copy and swap

private:
    std::map<Event, std::shared_ptr<EventData>> eventRecords;
};

}  // namespace korvane::calib
