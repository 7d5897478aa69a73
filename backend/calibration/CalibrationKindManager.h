#pragma once

#include "CalibrationManagerBase.h"

#include "dblayer/DbCalibrationManagement.h"
#include "usermanagement/ActingUserCheck.h"

#include "constants/UserManagementDefaults.h"
#include "logging/Logger.h"
#include "calibration/ClientResultCheck.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvane::calib {

// The operations every calibration kind's manager offers, written once over the kind's traits:
// the live run (initialise with the request's setting version on a known device, the commands,
// status and current result) and its stored results (add with a new version count, a new version,
// list, get), every write checked against the acting user and every stored result announced
// through onCalibrationResultAdded. Kind is a small record:
//   Machine, InitRequest, InitResponse, StatusResponse        the run's types
//   AddRequest, ResultResponse, ResultInfo                     a result added by a client (where it can be)
//   type                                                       the CalibrationType of its results
//   name ("Ph", "Cond", "O2", "Turb")                          in the operations' log lines
//   family ("pH", "Cond", "Turb")                              in the version count's error
//   methodName(info), settingVersionOf(addRequest)             what an added result carries
// A kind's manager derives from this, adds its own operations and names the shared ones as its
// service calls them.
// Threads and locks as CalibrationManagerBase: every operation but the status, the stored-result
// reads and writes included, runs under the base's mutex; the store and the acting-user check are shared
// with the backend's composition root.
template <typename Kind>
class CalibrationKindManager : public CalibrationManagerBase<typename Kind::Machine> {
public:
    using Machine = typename Kind::Machine;
    using InitRequest = typename Kind::InitRequest;
    using Status = proto::korvane::ds::calibration::Status;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    using CalibrationDbPtr = std::shared_ptr<dblayer::DbCalibrationManagement>;
    using ActingUserPtr = std::shared_ptr<usermanagement::ActingUserCheck>;
    // The machine of the run a request asks for.
    using MachineFactory = std::function<std::shared_ptr<Machine>(const InitRequest&)>;

    // Called with the sensor id after every result stored through this manager, added or of a run.
    std::function<void(const std::string&)> onCalibrationResultAdded;

    // Replaces the run by a new one of the request (the acting user permitted). The sensor is
    // made a known device by the settings service's PrepareSensorCalibration, which the client
    // calls first; a run stores no settings version of its own.
    void initialize(const InitRequest& request, typename Kind::InitResponse& response) {
        std::lock_guard<std::mutex> guard(this->mutex);
        if (!actingUserMayAnswer(*actingUser, request.user_id(), constants::PERMISSION_START_CAL_NAME, response)) return;
        setCalibRequestStatus(*response.mutable_status(), this->startRun(createStateMachine(request), request));
    }

    void start(RequestStatus& response) { this->fireEvent(proto::korvane::ds::calibration::kOnCalibStart, response); }
    void executeNextStep(RequestStatus& response) {
        this->fireEvent(proto::korvane::ds::calibration::kOnCalibExecuteNstep, response);
    }
    void repeatStep(RequestStatus& response) {
        this->fireEvent(proto::korvane::ds::calibration::kOnCalibRepeatStep, response);
    }
    void continueToNextStep(RequestStatus& response) {
        this->fireEvent(proto::korvane::ds::calibration::kOnCalibContinueToNextStep, response);
    }
    void generateResult(RequestStatus& response) {
        this->fireEvent(proto::korvane::ds::calibration::kOnFinalizeAndGenerateCalibResult, response);
    }
    void transferResult(RequestStatus& response) {
        this->fireEvent(proto::korvane::ds::calibration::kOnTransferResult, response);
    }
    void retryTransferResult(RequestStatus& response) {
        this->fireEvent(proto::korvane::ds::calibration::kOnRetryTransferResult, response);
    }
    void cancel(RequestStatus& response) { this->fireEvent(proto::korvane::ds::calibration::kOnCancel, response); }

    // Answers at once, while a command, a transition or a sensor exchange of the run is under way.
    void status(typename Kind::StatusResponse& response) const {
        const auto machine = this->currentMachine();
        this->fillRunStatus(*machine, response);
        addStatusDetails(*machine, response);
    }

    void currentResult(GenericResponse& response) const {
        std::lock_guard<std::mutex> guard(this->mutex);
        this->packCurrentResult(response, managerName() + "::GetCurrent" + Kind::name + "CalibrationResult");
    }

