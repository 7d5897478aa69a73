// Sensor-initiated auto-reads against a measurement service on loopback that records every
// SetAutoReadState: pending requests, acceptance, time-out rejection and the checker.
#include "LoopbackGrpcServer.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/sensors/AutoReadChecker.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/VexAutoReadStateHandler.h"

#include <grpcpp/grpcpp.h>

#include <QSignalSpy>
#include <QtTest>

#include <mutex>

using korvane::frontend::sensors::AutoReadChecker;
using korvane::frontend::sensors::VexAutoReadStateHandler;
using proto::korvane::ds::measurement::vex::SensorAutoReadStateUpdateRequest;

namespace {

// Keeps every auto-read state it is sent, as "<uuid> active=<0|1>" or "<uuid> reset".
class RecordingMeasurementService final : public grpc::korvane::measurement::MeasurementService::Service {
public:

    // Runs on a gRPC server thread while the test thread reads the list, so both sides take the
    // mutex. A request carries either a reset or an active flag; the flag is read only when there
    // is no reset, and false is recorded as "active=0".
    grpc::Status SetAutoReadState(grpc::ServerContext*, const SensorAutoReadStateUpdateRequest* request,
                                  proto::korvane::ds::status::RequestStatus*) override {
        const auto& state = request->autoread_state();
        const QString uuid = QString::fromStdString(request->sensor_id().uuid());
        std::lock_guard<std::mutex> lock(mutex);
        calls << (state.has_reset_autoread_request() ? uuid + " reset"
                                                     : uuid + " active=" + QString::number(state.autoread_active()));
        return grpc::Status::OK;
    }

    QStringList received() {
        // The copy is made under the lock, so the caller can compare it while further calls
        // arrive.
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

    std::string target() const { return server.target(); }

private:
    std::mutex mutex;
    QStringList calls;
    korvane::testsupport::LoopbackGrpcServer server{*this};  // last: starts after, stops before the rest
};

// The uuid reaches the adapter through a measure info message. Nothing is requested yet; the tests
// raise the request themselves.
std::unique_ptr<SensorAdapter> requestingSensor(const std::string& uuid) {
    auto adapter = std::make_unique<SensorAdapter>();
    SensorAdapter::MeasureInfo info;
    info.mutable_sensor_info()->set_unique_id(uuid);
    adapter->updateMeasureInfo(info);
    return adapter;
}

}  // namespace

class AutoReadTest : public QObject {
    Q_OBJECT

    RecordingMeasurementService service;

    // Each test gets a handler with its own client, so no pending request carries over from one
    // test to the next.
    std::unique_ptr<VexAutoReadStateHandler> handler() {
        return std::make_unique<VexAutoReadStateHandler>(std::make_unique<MeasurementServiceClient>(service.target()));
    }

private slots:
    void secondRequestWhilePendingIsIgnoredAndTheFirstTimesOut() {
        const auto states = handler();
        const auto sensor = requestingSensor("t1");
        // Signal connected to signal: a request raised by the sensor is emitted again by the
        // handler, which then starts the auto-read.
        connect(sensor.get(), &SensorAdapter::autoReadRequestRaised, states.get(),
                &VexAutoReadStateHandler::autoReadRequested);
        QSignalSpy start(states.get(), &VexAutoReadStateHandler::startAutoRead);
        sensor->setAutoReadRequested(true);
        QCOMPARE(start.count(), 1);
        QCOMPARE(start.first().first().toString(), QString("t1"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("AutoRead request for .*t1.* is already pending"));
        // Emitted on the handler directly, since the sensor's own flag is already set. The pending
        // entry for "t1" has to stop it, so the start count stays at 1.
        emit states->autoReadRequested(sensor.get());
        QCOMPARE(start.count(), 1);
        QVERIFY(states->requests().isAutoReadPending("t1"));
        // Nobody accepts the request, so the handler gives up by itself and sends the reset. The
        // macro keeps the event loop running while it waits, which the time-out needs.
        QTRY_COMPARE_WITH_TIMEOUT(service.received(), QStringList{"t1 reset"}, 5000);
        QVERIFY(!states->requests().isAutoReadPending("t1"));
    }

    void acceptedRequestSendsOnlyTheStatesThatFollow() {
        const auto states = handler();
        const auto sensor = requestingSensor("t2");
        emit states->autoReadRequested(sensor.get());
        // Acceptance ends the pending state without a call to the service; the status changes
        // after it are what gets sent.
        states->onAutoReadRequestAccepted("t2");
        states->onAutoReadStatus("t2", true);
        QVERIFY(states->requests().isAutoReadActive("t2"));
        states->onAutoReadStatus("t2", false);
        // qWait processes events, so a time-out still running would fire here and add a "t2 reset"
        // to the list.
        QTest::qWait(3300);  // past the request's time-out: only the two states are sent
        QCOMPARE(service.received().filter("t2"), (QStringList{"t2 active=1", "t2 active=0"}));
        // Rejecting drops a sensor that was already accepted as well as a pending one.
        states->rejectAutoReadRequest("t2");
        QVERIFY(!states->requests().isAutoReadActive("t2"));
    }

    void requestsOfTwoSensorsArePendingIndependently() {
        const auto states = handler();
        const auto first = requestingSensor("p1");
        const auto second = requestingSensor("p2");
        emit states->autoReadRequested(first.get());
        emit states->autoReadRequested(second.get());
        states->onAutoReadRequestAccepted("p1");
        QVERIFY(!states->requests().isAutoReadPending("p1"));
        QVERIFY(states->requests().isAutoReadPending("p2"));
        // An empty uuid is refused, as it could not identify a sensor.
        QVERIFY(!states->requests().requestAutoRead("", "pH"));
        // A null sensor must be ignored; the check is that the test survives the call.
        emit states->autoReadRequested(nullptr);
    }

    void viewFlagsAnnounceOnlyChanges() {
        const auto states = handler();
        QSignalSpy wireless(states.get(), &VexAutoReadStateHandler::wirelessScreenActiveChanged);
        states->setWirelessScreenActive(true);
        // Setting the same value again must stay silent, so one signal is expected for two calls.
        states->setWirelessScreenActive(true);
        QCOMPARE(wireless.count(), 1);
    }

    void checkerSeesTheSharedListUntilItIsGone() {
        auto list = std::make_shared<std::vector<QString>>();
        // The checker looks at the same list object, so an entry added later is seen without
        // telling it.
        AutoReadChecker checker(list);
        QVERIFY(!checker.isAnyAutoReadActive());
        list->push_back("a");
        QVERIFY(checker.isAnyAutoReadActive());
        QVERIFY(checker.isAutoReadActive("a"));
        QVERIFY(!checker.isAutoReadActive("b"));
        // This drops the last owning pointer. The checker does not keep the list alive, and from
        // then on answers false for everything, including "a", which was active before.
        list.reset();
        QVERIFY(!checker.isAnyAutoReadActive());
        QVERIFY(!checker.isAutoReadActive("a"));
    }
};

QTEST_GUILESS_MAIN(AutoReadTest)
#include "AutoReadTest.moc"
