#pragma once

#include "calibrationdata/KeptResultsKindManager.h"
#include "phcalibration/PhCalibrationStateMachine.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_phcalibration_service.pb.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace korvane::dblayer {
class DbPhCalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::phcal {

// What pH calibration gives the shared manager operations.
struct PhKind {
    using Machine = PhCalibrationStateMachine;
    using InitRequest = proto::korvane::ds::phcal::PhCalibrationInitRequest;
    using InitResponse = proto::korvane::ds::phcal::PhCalibrationInitResponse;
    using StatusResponse = proto::korvane::ds::phcal::PhCalibrationStatusResponse;
    using AddRequest = proto::korvane::ds::phcal::AddPhCalibrationResult;
    using ResultResponse = proto::korvane::ds::phcal::PhCalibrationResultResponse;
    using ResultInfo = proto::korvane::ds::phcal::PhCalibrationResultInfo;
    static constexpr auto type = proto::korvane::ds::calibration::kPh;
    static constexpr const char* name = "Ph";
    static constexpr const char* family = "pH";
    static std::string methodName(const ResultInfo& info) {
        return info.payload().bhmkcal() ? "pH HMK Calibration" : "pH Calibration";
    }
    static const std::string& settingVersionOf(const AddRequest& request) { return request.phsettingversionuuid(); }
};

// Everything pH calibration behind the pH calibration service: buffers, buffer sets, the
// calibration setting, stored results and the live run, one machine at a time, replaced by
// each initialisation. One operation per RPC; writes are checked against the acting user.
class PhCalibrationManager : public sensor::KeptResultsKindManager<PhKind> {
public:
    using CalibrationDbPtr = PhCalibrationStateMachine::CalibrationDbPtr;
    using SensorManagerPtr = PhCalibrationStateMachine::SensorManagerPtr;
    using TemperatureSource = PhCalibrationStateMachine::TemperatureSource;
    using PhCalibrationDbPtr = std::shared_ptr<dblayer::DbPhCalibrationManagement>;
    using ItemVersionUuidPair = proto::korvane::ds::common::ItemVersionUuidPair;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using PhBuffer = proto::korvane::ds::phcal::PhBuffer;
    using PhBufferResponse = proto::korvane::ds::phcal::PhBufferResponse;
    using PhBufferset = proto::korvane::ds::phcal::PhBufferset;
    using PhBufferSetResponse = proto::korvane::ds::phcal::PhBufferSetResponse;
    using DeleteUniqueID = proto::korvane::ds::phcal::DeleteUniqueID;
    using CheckName = proto::korvane::ds::phcal::CheckName;
    using CheckNameResponse = proto::korvane::ds::phcal::CheckNameResponse;
    using PhCalibrationSetting = proto::korvane::ds::phcal::PhCalibrationSetting;
    using PhCalibrationSettingResponse = proto::korvane::ds::phcal::PhCalibrationSettingResponse;
    using PhBufferImport = ::grpc::korvane::phcalibration::PhBufferImport;

    PhCalibrationManager(PhCalibrationDbPtr phCalibrationDb, CalibrationDbPtr calibrationDb, SensorManagerPtr sensorManager, TemperatureSource temperatureSource,
                         PhCalculatorFactory calculatorFactory, std::shared_ptr<usermanagement::ActingUserCheck> actingUser,
                         PhStepTiming timing = PhStepTiming(), std::string pendingResultsDirectory = std::string());

    // Buffers (PhCalibrationManagerBuffers.cpp).
    void GetAllPhBuffers(UniqueIDListResponse& response);
    void GetASpecificPhBuffer(const UniqueID& request, PhBufferResponse& response);
    void GetAllVersionsOfASpecificPhBuffer(const UniqueID& request, UniqueIDListResponse& response);
    void GetASpecificVersionOfASpecificPhBuffer(const ItemVersionUuidPair& request, PhBufferResponse& response);
    void CreatePhBuffer(const PhBuffer& request, CreateUpateResponse& response);
    void UpdatePhBuffer(const PhBuffer& request, CreateUpateResponse& response);
    void DeletePhBuffer(const DeleteUniqueID& request, RequestStatus& response);
    void CheckIfPhBufferNameExist(const CheckName& request, CheckNameResponse& response);

