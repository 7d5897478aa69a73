#pragma once

#include <mutex>
#include <string>

#include "korvane_methodsetting_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the stored measurement methods.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class MethodSettingServiceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::methodsetting::MethodSettingManagement> {
public:
    using Service = grpc::korvane::methodsetting::MethodSettingManagement;

    explicit MethodSettingServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit MethodSettingServiceClient(const std::string& target);
    MethodSettingServiceClient();

    bool UpdateMethodSettings(const proto::korvane::ds::methodsetting::MethodSetting& request,
                              proto::korvane::ds::status::RequestStatus* response);
    bool GetASpecificMethodSetting(const proto::korvane::ds::common::UniqueID& request,
                                   proto::korvane::ds::common::GenericResponse* response);
    bool GetAllMethodSettings(proto::korvane::ds::methodsetting::MethodSettingListResponse* response);
    bool CreateMethodSettings(const proto::korvane::ds::methodsetting::MethodSetting& request,
                              proto::korvane::ds::status::RequestStatus* response);
    bool DeleteMethodSetting(const proto::korvane::ds::common::UniqueID& request,
                             proto::korvane::ds::status::RequestStatus* response);

private:
    std::mutex mutex;
};
