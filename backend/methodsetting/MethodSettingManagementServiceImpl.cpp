/*
 * Answers the method settings calls by handing each request to one shared database layer, which
 * fills the response. Every handler runs its work as a lambda inside forwardAs, together with the
 * handler's name, the request and the response. Creation and update first check the length of the
 * method's name, and a refusal is written into the response without the layer's write being
 * reached. Creation also makes the new ids here, before calling the layer.
 */
#include "methodsetting/MethodSettingManagementServiceImpl.h"

#include "constants/NameLimits.h"

#include <QUuid>

namespace {
using Layer = MethodSettingManagementServiceImpl::Layer;

// Fails the reply when the method's name is longer than the backend stores; a name kept as stored
// passes (stored is read only for a name over the cap).
bool refusedName(const Layer::MethodSettingMessage& request, Layer::RequestStatus* response,
                 const std::string& stored = {}) {
    // An empty text means the name is accepted. Otherwise the text names the field, and it becomes
    // the error the client reads.
    const std::string refusal = korvane::constants::nameTooLong("header.name", request.header().name(), stored);
    if (refusal.empty()) return false;
    // The refusal travels in the reply, so the call itself can still end as OK. A true result
    // tells the handler to stop before writing.
    response->set_successfull(false);
    response->mutable_error()->set_text(refusal);
    return true;
}

// The stored name of the method an update names; empty when it cannot be read.
std::string storedName(Layer& layer, const Layer::MethodSettingMessage& request) {
    Layer::UniqueID id;
    id.set_uuid(request.header().itemuuid());
    Layer::GenericResponse reply;
    layer.GetASpecificMethodSetting(id, &reply);
    Layer::MethodSettingMessage stored;
    // UnpackTo is false when the reply carries another message type. Both failures give an empty
    // name, so an overlong name in the update is then refused, as it would be on creation.
    if (!reply.status().successfull() || !reply.data().UnpackTo(&stored)) return {};
    return stored.header().name();
}
}  // namespace

// The layer is shared, so the caller may keep its own pointer and use the same layer beside the
// service.
MethodSettingManagementServiceImpl::MethodSettingManagementServiceImpl(std::shared_ptr<Layer> l, bool logPayloads)
    : BaseGrpcService(logPayloads), layer(std::move(l)) {}

::grpc::Status MethodSettingManagementServiceImpl::GetAllMethodSettings(::grpc::ServerContext*,
                                                                        const google::protobuf::Empty* request,
                                                                        Layer::MethodSettingListResponse* response) {
    // The request is empty and the layer does not get it; it is passed on only to forwardAs.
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
                         // Reading the stored name costs an extra layer call, so it is done only
                         // for a name over the cap. With a cap of 2000 bytes, a 20-byte name goes
                         // straight to the update, while a 2500-byte name passes only if the
                         // method is already stored under it.
                         const bool fits = korvane::constants::fitsNameCap(request->header().name());
                         if (!refusedName(*request, response, fits ? std::string() : storedName(*layer, *request)))
                             layer->UpdateMethodSetting(*request, response);
                     });
}

::grpc::Status MethodSettingManagementServiceImpl::CreateMethodSettings(::grpc::ServerContext*,
                                                                        const Layer::MethodSettingMessage* request,
                                                                        Layer::RequestStatus* response) {
    return forwardAs("MethodSettingManagementServiceImpl::CreateMethodSettings", request, response, [&] {
        // No stored name is given, since a new method has none, so every name over the cap is
        // refused.
        if (refusedName(*request, response)) return;
        const QUuid itemId = QUuid::createUuid();
        const QUuid versionId = QUuid::createUuid();
        // Both ids have the type QUuid, so the compiler would not notice a swap: the item id goes
        // first, the version id second.
        layer->CreateMethodSetting(*request, response, itemId, versionId);
    });
}

::grpc::Status MethodSettingManagementServiceImpl::DeleteMethodSetting(::grpc::ServerContext*,
                                                                       const Layer::UniqueID* request,
                                                                       Layer::RequestStatus* response) {
    // The request carries only an id, so there is no name to check. An id that cannot be deleted
    // is reported by the layer through the response.
    return forwardAs("MethodSettingManagementServiceImpl::DeleteMethodSetting", request, response,
                     [&] { layer->DeleteMethodSetting(*request, response); });
}
