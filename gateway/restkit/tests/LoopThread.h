#pragma once

#include "restkit/EventLoop.h"
#include "restkit/UpstreamLoop.h"

#include <functional>
#include <memory>

namespace korvane::restkit::test {

// An event loop with its upstream exchanges, made, used and ended on the loop's thread.
//
// Threads: the test's calls onLoop, which runs its work on the loop and waits for it.
class LoopThread {
public:
    // With a share of kept connections, the loop keeps its own in `shard`.
    explicit LoopThread(std::shared_ptr<UpstreamLoop::Kept> kept = nullptr, std::size_t shard = 0)
        : loop("loop_test", Poco::Timespan(0, 10000), [this] {
              if (exchanges) exchanges->expire();
          }) {
        onLoop([this, &kept, shard] { exchanges = std::make_unique<UpstreamLoop>(loop, kept, shard); });
    }
    ~LoopThread() {
        onLoop([this] { exchanges.reset(); });
    }
    void onLoop(std::function<void()> work) { loop.call(std::move(work)); }
    EventLoop& events() { return loop; }
    // On the loop only.
    UpstreamLoop& upstream() { return *exchanges; }

private:
    EventLoop loop;
    std::unique_ptr<UpstreamLoop> exchanges;
};

}  // namespace korvane::restkit::test
