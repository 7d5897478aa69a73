#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dblayer/BaseDbManagementLayer.h"

using korvane::dblayer::BaseDbManagementLayer;

namespace {
// A layer whose operation records how many callers are inside it at once.
class CountingLayer : public BaseDbManagementLayer {
public:
    using BaseDbManagementLayer::BaseDbManagementLayer;
    void operation(int depth = 0) {
        std::lock_guard<std::recursive_mutex> lock(getMutex());
        const int inside = ++active;
        maxActive = std::max(maxActive.load(), inside);
        if (depth > 0) operation(depth - 1);  // same thread: does not block
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --active;
    }
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
};
}  // namespace

TEST(BaseDbManagementLayer, OwnsTheConnectionAndSerialisesOperations) {
    auto connection = std::make_unique<QSqlDatabase>();
    QSqlDatabase* raw = connection.get();
    CountingLayer layer(std::move(connection));
    EXPECT_FALSE(connection);
    EXPECT_EQ(layer.getDatabase(), raw);

    std::thread a([&] { layer.operation(2); });
    std::thread b([&] { layer.operation(2); });
    a.join();
    b.join();
    EXPECT_EQ(layer.maxActive.load(), 3);  // one caller's nested calls, never both callers
}
