#pragma once

#include "korvane_apiaccess_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace korvane::clients {

// Blocking client of the backend's API access service: the secrets of outside callers, their
// list, details and revocation for the touch interface, and the check of a secret for the
// gateway (that of an access also without waiting). A failed call logs
// "ApiAccessServiceClient RPC failed: <code>: <message>".
//
// Threads: any thread of its owner (the touch interface's controllers, the gateway's handlers
// and event loops). It owns its stub through the base and shares the channel. Locks: mutex is
// held for each blocking call.
class ApiAccessServiceClient : private utils::grpc::BaseGrpcClient<::grpc::korvane::apiaccess::ApiAccessService> {
public:
    using Service = ::grpc::korvane::apiaccess::ApiAccessService;

    ApiAccessServiceClient();
    explicit ApiAccessServiceClient(const std::string& target);
    explicit ApiAccessServiceClient(std::shared_ptr<::grpc::Channel> channel);
    virtual ~ApiAccessServiceClient() = default;

    virtual bool CreateApiAccess(const proto::korvane::ds::apiaccess::CreateApiAccessRequest& request,
                         proto::korvane::ds::apiaccess::CreateApiAccessResponse* reply);
    virtual bool GetApiAccessesForUser(const proto::korvane::ds::common::UniqueID& request,
                               proto::korvane::ds::apiaccess::ApiAccessListResponse* reply);
    virtual bool GetApiAccessInfo(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                          proto::korvane::ds::apiaccess::ApiAccessInfoResponse* reply);
    virtual bool RevokeApiAccess(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                         proto::korvane::ds::apiaccess::RevokeApiAccessResponse* reply);
    // True when the call went through; the verdict stands in the reply.
    virtual bool ValidateApiAccess(const proto::korvane::ds::apiaccess::ValidateApiAccessRequest& request,
                                   proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply);
    // Whether the access of the given id still grants its tokens, as ValidateApiAccess judges.
    virtual bool CheckApiAccess(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request,
                                proto::korvane::ds::apiaccess::ValidateApiAccessResponse* reply);
    // The same check without waiting and without the mutex: `done` is called once, on a gRPC
    // thread, with whether the call went through and the reply.
    using CheckDone = std::function<void(bool, const proto::korvane::ds::apiaccess::ValidateApiAccessResponse&)>;
    void CheckApiAccessLater(const proto::korvane::ds::apiaccess::ApiAccessActionRequest& request, CheckDone done);

private:
    std::mutex mutex;
};

}  // namespace korvane::clients
