// The sensor event stream against the real backend: a snapshot first, again after the backend
// restarts, and nothing of a stopped stream afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include "BackendProcess.h"
#include "frontend/sensors/SensorEventStreamClient.h"
#include "utils/grpc/ClientChannel.h"

using korvane::frontend::sensors::SensorEventStreamClient;
using proto::korvane::ds::sensorevents::SensorEvent;

namespace {

// Waits of 50 to 200 ms between attempts keep a reconnection well within the 15 s that
// waitForCount allows.
SensorEventStreamClient::StreamConfig fastRetries() {
    SensorEventStreamClient::StreamConfig config;
    config.initialBackoffMs = 50;
    config.maxBackoffMs = 200;
    return config;
}

// Waits until spy has count signals; false after the limit.
bool waitForCount(QSignalSpy& spy, int count, int limitMs = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (spy.count() < count && clock.elapsed() < limitMs) spy.wait(50);
    // Counts once more instead of reporting the timeout, so a signal that arrives during the last
    // wait still passes.
    return spy.count() >= count;
}

// The index must be below the spy's count, so wait for the signal first.
SensorEvent eventAt(const QSignalSpy& spy, int index) { return spy.at(index).at(0).value<SensorEvent>(); }

}  // namespace

TEST(SensorEventStreamClient, SnapshotFirstAgainAfterARestartAndNothingAfterStop) {
    korvane::testsupport::BackendProcess backend(KORVANE_LEDGERD_PATH, "sensor_stream");
    ASSERT_TRUE(backend.start()) << backend.output();
    SensorEventStreamClient client(korvane::utils::grpc::makeClientChannel(backend.target()), fastRetries());
    // Both spies are in place before start(), or the first signals could be missed.
    QSignalSpy events(&client, &SensorEventStreamClient::eventReceived);
    QSignalSpy connected(&client, &SensorEventStreamClient::connectedChanged);
    client.start();
    ASSERT_TRUE(waitForCount(events, 1));
    ASSERT_GE(connected.count(), 1);
    EXPECT_TRUE(connected.at(0).at(0).toBool()) << "connected before the first event";
    EXPECT_EQ(eventAt(events, 0).event_type(), proto::korvane::ds::sensorevents::SENSOR_LIST_SNAPSHOT);
    EXPECT_TRUE(client.connected());

    backend.stop();
    ASSERT_TRUE(waitForCount(connected, 2));
    EXPECT_FALSE(connected.at(1).at(0).toBool());
    // Taken after the loss was reported, so the event at this index is the first one of the new
    // connection.
    const int before = events.count();
    // The client keeps the channel it was given, so the restarted backend must be reachable at the
    // same target.
    ASSERT_TRUE(backend.start()) << backend.output();
    ASSERT_TRUE(waitForCount(events, before + 1));
    EXPECT_EQ(eventAt(events, before).event_type(), proto::korvane::ds::sensorevents::SENSOR_LIST_SNAPSHOT);
    EXPECT_TRUE(client.connected());

    client.stop();
    EXPECT_FALSE(client.connected());
    // Read after stop(), so a signal emitted by stop() itself is already included and only later
    // ones would fail the test.
    const int connectedSignals = connected.count();
    const int stoppedAt = events.count();
    QElapsedTimer quiet;
    // 500 ms is longer than the largest back-off of 200 ms, so a retry that survived stop() would
    // have time to show.
    quiet.start();
    while (quiet.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(events.count(), stoppedAt) << "no event of the stopped stream";
    EXPECT_EQ(connected.count(), connectedSignals);
    EXPECT_FALSE(connected.last().at(0).toBool());
}

TEST(SensorEventStreamClient, StopAndStartAreIdempotent) {
    // Nothing is expected to listen on this port, so the client keeps failing and retrying.
    SensorEventStreamClient client(korvane::utils::grpc::makeClientChannel("127.0.0.1:1"), fastRetries());
    QSignalSpy connected(&client, &SensorEventStreamClient::connectedChanged);
    // Stopping a client that never started must do nothing.
    client.stop();
    client.start();
    client.start();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // stop() is timed in the midst of the retries: it must not sit out a pending connection
    // attempt.
    const auto stopping = std::chrono::steady_clock::now();
    client.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(500));
    EXPECT_EQ(connected.count(), 0) << "a stream that never opened never connects";
}
