/*
 * Forwards the oxygen calibration requests to the backend service as blocking calls that take
 * turns on the client's mutex. A wrapper joins a CallSpec, holding the deadline and logging
 * choices, to a generated stub method and passes both to callStub, or to call with a lambda when
 * it logs a line of its own. The boolean result tells whether the call ended with status OK; the
 * service's own answer is in the response object. The rpc name given as text selects the deadline,
 * while the member pointer selects the request sent, so the two must be changed together.
 */
#include "clients/O2CalibrationServiceClient.h"

#include "logging/Logger.h"
#include "utils/grpc/ClientCall.h"
#include "utils/grpc/ClientChannel.h"
#include "utils/grpc/ClientDeadlines.h"

#include <google/protobuf/empty.pb.h>

namespace korvane::clients {

namespace {
namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace o2cal = proto::korvane::ds::o2cal;

using google::protobuf::Empty;
using utils::grpc::call;
using utils::grpc::callStub;
using Context = ::grpc::ClientContext;
using Stub = O2CalibrationServiceClient::Service::Stub;

// The deadline of the call's row in the one deadline table.
utils::grpc::CallSpec withDeadline(utils::grpc::CallSpec spec, std::string_view rpc) {
    // The service's full name is part of the lookup, so the rpc name is passed without any prefix.
    spec.deadline = utils::grpc::callDeadline(O2CalibrationServiceClient::Service::service_full_name(), rpc);
    return spec;
}

// No entry line, a missing response refused silently, failures on standard error.
utils::grpc::CallSpec plain(std::string_view rpc) { return withDeadline({}, rpc); }

// Leaves the deadline and the null-response choice at the CallSpec defaults; the caller adds the
// deadline through withDeadline. The spec keeps only a view of logName, so the text must outlive
// it, as a string literal does.
utils::grpc::CallSpec startEnd(std::string_view logName) {
    utils::grpc::CallSpec spec;
    spec.entry = utils::grpc::EntryLog::StartEnd;
    spec.logName = logName;
    return spec;
}
// Built once during static initialization, so its deadline is looked up then and not at each call.
// The deadline is a length of time, not a point in time, so the constant can be reused without
// expiring.
const utils::grpc::CallSpec START_END = withDeadline(
    startEnd("O2CalibrationServiceClient::GetASpecificO2CalibrationResult"), "GetASpecificO2CalibrationResult");

}  // namespace

O2CalibrationServiceClient::O2CalibrationServiceClient() : O2CalibrationServiceClient(utils::grpc::backendTarget()) {}
O2CalibrationServiceClient::O2CalibrationServiceClient(const std::string& target)
    : O2CalibrationServiceClient(utils::grpc::makeClientChannel(target)) {}
// The base is constructed before mutex and stub, so it may only bind references to them here. As
// it refers to the unique_ptr itself, and not to the Stub behind it, it sees the stub that NewStub
// supplies afterwards.
O2CalibrationServiceClient::O2CalibrationServiceClient(std::shared_ptr<::grpc::Channel> channel)
    : KeptResultFatesClient(mutex, stub), channel(std::move(channel)), stub(Service::NewStub(this->channel)) {}
O2CalibrationServiceClient::~O2CalibrationServiceClient() { stub.reset(); }

bool O2CalibrationServiceClient::GetO2CalibrationSetting(o2cal::O2CalibrationSettingResponse* response) {
    return call(mutex, plain("GetO2CalibrationSetting"), response, [&](Context* c) {
        // Written from inside the callback, so a null response, which is refused before the
        // callback runs, leaves no such line.
        logging::logInformation() << "O2CalibrationServiceClient::GetO2CalibrationSetting";
        return stub->GetO2CalibrationSetting(c, Empty(), response);
    });
}

// Empty() is a temporary that lasts until the end of the full expression, which is long enough
// because callStub blocks until the call is over.
bool O2CalibrationServiceClient::GetAllVersionsOfO2CalibrationSetting(common::UniqueIDListResponse* response) {
    return callStub(mutex, plain("GetAllVersionsOfO2CalibrationSetting"), *stub, &Stub::GetAllVersionsOfO2CalibrationSetting, Empty(), response);
}

bool O2CalibrationServiceClient::GetASpecificVersionOfO2CalibrationSetting(
    const common::UniqueID& request, o2cal::O2CalibrationSettingResponse* response) {
    return callStub(mutex, plain("GetASpecificVersionOfO2CalibrationSetting"), *stub, &Stub::GetASpecificVersionOfO2CalibrationSetting, request, response);
}

bool O2CalibrationServiceClient::UpdateO2CalibrationSetting(const o2cal::O2CalibrationSetting& request,
                                                            common::CreateUpateResponse* response) {
    return callStub(mutex, plain("UpdateO2CalibrationSetting"), *stub, &Stub::UpdateO2CalibrationSetting, request, response);
}

bool O2CalibrationServiceClient::GetAllO2CalibrationResults(common::UniqueIDListResponse* response) {
    return callStub(mutex, plain("GetAllO2CalibrationResults"), *stub, &Stub::GetAllO2CalibrationResults, Empty(), response);
}

// Uses the prebuilt START_END instead of plain(), which makes it the one wrapper here whose spec
// asks for an entry log.
bool O2CalibrationServiceClient::GetASpecificO2CalibrationResult(const common::UniqueID& request,
                                                                 common::GenericResponse* response) {
    return callStub(mutex, START_END, *stub, &Stub::GetASpecificO2CalibrationResult, request, response);
}

bool O2CalibrationServiceClient::GetCurrentO2CalibrationStatus(o2cal::O2CalibrationStatusResponse* response) {
    return callStub(mutex, plain("GetCurrentO2CalibrationStatus"), *stub, &Stub::GetCurrentO2CalibrationStatus, Empty(), response);
}

bool O2CalibrationServiceClient::GetCurrentO2CalibrationResult(common::GenericResponse* response) {
    return callStub(mutex, plain("GetCurrentO2CalibrationResult"), *stub, &Stub::GetCurrentO2CalibrationResult, Empty(), response);
}

bool O2CalibrationServiceClient::InitializeO2Calibration(const o2cal::O2CalibrationInitRequest& request,
                                                         o2cal::O2CalibrationInitResponse* response) {
    return callStub(mutex, plain("InitializeO2Calibration"), *stub, &Stub::InitializeO2Calibration, request, response);
}

bool O2CalibrationServiceClient::StartO2Calibration(status::RequestStatus* response) {
    return callStub(mutex, plain("StartO2Calibration"), *stub, &Stub::StartO2Calibration, Empty(), response);
}

// The request names no step. A false result after a deadline does not prove that the service did
// nothing, so repeating the call blindly may ask for one step more than intended.
bool O2CalibrationServiceClient::ExecuteNextO2CalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plain("ExecuteNextO2CalibrationStep"), *stub, &Stub::ExecuteNextO2CalibrationStep, Empty(), response);
}

