/*
 * Declares the calls that read and change conductivity calibration settings, manage the stored
 * results and drive a calibration run. Requests go in by const reference and replies are filled
 * through a pointer the caller owns. The private base supplies the stub without exposing it, while
 * whatever KeptResultFatesClient makes public can also be called on this client, over the same
 * stub and mutex. The run calls carry no step number, so their order is in the caller's hands.
 */
#pragma once

#include <mutex>
#include <string>

#include "backend/clients/KeptResultFatesClient.h"
#include "korvane_condcalibration_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the backend's conductivity calibration service: one blocking
// call per remote call, serialised by the client's mutex, each under its deadline. A null reply
// is refused without a call; the reply's own status is the caller's to judge.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class CondCalibrationServiceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::condcalibration::CondCalibrationService>,
      public korvane::clients::KeptResultFatesClient<grpc::korvane::condcalibration::CondCalibrationService> {
public:
    using Service = grpc::korvane::condcalibration::CondCalibrationService;

    // Clients built from one channel share it, yet each has its own mutex, so calls made through
    // different clients are not serialised against each other.
    explicit CondCalibrationServiceClient(std::shared_ptr<grpc::Channel> channel);
    // Explicit, so a string passed where a client is expected does not silently turn into one.
    explicit CondCalibrationServiceClient(const std::string& target);
    CondCalibrationServiceClient();

    // This and the methods below are not const, because they lock mutex, which is not declared
    // mutable.
    bool GetCondCalibrationSetting(proto::korvane::ds::condcal::CondCalibrationSettingResponse* response);
    bool GetAllVersionsOfCondCalibrationSetting(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificVersionOfCondCalibrationSetting(const proto::korvane::ds::common::UniqueID& request,
                                                     proto::korvane::ds::condcal::CondCalibrationSettingResponse* response);
    bool UpdateCondCalibrationSetting(const proto::korvane::ds::condcal::CondCalibrationSetting& request,
                                      proto::korvane::ds::common::CreateUpateResponse* response);
    bool GetAllCondCalibrationResults(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificCalibrationResult(const proto::korvane::ds::common::UniqueID& request,
                                       proto::korvane::ds::common::GenericResponse* response);
    bool AddNewCondCalibrationResult(const proto::korvane::ds::condcal::AddCondCalibrationResult& request,
                                     proto::korvane::ds::condcal::CondCalibrationResultResponse* response);
    bool DeleteCondCalibrationResult(const proto::korvane::ds::common::UniqueID& request,
                                     proto::korvane::ds::status::RequestStatus* response);
    bool UpdateCondCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request,
                                     proto::korvane::ds::condcal::CondCalibrationResultResponse* response);
    bool ResetToDefaultCondCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request,
                                             proto::korvane::ds::status::RequestStatus* response);
    bool GetCurrentCondCalibrationStatus(proto::korvane::ds::condcal::CondCalibrationStatusResponse* response);
    bool GetCurrentCondCalibrationResult(proto::korvane::ds::common::GenericResponse* response);
    bool SetManualCondCalibrationResult(const proto::korvane::ds::condcal::CondCalibrationManualResultRequest& request,
                                        proto::korvane::ds::status::RequestStatus* response);
    // Carries the input of a run: the run calls after it, from the start to the cancel, take no
    // request at all.
    bool InitializeCondCalibration(const proto::korvane::ds::condcal::CondCalibrationInitRequest& request,
                                   proto::korvane::ds::condcal::CondCalibrationInitResponse* response);
    bool StartCondCalibration(proto::korvane::ds::status::RequestStatus* response);
    bool ExecuteNextCondCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool RepeatCondCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool ContinueToNextCondCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool GenerateCondCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool TransferCondCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool RetryTransferCondCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool CancelCondCalibration(proto::korvane::ds::status::RequestStatus* response);

private:
    // Not recursive: a call made on the same client by a thread that already holds it would block
    // for good. It also makes the client impossible to copy or move. As a member it is destroyed
    // before the bases, so no call may still be running when the client goes.
    std::mutex mutex;
};
