#pragma once

#include <Poco/Runnable.h>
#include <Poco/ThreadPool.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/update/UpdateBaseHandler.h"
#include "frontend/update/UpdateHandlerMessage.h"
#include "frontend/update/UpdatePackage.h"
#include "utils/CallbackRegistry.h"

namespace korvane {

using UpdateEventCallback = std::function<void(std::shared_ptr<UpdateEvent>)>;

// Carries out one update: picks the handler the image information names, runs its tasks on
// the engine's pool and hands each handler message on as an event, every event delivered by a
// runnable of its own on a pool thread.
//
// Threads: the session's init and terminate threads start and cancel; the owned pool runs the
// handler's tasks and every event delivery. It owns the handler (shared with its tasks). Locks:
// handlerLock serialises start and cancel (the pointer itself is swapped atomically) and is
// taken before taskListLock, which guards the task list.
class UpdateEngine : public utils::CallbackRegistry<UpdateEventCallback> {
public:
    // Delivers one event to the engine's subscribers, once.
    class EventDispacher : public Poco::Runnable {
    public:
        EventDispacher(UpdateEngine& engine, std::shared_ptr<UpdateEvent> event) : engine(&engine), event(std::move(event)) {}
        void run() override;

    private:
        UpdateEngine* engine;
        std::shared_ptr<UpdateEvent> event;
    };

    UpdateEngine();
    virtual ~UpdateEngine();
    UpdateEngine(const UpdateEngine&) = delete;
    UpdateEngine& operator=(const UpdateEngine&) = delete;

    virtual std::shared_ptr<UpdateBaseHandler> createHandler(const std::string& name);
    void startUpdate(std::shared_ptr<UpdatePackage> package);
    void cancelUpdate();
    void onHandlerMessage(std::shared_ptr<UpdateHandlerMessage> message);
    bool runTask(std::shared_ptr<Poco::Runnable> runnable);
    void dispatchEvent(std::shared_ptr<UpdateEvent> event);

private:
    std::mutex handlerLock;
    std::shared_ptr<UpdateBaseHandler> handler;
    std::mutex taskListLock;
    std::vector<std::shared_ptr<Poco::Runnable>> tasks;
    Poco::ThreadPool pool;
};

}  // namespace korvane
