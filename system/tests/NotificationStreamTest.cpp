/*
 * Sends power button presses through the NotificationManager to gRPC streams over a loopback
 * connection and checks what client readers receive. The fixture starts a server for each of its
 * tests and captures standard error, because subscriptions, cancellations and failed writes are
 * checked through the log text. Its tests cancel their streams, shut the server down and only then
 * read the log. A separate test runs the service inside a GrpcHost to time the host's stop, and
 * the last ones cover power controllers that have no hardware.
 */
#include "grpcserver/GrpcHost.h"
#include "notification/NotificationManager.h"
#include "power/PowerControllerBase.h"
#include "power/PowerControllerImx8mmQmt0391.h"
#include "services/SystemServiceNotificationServiceImpl.h"

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using korvane::system::service::NotificationManager;
using proto::korvane::ds::systemservice::SystemEventNotification;
using Notification = grpc::korvane::systemservice::notification::SystemServiceNotification;

namespace {

// A power controller whose presses a test makes.
class TestPowerController : public korvane::system::PowerControllerBase {
public:
    // Runs notify on the calling thread. The number comes back unchanged as the event's ts, so
    // press(42) is read as 42.
    void press(std::int64_t stamp) { notify(true, std::chrono::nanoseconds(stamp)); }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

class NotificationStreamTest : public testing::Test {
protected:
    void SetUp() override {
        // Capturing starts before the server so that no handler output is lost. GoogleTest allows
        // one stderr capture at a time, so log() has to end this one before the next test starts
        // its own.
        testing::internal::CaptureStderr();
        grpc::ServerBuilder builder;
        // Port 0 lets the system pick a free port. gRPC stores the number in port during
        // BuildAndStart, so the channel can only be made after that.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        server = builder.BuildAndStart();
        ASSERT_NE(server, nullptr);
        channel = grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials());
    }
    void TearDown() override {
        // Without a deadline Shutdown waits for running handlers, so a test must have cancelled
        // its streams. If the test has already shut the server down, nothing is left to do here.
        server->Shutdown();
        // Ends the capture for a test that never read its log; after an earlier call it changes
        // nothing.
        log();
    }
    // Reading the capture also ends it, so the first call keeps the text and later calls return
    // the same copy. Output written after the first call is not in it.
    std::string log() {
        if (!captured) logText = testing::internal::GetCapturedStderr();
        captured = true;
        return logText;
    }

    // Opens a stream and returns once the server has subscribed it.
    struct Stream {
        // Declared before the reader so that it is destroyed after it: a call's context must
        // outlive the call.
        grpc::ClientContext context;
        std::unique_ptr<grpc::ClientReader<SystemEventNotification>> reader;
    };
    std::unique_ptr<Stream> open() {
        auto stream = std::make_unique<Stream>();
        stream->reader = Notification::NewStub(channel)->SystemEventNotificationStream(&stream->context, {});
        // Blocks until the server's initial metadata arrives. The tests rely on the subscription
        // being in place by then, since a press without a subscribed stream is dropped.
        stream->reader->WaitForInitialMetadata();
        return stream;
    }

