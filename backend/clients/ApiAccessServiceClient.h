#pragma once

#include "korvane_apiaccess_service.grpc.pb.h"

#include <memory>
#include <mutex>
#include <string>

namespace korvane::clients {

// Blocking client of the backend's API access service: the check of an outside caller's secret.
class ApiAccessServiceClient {
public:
    ApiAccessServiceClient();
    explicit ApiAccessServiceClient(const std::string& target);
    virtual ~ApiAccessServiceClient() = default;

    // True when the call went through; the verdict stands in the reply. No deadline.
    virtual bool ValidateApiAccess(const proto::korvane::ds::apiaccess::ValidateApiAccessRequest& request,
                                   proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply);

private:
    std::mutex mutex;
    std::unique_ptr<::grpc::korvane::apiaccess::ApiAccessService::Stub> stub;
};

}  // namespace korvane::clients
