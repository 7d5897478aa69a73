/*
 * Translates the generic-method operations into calls on the backend's method settings, with the
 * method itself carried as JSON in the setting's payload. Each public operation takes the mutex,
 * calls the client and writes the outcome into the response. The return value is false only for a
 * null response; a refused or failed backend call still returns true, so callers must read the
 * status. Update and the approval query find their setting by searching the full list, whereas
 * reading one method asks the backend for it directly. Inactive settings are treated as not found.
 */
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"

#include "frontend/clients/MethodSettingServiceClient.h"
#include "helpers/GenericMethods.h"
#include "logging/Logger.h"

#include <QMutexLocker>

namespace korvane::tessaro::frontend::methodeditor {

namespace gm = proto::korvane::ds::tessaro::methodsetting;
namespace ms = proto::korvane::ds::methodsetting;
namespace st = proto::korvane::ds::status;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace {

// The backend's refusal with our own text where it gave none.
void refusal(const st::RequestStatus& backend, st::RequestStatus* out, const char* fallback) {
    *out = backend;
    // Set explicitly, since the copied status may still say success when the client call itself
    // returned false.
    out->set_successfull(false);
    if (out->error().text().empty()) out->mutable_error()->set_text(fallback);
}

}  // namespace

TessaroGenericMethodServiceClientDbAdapter::TessaroGenericMethodServiceClientDbAdapter(const std::string& address)
    : client(std::make_unique<MethodSettingServiceClient>(address)) {}

// Defined here, where MethodSettingServiceClient is a complete type; the unique_ptr could not
// delete it from the header, which only declares it.
TessaroGenericMethodServiceClientDbAdapter::~TessaroGenericMethodServiceClientDbAdapter() = default;

std::string TessaroGenericMethodServiceClientDbAdapter::genericMethodToJson(GM method) {
    // The method is taken by value, so filling in the product type does not touch the caller's
    // request.
    if (method.producttype().empty()) method.set_producttype("tessaro");
    return genericMethodNormalJson(method).value_or(std::string());
}

// Takes no lock: the caller must already hold the mutex, and locking it here again would deadlock
// because it is not recursive. The result is false both when the listing fails and when no active
// setting has the id, and out is then left untouched.
bool TessaroGenericMethodServiceClientDbAdapter::findMethodSettingByItemUuid(const std::string& itemUuid,
                                                                             ms::MethodSetting* out) {
    ms::MethodSettingListResponse list;
    if (!client->GetAllMethodSettings(&list) || !list.status().successfull()) return false;
    for (const auto& setting : list.methodsettings()) {
        if (setting.active() && setting.header().itemuuid() == itemUuid) {
            *out = setting;
            return true;
        }
    }
    return false;
}

bool TessaroGenericMethodServiceClientDbAdapter::CreateGenericMethod(const gm::CreateGenericMethodRequest& request,
                                                                     gm::CreateGenericMethodResponse* response) {
    if (!response) return false;
    QMutexLocker lock(&mutex);
    const std::string& name = request.methodsetting().header().name();
    ms::MethodSetting setting;
    setting.mutable_header()->set_name(name);
    setting.mutable_header()->set_createdbyuseruuid(request.createdbyuseruuid());
    // The creator is also the first editor.
    setting.mutable_header()->set_editedbyuseruuid(request.createdbyuseruuid());
    setting.mutable_header()->set_version("1");
    setting.set_methodsetting(genericMethodToJson(request.methodsetting()));
    setting.set_predefined(false);
    setting.set_active(true);

    st::RequestStatus status;
    auto* created = response->mutable_createresponse();
    // Two things must hold: the call went through, and the backend accepted the setting.
    if (client->CreateMethodSettings(setting, &status) && status.successfull()) {
        // The backend names what it created; a stored namesake never answers for it.
        proto::korvane::ds::common::ItemVersionUuidPair pair;
        // If the status carries no id pair, the creation still counts as a success, but the
        // response has no ids and the log shows an empty one.
        if (status.has_extended_status() && status.extended_status().UnpackTo(&pair))
            *created->mutable_itemversionuuidpair() = pair;
        created->mutable_status()->set_successfull(true);
        logInformation() << "GenericMethodDbAdapter::CreateGenericMethod - persisted method " << name << " as "
                         << pair.itemuuid();
        return true;
    }
    refusal(status, created->mutable_status(), "Failed to create method setting");
    logWarning() << "GenericMethodDbAdapter::CreateGenericMethod - backend create failed for " << name;
    return true;
}

bool TessaroGenericMethodServiceClientDbAdapter::UpdateGenericMethod(const gm::UpdateGenericMethodRequest& request,
                                                                     gm::UpdateGenericMethodResponse* response) {
    if (!response) return false;
    QMutexLocker lock(&mutex);
    const auto& header = request.methodsetting().header();
    const std::string& id = header.itemuuid();
    auto* updated = response->mutable_updateresponse();
    ms::MethodSetting stored;
    // The stored setting is needed before the write, because its version and predefined flag are
    // carried into the new one. A failed listing ends here too, with the same error text.
    if (!findMethodSettingByItemUuid(id, &stored)) {
        updated->mutable_status()->set_successfull(false);
        updated->mutable_status()->mutable_error()->set_text("Method not found: " + id);
        logWarning() << "GenericMethodDbAdapter::UpdateGenericMethod - method not found: " << id;
        return true;
    }
    // Built from scratch rather than from the stored copy, so only the fields set below are sent;
    // the creator and the time stamps are not among them.
    ms::MethodSetting setting;
    setting.mutable_header()->set_itemuuid(id);
    setting.mutable_header()->set_name(header.name());
    setting.mutable_header()->set_version(stored.header().version());
    setting.mutable_header()->set_editedbyuseruuid(request.editedbyuseruuid());
    setting.set_methodsetting(genericMethodToJson(request.methodsetting()));
    setting.set_predefined(stored.predefined());
    setting.set_active(true);

    st::RequestStatus status;
    if (client->UpdateMethodSettings(setting, &status) && status.successfull()) {
        updated->mutable_itemversionuuidpair()->set_itemuuid(id);
        // The list is read again because the stored copy dates from before the update and holds
        // the earlier version id. If this lookup fails, the update is still reported as a success,
        // with the version id left empty.
        ms::MethodSetting now;
        if (findMethodSettingByItemUuid(id, &now))
            updated->mutable_itemversionuuidpair()->set_versionuuid(now.header().itemversionuuid());
        updated->mutable_status()->set_successfull(true);
        logInformation() << "GenericMethodDbAdapter::UpdateGenericMethod - updated method " << id;
        return true;
    }
    refusal(status, updated->mutable_status(), "Failed to update method setting");
    logWarning() << "GenericMethodDbAdapter::UpdateGenericMethod - backend update failed for " << id;
    return true;
}

bool TessaroGenericMethodServiceClientDbAdapter::GetGenericMethod(const gm::GetGenericMethodRequest& request,
                                                                  gm::GetGenericMethodResponse* response) {
    if (!response) return false;
    QMutexLocker lock(&mutex);
    const std::string& uuid = request.uniqueid().uuid();
    proto::korvane::ds::common::GenericResponse reply;
    ms::MethodSetting record;
    // A method the list deleted stays stored, inactive: it is not found, as in the list.
    const bool found = client->GetASpecificMethodSetting(request.uniqueid(), &reply) &&
                       reply.status().successfull() && reply.data().UnpackTo(&record) && record.active();
    // A failed call, a refusal, a reply of another type and an inactive record all lead to this
    // one answer.
    if (!found) {
        response->mutable_status()->set_successfull(false);
        response->mutable_status()->mutable_error()->set_text("Method not found: " + uuid);
        return true;
    }
    // The payload was written before the backend assigned its ids, so the header inside it can
    // lack them. That is why the record's header replaces the parsed one below.
    std::optional<GenericMethod> method = parseGenericMethod(record.methodsetting());
    if (!method) {
        response->mutable_status()->set_successfull(false);
        response->mutable_status()->mutable_error()->set_text("Method is not a generic method: " + uuid);
        return true;
    }
    *method->mutable_header() = record.header();
    method->set_active(record.active());
    *response->mutable_methodsetting() = *method;
    response->mutable_status()->set_successfull(true);
    return true;
}

bool TessaroGenericMethodServiceClientDbAdapter::DeleteGenericMethod(const gm::DeleteGenericMethodRequest& request,
                                                                     gm::DeleteGenericMethodResponse* response) {
    if (!response) return false;
    QMutexLocker lock(&mutex);
    st::RequestStatus status;
    // When the call went through, the backend's status is passed on as it came, refusal included.
    // Only a failed call gets the fallback text, and only if the status has none.
    const bool called = client->DeleteMethodSetting(request.uniqueid(), &status);
    *response->mutable_status() = status;
    if (!called) refusal(status, response->mutable_status(), "Failed to delete method setting");
    return true;
}

bool TessaroGenericMethodServiceClientDbAdapter::GetAllGenericMethods(gm::GetAllGenericMethodsResponse* response) {
    if (!response) return false;
    QMutexLocker lock(&mutex);
    ms::MethodSettingListResponse list;
    if (!client->GetAllMethodSettings(&list) || !list.status().successfull()) {
        response->mutable_status()->set_successfull(false);
        response->mutable_status()->mutable_error()->set_text("Failed to fetch method settings");
        return true;
    }
    for (const auto& setting : list.methodsettings()) {
        // The payload is parsed only to find out whether it is a generic method, and the parsed
        // result is dropped. Settings of other kinds are skipped without an error.
        if (!setting.active() || !parseGenericMethod(setting.methodsetting())) continue;
        auto* item = response->add_methods();
        item->set_itemuuid(setting.header().itemuuid());
        item->set_name(setting.header().name());
        item->set_currentversion(setting.header().version());
        // A fixed value, not read from the setting, as is the one in GetMethodApprovalData.
        item->set_approvalstatus("DRAFT");
    }
    response->mutable_status()->set_successfull(true);
    return true;
}

bool TessaroGenericMethodServiceClientDbAdapter::GetMethodApprovalData(const gm::GetMethodApprovalDataRequest& request,
                                                                       gm::GetMethodApprovalDataResponse* response) {
    if (!response) return false;
    QMutexLocker lock(&mutex);
    ms::MethodSetting stored;
    // The payload is not parsed here, so an active setting that holds no generic method is
    // answered as well.
    if (!findMethodSettingByItemUuid(request.methodid(), &stored)) {
        response->mutable_status()->set_successfull(false);
        response->mutable_status()->mutable_error()->set_text("Method not found: " + request.methodid());
        return true;
    }
    const auto& h = stored.header();
    response->set_methodid(h.itemuuid());
    response->set_versionid(h.itemversionuuid());
    response->set_methodname(h.name());
    response->set_methodversion(h.version());
    response->set_approvalstatus("DRAFT");
    // Also fixed: no lock state is looked up.
    response->set_islocked(false);
    response->set_createdbyuuid(h.createdbyuseruuid());
    response->set_createdat(h.createdatts());
    response->set_editedbyuuid(h.editedbyuseruuid());
    response->set_editedat(h.editedatts());
    response->mutable_status()->set_successfull(true);
    return true;
}

}  // namespace korvane::tessaro::frontend::methodeditor
