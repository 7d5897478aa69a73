// The wireless controller against a measurement service on loopback and a sensor list service fed
// with wireless states: scans, the connect selection, disconnects and the summary flags.
#include "frontend/sensors/wireless/WirelessSensorController.h"
#include "FakeMeasurementService.h"
#include "SensorFixtures.h"

#include <QSignalSpy>
#include <QtTest>

using korvane::frontend::sensors::SensorEventStreamClient;
using korvane::frontend::sensors::SensorListService;
using korvane::frontend::sensors::WirelessSensorController;
using fixtures::FakeMeasurementService;
namespace wlpb = proto::korvane::ds::wireless;
namespace evpb = proto::korvane::ds::sensorevents;

namespace {

using States = std::vector<std::pair<std::string, std::string>>;
}  // namespace
// The macro specialises a Qt template and so must stand at global scope, which is why the unnamed
// namespace is closed and reopened around it. It lets States be a column of a test data table.
Q_DECLARE_METATYPE(States)
namespace {

// A sensor list service without a stream, the controller bound to it as start-up binds it.
struct Stack {
    // The raw client pointer is kept before its ownership passes to the service, so that feed can
    // still emit through it.
    explicit Stack(const std::string& target)
        : client(new SensorEventStreamClient(nullptr, {})),
          service(std::unique_ptr<SensorEventStreamClient>(client)),
          controller(nullptr, korvane::frontend::sensors::sensorListAccessOf(service), target) {
        // Without this connection the model would fill but the summary properties would keep their
        // start values.
        QObject::connect(&service, &SensorListService::sensorsUpdated, &controller,
                         &WirelessSensorController::onSensorsUpdated);
    }
    // One wireless state with the given (identifier, actual state) pairs and one adapter.
    void feed(const States& states) {
        evpb::SensorEvent event = fixtures::snapshot({});
        // Set on each feed, so even feed({}) reports one adapter next to an empty sensor list.
        event.mutable_wireless_state()->set_adapter_count(1);
        for (const auto& [uuid, state] : states) fixtures::addWireless(event, uuid, state);
        // Emitting the client's own signal takes the place of a stream message. The slots run
        // within this call, so tests can check the model right after feed.
        emit client->eventReceived(event);
    }
    QStringList modelUuids() const {
        QStringList result;
        for (const auto& sensor : controller.wirelessSensorModel()->sensors()) result << sensor->sensorUuid();
        return result;
    }
    // Not owned: the service deletes it.
    SensorEventStreamClient* client;
    // Declared before the controller so that it is destroyed after it; the controller's destructor
    // still unsubscribes here.
    SensorListService service;
    WirelessSensorController controller;
};

}  // namespace

// Each test builds its own backend and controller, with the backend declared first so that it
// outlives the client calls. The controller's calls block, which lets the tests compare results at
// once without waiting.
class WirelessSensorControllerTest : public QObject {
    Q_OBJECT

private slots:
    // A scan the backend does not start must leave no trace: no signal, no running timer and the
    // old list intact.
    void scanNotStartedLeavesListAndTimer() {
        FakeMeasurementService backend;
        Stack stack(backend.target());
        stack.controller.setScanRunning(true);
        stack.feed({{"w1", "disconnected"}});
        // Returns flag and timer to idle before the spy is created, so the spy counts only what
        // the start below causes.
        stack.controller.stopWirelessSensorScan();
        backend.scanActive = false;
        QSignalSpy scanSpy(&stack.controller, &WirelessSensorController::scanRunningChanged);

        stack.controller.startWirelessSensorScan();

        QCOMPARE(stack.controller.scanRunning(), false);
        QCOMPARE(stack.controller.timer().isActive(), false);
        QCOMPARE(scanSpy.count(), 0);
        // Still listed, because the start returns before it removes the wireless sensors.
        QCOMPARE(stack.modelUuids(), QStringList{"w1"});
    }

    // Starts twice in a row to show that the second start empties the list again and restarts the
    // timeout, but is no change of the flag.
    void startedScanEmptiesListEachTimeAndRestartsTimeout() {
        FakeMeasurementService backend;
        Stack stack(backend.target());
        stack.controller.setScanRunning(true);
        stack.feed({{"w1", "connected"}, {"w2", "disconnected"}});
        QCOMPARE(stack.modelUuids(), (QStringList{"w1", "w2"}));
        stack.controller.stopWirelessSensorScan();
        QSignalSpy scanSpy(&stack.controller, &WirelessSensorController::scanRunningChanged);

        stack.controller.startWirelessSensorScan();
        QVERIFY(stack.modelUuids().isEmpty());  // connected ones too
        // The service's own list is emptied as well, not just the controller's model.
        QVERIFY(stack.service.sensorList().sensors().empty());
        stack.feed({{"w1", "connected"}});
        QCOMPARE(stack.modelUuids(), QStringList{"w1"});
        stack.controller.startWirelessSensorScan();

        QVERIFY(stack.modelUuids().isEmpty());
        // One signal for two starts: the first turns the flag from false to true, the second finds
        // it already true.
        QCOMPARE(scanSpy.count(), 1);
        QVERIFY(stack.controller.timer().isActive());
        QVERIFY(stack.controller.timer().isSingleShot());
        QCOMPARE(stack.controller.timer().interval(), WirelessSensorController::kScanTimeoutMs);
        // More than 115000 of the 120000 ms must be left, which allows five seconds for the calls
        // since the last start.
        QVERIFY(stack.controller.timer().remainingTime() > WirelessSensorController::kScanTimeoutMs - 5000);
    }

