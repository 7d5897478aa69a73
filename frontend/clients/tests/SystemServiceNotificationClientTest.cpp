// The system-event stream across a restart of the system service, and its stop.
#include <gtest/gtest.h>

#include <grpcpp/grpcpp.h>

#include <atomic>
#include <future>

#include "Eventually.h"
#include "frontend/clients/SystemServiceNotificationClient.h"

using proto::korvane::ds::systemservice::SystemEventNotification;
using korvane::testsupport::eventually;
using namespace std::chrono_literals;

namespace {

// Sends three notifications on every stream, then ends it.
class NotificationServer final : public grpc::korvane::systemservice::notification::SystemServiceNotification::Service {
public:
    // With the default 0 the system picks a free port. A non-zero value binds that exact port,
    // which lets a second instance take over the address of an earlier one.
    explicit NotificationServer(int fixedPort = 0) {
        grpc::ServerBuilder builder;
        // gRPC writes the port actually bound into the member during BuildAndStart, so it can be
        // read only after that call.
        builder.AddListeningPort("127.0.0.1:" + std::to_string(fixedPort), grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(this);
        server = builder.BuildAndStart();
    }
    // A deadline of now cancels calls still in progress instead of waiting for them to finish.
    ~NotificationServer() override { server->Shutdown(std::chrono::system_clock::now()); }

    grpc::Status SystemEventNotificationStream(grpc::ServerContext*, const google::protobuf::Empty*,
                                               grpc::ServerWriter<SystemEventNotification>* writer) override {
        // The stamps restart at 1 on each stream, so two full streams give 1, 2, 3, 1, 2, 3.
        for (int i = 1; i <= 3; ++i) {
            SystemEventNotification notification;
            notification.set_ts(i);
            writer->Write(notification);
        }
        return grpc::Status::OK;
    }

    int port = 0;
    std::unique_ptr<grpc::Server> server;
};

}  // namespace

TEST(SystemServiceNotificationClient, KeepsReceivingAcrossARestartUntilStopped) {
    auto server = std::make_unique<NotificationServer>();
    const int port = server->port;
    SystemServiceNotificationClient client("127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(client.StopSystemEventNotificationStream()) << "no stream yet";

    std::mutex mutex;
    std::vector<std::int64_t> stamps;
    std::vector<const SystemEventNotification*> objects;
    auto streaming = std::async(std::launch::async, [&] {
        return client.SystemEventNotificationStream([&](std::shared_ptr<SystemEventNotification> notification) {
            std::lock_guard<std::mutex> lock(mutex);
            stamps.push_back(notification->ts());
            objects.push_back(notification.get());
        });
    });
    // Takes the same lock as the callback, because the vectors are filled while the test thread
    // polls.
    auto count = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return stamps.size();
    };
    ASSERT_TRUE(eventually([&] { return count() >= 3; }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Compares just the first three stamps, since more may have arrived between the poll and
        // this lock.
        EXPECT_EQ(std::vector<std::int64_t>(stamps.begin(), stamps.begin() + 3), (std::vector<std::int64_t>{1, 2, 3}));
    }
    server.reset();
    // Read once the old server is gone, so its deliveries up to here don't count towards the new
    // target: with 3 stamps so far, the wait below needs 6.
    const std::size_t beforeRestart = count();
    // The client's address was fixed at construction, so the new server must reuse the same port.
    server = std::make_unique<NotificationServer>(port);
    EXPECT_TRUE(eventually([&] { return count() >= beforeRestart + 3; })) << "events again after the restart";

    EXPECT_TRUE(client.StopSystemEventNotificationStream());
    // Checked before get(), which would otherwise wait without limit for a stream that didn't end.
    ASSERT_EQ(streaming.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(streaming.get());
    EXPECT_FALSE(client.StopSystemEventNotificationStream());
}

TEST(SystemServiceNotificationClient, StopEndsACallWhoseServiceIsNotUpYet) {
    // Relies on nothing listening on local port 1.
    SystemServiceNotificationClient client("127.0.0.1:1");
    auto streaming = std::async(std::launch::async,
                                [&] { return client.SystemEventNotificationStream([](auto) {}); });
    // Stop returns false while no stream is active, and the async thread may not have started its
    // call yet, so it is retried. The attempt that returns true is the stop itself.
    ASSERT_TRUE(eventually([&] { return client.StopSystemEventNotificationStream(); }));
    ASSERT_EQ(streaming.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(streaming.get());
}
