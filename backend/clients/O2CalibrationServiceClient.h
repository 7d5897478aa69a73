/*
 * Declares the blocking client for oxygen calibration: settings, stored results, the steps of a
 * calibration run and the sensor settings to be confirmed. The calls for kept results come from
 * the base class, which works through references to this object's mutex and stub, so inherited and
 * own calls exclude each other. Constructing from a target makes a channel, while the channel
 * constructor lets several clients share one.
 */
#pragma once

#include <grpcpp/channel.h>

#include <memory>
#include <mutex>
#include <string>

#include "clients/KeptResultFatesClient.h"
#include "korvane_o2calibration_service.grpc.pb.h"

namespace korvane::clients {

// Blocking client of the backend's oxygen calibration service, in the manner of
// PhCalibrationServiceClient.
//
// Threads: any thread of its owner. It owns its stub and shares the channel. Locks: mutex is
// held for each whole call.
class O2CalibrationServiceClient : public KeptResultFatesClient<grpc::korvane::o2calibration::O2CalibrationService> {
public:
    using Service = grpc::korvane::o2calibration::O2CalibrationService;

    O2CalibrationServiceClient();
    explicit O2CalibrationServiceClient(const std::string& target);
    explicit O2CalibrationServiceClient(std::shared_ptr<::grpc::Channel> channel);
    // Not virtual, and the base destructor is protected, so the object is deleted as this type. No
    // call may still be running, since the mutex and stub go away with it.
    ~O2CalibrationServiceClient();

    // A copy or a move would leave the base's references bound to the source object's mutex and
    // stub; declaring these deleted rules out both.
    O2CalibrationServiceClient(const O2CalibrationServiceClient&) = delete;
    O2CalibrationServiceClient& operator=(const O2CalibrationServiceClient&) = delete;

    bool GetO2CalibrationSetting(proto::korvane::ds::o2cal::O2CalibrationSettingResponse* response);
    bool GetAllVersionsOfO2CalibrationSetting(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificVersionOfO2CalibrationSetting(const proto::korvane::ds::common::UniqueID& request,
                                                   proto::korvane::ds::o2cal::O2CalibrationSettingResponse* response);
    bool UpdateO2CalibrationSetting(const proto::korvane::ds::o2cal::O2CalibrationSetting& request,
                                    proto::korvane::ds::common::CreateUpateResponse* response);
    bool GetAllO2CalibrationResults(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificO2CalibrationResult(const proto::korvane::ds::common::UniqueID& request,
                                         proto::korvane::ds::common::GenericResponse* response);
    bool GetCurrentO2CalibrationStatus(proto::korvane::ds::o2cal::O2CalibrationStatusResponse* response);
    bool GetCurrentO2CalibrationResult(proto::korvane::ds::common::GenericResponse* response);
    bool InitializeO2Calibration(const proto::korvane::ds::o2cal::O2CalibrationInitRequest& request,
                                 proto::korvane::ds::o2cal::O2CalibrationInitResponse* response);
    bool StartO2Calibration(proto::korvane::ds::status::RequestStatus* response);
    bool ExecuteNextO2CalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool RepeatO2CalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool ContinueToNextO2CalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool GenerateO2CalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool TransferO2CalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool RetryTransferO2CalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool CancelO2Calibration(proto::korvane::ds::status::RequestStatus* response);
    bool GetUnrestoredO2SensorSettings(grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse* response);
    bool ConfirmO2SensorSettings(const grpc::korvane::o2calibration::O2SensorSettingsConfirmation& request,
                                 proto::korvane::ds::status::RequestStatus* response);

private:
    // Also locked by the inherited kept-result calls, through the base's reference.
    std::mutex mutex;
    std::shared_ptr<::grpc::Channel> channel;
    // Must stay declared after channel: members are initialized in declaration order and the stub
    // is created from the channel member.
    std::unique_ptr<Service::Stub> stub;
};

}  // namespace korvane::clients
