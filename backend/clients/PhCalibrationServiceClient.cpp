/*
 * Forwards requests about pH buffers, buffer sets, settings, results and calibration runs to the
 * backend service. Most wrappers build a CallSpec with plain() and give it to callStub with a stub
 * method; those that log for themselves, or use a prebuilt traced spec, give call a lambda. The
 * mutex is passed to each call, so calls on one client run one after another and a slow one delays
 * the rest. A true result means that the call ended with status OK, and the response has to be
 * read for what the service decided.
 */
#include "clients/PhCalibrationServiceClient.h"

#include "logging/Logger.h"
#include "utils/grpc/ClientCall.h"
#include "utils/grpc/ClientChannel.h"
#include "utils/grpc/ClientDeadlines.h"

#include <google/protobuf/empty.pb.h>

namespace korvane::clients {

namespace {
namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace phcal = proto::korvane::ds::phcal;
namespace calibration = proto::korvane::ds::calibration;

using google::protobuf::Empty;
using utils::grpc::call;
using utils::grpc::callStub;
using Context = ::grpc::ClientContext;
using Stub = PhCalibrationServiceClient::Service::Stub;

// The deadline of the call's row in the one deadline table.
utils::grpc::CallSpec withDeadline(utils::grpc::CallSpec spec, std::string_view rpc) {
    // Looks up the row by service and rpc name. The name is plain text that the compiler does not
    // compare with the stub method, so renaming an rpc means changing both.
    spec.deadline = utils::grpc::callDeadline(PhCalibrationServiceClient::Service::service_full_name(), rpc);
    return spec;
}

// No entry line, a missing response refused silently, failures on standard error.
utils::grpc::CallSpec plain(std::string_view rpc) { return withDeadline({}, rpc); }

// For calls that want a trace line on entry and a report when the response is null, where plain()
// stays silent. Both names are kept as views, so pass string literals or other text that outlives
// the spec. The deadline is still unset on return.
utils::grpc::CallSpec traced(std::string_view logName, std::string_view nullName) {
    utils::grpc::CallSpec spec;
    spec.entry = utils::grpc::EntryLog::Trace;
    spec.nullResponse = utils::grpc::NullResponse::Reported;
    spec.logName = logName;
    spec.nullName = nullName;
    return spec;
}
// The log name has a class prefix other than this client's, while the last argument is the bare
// rpc name that finds the deadline. Only that last one affects the lookup.
const utils::grpc::CallSpec ALL_BUFFERS =
    withDeadline(traced("PhBufferManagementServiceClient::GetAllPhBuffers", "GetAllPhBuffers"), "GetAllPhBuffers");
// Set up once at static initialization and then only read, so concurrent clients can share it. It
// holds a duration, which starts to count anew with each call.
const utils::grpc::CallSpec ALL_RESULTS =
    withDeadline(traced("PhCalibrationServiceClient::GetAllPhCalibrationResults", "GetAllPhCalibrationResults"),
                 "GetAllPhCalibrationResults");

}  // namespace

PhCalibrationServiceClient::PhCalibrationServiceClient() : PhCalibrationServiceClient(utils::grpc::backendTarget()) {}
// Makes a new channel for this client; to share an existing one, use the constructor below.
PhCalibrationServiceClient::PhCalibrationServiceClient(const std::string& target)
    : PhCalibrationServiceClient(utils::grpc::makeClientChannel(target)) {}
// The base receives references to members that do not exist yet, which is allowed as long as its
// constructor only binds them. The stub is then made from this->channel, because the parameter of
// the same name has been moved from.
PhCalibrationServiceClient::PhCalibrationServiceClient(std::shared_ptr<::grpc::Channel> channel)
    : KeptResultFatesClient(mutex, stub), channel(std::move(channel)), stub(Service::NewStub(this->channel)) {}
// The base destructor runs after this and does not touch the stub it refers to. The channel itself
// lives on if another owner still shares it.
PhCalibrationServiceClient::~PhCalibrationServiceClient() { stub.reset(); }

bool PhCalibrationServiceClient::GetAllPhBuffers(common::UniqueIDListResponse* response) {
    return call(mutex, ALL_BUFFERS, response, [&](Context* c) {
        const ::grpc::Status result = stub->GetAllPhBuffers(c, Empty(), response);
        // These lines are written before the status is examined, so they also appear after a
        // failed call, when the count need not come from an answer of the service. A response with
        // two ids gives three debug lines: the count and one for each id. They are written inside
        // the callback, so other calls on this client wait for them too.
        logging::logDebug() << "gRpcClient: GetAllPhBuffers: received number of buffer:" << response->uuids_size();
        for (const auto& id : response->uuids()) logging::logDebug() << "BufferUUID: " << id;
        return result;
    });
}

bool PhCalibrationServiceClient::GetASpecificPhBuffer(const common::UniqueID& request,
                                                      phcal::PhBufferResponse* response) {
    return callStub(mutex, plain("GetASpecificPhBuffer"), *stub, &Stub::GetASpecificPhBuffer, request, response);
}

bool PhCalibrationServiceClient::GetAllVersionsOfASpecificPhBuffer(const common::UniqueID& request,
                                                                   common::UniqueIDListResponse* response) {
    return callStub(mutex, plain("GetAllVersionsOfASpecificPhBuffer"), *stub, &Stub::GetAllVersionsOfASpecificPhBuffer, request, response);
}

// Needs an ItemVersionUuidPair, whereas the listing of versions above takes a single UniqueID.
bool PhCalibrationServiceClient::GetASpecificVersionOfASpecificPhBuffer(const common::ItemVersionUuidPair& request,
                                                                        phcal::PhBufferResponse* response) {
    return callStub(mutex, plain("GetASpecificVersionOfASpecificPhBuffer"), *stub, &Stub::GetASpecificVersionOfASpecificPhBuffer, request, response);
}

// Create and update share their request and response types, so the compiler would accept either
// stub method here; the member pointer alone decides which request is sent.
bool PhCalibrationServiceClient::CreatePhBuffer(const phcal::PhBuffer& request, common::CreateUpateResponse* response) {
    return callStub(mutex, plain("CreatePhBuffer"), *stub, &Stub::CreatePhBuffer, request, response);
}

bool PhCalibrationServiceClient::UpdatePhBuffer(const phcal::PhBuffer& request, common::CreateUpateResponse* response) {
    return callStub(mutex, plain("UpdatePhBuffer"), *stub, &Stub::UpdatePhBuffer, request, response);
}

// Takes the pH-specific DeleteUniqueID, not the common UniqueID with which
// DeletePhCalibrationResult names its target.
bool PhCalibrationServiceClient::DeletePhBuffer(const phcal::DeleteUniqueID& request, status::RequestStatus* response) {
    return callStub(mutex, plain("DeletePhBuffer"), *stub, &Stub::DeletePhBuffer, request, response);
}

// The return value is not the answer to the question: true only says that the service replied with
// status OK. Whether the name exists must be read from the response.
bool PhCalibrationServiceClient::CheckIfPhBufferNameExist(const phcal::CheckName& request,
                                                          phcal::CheckNameResponse* response) {
    return callStub(mutex, plain("CheckIfPhBufferNameExist"), *stub, &Stub::CheckIfPhBufferNameExist, request, response);
}

bool PhCalibrationServiceClient::GetAllPhBuffersets(common::UniqueIDListResponse* response) {
    return callStub(mutex, plain("GetAllPhBuffersets"), *stub, &Stub::GetAllPhBuffersets, Empty(), response);
}

// Has the same signature as GetAllPhBuffersets, so mixing up the two would compile and show only
// in the ids returned.
bool PhCalibrationServiceClient::GetAllUserDefinedPhBuffersets(common::UniqueIDListResponse* response) {
    return callStub(mutex, plain("GetAllUserDefinedPhBuffersets"), *stub, &Stub::GetAllUserDefinedPhBuffersets, Empty(), response);
}

bool PhCalibrationServiceClient::GetASpecificPhBufferset(const common::UniqueID& request,
                                                         phcal::PhBufferSetResponse* response) {
    return callStub(mutex, plain("GetASpecificPhBufferset"), *stub, &Stub::GetASpecificPhBufferset, request, response);
}

bool PhCalibrationServiceClient::GetAllVersionsOfASpecificPhBufferset(const common::UniqueID& request,
                                                                      common::UniqueIDListResponse* response) {
    return callStub(mutex, plain("GetAllVersionsOfASpecificPhBufferset"), *stub, &Stub::GetAllVersionsOfASpecificPhBufferset, request, response);
}

bool PhCalibrationServiceClient::GetASpecificVersionOfASpecificPhBufferset(const common::ItemVersionUuidPair& request,
                                                                           phcal::PhBufferSetResponse* response) {
    return callStub(mutex, plain("GetASpecificVersionOfASpecificPhBufferset"), *stub, &Stub::GetASpecificVersionOfASpecificPhBufferset, request, response);
}

bool PhCalibrationServiceClient::CreatePhBufferset(const phcal::PhBufferset& request,
                                                   common::CreateUpateResponse* response) {
    return callStub(mutex, plain("CreatePhBufferset"), *stub, &Stub::CreatePhBufferset, request, response);
}

bool PhCalibrationServiceClient::UpdatePhBufferset(const phcal::PhBufferset& request,
                                                   common::CreateUpateResponse* response) {
    return callStub(mutex, plain("UpdatePhBufferset"), *stub, &Stub::UpdatePhBufferset, request, response);
}

bool PhCalibrationServiceClient::DeletePhBufferset(const phcal::DeleteUniqueID& request,
                                                   status::RequestStatus* response) {
    return callStub(mutex, plain("DeletePhBufferset"), *stub, &Stub::DeletePhBufferset, request, response);
}

// Uses the same message types as the check for buffer names; the rpc alone tells the service which
// kind of name is meant.
bool PhCalibrationServiceClient::CheckIfPhBuffersetNameExist(const phcal::CheckName& request,
                                                             phcal::CheckNameResponse* response) {
    return callStub(mutex, plain("CheckIfPhBuffersetNameExist"), *stub, &Stub::CheckIfPhBuffersetNameExist, request, response);
}

// The request type comes from the service's own package, unlike the phcal and common messages used
// by the neighbouring calls.
bool PhCalibrationServiceClient::ImportPhBuffers(const grpc::korvane::phcalibration::PhBufferImport& request,
                                                 status::RequestStatus* response) {
    return callStub(mutex, plain("ImportPhBuffers"), *stub, &Stub::ImportPhBuffers, request, response);
}

bool PhCalibrationServiceClient::GetPhCalibrationSetting(const common::UniqueID& request,
                                                         phcal::PhCalibrationSettingResponse* response) {
    return callStub(mutex, plain("GetPhCalibrationSetting"), *stub, &Stub::GetPhCalibrationSetting, request, response);
}

// Identifies the version by one UniqueID, without the pair that the buffer and buffer set versions
// need.
bool PhCalibrationServiceClient::GetASpecificVersionOfPhCalibrationSetting(
    const common::UniqueID& request, phcal::PhCalibrationSettingResponse* response) {
    return callStub(mutex, plain("GetASpecificVersionOfPhCalibrationSetting"), *stub, &Stub::GetASpecificVersionOfPhCalibrationSetting, request, response);
}

bool PhCalibrationServiceClient::UpdatePhCalibrationSetting(const phcal::PhCalibrationSetting& request,
                                                            common::CreateUpateResponse* response) {
    return callStub(mutex, plain("UpdatePhCalibrationSetting"), *stub, &Stub::UpdatePhCalibrationSetting, request, response);
}

// The lambda only makes the call. The entry trace and the report of a null response come from
// ALL_RESULTS.
bool PhCalibrationServiceClient::GetAllPhCalibrationResults(common::UniqueIDListResponse* response) {
    return call(mutex, ALL_RESULTS, response,
                [&](Context* c) { return stub->GetAllPhCalibrationResults(c, Empty(), response); });
}

// The rpc name has no "Ph" in it, and the deadline lookup must use exactly this form.
bool PhCalibrationServiceClient::GetASpecificCalibrationResult(const common::UniqueID& request,
                                                               common::GenericResponse* response) {
    return callStub(mutex, plain("GetASpecificCalibrationResult"), *stub, &Stub::GetASpecificCalibrationResult, request, response);
}

bool PhCalibrationServiceClient::AddNewPhCalibrationResult(const phcal::AddPhCalibrationResult& request,
                                                           phcal::PhCalibrationResultResponse* response) {
    return callStub(mutex, plain("AddNewPhCalibrationResult"), *stub, &Stub::AddNewPhCalibrationResult, request, response);
}

bool PhCalibrationServiceClient::DeletePhCalibrationResult(const common::UniqueID& request,
                                                           status::RequestStatus* response) {
    return callStub(mutex, plain("DeletePhCalibrationResult"), *stub, &Stub::DeletePhCalibrationResult, request, response);
}

// Sends the CalibrationResult of the shared calibration package directly, while
// AddNewPhCalibrationResult has a request message of its own; both answer with the same response
// type.
bool PhCalibrationServiceClient::UpdatePhCalibrationResult(const calibration::CalibrationResult& request,
                                                           phcal::PhCalibrationResultResponse* response) {
    return callStub(mutex, plain("UpdatePhCalibrationResult"), *stub, &Stub::UpdatePhCalibrationResult, request, response);
}

bool PhCalibrationServiceClient::ResetToDefaultPhCalibrationResult(const phcal::CalibCmdReq& request,
                                                                   status::RequestStatus* response) {
    return callStub(mutex, plain("ResetToDefaultPhCalibrationResult"), *stub, &Stub::ResetToDefaultPhCalibrationResult, request, response);
}

bool PhCalibrationServiceClient::GetCurrentPhCalibrationStatus(phcal::PhCalibrationStatusResponse* response) {
    return call(mutex, plain("GetCurrentPhCalibrationStatus"), response, [&](Context* c) {
        // The trace line comes from the callback because plain() asks for no entry line. It is
        // written only when the call is really attempted, so a refused null response leaves no
        // trace.
        logging::logTrace() << "PhCalibrationServiceClient::GetCurrentPhCalibrationStatus";
        return stub->GetCurrentPhCalibrationStatus(c, Empty(), response);
    });
}

// Asks for the result without an id, so which one counts as current is up to the service;
// GetASpecificCalibrationResult is the call that takes an id.
bool PhCalibrationServiceClient::GetCurrentPhCalibrationResult(common::GenericResponse* response) {
    return call(mutex, plain("GetCurrentPhCalibrationResult"), response, [&](Context* c) {
        logging::logTrace() << "PhCalibrationServiceClient::GetCurrentPhCalibrationResult";
        return stub->GetCurrentPhCalibrationResult(c, Empty(), response);
    });
}

// The only call of the run sequence, from here to the cancel, that carries data to the service;
// the later ones send Empty.
bool PhCalibrationServiceClient::InitializePhCalibration(const phcal::PhCalibrationInitRequest& request,
                                                         phcal::PhCalibrationInitResponse* response) {
    return callStub(mutex, plain("InitializePhCalibration"), *stub, &Stub::InitializePhCalibration, request, response);
}

bool PhCalibrationServiceClient::StartPhCalibration(status::RequestStatus* response) {
    return callStub(mutex, plain("StartPhCalibration"), *stub, &Stub::StartPhCalibration, Empty(), response);
}

// Nothing in the request says which step is expected. If the deadline passes, the service may or
// may not have executed it, so false is no proof that the step is still to come;
// GetCurrentPhCalibrationStatus asks where the run stands.
bool PhCalibrationServiceClient::ExecuteNextPhCalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plain("ExecuteNextPhCalibrationStep"), *stub, &Stub::ExecuteNextPhCalibrationStep, Empty(), response);
}

