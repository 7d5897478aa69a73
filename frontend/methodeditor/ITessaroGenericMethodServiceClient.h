/*
 * Sets out the calls through which the method editor reaches stored methods, so that its
 * controllers depend on this interface and not on how a call is carried out. Each call fills a
 * response owned by the caller.
 */
#pragma once

#include "korvane_datastructures_genericmethod.pb.h"

namespace korvane::tessaro::frontend::methodeditor {

// The generic methods as the touch interface creates, changes, reads, deletes and lists them.
// Every operation returns false only for a null response; the response's status tells the outcome.
class ITessaroGenericMethodServiceClient {
public:
    // Virtual, so that deleting an implementation through this interface runs the implementation's
    // own destructor.
    virtual ~ITessaroGenericMethodServiceClient() = default;

    virtual bool CreateGenericMethod(const proto::korvane::ds::tessaro::methodsetting::CreateGenericMethodRequest& request,
                                     proto::korvane::ds::tessaro::methodsetting::CreateGenericMethodResponse* response) = 0;
    virtual bool UpdateGenericMethod(const proto::korvane::ds::tessaro::methodsetting::UpdateGenericMethodRequest& request,
                                     proto::korvane::ds::tessaro::methodsetting::UpdateGenericMethodResponse* response) = 0;
    virtual bool GetGenericMethod(const proto::korvane::ds::tessaro::methodsetting::GetGenericMethodRequest& request,
                                  proto::korvane::ds::tessaro::methodsetting::GetGenericMethodResponse* response) = 0;
    virtual bool DeleteGenericMethod(const proto::korvane::ds::tessaro::methodsetting::DeleteGenericMethodRequest& request,
                                     proto::korvane::ds::tessaro::methodsetting::DeleteGenericMethodResponse* response) = 0;
    // Takes no request message, so a caller cannot narrow the list through this call.
    virtual bool GetAllGenericMethods(proto::korvane::ds::tessaro::methodsetting::GetAllGenericMethodsResponse* response) = 0;
    // Read by GeneralMethodModuleController::loadMethodInfo, which sends a method id and shows the
    // creator, the last editor, their times and the method version from the response.
    virtual bool GetMethodApprovalData(
        const proto::korvane::ds::tessaro::methodsetting::GetMethodApprovalDataRequest& request,
        proto::korvane::ds::tessaro::methodsetting::GetMethodApprovalDataResponse* response) = 0;
};

}  // namespace korvane::tessaro::frontend::methodeditor
