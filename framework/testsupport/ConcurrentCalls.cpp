#include "ConcurrentCalls.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace korvane::testsupport {

std::vector<std::string> callConcurrently(int threads, int callsPerThread,
                                          const std::function<std::string(int, int)>& call) {
    std::mutex mutex;
    std::condition_variable released;
    bool go = false;
    std::vector<std::string> failures;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            {
                std::unique_lock<std::mutex> lock(mutex);
                released.wait(lock, [&] { return go; });
            }
            for (int i = 0; i < callsPerThread; ++i) {
                std::string failure = call(t, i);
                if (failure.empty()) continue;
                std::lock_guard<std::mutex> lock(mutex);
                failures.push_back(std::move(failure));
            }
        });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
    }
    released.notify_all();
    for (auto& worker : workers) worker.join();
    return failures;
}

}  // namespace korvane::testsupport