    // Buffer sets.
    void GetAllPhBuffersets(UniqueIDListResponse& response);
    void GetAllUserDefinedPhBuffersets(UniqueIDListResponse& response);
    void GetASpecificPhBufferset(const UniqueID& request, PhBufferSetResponse& response);
    void GetAllVersionsOfASpecificPhBufferset(const UniqueID& request, UniqueIDListResponse& response);
    void GetASpecificVersionOfASpecificPhBufferset(const ItemVersionUuidPair& request, PhBufferSetResponse& response);
    void CreatePhBufferset(const PhBufferset& request, CreateUpateResponse& response);
    void UpdatePhBufferset(const PhBufferset& request, CreateUpateResponse& response);
    void DeletePhBufferset(const DeleteUniqueID& request, RequestStatus& response);
    void CheckIfPhBuffersetNameExist(const CheckName& request, CheckNameResponse& response);

    // An import file's buffers and sets (PhCalibrationManagerImport.cpp), in one transaction:
    // each replaces the record in force under its name or is created; predefined records are
    // not written, and references to the file's buffers follow them to their stored versions.
    void ImportPhBuffers(const PhBufferImport& request, RequestStatus& response);

    // The calibration setting.
    void GetPhCalibrationSetting(const UniqueID& request, PhCalibrationSettingResponse& response);
    void GetASpecificVersionOfPhCalibrationSetting(const UniqueID& request, PhCalibrationSettingResponse& response);
    void UpdatePhCalibrationSetting(const PhCalibrationSetting& request, CreateUpateResponse& response);

    void DeletePhCalibrationResult(const UniqueID& request, RequestStatus& response);
    void ResetToDefaultPhCalibrationResult(const proto::korvane::ds::phcal::CalibCmdReq& request, RequestStatus& response);

    // The shared operations under the service's names.
    void GetAllPhCalibrationResults(UniqueIDListResponse& response) { listResults(response); }
    void GetASpecificCalibrationResult(const UniqueID& request, GenericResponse& response) { getResult(request, response); }
    void AddNewPhCalibrationResult(const PhKind::AddRequest& request, PhKind::ResultResponse& response) {
        addResult(request, response);
    }
    void UpdatePhCalibrationResult(const CalibrationResult& request, PhKind::ResultResponse& response) {
        updateResult(request, response);
    }
    void GetCurrentPhCalibrationStatus(PhKind::StatusResponse& response) { status(response); }
    void GetCurrentPhCalibrationResult(GenericResponse& response) { currentResult(response); }
    // A result a cut run left for the sensor is settled first.
    void InitializePhCalibration(const PhKind::InitRequest& request, PhKind::InitResponse& response) {
        initialize(request, response);
    }
    void StartPhCalibration(RequestStatus& response) { start(response); }
    void ExecuteNextPhCalibrationStep(RequestStatus& response) { executeNextStep(response); }
    void RepeatPhCalibrationStep(RequestStatus& response) { repeatStep(response); }
    void ContinueToNextPhCalibrationStep(RequestStatus& response) { continueToNextStep(response); }
    void GeneratePhCalibrationResult(RequestStatus& response) { generateResult(response); }
    void TransferPhCalibrationResult(RequestStatus& response) { transferResult(response); }
    void RetryTransferPhCalibrationResult(RequestStatus& response) { retryTransferResult(response); }
    void CancelPhCalibration(RequestStatus& response) { cancel(response); }

protected:
    // The reference and measured value of a completed step.
    void addStatusDetails(const PhKind::Machine& machine, PhKind::StatusResponse& response) const override;

private:
    // The writes of the operations above, without the lock and the acting-user check. A new
    // record's name is held to the name cap and refused while a record of that name is in
    // force; a new version's only when it changes the stored name.
    void storeNewBuffer(const PhBuffer& request, CreateUpateResponse& response);
    void storeBufferVersion(const PhBuffer& request, CreateUpateResponse& response);
    void storeNewBufferset(const PhBufferset& request, CreateUpateResponse& response);
    void storeBuffersetVersion(const PhBufferset& request, CreateUpateResponse& response);
    // One record of an import; false (with the reason in failure) when it was not stored.
    using IdentifierMap = std::unordered_map<std::string, std::string>;
    bool importBuffer(PhBuffer buffer, const std::string& user, IdentifierMap& ids, std::string& failure);
    bool importBufferset(PhBufferset set, const std::string& user, const IdentifierMap& ids, std::string& failure);

    // A copy of the set with every buffer reference pinned to a version, or nothing when all
    // are pinned already; lookupFailed is set when a current version could not be read.
    std::optional<PhBufferset> resolveBufferVersions(const PhBufferset& set, bool& lookupFailed) const;

    const PhCalibrationDbPtr phCalibrationDb;
    const SensorManagerPtr sensorManager;
};

}  // namespace korvane::phcal
