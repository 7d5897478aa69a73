/*
 * Declares the gRPC-backed settings client, which callers can use through its interface. Each
 * operation is an override that makes one stub call, and the private template call joins them: it
 * puts the mutex and the class name into a SettingsClientCall and runs the given callable. The
 * channel and stub are set at construction and then serve all operations.
 */
#pragma once

#include <grpcpp/grpcpp.h>

#include <memory>
#include <mutex>
#include <string>

#include "clients/IApplicationSettingsServiceClient.h"
#include "clients/SettingsClientCall.h"
#include "korvane_applicationsettings_service.grpc.pb.h"

namespace korvane::clients {

// Calls through one object are served one after another; only GetDateTimeSettings has a
// deadline (2 s).
//
// Threads: any thread of its owner. It owns its stub and shares the channel. Locks: mutex is
// held for each whole call.
class ApplicationSettingsServiceClient : public IApplicationSettingsServiceClient {
public:
    // The default argument makes this the default constructor too, and explicit keeps a plain
    // string from turning into a client unasked.
    explicit ApplicationSettingsServiceClient(const std::string& target = BACKEND_TARGET);
    explicit ApplicationSettingsServiceClient(std::shared_ptr<grpc::Channel> channel);
    ~ApplicationSettingsServiceClient() override;

    bool GetDateTimeSettings(DateTimeSettingsResponse* response) override;
    bool UpdateDateTimeSettings(const DateTimeSettings& request, RequestStatus* response) override;
    bool GetUserManagementSettings(UserManagementSettingsResponse* response) override;
    bool UpdateUserManagementSettings(const UserManagementSettings& request, RequestStatus* response) override;
    bool GetGenericSetting(const GenericSettingRequest& request, GenericSettingResponse* response) override;
    bool UpdateGenericSetting(const GenericSetting& request, RequestStatus* response) override;
    bool GetKeyboardLayoutSettings(KeyboardLayoutSettingsResponse* response) override;
    bool UpdateKeyboardLayoutSettings(const KeyboardLayoutSettings& request, RequestStatus* response) override;
    bool GetAuditTrailSettings(AuditTrailSettingsResponse* response) override;
    bool UpdateAuditTrailSettings(const AuditTrailSettings& request, RequestStatus* response) override;
    bool GetDataExportSettings(const DataTransferSettingRequest& request,
                               DataTransferSettingResponse* response) override;
    bool UpdateDataExportSettings(const DataTransferSetting& request, RequestStatus* response) override;
    bool GetDisplaySettings(DisplaySettingsResponse* response) override;
    bool UpdateDisplaySettings(const DisplaySettings& request, RequestStatus* response) override;
    bool GetCSVExportSettings(CSVExportSettingsResponse* response) override;
    bool UpdateCSVExportSettings(const CSVExportSettings& request, RequestStatus* response) override;
    bool GetLanguageSettings(LanguageSettingsResponse* response) override;
    bool UpdateLanguageSettings(const LanguageSettings& request, RequestStatus* response) override;
    bool DisableUserManagementWithServiceCode(const ServiceCodeRequest& request, RequestStatus* response) override;

private:
    // Reply and Rpc are deduced from the arguments, so each lambda keeps its own type and each
    // response its message type. The SettingsClientCall is a temporary made for one call and alive
    // until run returns; a std::mutex cannot be copied, so it works on the member and not on a
    // lock of its own.
    template <class Reply, class Rpc>
    bool call(const char* operation, const char* nullReplyText, Reply* reply, Rpc rpc,
              std::chrono::milliseconds deadline = NO_DEADLINE) {
        return SettingsClientCall{mutex, "ApplicationSettingsServiceClient"}.run(operation, nullReplyText, reply, rpc,
                                                                                 deadline);
    }

    // Not recursive: a callable passed to call must not start another operation on the same
    // client, since locking a std::mutex twice from one thread is undefined behaviour.
    std::mutex mutex;
    // Has to stay declared before stub, whose initialiser reads it.
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub> stub;
};

}  // namespace korvane::clients