    void timeoutAndStopEndScanOnlyOnScreen() {
        FakeMeasurementService backend;
        Stack stack(backend.target());
        QSignalSpy scanSpy(&stack.controller, &WirelessSensorController::scanRunningChanged);
        // Stopping an idle controller is allowed and emits nothing, since the flag is already
        // false.
        stack.controller.stopWirelessSensorScan();
        QCOMPARE(scanSpy.count(), 0);

        stack.controller.startWirelessSensorScan();
        QCOMPARE(scanSpy.count(), 1);
        // Fires the timeout by hand instead of waiting two minutes; the braces build the private
        // argument that Qt gives this signal. The timer itself has not expired, so the check below
        // that it is inactive shows that the slot stopped it.
        emit const_cast<QTimer&>(stack.controller.timer()).timeout({});
        QCOMPARE(stack.controller.scanRunning(), false);
        QCOMPARE(scanSpy.count(), 2);
        QVERIFY(!stack.controller.timer().isActive());
        // The fake records connects and disconnects, so an empty list means that ending the scan
        // sent neither.
        QVERIFY(backend.received().isEmpty());
    }

    void connectSendsOnlySensorsNotYetConnected_data() {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("sent");
        // An empty expectation means that no request arrives at all, not a request without
        // identifiers, which would be recorded as a lone plus sign.
        QTest::newRow("empty") << QStringList{} << QStringList{};
        QTest::newRow("all connected") << QStringList{"w1", "w3"} << QStringList{};
        // w1 is connected and falls out; the other two travel in one request, recorded as one
        // entry joined by a comma.
        QTest::newRow("mixed, in selection order") << QStringList{"w2", "w1", "w4"} << QStringList{"+w2,w4"};
        QTest::newRow("not in model, unchanged") << QStringList{"x9"} << QStringList{"+x9"};
        // The state of w5 is written with a capital C, and the comparison is case-sensitive, so it
        // is still sent.
        QTest::newRow("other case is not connected") << QStringList{"w5"} << QStringList{"+w5"};
    }
    void connectSendsOnlySensorsNotYetConnected() {
        QFETCH(QStringList, selection);
        QFETCH(QStringList, sent);
        FakeMeasurementService backend;
        Stack stack(backend.target());
        stack.controller.setScanRunning(true);
        // w4 has failed before and w2 is idle; both count as not connected and may be requested
        // again.
        stack.feed({{"w1", "connected"}, {"w2", "disconnected"}, {"w3", "connected"}, {"w4", "connectingFailed"},
                    {"w5", "Connected"}});

        // Goes through QVariant to turn the string list into the list of variants that QML would
        // pass.
        stack.controller.connectWirelessSensors(QVariant(selection).toList());

        QCOMPARE(backend.received(), sent);
    }

    void refusedAndFailedCallsChangeNothing() {
        FakeMeasurementService backend;
        backend.status = wlpb::WIRELESS_SENSORS_NOT_SCANNED_ERROR;
        Stack stack(backend.target());
        // Has to be announced before the call that logs it. Qt Test fails the test if the message
        // does not appear, so this also checks the warning, with the status printed as its number.
        QTest::ignoreMessage(QtWarningMsg, "WirelessSensorConnect Connection not Successful 1");
        // The model is empty here, so w1 is not filtered out and reaches the backend.
        stack.controller.connectWirelessSensors({"w1"});
        QTest::ignoreMessage(QtWarningMsg, "WirelessSensorConnect Disconnection not Successful 1");
        stack.controller.disconnectWirelessSensor("w1");
        QCOMPARE(backend.received(), (QStringList{"+w1", "-w1"}));

        // A loopback port where no server is expected, so the calls fail in transport rather than
        // being refused by a reply.
        Stack unreachable("127.0.0.1:1");
        QSignalSpy scanSpy(&unreachable.controller, &WirelessSensorController::scanRunningChanged);
        unreachable.controller.startWirelessSensorScan();
        unreachable.controller.connectWirelessSensors({"w1"});
        unreachable.controller.disconnectWirelessSensor("w1");
        // The failed scan request leaves the reply's flag false, so the scan does not begin.
        QCOMPARE(unreachable.controller.scanRunning(), false);
        QCOMPARE(scanSpy.count(), 0);
    }

