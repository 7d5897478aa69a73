#pragma once

#include "frontend/methodeditor/ITessaroGenericMethodServiceClient.h"

#include <memory>
#include <mutex>
#include <string>

class MethodSettingServiceClient;

namespace korvane::tessaro::frontend::methodeditor {

// Generic methods read from the stored method settings of the backend.
class TessaroGenericMethodServiceClientDbAdapter : public ITessaroGenericMethodServiceClient {
public:
    explicit TessaroGenericMethodServiceClientDbAdapter(const std::string& address);
    ~TessaroGenericMethodServiceClientDbAdapter() override;

    // False only for a null response. A missing setting or one that holds no generic method
    // answers true with the status's error text.
    bool GetGenericMethod(const proto::korvane::ds::tessaro::methodsetting::GetGenericMethodRequest& request,
                          proto::korvane::ds::tessaro::methodsetting::GetGenericMethodResponse* response) override;

private:
    std::mutex mutex;
    std::unique_ptr<MethodSettingServiceClient> client;
};

}  // namespace korvane::tessaro::frontend::methodeditor
