/*
 * Forwards clock, NTP, USB storage and secret requests to the manager. Most handlers go through
 * loggedCall, which logs the request, runs the lambda and logs the reply; the two secret handlers
 * call the manager directly and log nothing here. Either way the RPC itself ends with OK, so the
 * outcome of an operation travels only in the reply message. A new handler should take the
 * loggedCall route only if both of its messages may appear in the log.
 */
#include "SystemServiceManagementServiceImpl.h"

#include "ServiceCall.h"

using korvane::system::service::loggedCall;

namespace {
// Must stay a std::string: with a plain character array, CLASS + "SetDateTimeUTC" would add two
// pointers and not compile.
const std::string CLASS = "SystemServiceManagementServiceImpl::";
}

::grpc::Status SystemServiceManagementServiceImpl::SetDateTimeUTC(::grpc::ServerContext*, const proto::korvane::ds::systemservice::DataTimeUTC* request,
    proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "SetDateTimeUTC", *request, reply, [&] { manager->SetDateTimeUTC(*request, reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::GetDateTimeUTC(::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::systemservice::DataTimeUTCResponse* reply) {
    // The reply is logged after the lambda has run, so the entry shows the time the manager
    // returned.
    return loggedCall(*this, CLASS + "GetDateTimeUTC", *request, reply, [&] { manager->GetDateTimeUTC(reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::EnableNTP(::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "EnableNTP", *request, reply, [&] { manager->EnableNTP(reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::DisableNTP(::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "DisableNTP", *request, reply, [&] { manager->DisableNTP(reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::IsNTPEnabled(::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::systemservice::NtpServerInfoResponse* reply) {
    return loggedCall(*this, CLASS + "IsNTPEnabled", *request, reply, [&] { manager->IsNTPEnabled(reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::IsThisNTPServerAvailable(::grpc::ServerContext*, const proto::korvane::ds::systemservice::NtpServerName* request,
    proto::korvane::ds::systemservice::IsNtpAvailableResponse* reply) {
    // The caller names the server to check here, and that name also appears in the logged request.
    return loggedCall(*this, CLASS + "IsThisNTPServerAvailable", *request, reply, [&] { manager->IsThisNTPServerAvailable(*request, reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::GetStatusOfConfiguredNTPServer(::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::systemservice::NtpAvailableCheckResponse* reply) {
    // No server name is passed, so the choice of server lies with the manager, unlike in
    // IsThisNTPServerAvailable.
    return loggedCall(*this, CLASS + "GetStatusOfConfiguredNTPServer", *request, reply, [&] { manager->GetStatusOfConfiguredNTPServer(reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::SetNTPServer(::grpc::ServerContext*, const proto::korvane::ds::systemservice::NtpServerName* request,
    proto::korvane::ds::status::RequestStatus* reply) {
    return loggedCall(*this, CLASS + "SetNTPServer", *request, reply, [&] { manager->SetNTPServer(*request, reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::GetAttachedUsbStorageDeviceMountPaths(::grpc::ServerContext*, const google::protobuf::Empty* request,
    proto::korvane::ds::common::FsPathsResponse* reply) {
    return loggedCall(*this, CLASS + "GetAttachedUsbStorageDeviceMountPaths", *request, reply, [&] { manager->GetAttachedUsbStorageDeviceMountPaths(reply); });
}

::grpc::Status SystemServiceManagementServiceImpl::EncryptSecret(
    ::grpc::ServerContext*, const proto::korvane::ds::common::GenericStrDataRequest* request,
    proto::korvane::ds::common::GenericStrDataResponse* reply) {
    // Kept out of loggedCall because that would hand the request, with the text to encrypt, to
    // logMessage.
    manager->EncryptSecret(*request, reply);
    return ::grpc::Status::OK;
}

::grpc::Status SystemServiceManagementServiceImpl::DecryptSecret(
    ::grpc::ServerContext*, const proto::korvane::ds::common::GenericStrDataRequest* request,
    proto::korvane::ds::common::GenericStrDataResponse* reply) {
    // Here the reply is the message to keep out of the log: loggedCall would pass it to logMessage
    // once the manager had filled in the decrypted text.
    manager->DecryptSecret(*request, reply);
    return ::grpc::Status::OK;
}
