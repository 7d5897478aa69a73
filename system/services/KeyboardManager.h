#pragma once

#include "keyboard/KeyboardControllerBase.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"

#include <memory>
#include <mutex>

namespace korvane::system::service {

// Serialises the keyboard controller and turns its results into replies.
//
// Threads: the keyboard service's gRPC pool. The controller is shared with the composition root.
// Locks: mutex is held for a whole controller call.
class KeyboardManager {
public:
    explicit KeyboardManager(std::shared_ptr<KeyboardControllerBase> controller) : controller(std::move(controller)) {}
    virtual ~KeyboardManager() = default;
    KeyboardManager(const KeyboardManager&) = delete;
    KeyboardManager& operator=(const KeyboardManager&) = delete;

    void GetSystemKeyboardLayout(proto::korvane::ds::common::GenericStrDataResponse* reply);
    void SetSystemKeyboardLayout(const proto::korvane::ds::common::GenericStrDataRequest& request,
                                 proto::korvane::ds::status::RequestStatus* status);

private:
    std::mutex mutex;
    std::shared_ptr<KeyboardControllerBase> controller;
};

}  // namespace korvane::system::service
