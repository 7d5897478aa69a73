#pragma once

#include <grpcpp/grpcpp.h>

#include <memory>
#include <mutex>
#include <string>

#include "clients/SettingsClientCall.h"
#include "korvane_tessaro_applicationsettings_service.grpc.pb.h"

namespace korvane::clients {

// Client of the backend's instrument settings service; calls through one object are served
// one after another, without deadline.
//
// Threads: any thread of its owner. It owns its stub and shares the channel. Locks: mutex is
// held for each whole call.
class TessaroApplicationSettingsServiceClient {
public:
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using MiscSettings = proto::korvane::ds::tessaro::appsettings::MiscSettings;
    using MiscSettingsResponse = proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse;
    using ActiveMethodSettings = proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings;
    using ActiveMethodSettingsResponse = proto::korvane::ds::tessaro::appsettings::ActiveMethodSettingsResponse;

    explicit TessaroApplicationSettingsServiceClient(const std::string& target = BACKEND_TARGET);
    explicit TessaroApplicationSettingsServiceClient(std::shared_ptr<grpc::Channel> channel);
    ~TessaroApplicationSettingsServiceClient();

    bool GetMiscSettings(MiscSettingsResponse* response);
    bool UpdateMiscSettings(const MiscSettings& request, RequestStatus* response);
    bool CreateMiscSettings(const MiscSettings& request, RequestStatus* response);
    bool GetActiveMethodSettings(ActiveMethodSettingsResponse* response);
    bool UpdateActiveMethodSettings(const ActiveMethodSettings& request, RequestStatus* response);
    bool CreateActiveMethodSettings(const ActiveMethodSettings& request, RequestStatus* response);

private:
    template <class Reply, class Rpc>
    bool call(const char* operation, const char* nullReplyText, Reply* reply, Rpc rpc) {
        return SettingsClientCall{mutex, "TessaroApplicationSettingsServiceClient"}.run(operation, nullReplyText, reply,
                                                                                        rpc, NO_DEADLINE);
    }

    std::mutex mutex;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<grpc::korvane::tessaro::applicationsettings::TessaroApplicationSettingsManagement::Stub> stub;
};

}  // namespace korvane::clients