    // Members are initialised in declaration order, and power, manager and service each need the
    // one before.
    std::shared_ptr<TestPowerController> power = std::make_shared<TestPowerController>();
    std::shared_ptr<NotificationManager> manager = std::make_shared<NotificationManager>(power);
    SystemServiceNotificationServiceImpl service{manager, true, std::chrono::milliseconds(100)};
    int port = 0;
    // The builder is given only a pointer to service, so the server is declared after it and is
    // destroyed first.
    std::unique_ptr<grpc::Server> server;
    std::shared_ptr<grpc::Channel> channel;
    bool captured = false;
    std::string logText;
};

TEST_F(NotificationStreamTest, EveryOpenStreamGetsEachPressWithTheSameStamp) {
    power->press(1);  // no stream yet: dropped
    auto first = open();
    auto second = open();
    power->press(123456789);
    power->press(987654321);
    // The first stream is read to its second event before the other is touched, so the second
    // stream shows that both events wait for it and are not shared out between readers.
    for (auto* stream : {first.get(), second.get()}) {
        SystemEventNotification event;
        ASSERT_TRUE(stream->reader->Read(&event));
        EXPECT_EQ(event.event(), proto::korvane::ds::systemservice::kPowerButtonPressed);
        // A stamp of 1 here would mean that the press made before any stream was open had been
        // kept.
        EXPECT_EQ(event.ts(), 123456789);
        ASSERT_TRUE(stream->reader->Read(&event));
        EXPECT_EQ(event.ts(), 987654321);  // in arrival order
    }
    for (auto* stream : {first.get(), second.get()}) {
        stream->context.TryCancel();
        SystemEventNotification event;
        EXPECT_FALSE(stream->reader->Read(&event));
    }
    server->Shutdown();  // returns once both handlers have seen the cancellation
    const std::string text = log();
    EXPECT_TRUE(contains(text, "Registered notification callback, id=1"));
    EXPECT_TRUE(contains(text, "Registered notification callback, id=2"));
    EXPECT_TRUE(contains(text, "Unregistered notification callback, id=1"));
    EXPECT_TRUE(contains(text, "Unregistered notification callback, id=2"));
    EXPECT_TRUE(contains(text, "SystemEventNotificationStream cancelled by client or server"));
}

TEST_F(NotificationStreamTest, ACancelledStreamIsNoLongerFedAndLaterStreamsGetNewIds) {
    auto first = open();
    first->context.TryCancel();
    SystemEventNotification event;
    EXPECT_FALSE(first->reader->Read(&event));
    auto second = open();
    power->press(42);
    ASSERT_TRUE(second->reader->Read(&event));
    EXPECT_EQ(event.ts(), 42);
    second->context.TryCancel();
    server->Shutdown();
    const std::string text = log();
    EXPECT_TRUE(contains(text, "Unregistered notification callback, id=1"));
    // Id 2 shows that the number of the ended stream is not handed out again.
    EXPECT_TRUE(contains(text, "Registered notification callback, id=2"));
    EXPECT_FALSE(contains(text, "Write failed"));  // the press was not queued for the cancelled one
}

// The host's stop ends an open stream at once, though the stream would only wake up after 30 s,
// and a stream opened during the stop is refused instead of holding it.
TEST(NotificationStreamStop, TheHostsStopEndsOpenStreamsAtOnce) {
    auto power = std::make_shared<TestPowerController>();
    auto manager = std::make_shared<NotificationManager>(power);
    // The fixture passes 100 ms as a third argument; here it is left out, so the long wait named
    // above applies and a quick end can only come from the host's stop.
    auto service = std::make_shared<SystemServiceNotificationServiceImpl>(manager, false);
    korvane::grpcserver::GrpcHostSettings settings;
    settings.title = "notification test";
    korvane::grpcserver::GrpcHost host(settings);
    host.addService(service);
    ASSERT_TRUE(host.initialize());
    auto channel = grpc::CreateChannel(host.address(), grpc::InsecureChannelCredentials());
    grpc::ClientContext context;
    auto reader = Notification::NewStub(channel)->SystemEventNotificationStream(&context, {});
    reader->WaitForInitialMetadata();

    const auto start = std::chrono::steady_clock::now();
    // The stop runs on its own thread so that this one can sit in Read and see the stream end
    // meanwhile.
    auto stopped = std::async(std::launch::async, [&] { host.uninitialize(); });
    SystemEventNotification event;
    EXPECT_FALSE(reader->Read(&event));
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The client sees a regular end of the stream, not a cancelled or broken call.
    EXPECT_TRUE(reader->Finish().ok());

    // The handler is called directly because the host has stopped by now. The null writer is
    // acceptable only because the refusal comes before anything would be written.
    grpc::ServerContext late;
    const google::protobuf::Empty request;
    EXPECT_EQ(service->SystemEventNotificationStream(&late, &request, nullptr).error_code(),
              grpc::StatusCode::UNAVAILABLE);
}

TEST(PowerControllerBase, MonitorWithoutHardwareEndsWithItsStopAndPowerOffFails) {
    korvane::system::PowerControllerBase controller;
    EXPECT_FALSE(controller.PowerOff());
    std::promise<void> stop;
    auto monitor = std::async(std::launch::async, [&] { controller.PowerButtonStateMonitor(stop.get_future()); });
    stop.set_value();
    EXPECT_EQ(monitor.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    // A default-constructed future has no shared state to wait on, and the resulting exception has
    // to reach the caller.
    EXPECT_THROW(controller.PowerButtonStateMonitor(std::future<void>()), std::future_error);
}

TEST(PowerControllerImx8mmQmt0391, WithoutTheGpioChipPowerOffFailsAndTheMonitorEnds) {
    korvane::system::PowerControllerImx8mmQmt0391 board("korvane-no-such-chip");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(board.PowerOff());
    // This promise is never fulfilled, so the monitor returning at all shows that it did not wait
    // for the stop.
    std::promise<void> stop;
    board.PowerButtonStateMonitor(stop.get_future());  // returns at once: no line to watch
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(text, "Error while powering off the system: "));
    EXPECT_TRUE(contains(text, "Error while monitoring power button state: "));
}
