/*
 * Exposes the network share operations over gRPC by handing each request and reply to one
 * NetworkShareManager. The handlers return OK as the transport status whatever the manager did, so
 * a client has to look in the reply for the outcome. No lock is taken here: calls that gRPC runs
 * at the same time enter the manager at the same time.
 */
#pragma once

#include "networkshare/NetworkShareManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_core_system_ns.grpc.pb.h"

namespace korvane::system::ns {

// The network shares; nothing is logged at this layer (the calls carry credentials).
class SystemNetworkSharegRPCServiceImpl final : public ::grpc::korvane::system::ns::kovrane_system_ns::Service,
                                                public utils::grpc::BaseGrpcService {
public:
    // The flag only goes to the base class; the handlers below never call logMessage, so it does
    // not change what they do.
    explicit SystemNetworkSharegRPCServiceImpl(bool logPayloads) : BaseGrpcService(logPayloads) {}

    ::grpc::Status GetNetworkStorageList(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                         pns::ListReply* reply) override {
        manager.GetNetworkStorageList(*request, reply);
        return ::grpc::Status::OK;
    }
    ::grpc::Status AddNetworkStorage(::grpc::ServerContext*, const pns::AddRequest* request, pns::Response* reply) override {
        manager.AddNetworkStorage(*request, reply);
        return ::grpc::Status::OK;
    }
    ::grpc::Status EditNetworkStorage(::grpc::ServerContext*, const pns::EditRequest* request, pns::Response* reply) override {
        manager.EditNetworkStorage(*request, reply);
        return ::grpc::Status::OK;
    }
    ::grpc::Status RemoveNetworkStorage(::grpc::ServerContext*, const pns::Request* request, pns::Response* reply) override {
        manager.RemoveNetworkStorage(*request, reply);
        return ::grpc::Status::OK;
    }
    ::grpc::Status IsNetworkStorageAccessible(::grpc::ServerContext*, const pns::Request* request,
                                              pns::Response* reply) override {
        manager.IsNetworkStorageAccessible(*request, reply);
        return ::grpc::Status::OK;
    }
    ::grpc::Status TestNetworkStorageConnection(::grpc::ServerContext*, const pns::NetowkStorageConfig* request,
                                                pns::Response* reply) override {
        manager.TestNetworkStorageConnection(*request, reply);
        return ::grpc::Status::OK;
    }

private:
    // Held by value, so the manager lives exactly as long as this service, unlike the keyboard and
    // backlight services, which share theirs.
    NetworkShareManager manager;
};

}  // namespace korvane::system::ns
