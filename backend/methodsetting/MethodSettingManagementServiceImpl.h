#pragma once

#include "dblayer/DbMethodSettingManagement.h"
#include "korvane_methodsetting_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <memory>

// How a backend service is built (copy this folder):
//  - backend/<feature>/: the schema file with the service, built by the folder's CMakeLists.txt
//    through korvane_proto_library(korvane_proto_<feature>_service GRPC ...);
//  - a thin final class deriving from the generated service, then BaseGrpcService, holding a
//    share of the manager or database layer that does the work; each handler is one serve
//    call handing the request to one operation (serve logs and turns exceptions into status);
//  - tests/ with a test over a real loopback channel (GrpcHost on port 0);
//  - created and added to the GrpcHost by backend/app/LedgerdServices.cpp, in table order.
class MethodSettingManagementServiceImpl final : public grpc::korvane::methodsetting::MethodSettingManagement::Service,
                                                 public korvane::utils::grpc::BaseGrpcService {
public:
    using Layer = korvane::dblayer::DbMethodSettingManagement;

    MethodSettingManagementServiceImpl(std::shared_ptr<Layer> layer, bool logPayloads);

    ::grpc::Status GetAllMethodSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                        Layer::MethodSettingListResponse* response) override;
    ::grpc::Status GetASpecificMethodSetting(::grpc::ServerContext*, const Layer::UniqueID* request,
                                             Layer::GenericResponse* response) override;
    ::grpc::Status UpdateMethodSetting(::grpc::ServerContext*, const Layer::MethodSettingMessage* request,
                                       Layer::RequestStatus* response) override;
    ::grpc::Status CreateMethodSettings(::grpc::ServerContext*, const Layer::MethodSettingMessage* request,
                                        Layer::RequestStatus* response) override;
    ::grpc::Status DeleteMethodSetting(::grpc::ServerContext*, const Layer::UniqueID* request,
                                       Layer::RequestStatus* response) override;

private:
    std::shared_ptr<Layer> layer;
};
