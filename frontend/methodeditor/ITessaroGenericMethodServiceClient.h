#pragma once

#include "korvane_datastructures_genericmethod.pb.h"

namespace korvane::tessaro::frontend::methodeditor {

// The generic methods as the touch interface reads them.
class ITessaroGenericMethodServiceClient {
public:
    virtual ~ITessaroGenericMethodServiceClient() = default;

    // False only when nothing could be answered; the reply's status tells the outcome.
    virtual bool GetGenericMethod(const proto::korvane::ds::tessaro::methodsetting::GetGenericMethodRequest& request,
                                  proto::korvane::ds::tessaro::methodsetting::GetGenericMethodResponse* response) = 0;
};

}  // namespace korvane::tessaro::frontend::methodeditor
