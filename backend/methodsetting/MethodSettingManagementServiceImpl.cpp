#include "methodsetting/MethodSettingManagementServiceImpl.h"

#include "constants/NameLimits.h"

#include <QUuid>

namespace {
// Fails the reply when the method's name is longer than the backend stores.
bool refusedName(const MethodSettingManagementServiceImpl::Layer::MethodSettingMessage& request,
                 MethodSettingManagementServiceImpl::Layer::RequestStatus* response) {
    const std::string refusal = korvane::constants::nameTooLong("header.name", request.header().name());
    if (refusal.empty()) return false;
    response->set_successfull(false);
    response->mutable_error()->set_text(refusal);
    return true;
}
}  // namespace

MethodSettingManagementServiceImpl::MethodSettingManagementServiceImpl(std::shared_ptr<Layer> l, bool logPayloads)
    : BaseGrpcService(logPayloads), layer(std::move(l)) {}

::grpc::Status MethodSettingManagementServiceImpl::GetAllMethodSettings(::grpc::ServerContext*,
                                                                        const google::protobuf::Empty* request,
                                                                        Layer::MethodSettingListResponse* response) {
    return forwardAs("MethodSettingManagementServiceImpl::GetAllMethodSettings", request, response,
                     [&] { layer->GetAllMethodSettings(response); });
}

::grpc::Status MethodSettingManagementServiceImpl::GetASpecificMethodSetting(::grpc::ServerContext*,
                                                                             const Layer::UniqueID* request,
                                                                             Layer::GenericResponse* response) {
    return forwardAs("MethodSettingManagementServiceImpl::GetASpecificMethodSetting", request, response,
                     [&] { layer->GetASpecificMethodSetting(*request, response); });
}

::grpc::Status MethodSettingManagementServiceImpl::UpdateMethodSetting(::grpc::ServerContext*,
                                                                       const Layer::MethodSettingMessage* request,
                                                                       Layer::RequestStatus* response) {
    return forwardAs("MethodSettingManagementServiceImpl::UpdateMethodSetting", request, response,
                     [&] {
                         if (!refusedName(*request, response)) layer->UpdateMethodSetting(*request, response);
                     });
}

::grpc::Status MethodSettingManagementServiceImpl::CreateMethodSettings(::grpc::ServerContext*,
                                                                        const Layer::MethodSettingMessage* request,
                                                                        Layer::RequestStatus* response) {
    return forwardAs("MethodSettingManagementServiceImpl::CreateMethodSettings", request, response, [&] {
        if (refusedName(*request, response)) return;
        const QUuid itemId = QUuid::createUuid();
        const QUuid versionId = QUuid::createUuid();
        layer->CreateMethodSetting(*request, response, itemId, versionId);
    });
}

::grpc::Status MethodSettingManagementServiceImpl::DeleteMethodSetting(::grpc::ServerContext*,
                                                                       const Layer::UniqueID* request,
                                                                       Layer::RequestStatus* response) {
    return forwardAs("MethodSettingManagementServiceImpl::DeleteMethodSetting", request, response,
                     [&] { layer->DeleteMethodSetting(*request, response); });
}
