#pragma once

#include <Poco/Runnable.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace korvane::utils {

// A callable as Poco thread-pool work with a status text, a result flag, a cancellation
// request and a progress number that the work sets and other threads read. Every run starts
// with all of them reset.
//
// Threads: a Poco pool thread runs it; any thread reads or cancels. Locks: mutex guards the
// status text; the flags and progress are atomic.
class TaskV2 : public Poco::Runnable {
public:
    using Function = std::function<void()>;

    TaskV2(const Function& function, std::string_view name);

    void run() override;
    bool isRunning() const { return running.load(); }

    bool getResultFlag() const { return resultFlag.load(); }
    void setResultFlag(bool value) { resultFlag.store(value); }

    void requestCancel() { cancelRequested.store(true); }
    bool isCancelRequested() const { return cancelRequested.load(); }

    std::string getStatusText() const;
    void setStatusText(std::string_view text);
    void setResult(bool result, std::string_view text);

    std::int32_t getProgress() const { return progress.load(); }
    void setProgress(std::int32_t value) { progress.store(value); }

private:
    mutable std::mutex mutex;
    const std::string name;
    Function function;
    std::atomic<bool> running{false};
    std::atomic<bool> resultFlag{false};
    std::atomic<bool> cancelRequested{false};
    std::string statusText;
    std::atomic<std::int32_t> progress{0};
};

}  // namespace korvane::utils
