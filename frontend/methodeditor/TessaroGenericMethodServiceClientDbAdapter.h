#pragma once

#include "frontend/methodeditor/ITessaroGenericMethodServiceClient.h"
#include "korvane_datastructures_methodsetting.pb.h"

#include <QMutex>

#include <memory>
#include <string>

class MethodSettingServiceClient;

namespace korvane::tessaro::frontend::methodeditor {

// Generic methods kept as method settings of the backend, one setting per method with the method
// as JSON in its payload. The operations run one at a time.
//
// Threads: the method editor's controllers, on the GUI thread and their worker threads. It owns
// its client. Locks: mutex is held for a whole operation, client calls included.
class TessaroGenericMethodServiceClientDbAdapter : public ITessaroGenericMethodServiceClient {
public:
    using GM = proto::korvane::ds::tessaro::methodsetting::GenericMethod;

    explicit TessaroGenericMethodServiceClientDbAdapter(const std::string& address);
    ~TessaroGenericMethodServiceClientDbAdapter() override;

    // Answers the ids the backend gave the new setting, whatever namesakes are stored.
    bool CreateGenericMethod(const proto::korvane::ds::tessaro::methodsetting::CreateGenericMethodRequest& request,
                             proto::korvane::ds::tessaro::methodsetting::CreateGenericMethodResponse* response) override;
    // Only an active stored setting is updated; its version and predefined flag are kept.
    bool UpdateGenericMethod(const proto::korvane::ds::tessaro::methodsetting::UpdateGenericMethodRequest& request,
                             proto::korvane::ds::tessaro::methodsetting::UpdateGenericMethodResponse* response) override;
    // A missing or inactive setting, or one that holds no generic method, answers true with the
    // status's error text; a found one carries the stored header.
    bool GetGenericMethod(const proto::korvane::ds::tessaro::methodsetting::GetGenericMethodRequest& request,
                          proto::korvane::ds::tessaro::methodsetting::GetGenericMethodResponse* response) override;
    bool DeleteGenericMethod(const proto::korvane::ds::tessaro::methodsetting::DeleteGenericMethodRequest& request,
                             proto::korvane::ds::tessaro::methodsetting::DeleteGenericMethodResponse* response) override;
    // The active generic methods in the backend's order, each "DRAFT".
    bool GetAllGenericMethods(proto::korvane::ds::tessaro::methodsetting::GetAllGenericMethodsResponse* response) override;
    bool GetMethodApprovalData(
        const proto::korvane::ds::tessaro::methodsetting::GetMethodApprovalDataRequest& request,
        proto::korvane::ds::tessaro::methodsetting::GetMethodApprovalDataResponse* response) override;

    // The payload stored for a method: its normal JSON form, "tessaro" for an empty product type.
    static std::string genericMethodToJson(GM method);

private:
    bool findMethodSettingByItemUuid(const std::string& itemUuid, proto::korvane::ds::methodsetting::MethodSetting* out);

    QMutex mutex;
    std::unique_ptr<MethodSettingServiceClient> client;
};

}  // namespace korvane::tessaro::frontend::methodeditor
