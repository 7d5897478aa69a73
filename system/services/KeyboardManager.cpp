/*
 * Answers layout reads and writes by calling the controller under one lock and passing the result
 * to reportOutcome, which fills the status.
 */
#include "KeyboardManager.h"

#include "StatusReport.h"

using proto::korvane::ds::status::RequestStatus;

namespace korvane::system::service {

void KeyboardManager::GetSystemKeyboardLayout(proto::korvane::ds::common::GenericStrDataResponse* reply) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto layout = controller->GetKeyboardLayout();
    if (layout) reply->set_data(*layout);
    // Success means that a value came back, even an empty one; on failure data stays unset, so
    // only the status tells the two apart.
    reportOutcome(layout.has_value(), reply->mutable_status(), "Error: Failed to get system keyboard layout.");
}

void KeyboardManager::SetSystemKeyboardLayout(const proto::korvane::ds::common::GenericStrDataRequest& request,
                                              RequestStatus* status) {
    std::lock_guard<std::mutex> lock(mutex);
    reportOutcome(controller->SetKeyboardLayout(request.data()), status, "Error: Failed to set system keyboard layout.");
}

}  // namespace korvane::system::service