    void summaryRecomputedOnEveryUpdate_data() {
        QTest::addColumn<States>("states");
        QTest::addColumn<QVariantList>("expected");  // in progress, failed, aborted, connected count
        // connecting sets the progress flag and connectingFailed the failed flag; neither adds to
        // the connected count.
        QTest::newRow("connecting and failed") << States{{"w1", "connecting"}, {"w2", "connectingFailed"}}
                                               << QVariantList{true, true, false, 0};
        QTest::newRow("disconnecting and aborted") << States{{"w1", "disconnecting"}, {"w2", "connectionAborted"}}
                                                   << QVariantList{true, false, true, 0};
        // Two of four count: the capitalised state matches none of the known names and
        // disconnected changes no flag.
        QTest::newRow("connected counted exactly")
            << States{{"w1", "connected"}, {"w2", "connected"}, {"w3", "Connected"}, {"w4", "disconnected"}}
            << QVariantList{false, false, false, 2};
    }
    void summaryRecomputedOnEveryUpdate() {
        QFETCH(States, states);
        QFETCH(QVariantList, expected);
        FakeMeasurementService backend;
        Stack stack(backend.target());
        stack.controller.setScanRunning(true);
        QStringList order;
        // Builds a slot that appends its name to order; the name is copied into it, while order is
        // shared by all three slots.
        auto note = [&](const char* name) { return [&order, name] { order << name; }; };
        connect(&stack.controller, &WirelessSensorController::adapterCountChanged, this, note("adapters"));
        connect(&stack.controller, &WirelessSensorController::anySensorInProgressChanged, this, note("progress"));
        connect(&stack.controller, &WirelessSensorController::connectedSensorsCountChanged, this, note("count"));

        // A single update, so order holds the signals of one onSensorsUpdated run.
        stack.feed(states);

        const auto& c = stack.controller;
        QCOMPARE((QVariantList{c.anySensorInProgress(), c.anySensorConnectingFailed(),
                               c.anySensorConnectionAborted(), c.connectedSensorsCount()}),
                 expected);
        QCOMPARE(c.adapterCount(), 1);
        // The adapter count goes from 0 to 1 in each row, so its signal is sure to fire, and it
        // must come before the others.
        QCOMPARE(order.first(), QString("adapters"));

        stack.controller.startWirelessSensorScan();  // empties the list
        // An update with no sensors must clear the flags and the count of the update before, as
        // nothing is carried over.
        stack.feed({});
        QCOMPARE((QVariantList{c.anySensorInProgress(), c.anySensorConnectingFailed(),
                               c.anySensorConnectionAborted(), c.connectedSensorsCount()}),
                 (QVariantList{false, false, false, 0}));
    }

    void settersEmitOnlyOnChange() {
        FakeMeasurementService backend;
        Stack stack(backend.target());
        QSignalSpy spy(&stack.controller, &WirelessSensorController::adapterCountChanged);
        // Writes through the property as QML would. setProperty returns true even though the value
        // equals the initial 0 and no signal follows.
        QVERIFY(stack.controller.setProperty("adapterCount", 0));
        QCOMPARE(spy.count(), 0);
        QVERIFY(stack.controller.setProperty("adapterCount", 2));
        // Repeats the same value: the count below stays at one, from the change of 0 to 2.
        QVERIFY(stack.controller.setProperty("adapterCount", 2));
        QCOMPARE(spy.count(), 1);
    }

    // Checks the unsubscribing in the destructor by letting the service outlive its subscriber.
    void destroyedControllerLeavesTheList() {
        FakeMeasurementService backend;
        auto client = new SensorEventStreamClient(nullptr, {});
        SensorListService service{std::unique_ptr<SensorEventStreamClient>(client)};
        {
            // The inner scope ends the controller's life before the event is sent, while service
            // and client live on.
            WirelessSensorController controller(nullptr, korvane::frontend::sensors::sensorListAccessOf(service),
                                                backend.target());
            controller.setScanRunning(true);
        }
        evpb::SensorEvent event = fixtures::snapshot({});
        fixtures::addWireless(event, "w1", "disconnected");
        emit client->eventReceived(event);  // would reach a destroyed handler if still subscribed
        // The service still processes the event and lists the sensor itself, so the emit above did
        // reach it.
        QCOMPARE(service.sensorList().sensors().size(), size_t(1));
    }
};

// Runs with an event loop but no display: the controller needs timers and signals, not a window.
QTEST_GUILESS_MAIN(WirelessSensorControllerTest)
#include "WirelessSensorControllerTest.moc"
