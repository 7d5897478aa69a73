#pragma once

#include <Poco/Runnable.h>

#include <atomic>
#include <functional>

namespace korvane::utils {

// A callable as Poco thread-pool work, with a flag telling other threads whether it runs.
class RunnableTask : public Poco::Runnable {
public:
    using Function = std::function<void()>;

    explicit RunnableTask(const Function& function);
    // A copy takes the work only; it is not running.
    RunnableTask(const RunnableTask& other);
    RunnableTask& operator=(const RunnableTask& other);
    ~RunnableTask() override = default;

    void run() override;
    bool isRunning() const { return running.load(); }

private:
    Function function;
    std::atomic<bool> running{false};
};

}  // namespace korvane::utils
