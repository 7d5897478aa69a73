/*
 * Implements the settings client as thin wrappers around a generated gRPC stub. Each operation
 * passes its name, a text for a null response, the response pointer and a lambda with the stub
 * call to the private template call, which runs them through SettingsClientCall with the object's
 * mutex. Reads that need no parameters send an Empty message, while updates answer with a
 * RequestStatus. The returned bool speaks for the RPC and the response for what the backend made
 * of the request, so callers need both.
 */
#include "clients/ApplicationSettingsServiceClient.h"

#include "utils/grpc/ClientChannel.h"

namespace korvane::clients {

namespace {
// Passed by GetDateTimeSettings alone; the other 18 operations leave the argument out and get
// NO_DEADLINE. A new operation therefore has no time limit unless it names one.
constexpr std::chrono::milliseconds kDateTimeDeadline{2000};
}

// Makes a channel for the address and delegates, so the stub is set up in one place for both ways
// of construction.
ApplicationSettingsServiceClient::ApplicationSettingsServiceClient(const std::string& target)
    : ApplicationSettingsServiceClient(utils::grpc::makeClientChannel(target)) {}

// Initialisation follows the order of declaration in the class: channel first, then stub. NewStub
// has to read the member, since c is empty after the move; declaring stub before channel would
// hand it a channel that is not yet constructed.
ApplicationSettingsServiceClient::ApplicationSettingsServiceClient(std::shared_ptr<grpc::Channel> c)
    : channel(std::move(c)),
      stub(grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(channel)) {}

// Drops the stub before the client's own reference to the channel, the same order that reverse
// destruction of the members gives. The mutex is not taken here, so no call may still be running
// on another thread.
ApplicationSettingsServiceClient::~ApplicationSettingsServiceClient() { stub.reset(); }

// With the 2000 ms limit, an RPC that has no answer after 2 s ends with DEADLINE_EXCEEDED and the
// method returns false.
bool ApplicationSettingsServiceClient::GetDateTimeSettings(DateTimeSettingsResponse* response) {
    return call(
        "GetDateTimeSettings", "gRpcClient: GetDateSettings: arg response pointer is null", response,
        [&](grpc::ClientContext* context) {
            // The Empty temporary lives until the end of this statement, which is long enough
            // because the synchronous stub finishes the RPC before it returns.
            return stub->GetDateTimeSettings(context, google::protobuf::Empty(), response);
        },
        kDateTimeDeadline);
}

// Two outcomes have to be told apart: false when the RPC failed, and true with the backend's
// verdict in the RequestStatus. A date that the backend refuses can therefore come back as true.
bool ApplicationSettingsServiceClient::UpdateDateTimeSettings(const DateTimeSettings& request,
                                                              RequestStatus* response) {
    return call("UpdateDateTimeSettings", "gRpcClient: UpdateDateSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) { return stub->UpdateDateTimeSettings(context, request, response); });
}

// The lambda decides which RPC is sent, not the operation string, so a method copied from this one
// needs both changed.
bool ApplicationSettingsServiceClient::GetUserManagementSettings(UserManagementSettingsResponse* response) {
    return call("GetUserManagementSettings", "gRpcClient: GetUserManagementSettings: arg response pointer is null",
                response, [&](grpc::ClientContext* context) {
                    return stub->GetUserManagementSettings(context, google::protobuf::Empty(), response);
                });
}

bool ApplicationSettingsServiceClient::UpdateUserManagementSettings(const UserManagementSettings& request,
                                                                    RequestStatus* response) {
    return call(
        "UpdateUserManagementSettings", "gRpcClient: UpdateManagementSettings: arg response pointer is null", response,
        [&](grpc::ClientContext* context) { return stub->UpdateUserManagementSettings(context, request, response); });
}

// Sends the caller's message in place of an Empty, because the backend has to be told which
// setting is wanted.
bool ApplicationSettingsServiceClient::GetGenericSetting(const GenericSettingRequest& request,
                                                         GenericSettingResponse* response) {
    return call("GetGenericSetting", "gRpcClient: GetGenericSetting: arg response pointer is null", response,
                [&](grpc::ClientContext* context) { return stub->GetGenericSetting(context, request, response); });
}

bool ApplicationSettingsServiceClient::UpdateGenericSetting(const GenericSetting& request, RequestStatus* response) {
    return call("UpdateGenericSetting", "gRpcClient: UpdateGenericSetting: arg response pointer is null", response,
                [&](grpc::ClientContext* context) { return stub->UpdateGenericSetting(context, request, response); });
}

bool ApplicationSettingsServiceClient::GetKeyboardLayoutSettings(KeyboardLayoutSettingsResponse* response) {
    return call("GetKeyboardLayoutSettings", "gRpcClient: GetKeyboardLayoutSettings: arg response pointer is null",
                response, [&](grpc::ClientContext* context) {
                    return stub->GetKeyboardLayoutSettings(context, google::protobuf::Empty(), response);
                });
}

// The mutex is held for updates as for reads, so the two do not overlap on the same object.
// Another client object has a mutex of its own and is not held back.
bool ApplicationSettingsServiceClient::UpdateKeyboardLayoutSettings(const KeyboardLayoutSettings& request,
                                                                    RequestStatus* response) {
    return call(
        "UpdateKeyboardLayoutSettings", "gRpcClient: UpdateKeyboardLayoutSettings: arg response pointer is null",
        response,
        [&](grpc::ClientContext* context) { return stub->UpdateKeyboardLayoutSettings(context, request, response); });
}

bool ApplicationSettingsServiceClient::GetAuditTrailSettings(AuditTrailSettingsResponse* response) {
    return call("GetAuditTrailSettings", "gRpcClient: GetAuditTrailSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) {
                    return stub->GetAuditTrailSettings(context, google::protobuf::Empty(), response);
                });
}

// Reading the settings and then updating them takes the mutex twice, so another thread's update
// can come in between. A caller that changes one field of what it read has to rule that out
// itself.
bool ApplicationSettingsServiceClient::UpdateAuditTrailSettings(const AuditTrailSettings& request,
                                                                RequestStatus* response) {
    return call(
        "UpdateAuditTrailSettings", "gRpcClient: UpdateAuditTrailSettings: arg response pointer is null", response,
        [&](grpc::ClientContext* context) { return stub->UpdateAuditTrailSettings(context, request, response); });
}

bool ApplicationSettingsServiceClient::GetDataExportSettings(const DataTransferSettingRequest& request,
                                                             DataTransferSettingResponse* response) {
    return call("GetDataExportSettings", "gRpcClient: GetDataExportSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) { return stub->GetDataExportSettings(context, request, response); });
}

bool ApplicationSettingsServiceClient::UpdateDataExportSettings(const DataTransferSetting& request,
                                                                RequestStatus* response) {
    return call(
        "UpdateDataExportSettings", "gRpcClient: UpdateDataExportSettings: arg response pointer is null", response,
        [&](grpc::ClientContext* context) { return stub->UpdateDataExportSettings(context, request, response); });
}

// After a false result the content of response must not be used, since no valid reply was
// received.
bool ApplicationSettingsServiceClient::GetDisplaySettings(DisplaySettingsResponse* response) {
    return call("GetDisplaySettings", "gRpcClient: GetDisplaySettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) {
                    return stub->GetDisplaySettings(context, google::protobuf::Empty(), response);
                });
}

bool ApplicationSettingsServiceClient::UpdateDisplaySettings(const DisplaySettings& request, RequestStatus* response) {
    return call("UpdateDisplaySettings", "gRpcClient: UpdateDisplaySettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) { return stub->UpdateDisplaySettings(context, request, response); });
}

bool ApplicationSettingsServiceClient::GetCSVExportSettings(CSVExportSettingsResponse* response) {
    return call("GetCSVExportSettings", "gRpcClient: GetCSVExportSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) {
                    return stub->GetCSVExportSettings(context, google::protobuf::Empty(), response);
                });
}

bool ApplicationSettingsServiceClient::UpdateCSVExportSettings(const CSVExportSettings& request,
                                                               RequestStatus* response) {
    return call(
        "UpdateCSVExportSettings", "gRpcClient: UpdateCSVExportSettings: arg response pointer is null", response,
        [&](grpc::ClientContext* context) { return stub->UpdateCSVExportSettings(context, request, response); });
}

bool ApplicationSettingsServiceClient::GetLanguageSettings(LanguageSettingsResponse* response) {
    return call("GetLanguageSettings", "gRpcClient: GetLanguageSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) {
                    return stub->GetLanguageSettings(context, google::protobuf::Empty(), response);
                });
}

bool ApplicationSettingsServiceClient::UpdateLanguageSettings(const LanguageSettings& request,
                                                              RequestStatus* response) {
    return call("UpdateLanguageSettings", "gRpcClient: UpdateLanguageSettings: arg response pointer is null", response,
                [&](grpc::ClientContext* context) { return stub->UpdateLanguageSettings(context, request, response); });
}

// Replaces the interface's default, which returns false without any RPC. The service code is
// passed on without being looked at here, so the backend judges it, and a refusal stands in
// response while the method can still return true.
bool ApplicationSettingsServiceClient::DisableUserManagementWithServiceCode(const ServiceCodeRequest& request,
                                                                            RequestStatus* response) {
    return call("DisableUserManagementWithServiceCode",
                "gRpcClient: DisableUserManagementWithServiceCode: arg response pointer is null", response,
                [&](grpc::ClientContext* context) {
                    return stub->DisableUserManagementWithServiceCode(context, request, response);
                });
}

}  // namespace korvane::clients
