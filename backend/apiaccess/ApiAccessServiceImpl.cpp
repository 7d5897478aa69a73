/*
 * Turns each RPC into one manager call. Every handler names itself, says which of its two messages
 * may be logged and hands a pointer to a manager method to one shared template. That template logs
 * the request if allowed, runs the method, logs the filled reply if allowed and returns. Outcomes
 * of the operation travel in the reply's own status field, not in the gRPC status.
 */
#include "apiaccess/ApiAccessServiceImpl.h"

namespace aa = proto::korvane::ds::apiaccess;

ApiAccessServiceImpl::ApiAccessServiceImpl(std::shared_ptr<Manager> m, bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(m)) {}

// Operation is deduced as a pointer to a Manager member that takes the request by reference and
// the reply by pointer, so a new RPC fits only if its manager method has that shape.
template <class Request, class Reply, class Operation>
::grpc::Status ApiAccessServiceImpl::handle(const char* name, Logged logged, const Request* request, Reply* reply,
                                            Operation operation) {
    // The values are bit masks: BOTH (3) passes this test and the one below, while REQUEST (1)
    // gives 1 & 2 = 0 there, so a reply with a raw secret stays out of the log.
    if (logged & REQUEST) logMessage(std::string(name) + " request: ", *request);
    ((*manager).*operation)(*request, reply);
    if (logged & RESPONSE) logMessage(std::string(name) + " response: ", *reply);
    // OK even when the manager refused or failed; callers have to read the reply's status.
    return ::grpc::Status::OK;
}

::grpc::Status ApiAccessServiceImpl::CreateApiAccess(::grpc::ServerContext*, const aa::CreateApiAccessRequest* request,
                                                     aa::CreateApiAccessResponse* reply) {
    return handle("ApiAccessServiceImpl::CreateApiAccess", REQUEST, request, reply, &Manager::CreateApiAccess);
}

::grpc::Status ApiAccessServiceImpl::GetApiAccessesForUser(::grpc::ServerContext*,
                                                           const proto::korvane::ds::common::UniqueID* request,
                                                           aa::ApiAccessListResponse* reply) {
    return handle("ApiAccessServiceImpl::GetApiAccessesForUser", BOTH, request, reply, &Manager::GetApiAccessesForUser);
}

::grpc::Status ApiAccessServiceImpl::GetApiAccessInfo(::grpc::ServerContext*, const aa::ApiAccessActionRequest* request,
                                                      aa::ApiAccessInfoResponse* reply) {
    return handle("ApiAccessServiceImpl::GetApiAccessInfo", REQUEST, request, reply, &Manager::GetApiAccessInfo);
}

::grpc::Status ApiAccessServiceImpl::RevokeApiAccess(::grpc::ServerContext*, const aa::ApiAccessActionRequest* request,
                                                     aa::RevokeApiAccessResponse* reply) {
    return handle("ApiAccessServiceImpl::RevokeApiAccess", BOTH, request, reply, &Manager::RevokeApiAccess);
}

::grpc::Status ApiAccessServiceImpl::ValidateApiAccess(::grpc::ServerContext*,
                                                       const aa::ValidateApiAccessRequest* request,
                                                       aa::ValidateApiAccessResponse* reply) {
    return handle("ApiAccessServiceImpl::ValidateApiAccess", RESPONSE, request, reply, &Manager::ValidateApiAccess);
}

::grpc::Status ApiAccessServiceImpl::CheckApiAccess(::grpc::ServerContext*, const aa::ApiAccessActionRequest* request,
                                                    aa::ValidateApiAccessResponse* reply) {
    return handle("ApiAccessServiceImpl::CheckApiAccess", BOTH, request, reply, &Manager::CheckApiAccess);
}
