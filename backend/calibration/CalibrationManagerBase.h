#pragma once

#include "CalibrationStateMachine.h"

#include "korvane_datastructures_status.pb.h"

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

// The version text of the next version of a stored result ("1" for a fresh item); throws
// std::runtime_error("GenerateNewVersionOfAnExistingCalibration" + family + " calibration_version_count
// error!") when the count cannot be read.
std::string GenerateNewVersionOfAnExistingCalibration(const std::string& itemUuid,
                                                      dblayer::DbCalibrationManagement& calibrationDb,
                                                      const std::string& family);

// False, with the refusal in status, when the acting user may not use the permission.
bool actingUserMay(const usermanagement::ActingUserCheck& check, const std::string& userUuid,
                   const std::string& permission, proto::korvane::ds::status::RequestStatus& status);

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

// The run side of a calibration manager: the manager mutex, the one current machine and the
// run commands. Replacing a machine retires the old run and returns at once.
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
        std::shared_ptr<MachineT> previous = std::move(stateMachine);
        stateMachine = std::move(next);
        if (previous) previous->retire();
    }

    // Posts the command's event record (one per event kind, reused) to the current machine.
    void fireEvent(Event event, RequestStatus& response) {
        std::lock_guard<std::mutex> guard(mutex);
        auto& record = eventRecords[event];
        if (!record) record = std::make_shared<EventData>(event);
        setCalibRequestStatus(response, stateMachine->processEvent(event, record));
    }

    mutable std::mutex mutex;
    std::shared_ptr<MachineT> stateMachine;

private:
    std::map<Event, std::shared_ptr<EventData>> eventRecords;
};

}  // namespace korvane::calib
