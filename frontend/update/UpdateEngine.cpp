#include "frontend/update/UpdateEngine.h"

#include <atomic>

#include "frontend/update/UpdateSWUHandler.h"
#include "logging/Logger.h"
#include "utils/RunnableTask.h"

namespace korvane {

UpdateEngine::UpdateEngine() : pool(2, 64, 60) { tasks.reserve(512); }

UpdateEngine::~UpdateEngine() {
    if (auto current = std::atomic_load(&handler)) current->cancel();
    pool.collect();
    pool.joinAll();
    pool.stopAll();
    {
        std::lock_guard<std::mutex> guard(taskListLock);
        tasks.clear();
    }
    std::atomic_store(&handler, std::shared_ptr<UpdateBaseHandler>());
}

std::shared_ptr<UpdateBaseHandler> UpdateEngine::createHandler(const std::string& name) {
    if (name == "swupdate") return std::make_shared<UpdateSWUHandler>();
    return nullptr;
}

void UpdateEngine::startUpdate(std::shared_ptr<UpdatePackage> package) {
    std::lock_guard<std::mutex> guard(handlerLock);
    const std::string name = package && package->imageInfo() ? package->imageInfo()->imageHandler() : std::string();
    auto created = createHandler(name);
    std::atomic_store(&handler, created);
    if (!created) {
        dispatchEvent(std::make_shared<UpdateEvent>(UpdateEvent::kNoHandler));
        return;
    }
    created->registerCallback([this](std::shared_ptr<UpdateHandlerMessage> message) { onHandlerMessage(message); });
    for (const auto& task : created->createUpdateTasks(package)) {
        if (!runTask(task)) {
            created->cancel();
            dispatchEvent(std::make_shared<UpdateEvent>(UpdateEvent::kAborted));
            return;
        }
    }
}

void UpdateEngine::cancelUpdate() {
    std::lock_guard<std::mutex> guard(handlerLock);
    if (auto current = std::atomic_load(&handler)) current->cancel();
}

void UpdateEngine::onHandlerMessage(std::shared_ptr<UpdateHandlerMessage> message) {
    if (message && message->code() == UpdateEvent::kHandlerEndCode) {
        dispatchEvent(std::make_shared<UpdateEvent>(UpdateEvent::kAborted, message));
        auto current = std::atomic_load(&handler);
        runTask(std::make_shared<utils::RunnableTask>([current] {
            if (current) current->cancel();
        }));
        return;
    }
    dispatchEvent(std::make_shared<UpdateEvent>(UpdateEvent::kHandlerMessage, message));
}

bool UpdateEngine::runTask(std::shared_ptr<Poco::Runnable> runnable) {
    {
        std::lock_guard<std::mutex> guard(taskListLock);
        tasks.push_back(runnable);
    }
    try {
        if (pool.available() <= 7) pool.addCapacity(8);
        pool.start(*runnable);
        return true;
    } catch (const Poco::NoThreadAvailableException& error) {
        logging::Logger::instance().error("No thread available to send event. Exception: " + error.displayText());
    } catch (const Poco::Exception& error) {
        logging::Logger::instance().error("Error while sending event: " + error.displayText());
    }
    return false;
}

void UpdateEngine::dispatchEvent(std::shared_ptr<UpdateEvent> event) {
    runTask(std::make_shared<EventDispacher>(*this, std::move(event)));
}

void UpdateEngine::EventDispacher::run() {
    if (engine != nullptr && event) engine->notify(event);
    engine = nullptr;
    event.reset();
}

}  // namespace korvane
