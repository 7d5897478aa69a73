/*
 * Declares the gRPC handlers for the clock, time synchronisation, USB mount paths and secrets. The
 * Manager has a method of the same name for each handler, and that is where the system commands
 * are run. gRPC's synchronous server may call handlers from several threads at once, and this
 * class adds no lock of its own, so calls that must not overlap are serialised inside the Manager.
 * An outcome travels in the status part of the reply message.
 */
#pragma once

#include "systemservice/SystemServiceManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_core_system_service.grpc.pb.h"

#include <memory>

// Clock, time server, USB mount paths and secrets. The secret calls are never logged.
class SystemServiceManagementServiceImpl final : public grpc::korvane::systemservice::SystemServiceManagement::Service,
                                                 public korvane::utils::grpc::BaseGrpcService {
public:
    using Manager = korvane::system_service::SystemServiceManager;
    // Takes a share in the manager, so the caller may drop its own pointer afterwards. In the
    // initialiser, manager(std::move(manager)) moves the parameter into the member of the same
    // name; in a constructor body the plain name would mean the moved-from parameter. logPayloads
    // goes straight to the base class, which does the logging.
    SystemServiceManagementServiceImpl(std::shared_ptr<Manager> manager, bool logPayloads)
        : BaseGrpcService(logPayloads), manager(std::move(manager)) {}

    ::grpc::Status SetDateTimeUTC(::grpc::ServerContext*, const proto::korvane::ds::systemservice::DataTimeUTC* request,
                                  proto::korvane::ds::status::RequestStatus* reply) override;
    ::grpc::Status GetDateTimeUTC(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                  proto::korvane::ds::systemservice::DataTimeUTCResponse* reply) override;
    ::grpc::Status EnableNTP(::grpc::ServerContext*, const google::protobuf::Empty* request,
                             proto::korvane::ds::status::RequestStatus* reply) override;
    ::grpc::Status DisableNTP(::grpc::ServerContext*, const google::protobuf::Empty* request,
                              proto::korvane::ds::status::RequestStatus* reply) override;
    ::grpc::Status IsNTPEnabled(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                proto::korvane::ds::systemservice::NtpServerInfoResponse* reply) override;
    ::grpc::Status IsThisNTPServerAvailable(::grpc::ServerContext*,
                                            const proto::korvane::ds::systemservice::NtpServerName* request,
                                            proto::korvane::ds::systemservice::IsNtpAvailableResponse* reply) override;
    ::grpc::Status GetStatusOfConfiguredNTPServer(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                  proto::korvane::ds::systemservice::NtpAvailableCheckResponse* reply) override;
    ::grpc::Status SetNTPServer(::grpc::ServerContext*, const proto::korvane::ds::systemservice::NtpServerName* request,
                                proto::korvane::ds::status::RequestStatus* reply) override;
    ::grpc::Status GetAttachedUsbStorageDeviceMountPaths(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                         proto::korvane::ds::common::FsPathsResponse* reply) override;
    ::grpc::Status EncryptSecret(::grpc::ServerContext*, const proto::korvane::ds::common::GenericStrDataRequest* request,
                                 proto::korvane::ds::common::GenericStrDataResponse* reply) override;
    ::grpc::Status DecryptSecret(::grpc::ServerContext*, const proto::korvane::ds::common::GenericStrDataRequest* request,
                                 proto::korvane::ds::common::GenericStrDataResponse* reply) override;

private:
    // Shared ownership keeps the Manager alive as long as this service exists. The pointer is the
    // only state this class adds, so a new handler that needs data of its own must bring its own
    // locking.
    std::shared_ptr<Manager> manager;
};
