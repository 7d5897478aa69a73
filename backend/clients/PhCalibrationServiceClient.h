/*
 * Offers one blocking method for each remote procedure that manages pH buffers, buffer sets,
 * calibration settings, stored results and a calibration run. Control goes from the caller through
 * the stub to the service, and the answer comes back in a response message that the caller owns.
 * The list methods answer with ids, which the caller feeds one at a time into the lookups that
 * return whole items. The bool speaks for the call alone, so a caller has to read the response as
 * well before it acts on the outcome. All methods share one mutex, so a slow call holds up the
 * others on the same object.
 */
#pragma once

#include <grpcpp/channel.h>

#include <memory>
#include <mutex>
#include <string>

#include "clients/KeptResultFatesClient.h"
#include "korvane_phcalibration_service.grpc.pb.h"

namespace korvane::clients {

// Blocking client of the backend's pH calibration service: one operation per procedure, calls
// serialised by its mutex, each under its row of the deadline table; true when the call ended
// with status OK (else "<code>: <message>" on standard error). What the service decided is in
// the response.
//
// Threads: any thread of its owner. It owns its stub and shares the channel. Locks: mutex is
// held for each whole call.
class PhCalibrationServiceClient : public KeptResultFatesClient<grpc::korvane::phcalibration::PhCalibrationService> {
public:
    using Service = grpc::korvane::phcalibration::PhCalibrationService;

    PhCalibrationServiceClient();
    explicit PhCalibrationServiceClient(const std::string& target);
    // Taking a shared channel lets several clients run over one connection; the shared pointer
    // keeps the channel alive as long as one of them still holds it.
    explicit PhCalibrationServiceClient(std::shared_ptr<::grpc::Channel> channel);
    ~PhCalibrationServiceClient();

    // Deleting the copy operations also keeps the compiler from declaring moves, so an object
    // stays where it was built. Hold it by pointer or reference if it has to change hands.
    PhCalibrationServiceClient(const PhCalibrationServiceClient&) = delete;
    PhCalibrationServiceClient& operator=(const PhCalibrationServiceClient&) = delete;