    void listResults(UniqueIDListResponse& response) const {
        std::lock_guard<std::mutex> guard(this->mutex);
        calibrationDb->GetAllCalibrationResults(Kind::type, &response);
    }

    void getResult(const UniqueID& request, GenericResponse& response) const {
        std::lock_guard<std::mutex> guard(this->mutex);
        packStoredResult(*calibrationDb, request, response);
    }

    // A result a client made (its info as JSON) stored as a new item of the kind.
    template <typename K = Kind>
    void addResult(const typename K::AddRequest& request, typename K::ResultResponse& response) {
        std::lock_guard<std::mutex> guard(this->mutex);
        const std::string operation = std::string("AddNew") + Kind::name + "CalibrationResult";
        const std::string& user = request.header().createdbyuseruuid();
        if (!actingUserMayAnswer(*actingUser, user, constants::PERMISSION_START_CAL_NAME, response)) return;
        typename K::ResultInfo info;
        if (const std::string refusal = clientResultRefusal(request.resultjsonstd(), info); !refusal.empty()) {
            logging::logWarning() << operation << " jsonToProto conversion failed! " << refusal;
            response.mutable_status()->set_successfull(false);
            response.mutable_status()->mutable_error()->set_text(refusal);
            return;
        }
        try {
            CalibrationResult result;
            stampNewCalibrationResult(result, user, *calibrationDb, Kind::family);
            result.set_calib_type(Kind::type);
            result.set_methodname(Kind::methodName(info));
            result.set_username(request.username());
            result.set_sample_id("");
            result.set_calib_setting_version_id(Kind::settingVersionOf(request));
            result.set_device_id(request.sensor_uniqueid());
            result.set_sensor_calibration_internal_id(request.sensorcalibrationinternalid());
            result.mutable_calib_data()->PackFrom(info);
            RequestStatus status;
            calibrationDb->AddNewCalibrationResult(result, &status);
            *response.mutable_calibrationresult() = result;
            *response.mutable_status() = status;
            if (status.successfull()) announceStored(request.sensor_uniqueid());
        } catch (const std::runtime_error& e) {
            logging::logWarning() << operation << " Caught runtime_error: " << e.what();
        }
    }

    // A new version of a stored result (version count + 1, a new version id, edited now).
    template <typename K = Kind>
    void updateResult(const CalibrationResult& request, typename K::ResultResponse& response) {
        std::lock_guard<std::mutex> guard(this->mutex);
        if (!actingUserMayAnswer(*actingUser, updatingUser(request.header()), constants::PERMISSION_START_CAL_NAME,
                                 response)) {
            return;
        }
        try {
            CalibrationResult answered;
            RequestStatus status;
            storeNewResultVersion(request, *calibrationDb, Kind::family, answered, status);
            *response.mutable_calibrationresult() = answered;
            *response.mutable_status() = status;
        } catch (const std::runtime_error& e) {
            logging::logWarning() << "Update" << Kind::name << "CalibrationResult Caught runtime_error: " << e.what();
        }
    }

protected:
    CalibrationKindManager(CalibrationDbPtr calibrationDb, ActingUserPtr actingUser, MachineFactory factory)
        : calibrationDb(std::move(calibrationDb)), actingUser(std::move(actingUser)), factory(std::move(factory)) {
        this->stateMachine = createStateMachine(InitRequest());
    }

    // What the kind's status adds to the run's state, status, sensor error and sensor; reads the
    // machine's context only.
    virtual void addStatusDetails(const Machine&, typename Kind::StatusResponse&) const {}
    // The acting user of a new result version.
    virtual const std::string& updatingUser(const proto::korvane::ds::common::VersionHeader& header) const {
        return header.editedbyuseruuid();
    }

    static std::string managerName() { return std::string(Kind::name) + "CalibrationManager"; }

    const CalibrationDbPtr calibrationDb;
    const ActingUserPtr actingUser;

private:
    std::shared_ptr<Machine> createStateMachine(const InitRequest& request) {
        auto machine = factory(request);
        machine->onResultStored = [this](const std::string& sensorId) { announceStored(sensorId); };
        return machine;
    }

    void announceStored(const std::string& sensorId) const {
        if (onCalibrationResultAdded) onCalibrationResultAdded(sensorId);
    }

    const MachineFactory factory;
};

}  // namespace korvane::calib