bool O2CalibrationServiceClient::RepeatO2CalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plain("RepeatO2CalibrationStep"), *stub, &Stub::RepeatO2CalibrationStep, Empty(), response);
}

bool O2CalibrationServiceClient::ContinueToNextO2CalibrationStep(status::RequestStatus* response) {
    return callStub(mutex, plain("ContinueToNextO2CalibrationStep"), *stub, &Stub::ContinueToNextO2CalibrationStep, Empty(), response);
}

bool O2CalibrationServiceClient::GenerateO2CalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plain("GenerateO2CalibrationResult"), *stub, &Stub::GenerateO2CalibrationResult, Empty(), response);
}

bool O2CalibrationServiceClient::TransferO2CalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plain("TransferO2CalibrationResult"), *stub, &Stub::TransferO2CalibrationResult, Empty(), response);
}

bool O2CalibrationServiceClient::RetryTransferO2CalibrationResult(status::RequestStatus* response) {
    return callStub(mutex, plain("RetryTransferO2CalibrationResult"), *stub, &Stub::RetryTransferO2CalibrationResult, Empty(), response);
}

// Waits for the mutex like the other calls: while another thread is inside StartO2Calibration on
// this client, the cancel request is not sent until that call has returned.
bool O2CalibrationServiceClient::CancelO2Calibration(status::RequestStatus* response) {
    return callStub(mutex, plain("CancelO2Calibration"), *stub, &Stub::CancelO2Calibration, Empty(), response);
}

bool O2CalibrationServiceClient::GetUnrestoredO2SensorSettings(
    grpc::korvane::o2calibration::UnrestoredO2SensorSettingsResponse* response) {
    return callStub(mutex, plain("GetUnrestoredO2SensorSettings"), *stub, &Stub::GetUnrestoredO2SensorSettings, Empty(),
                    response);
}

bool O2CalibrationServiceClient::ConfirmO2SensorSettings(
    const grpc::korvane::o2calibration::O2SensorSettingsConfirmation& request, status::RequestStatus* response) {
    return callStub(mutex, plain("ConfirmO2SensorSettings"), *stub, &Stub::ConfirmO2SensorSettings, request, response);
}

}  // namespace korvane::clients