    // Answers with ids, not with buffers: take an id from the list and pass it to
    // GetASpecificPhBuffer to get the contents.
    bool GetAllPhBuffers(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificPhBuffer(const proto::korvane::ds::common::UniqueID& request,
                              proto::korvane::ds::phcal::PhBufferResponse* response);
    // The ids in this list stand for versions of the one buffer named in the request, unlike those
    // of GetAllPhBuffers, which stand for different buffers.
    bool GetAllVersionsOfASpecificPhBuffer(const proto::korvane::ds::common::UniqueID& request,
                                           proto::korvane::ds::common::UniqueIDListResponse* response);
    // Needs the item and the version together, hence the pair instead of a plain UniqueID.
    bool GetASpecificVersionOfASpecificPhBuffer(const proto::korvane::ds::common::ItemVersionUuidPair& request,
                                                proto::korvane::ds::phcal::PhBufferResponse* response);
    bool CreatePhBuffer(const proto::korvane::ds::phcal::PhBuffer& request,
                        proto::korvane::ds::common::CreateUpateResponse* response);
    bool UpdatePhBuffer(const proto::korvane::ds::phcal::PhBuffer& request,
                        proto::korvane::ds::common::CreateUpateResponse* response);
    // The request is the DeleteUniqueID of the pH messages, not the common UniqueID that the
    // lookups take; the two types are not interchangeable.
    bool DeletePhBuffer(const proto::korvane::ds::phcal::DeleteUniqueID& request,
                        proto::korvane::ds::status::RequestStatus* response);
    // True does not mean that the name exists. It means that the question was answered; the answer
    // itself is in the CheckNameResponse.
    bool CheckIfPhBufferNameExist(const proto::korvane::ds::phcal::CheckName& request,
                                  proto::korvane::ds::phcal::CheckNameResponse* response);
    bool GetAllPhBuffersets(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetAllUserDefinedPhBuffersets(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificPhBufferset(const proto::korvane::ds::common::UniqueID& request,
                                 proto::korvane::ds::phcal::PhBufferSetResponse* response);
    bool GetAllVersionsOfASpecificPhBufferset(const proto::korvane::ds::common::UniqueID& request,
                                              proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificVersionOfASpecificPhBufferset(const proto::korvane::ds::common::ItemVersionUuidPair& request,
                                                   proto::korvane::ds::phcal::PhBufferSetResponse* response);
    bool CreatePhBufferset(const proto::korvane::ds::phcal::PhBufferset& request,
                           proto::korvane::ds::common::CreateUpateResponse* response);
    bool UpdatePhBufferset(const proto::korvane::ds::phcal::PhBufferset& request,
                           proto::korvane::ds::common::CreateUpateResponse* response);
    // Takes the same DeleteUniqueID type as DeletePhBuffer, so nothing but the method chosen tells
    // whether the id is that of a buffer or of a set.
    bool DeletePhBufferset(const proto::korvane::ds::phcal::DeleteUniqueID& request,
                           proto::korvane::ds::status::RequestStatus* response);
    bool CheckIfPhBuffersetNameExist(const proto::korvane::ds::phcal::CheckName& request,
                                     proto::korvane::ds::phcal::CheckNameResponse* response);
    // The whole import in one call, under the long-transfer deadline.
    bool ImportPhBuffers(const grpc::korvane::phcalibration::PhBufferImport& request,
                         proto::korvane::ds::status::RequestStatus* response);
    bool GetPhCalibrationSetting(const proto::korvane::ds::common::UniqueID& request,
                                 proto::korvane::ds::phcal::PhCalibrationSettingResponse* response);
    // Takes a single UniqueID, where the version lookups for buffers and buffer sets take an
    // ItemVersionUuidPair.
    bool GetASpecificVersionOfPhCalibrationSetting(const proto::korvane::ds::common::UniqueID& request,
                                                   proto::korvane::ds::phcal::PhCalibrationSettingResponse* response);
    bool UpdatePhCalibrationSetting(const proto::korvane::ds::phcal::PhCalibrationSetting& request,
                                    proto::korvane::ds::common::CreateUpateResponse* response);
    bool GetAllPhCalibrationResults(proto::korvane::ds::common::UniqueIDListResponse* response);
    // The answer is a GenericResponse, whose data is a packed message: test has_data() and unpack
    // it to the expected type before use.
    bool GetASpecificCalibrationResult(const proto::korvane::ds::common::UniqueID& request,
                                       proto::korvane::ds::common::GenericResponse* response);
    bool AddNewPhCalibrationResult(const proto::korvane::ds::phcal::AddPhCalibrationResult& request,
                                   proto::korvane::ds::phcal::PhCalibrationResultResponse* response);
    // Uses the common UniqueID, unlike the two buffer deletions above with their DeleteUniqueID.
    bool DeletePhCalibrationResult(const proto::korvane::ds::common::UniqueID& request,
                                   proto::korvane::ds::status::RequestStatus* response);
    // The request type comes from the general calibration messages, while the response is the pH
    // one that AddNewPhCalibrationResult also fills.
    bool UpdatePhCalibrationResult(const proto::korvane::ds::calibration::CalibrationResult& request,
                                   proto::korvane::ds::phcal::PhCalibrationResultResponse* response);
    bool ResetToDefaultPhCalibrationResult(const proto::korvane::ds::phcal::CalibCmdReq& request,
                                           proto::korvane::ds::status::RequestStatus* response);
    bool GetCurrentPhCalibrationStatus(proto::korvane::ds::phcal::PhCalibrationStatusResponse* response);
    bool GetCurrentPhCalibrationResult(proto::korvane::ds::common::GenericResponse* response);
    // The one command of a calibration run that carries a request; the commands after it pass no
    // parameters and no run id.
    bool InitializePhCalibration(const proto::korvane::ds::phcal::PhCalibrationInitRequest& request,
                                 proto::korvane::ds::phcal::PhCalibrationInitResponse* response);
    // With no request to name a run, which calibration this and the following step commands act on
    // is known on the service side alone. A true return can therefore come with a refusal in the
    // RequestStatus.
    bool StartPhCalibration(proto::korvane::ds::status::RequestStatus* response);
    bool ExecuteNextPhCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool RepeatPhCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool ContinueToNextPhCalibrationStep(proto::korvane::ds::status::RequestStatus* response);
    bool GeneratePhCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool TransferPhCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    bool RetryTransferPhCalibrationResult(proto::korvane::ds::status::RequestStatus* response);
    // Waits for the mutex like any other operation, so a cancel issued on this object while a step
    // call is still blocking goes out after that call has returned.
    bool CancelPhCalibration(proto::korvane::ds::status::RequestStatus* response);

private:
    // Not recursive: code that already holds it must not call another operation of the same
    // object, or the thread blocks on itself.
    std::mutex mutex;
    std::shared_ptr<::grpc::Channel> channel;
    // Declared after the channel, so it is destroyed before this object gives up its share of the
    // channel.
    std::unique_ptr<Service::Stub> stub;
};

}  // namespace korvane::clients
