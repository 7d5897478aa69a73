#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/update/UpdateHandlerMessage.h"
#include "frontend/update/UpdatePackage.h"
#include "utils/CallbackRegistry.h"
#include "utils/RunnableTask.h"

namespace korvane {

using UpdateHandlerCallback = std::function<void(std::shared_ptr<UpdateHandlerMessage>)>;

// An installer of update images: lists its tasks for a package (the engine runs them on its
// pool) and reports through messages to its listeners.
class UpdateBaseHandler : public utils::CallbackRegistry<UpdateHandlerCallback> {
public:
    explicit UpdateBaseHandler(std::string name) : handlerName(std::move(name)) {}
    virtual ~UpdateBaseHandler() = default;

    virtual std::vector<std::shared_ptr<utils::RunnableTask>> createUpdateTasks(
        std::shared_ptr<UpdatePackage> package) = 0;
    virtual void cancel() { setCancelled(true); }

    std::string name() const { return handlerName; }
    bool isCancelled() const { return cancelled.load(); }
    void setCancelled(bool value) { cancelled = value; }
    void sendMessage(int code, const std::string& text) {
        notify(std::make_shared<UpdateHandlerMessage>(code, text, handlerName));
    }

private:
    std::atomic<bool> cancelled{false};
    const std::string handlerName;
};

}  // namespace korvane
