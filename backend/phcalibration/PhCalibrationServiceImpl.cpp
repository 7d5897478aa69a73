/*
 * Exposes the pH calibration manager over gRPC, one manager call for each handler. A handler
 * passes its log name, the request, the response and a lambda to forwardAs, and returns the gRPC
 * status that forwardAs gives back. The lambda drops whatever the manager method returns, so the
 * outcome of an operation has to travel in the response message. The handlers keep no state
 * between calls, and since gRPC's synchronous server can run several of them at once, locking is
 * left to the manager. The server context is unnamed throughout: the call's deadline, metadata and
 * cancellation are not read here.
 */
#include "phcalibration/PhCalibrationServiceImpl.h"

namespace common = proto::korvane::ds::common;
namespace phpb = proto::korvane::ds::phcal;
namespace statuspb = proto::korvane::ds::status;
namespace calpb = proto::korvane::ds::calibration;

namespace {
// Log lines of the handlers begin with the class name.
std::string named(const char* rpc) {
    // Starting from a std::string makes + join text rather than act on pointers: "CreatePhBuffer"
    // becomes "phCalibrationServiceImpl::CreatePhBuffer". The names are typed by hand and the
    // compiler does not compare them with the method, so a rename has to change both.
    return std::string("phCalibrationServiceImpl::") + rpc;
}
}  // namespace

// The base class takes over the manager pointer, leaving m empty after the move; the handlers
// reach it as manager. The two calls on kept result fates are handed to the base by their log
// names and have no body among the handlers below.
phCalibrationServiceImpl::phCalibrationServiceImpl(std::shared_ptr<korvane::phcal::PhCalibrationManager> m,
                                                   bool logPayloads)
    : KeptResultFatesService(
          std::move(m), logPayloads,
          {named("GetKeptCalibrationResultFates"), named("AcknowledgeKeptCalibrationResultFate"), true}) {}

::grpc::Status phCalibrationServiceImpl::GetAllPhBuffers(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                         common::UniqueIDListResponse* response) {
    // The lambda captures by reference, here and in the other handlers, so it may run only while
    // the handler is still active and must not be queued for later. The empty request goes to
    // forwardAs alone. The answer is a list of ids, and a client gets the content through
    // GetASpecificPhBuffer.
    return forwardAs(named("GetAllPhBuffers"), request, response, [&] { manager->GetAllPhBuffers(*response); });
}