bool PhCalibrationServiceClient::RepeatPhCalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plain("RepeatPhCalibrationStep"), *stub, &Stub::RepeatPhCalibrationStep, Empty(), response);
}

// Differs from the execute and repeat calls only in the rpc name and member pointer, as the types
// are identical. A copy-and-paste slip between them would therefore compile.
bool PhCalibrationServiceClient::ContinueToNextPhCalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plain("ContinueToNextPhCalibrationStep"), *stub, &Stub::ContinueToNextPhCalibrationStep, Empty(), response);
}

bool PhCalibrationServiceClient::GeneratePhCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plain("GeneratePhCalibrationResult"), *stub, &Stub::GeneratePhCalibrationResult, Empty(), response);
}

bool PhCalibrationServiceClient::TransferPhCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plain("TransferPhCalibrationResult"), *stub, &Stub::TransferPhCalibrationResult, Empty(), response);
}

// A separate rpc, not a loop around TransferPhCalibrationResult: one call here sends one request,
// and any further attempt is up to the caller.
bool PhCalibrationServiceClient::RetryTransferPhCalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plain("RetryTransferPhCalibrationResult"), *stub, &Stub::RetryTransferPhCalibrationResult, Empty(), response);
}

// Does not interrupt a call already in progress on this client. It waits for the mutex first, so
// with a start request pending for 3 s, the cancel would leave only after those 3 s.
bool PhCalibrationServiceClient::CancelPhCalibration(status::RequestStatus* response) {
    return callStub(mutex, plain("CancelPhCalibration"), *stub, &Stub::CancelPhCalibration, Empty(), response);
}

}  // namespace korvane::clients
