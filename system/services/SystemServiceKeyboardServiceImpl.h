/*
 * Declares the gRPC side of keyboard layout access: the generated service supplies the RPC entry
 * points, BaseGrpcService the payload logging, and the shared KeyboardManager the locking and the
 * controller calls.
 */
#pragma once

#include "services/KeyboardManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_core_system_kb.grpc.pb.h"

#include <memory>

// The compositor's keyboard layout.
class SystemServiceKeyboardServiceImpl final : public grpc::korvane::systemservice::kb::SystemServiceKeyboard::Service, public korvane::utils::grpc::BaseGrpcService {
public:
    SystemServiceKeyboardServiceImpl(std::shared_ptr<korvane::system::service::KeyboardManager> manager, bool logPayloads)
        : BaseGrpcService(logPayloads), manager(std::move(manager)) {}

    ::grpc::Status GetSystemKeyboardLayout(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::common::GenericStrDataResponse* reply) override;
    ::grpc::Status SetSystemKeyboardLayout(::grpc::ServerContext*, const proto::korvane::ds::common::GenericStrDataRequest* request, proto::korvane::ds::status::RequestStatus* reply) override;

private:
    // Both handlers dereference it without a test, so the constructor has to be given a non-null
    // manager.
    std::shared_ptr<korvane::system::service::KeyboardManager> manager;
};