::grpc::Status phCalibrationServiceImpl::GetASpecificPhBuffer(::grpc::ServerContext*, const common::UniqueID* request,
                                                              phpb::PhBufferResponse* response) {
    // The response has both a status and an optional buffer. The import tests successfull() and
    // has_buffer() before it uses such an answer, and other readers need the same two tests.
    return forwardAs(named("GetASpecificPhBuffer"), request, response,
                 [&] { manager->GetASpecificPhBuffer(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetAllVersionsOfASpecificPhBuffer(::grpc::ServerContext*,
                                                                           const common::UniqueID* request,
                                                                           common::UniqueIDListResponse* response) {
    // Takes the item's id and answers with the same list type as GetAllPhBuffers, so the type
    // alone does not tell a client which kind of list it holds.
    return forwardAs(named("GetAllVersionsOfASpecificPhBuffer"), request, response,
                 [&] { manager->GetAllVersionsOfASpecificPhBuffer(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetASpecificVersionOfASpecificPhBuffer(
    ::grpc::ServerContext*, const common::ItemVersionUuidPair* request, phpb::PhBufferResponse* response) {
    // One version is addressed by a pair, the item's uuid and the version's uuid, where the plain
    // getter takes a single id.
    return forwardAs(named("GetASpecificVersionOfASpecificPhBuffer"), request, response,
                 [&] { manager->GetASpecificVersionOfASpecificPhBuffer(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::CreatePhBuffer(::grpc::ServerContext*, const phpb::PhBuffer* request,
                                                        common::CreateUpateResponse* response) {
    // The response type carries a status with an error text and the pair of item and version
    // uuids. The import reads the same pair after storing a buffer, to map the file's identifiers
    // to the stored ones.
    return forwardAs(named("CreatePhBuffer"), request, response, [&] { manager->CreatePhBuffer(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::UpdatePhBuffer(::grpc::ServerContext*, const phpb::PhBuffer* request,
                                                        common::CreateUpateResponse* response) {
    // Create and update take the same message type, so only the method called tells them apart. In
    // the import, a buffer that replaces another first gets the itemuuid and version of the record
    // in force.
    return forwardAs(named("UpdatePhBuffer"), request, response, [&] { manager->UpdatePhBuffer(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::DeletePhBuffer(::grpc::ServerContext*, const phpb::DeleteUniqueID* request,
                                                        statuspb::RequestStatus* response) {
    // Takes a DeleteUniqueID, not the UniqueID that the getters take, and answers with a bare
    // status.
    return forwardAs(named("DeletePhBuffer"), request, response, [&] { manager->DeletePhBuffer(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::ImportPhBuffers(::grpc::ServerContext*,
                                                         const grpc::korvane::phcalibration::PhBufferImport* request,
                                                         statuspb::RequestStatus* response) {
    // The manager holds its mutex for the whole import, so a large file makes other calls that
    // need this mutex wait. The import stops at the first record that fails, and success is set
    // only after the commit. The user in the request is checked for the buffer permission and
    // becomes the creator of the stored records.
    return forwardAs(named("ImportPhBuffers"), request, response,
                     [&] { manager->ImportPhBuffers(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::CheckIfPhBufferNameExist(::grpc::ServerContext*,
                                                                  const phpb::CheckName* request,
                                                                  phpb::CheckNameResponse* response) {
    // The answer holds for the moment of the check only: another client may take the name before a
    // create follows, so the status of the create still has to be read. A name can exist without
    // being active; the import replaces a record only when both are true.
    return forwardAs(named("CheckIfPhBufferNameExist"), request, response,
                 [&] { manager->CheckIfPhBufferNameExist(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetAllPhBuffersets(::grpc::ServerContext*,
                                                            const google::protobuf::Empty* request,
                                                            common::UniqueIDListResponse* response) {
    // Gives ids only, as for buffers; the sets themselves come from GetASpecificPhBufferset.
    return forwardAs(named("GetAllPhBuffersets"), request, response, [&] { manager->GetAllPhBuffersets(*response); });
}

::grpc::Status phCalibrationServiceImpl::GetAllUserDefinedPhBuffersets(::grpc::ServerContext*,
                                                                       const google::protobuf::Empty* request,
                                                                       common::UniqueIDListResponse* response) {
    // Shares its request and response types with GetAllPhBuffersets, so calling the wrong manager
    // method here would compile without a warning.
    return forwardAs(named("GetAllUserDefinedPhBuffersets"), request, response,
                 [&] { manager->GetAllUserDefinedPhBuffersets(*response); });
}

::grpc::Status phCalibrationServiceImpl::GetASpecificPhBufferset(::grpc::ServerContext*,
                                                                 const common::UniqueID* request,
                                                                 phpb::PhBufferSetResponse* response) {
    // As with a single buffer, status and has_bufferset() both need a look before the set is used.
    return forwardAs(named("GetASpecificPhBufferset"), request, response,
                 [&] { manager->GetASpecificPhBufferset(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetAllVersionsOfASpecificPhBufferset(::grpc::ServerContext*,
                                                                              const common::UniqueID* request,
                                                                              common::UniqueIDListResponse* response) {
    // The id is that of the set, not of a buffer in it; both are plain UniqueID messages and the
    // type does not keep them apart.
    return forwardAs(named("GetAllVersionsOfASpecificPhBufferset"), request, response,
                 [&] { manager->GetAllVersionsOfASpecificPhBufferset(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetASpecificVersionOfASpecificPhBufferset(
    ::grpc::ServerContext*, const common::ItemVersionUuidPair* request, phpb::PhBufferSetResponse* response) {
    // Uses the same pair type as the buffer call. A set's references to its buffers are also made
    // of an item uuid and a version uuid, so a set points at exact buffer versions.
    return forwardAs(named("GetASpecificVersionOfASpecificPhBufferset"), request, response,
                 [&] { manager->GetASpecificVersionOfASpecificPhBufferset(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::CreatePhBufferset(::grpc::ServerContext*, const phpb::PhBufferset* request,
                                                           common::CreateUpateResponse* response) {
    // A set names its buffers by uuid instead of containing them, so a client creates the buffers
    // first and puts the returned uuids into the set. The import keeps this order too, buffers
    // before sets.
    return forwardAs(named("CreatePhBufferset"), request, response,
                 [&] { manager->CreatePhBufferset(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::UpdatePhBufferset(::grpc::ServerContext*, const phpb::PhBufferset* request,
                                                           common::CreateUpateResponse* response) {
    // A new version of a buffer has a new version uuid, and a set still refers to the one it was
    // given; moving the set on takes an update of its own.
    return forwardAs(named("UpdatePhBufferset"), request, response,
                 [&] { manager->UpdatePhBufferset(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::DeletePhBufferset(::grpc::ServerContext*, const phpb::DeleteUniqueID* request,
                                                           statuspb::RequestStatus* response) {
    // Uses the same delete message as for buffers, so the method called decides which kind of
    // record the id is looked up as.
    return forwardAs(named("DeletePhBufferset"), request, response,
                 [&] { manager->DeletePhBufferset(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::CheckIfPhBuffersetNameExist(::grpc::ServerContext*,
                                                                     const phpb::CheckName* request,
                                                                     phpb::CheckNameResponse* response) {
    // Buffers and sets have separate name checks with the same messages. The import consults this
    // kind of check for sets that are not predefined, and goes straight to creating a predefined
    // one.
    return forwardAs(named("CheckIfPhBuffersetNameExist"), request, response,
                 [&] { manager->CheckIfPhBuffersetNameExist(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetPhCalibrationSetting(::grpc::ServerContext*,
                                                                 const common::UniqueID* request,
                                                                 phpb::PhCalibrationSettingResponse* response) {
    // The answer type is shared with the call for one version below, so a client can handle both
    // alike.
    return forwardAs(named("GetPhCalibrationSetting"), request, response,
                 [&] { manager->GetPhCalibrationSetting(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetASpecificVersionOfPhCalibrationSetting(
    ::grpc::ServerContext*, const common::UniqueID* request, phpb::PhCalibrationSettingResponse* response) {
    // Unlike the version calls for buffers and sets, this one takes a single UniqueID and no item
    // and version pair.
    return forwardAs(named("GetASpecificVersionOfPhCalibrationSetting"), request, response,
                 [&] { manager->GetASpecificVersionOfPhCalibrationSetting(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::UpdatePhCalibrationSetting(::grpc::ServerContext*,
                                                                    const phpb::PhCalibrationSetting* request,
                                                                    common::CreateUpateResponse* response) {
    // Answers with the create and update response, which has room for the new uuids. A run's
    // result records the settings by version id, taken from its init request.
    return forwardAs(named("UpdatePhCalibrationSetting"), request, response,
                 [&] { manager->UpdatePhCalibrationSetting(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetAllPhCalibrationResults(::grpc::ServerContext*,
                                                                    const google::protobuf::Empty* request,
                                                                    common::UniqueIDListResponse* response) {
    // Lists ids of results; the content comes from GetASpecificCalibrationResult.
    return forwardAs(named("GetAllPhCalibrationResults"), request, response,
                 [&] { manager->GetAllPhCalibrationResults(*response); });
}

::grpc::Status phCalibrationServiceImpl::GetASpecificCalibrationResult(::grpc::ServerContext*,
                                                                       const common::UniqueID* request,
                                                                       common::GenericResponse* response) {
    // Answers with a GenericResponse, while adding or updating a result answers with a
    // PhCalibrationResultResponse, so a client needs separate code to read the two.
    return forwardAs(named("GetASpecificCalibrationResult"), request, response,
                 [&] { manager->GetASpecificCalibrationResult(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::AddNewPhCalibrationResult(::grpc::ServerContext*,
                                                                   const phpb::AddPhCalibrationResult* request,
                                                                   phpb::PhCalibrationResultResponse* response) {
    // A run does not need this call to save its outcome: the transfer step stores the result
    // itself through storeResult.
    return forwardAs(named("AddNewPhCalibrationResult"), request, response,
                 [&] { manager->AddNewPhCalibrationResult(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::DeletePhCalibrationResult(::grpc::ServerContext*,
                                                                   const common::UniqueID* request,
                                                                   statuspb::RequestStatus* response) {
    // Takes a plain UniqueID, where deleting a buffer or a set takes a DeleteUniqueID.
    return forwardAs(named("DeletePhCalibrationResult"), request, response,
                 [&] { manager->DeletePhCalibrationResult(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::UpdatePhCalibrationResult(::grpc::ServerContext*,
                                                                   const calpb::CalibrationResult* request,
                                                                   phpb::PhCalibrationResultResponse* response) {
    // The request is the general CalibrationResult from the calibration package, the type a run
    // builds, with the pH part packed in its calib_data. A client that changes pH values must pack
    // the payload again before sending.
    return forwardAs(named("UpdatePhCalibrationResult"), request, response,
                 [&] { manager->UpdatePhCalibrationResult(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::ResetToDefaultPhCalibrationResult(::grpc::ServerContext*,
                                                                           const phpb::CalibCmdReq* request,
                                                                           statuspb::RequestStatus* response) {
    // The request is a command message and not the id of a result, and the answer is a status
    // without any result in it.
    return forwardAs(named("ResetToDefaultPhCalibrationResult"), request, response,
                 [&] { manager->ResetToDefaultPhCalibrationResult(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::GetCurrentPhCalibrationStatus(::grpc::ServerContext*,
                                                                       const google::protobuf::Empty* request,
                                                                       phpb::PhCalibrationStatusResponse* response) {
    // A unary call, so it gives one snapshot. A client that follows a run has to ask again, and
    // the state may have moved on by the time the answer arrives.
    return forwardAs(named("GetCurrentPhCalibrationStatus"), request, response,
                 [&] { manager->GetCurrentPhCalibrationStatus(*response); });
}

::grpc::Status phCalibrationServiceImpl::GetCurrentPhCalibrationResult(::grpc::ServerContext*,
                                                                       const google::protobuf::Empty* request,
                                                                       common::GenericResponse* response) {
    // Takes no id, so the answer depends on the manager's state at the time of the call. For a
    // result known by its id, GetASpecificCalibrationResult is the call to use.
    return forwardAs(named("GetCurrentPhCalibrationResult"), request, response,
                 [&] { manager->GetCurrentPhCalibrationResult(*response); });
}

::grpc::Status phCalibrationServiceImpl::InitializePhCalibration(::grpc::ServerContext*,
                                                                 const phpb::PhCalibrationInitRequest* request,
                                                                 phpb::PhCalibrationInitResponse* response) {
    // What is sent here is used until the end of the run: buildResult takes the user, sensor id,
    // settings version, device and manual temperature flag from the init request. The message
    // belongs to gRPC and lasts only for the call, so whatever the run needs later has to be
    // copied.
    return forwardAs(named("InitializePhCalibration"), request, response,
                 [&] { manager->InitializePhCalibration(*request, *response); });
}

::grpc::Status phCalibrationServiceImpl::StartPhCalibration(::grpc::ServerContext*,
                                                            const google::protobuf::Empty* request,
                                                            statuspb::RequestStatus* response) {
    // This and the step calls below carry an empty request: they name no run, and the sensor and
    // settings were given with InitializePhCalibration.
    return forwardAs(named("StartPhCalibration"), request, response, [&] { manager->StartPhCalibration(*response); });
}

::grpc::Status phCalibrationServiceImpl::ExecuteNextPhCalibrationStep(::grpc::ServerContext*,
                                                                      const google::protobuf::Empty* request,
                                                                      statuspb::RequestStatus* response) {
    // Sending it twice is two separate requests to the manager, with nothing in the message to
    // mark the second as a duplicate.
    return forwardAs(named("ExecuteNextPhCalibrationStep"), request, response,
                 [&] { manager->ExecuteNextPhCalibrationStep(*response); });
}

::grpc::Status phCalibrationServiceImpl::RepeatPhCalibrationStep(::grpc::ServerContext*,
                                                                 const google::protobuf::Empty* request,
                                                                 statuspb::RequestStatus* response) {
    // Differs from its neighbours only in the manager method called; the message types are the
    // same, so a mix-up would not show at compile time.
    return forwardAs(named("RepeatPhCalibrationStep"), request, response,
                 [&] { manager->RepeatPhCalibrationStep(*response); });
}

::grpc::Status phCalibrationServiceImpl::ContinueToNextPhCalibrationStep(::grpc::ServerContext*,
                                                                         const google::protobuf::Empty* request,
                                                                         statuspb::RequestStatus* response) {
    // Answers with a status only. What the run is doing afterwards is read through
    // GetCurrentPhCalibrationStatus.
    return forwardAs(named("ContinueToNextPhCalibrationStep"), request, response,
                 [&] { manager->ContinueToNextPhCalibrationStep(*response); });
}

::grpc::Status phCalibrationServiceImpl::GeneratePhCalibrationResult(::grpc::ServerContext*,
                                                                     const google::protobuf::Empty* request,
                                                                     statuspb::RequestStatus* response) {
    // The result is not part of this answer; a client fetches it with
    // GetCurrentPhCalibrationResult.
    return forwardAs(named("GeneratePhCalibrationResult"), request, response,
                 [&] { manager->GeneratePhCalibrationResult(*response); });
}

::grpc::Status phCalibrationServiceImpl::TransferPhCalibrationResult(::grpc::ServerContext*,
                                                                     const google::protobuf::Empty* request,
                                                                     statuspb::RequestStatus* response) {
    // In the state machine the transfer covers the sensor write, the search for the run's record
    // and the store, and it ends with an asynchronous transition. The final state is therefore
    // read from the status call.
    return forwardAs(named("TransferPhCalibrationResult"), request, response,
                 [&] { manager->TransferPhCalibrationResult(*response); });
}

::grpc::Status phCalibrationServiceImpl::RetryTransferPhCalibrationResult(::grpc::ServerContext*,
                                                                          const google::protobuf::Empty* request,
                                                                          statuspb::RequestStatus* response) {
    // No details are needed in the request: the run itself records whether the sensor has the
    // details and whether the result is persisted, and the transfer step skips the parts already
    // done.
    return forwardAs(named("RetryTransferPhCalibrationResult"), request, response,
                 [&] { manager->RetryTransferPhCalibrationResult(*response); });
}

::grpc::Status phCalibrationServiceImpl::CancelPhCalibration(::grpc::ServerContext*,
                                                             const google::protobuf::Empty* request,
                                                             statuspb::RequestStatus* response) {
    // Cancelling a calibration is a call of its own. A client that merely drops another call does
    // not cancel the run through these handlers, since they do not read the server context.
    return forwardAs(named("CancelPhCalibration"), request, response, [&] { manager->CancelPhCalibration(*response); });
}
