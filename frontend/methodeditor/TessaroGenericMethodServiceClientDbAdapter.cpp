#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"

#include "frontend/clients/MethodSettingServiceClient.h"
#include "helpers/GenericMethods.h"

namespace korvane::tessaro::frontend::methodeditor {

namespace gm = proto::korvane::ds::tessaro::methodsetting;

TessaroGenericMethodServiceClientDbAdapter::TessaroGenericMethodServiceClientDbAdapter(const std::string& address)
    : client(std::make_unique<MethodSettingServiceClient>(address)) {}

TessaroGenericMethodServiceClientDbAdapter::~TessaroGenericMethodServiceClientDbAdapter() = default;

bool TessaroGenericMethodServiceClientDbAdapter::GetGenericMethod(const gm::GetGenericMethodRequest& request,
                                                                  gm::GetGenericMethodResponse* response) {
    if (!response) return false;
    std::lock_guard<std::mutex> lock(mutex);
    const std::string& uuid = request.uniqueid().uuid();
    proto::korvane::ds::common::GenericResponse reply;
    proto::korvane::ds::methodsetting::MethodSetting record;
    const bool found = client->GetASpecificMethodSetting(request.uniqueid(), &reply) &&
                       reply.status().successfull() && reply.data().UnpackTo(&record);
    if (!found) {
        response->mutable_status()->set_successfull(false);
        response->mutable_status()->mutable_error()->set_text("Method not found: " + uuid);
        return true;
    }
    std::optional<GenericMethod> method = parseGenericMethod(record.methodsetting());
    if (!method) {
        response->mutable_status()->set_successfull(false);
        response->mutable_status()->mutable_error()->set_text("Method is not a generic method: " + uuid);
        return true;
    }
    *method->mutable_header() = record.header();
    *response->mutable_methodsetting() = *method;
    response->mutable_status()->set_successfull(true);
    return true;
}

}  // namespace korvane::tessaro::frontend::methodeditor
