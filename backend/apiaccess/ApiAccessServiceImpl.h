/*
 * Puts the API access manager behind the generated gRPC service interface. The overrides share one
 * private template for logging and dispatch, and the manager does the work and fills the reply.
 * The class keeps no state of its own beyond the shared manager, so calls arriving on several gRPC
 * threads meet only in there.
 */
#pragma once

#include "apiaccess/ApiAccessManager.h"
#include "korvane_apiaccess_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

// API access secrets on the backend's gRPC server. A message that carries a plain secret
// (the replies of create and reveal, the request of validate) is never logged.
class ApiAccessServiceImpl final : public grpc::korvane::apiaccess::ApiAccessService::Service,
                                   public korvane::utils::grpc::BaseGrpcService {
public:
    using Manager = korvane::apiaccess::ApiAccessManager;

    // The manager must not be null, since handlers dereference it unchecked. logPayloads goes to
    // the base service.
    ApiAccessServiceImpl(std::shared_ptr<Manager> manager, bool logPayloads);

    ::grpc::Status CreateApiAccess(::grpc::ServerContext*, const proto::korvane::ds::apiaccess::CreateApiAccessRequest*,
                                   proto::korvane::ds::apiaccess::CreateApiAccessResponse*) override;
    ::grpc::Status GetApiAccessesForUser(::grpc::ServerContext*, const proto::korvane::ds::common::UniqueID*,
                                         proto::korvane::ds::apiaccess::ApiAccessListResponse*) override;
    ::grpc::Status GetApiAccessInfo(::grpc::ServerContext*, const proto::korvane::ds::apiaccess::ApiAccessActionRequest*,
                                    proto::korvane::ds::apiaccess::ApiAccessInfoResponse*) override;
    ::grpc::Status RevokeApiAccess(::grpc::ServerContext*, const proto::korvane::ds::apiaccess::ApiAccessActionRequest*,
                                   proto::korvane::ds::apiaccess::RevokeApiAccessResponse*) override;
    ::grpc::Status ValidateApiAccess(::grpc::ServerContext*,
                                     const proto::korvane::ds::apiaccess::ValidateApiAccessRequest*,
                                     proto::korvane::ds::apiaccess::ValidateApiAccessResponse*) override;
    ::grpc::Status CheckApiAccess(::grpc::ServerContext*, const proto::korvane::ds::apiaccess::ApiAccessActionRequest*,
                                  proto::korvane::ds::apiaccess::ValidateApiAccessResponse*) override;

private:
    // Bits, so that BOTH is REQUEST | RESPONSE. A new RPC must leave out the bit of any message
    // that carries a plain secret.
    enum Logged { REQUEST = 1, RESPONSE = 2, BOTH = 3 };
    // Defined in the .cpp file, which is enough because only the handlers there instantiate it.
    template <class Request, class Reply, class Operation>
    ::grpc::Status handle(const char* name, Logged logged, const Request* request, Reply* reply, Operation operation);

    // Shared with whoever built the service, so it lives at least as long as the service does.
    std::shared_ptr<Manager> manager;
};
