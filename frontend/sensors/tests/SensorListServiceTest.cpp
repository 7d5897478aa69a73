// The sensor list and its service fed with sensor events: removals before updates, subscriber
// order, wireless states, a lost stream, a subscriber that refuses a sensor, and whether the
// values the events carry are current for a user of them.
#include "frontend/sensors/SensorListService.h"
#include "frontend/sensors/TakenReadings.h"
#include "SensorFixtures.h"

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using korvane::frontend::sensors::SensorEventStreamClient;
using korvane::frontend::sensors::SensorList;
using korvane::frontend::sensors::SensorListService;
using korvane::frontend::sensors::SharedSensor;
using korvane::frontend::sensors::TakenReadings;
namespace evpb = proto::korvane::ds::sensorevents;

namespace {

// Records every call as "<name>+<uuid>" or "<name>-<uuid>"; refuses the identifiers it is told to.
class Recorder : public korvane::frontend::sensors::ISensorSubscriber {
public:
    Recorder(std::string name, QStringList& journal) : label(std::move(name)), journal(journal) {}
    void onSensorUpdated(const SharedSensor& adapter) override {
        if (refused.contains(adapter->sensorUuid())) throw std::runtime_error("no tile");
        journal << QString::fromStdString(label) + "+" + adapter->sensorUuid();
    }
    void onSensorRemoved(const SharedSensor& adapter) override {
        journal << QString::fromStdString(label) + "-" + adapter->sensorUuid() +
                       (adapter->sensorConnected() ? "" : "(gone)");
    }
    std::string name() const override { return label; }
    QStringList refused;

private:
    std::string label;
    QStringList& journal;
};

// A service whose stream never starts; events are handed in as the stream client would.
struct Stack {
    Stack() : client(new SensorEventStreamClient(nullptr, {})), service(std::unique_ptr<SensorEventStreamClient>(client)) {
        service.subscribe(&a);
        service.subscribe(&b);
    }
    void feed(const proto::korvane::ds::sensorevents::SensorEvent& event) { emit client->eventReceived(event); }
    QStringList journal;
    Recorder a{"A", journal};
    Recorder b{"B", journal};
    SensorEventStreamClient* client;
    SensorListService service;
};

QStringList uuids(const std::vector<SharedSensor>& sensors) {
    QStringList result;
    for (const auto& sensor : sensors) result << sensor->sensorUuid();
    return result;
}

}  // namespace

class SensorListServiceTest : public QObject {
    Q_OBJECT

private slots:
    void subscribersAreToldInSubscriptionOrderOnce() {
        Stack stack;
        stack.service.subscribe(&stack.a);
        QSignalSpy updated(&stack.service, &SensorListService::sensorsUpdated);
        stack.feed(fixtures::snapshot({fixtures::sensor("s2", "B"), fixtures::sensor("s1", "A")}));
        QCOMPARE(stack.journal, (QStringList{"A+s1", "B+s1", "A+s2", "B+s2"}));
        QCOMPARE(updated.count(), 1);

        stack.journal.clear();
        stack.feed(fixtures::disconnected("s1"));
        QCOMPARE(stack.journal, (QStringList{"A-s1", "B-s1", "A+s2", "B+s2"}));
        QCOMPARE(updated.count(), 2);
        QCOMPARE(uuids(stack.service.sensorList().sensors()), QStringList{"s2"});
    }

    void removedAdapterIsMarkedGoneOnlyAfterItsSubscribers() {
        Stack stack;
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A")}));
        const SharedSensor kept = stack.service.sensorList().sensors().front();
        stack.journal.clear();
        stack.feed(fixtures::snapshot({}));
        QCOMPARE(stack.journal, (QStringList{"A-s1", "B-s1"}));
        QVERIFY(!kept->sensorConnected());
    }

    void wirelessStatesSetAvailabilityAndProgress_data() {
        QTest::addColumn<QString>("actualState");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<bool>("connFailed");
        QTest::newRow("notFound") << "notFound" << false << false << false;
        QTest::newRow("connecting") << "connecting" << true << true << false;
        QTest::newRow("disconnecting") << "disconnecting" << true << true << false;
        QTest::newRow("connectingFailed") << "connectingFailed" << true << false << true;
        QTest::newRow("connectionAborted") << "connectionAborted" << true << false << true;
        QTest::newRow("connected") << "connected" << true << false << false;
    }

    void wirelessStatesSetAvailabilityAndProgress() {
        QFETCH(QString, actualState);
        QFETCH(bool, available);
        QFETCH(bool, inProgress);
        QFETCH(bool, connFailed);
        Stack stack;
        auto event = fixtures::snapshot({});
        event.set_event_type(proto::korvane::ds::sensorevents::WIRELESS_SCAN_UPDATE);
        fixtures::addWireless(event, "w1", actualState.toStdString());
        stack.feed(event);
        const SharedSensor sensor = stack.service.sensorList().sensors().front();
        QCOMPARE(sensor->isAvailable(), available);
        QCOMPARE(sensor->inProgress(), inProgress);
        QCOMPARE(sensor->connFailed(), connFailed);
        QVERIFY(!sensor->sensorConnected());
        QCOMPARE(sensor->channelType(), TlEnums::SensorChannelType::Wireless);
        QCOMPARE(stack.service.getWirelessAdapterCount(), 1u);
    }

    void reportedSensorOverridesItsWirelessNotFound() {
        Stack stack;
        auto event = fixtures::snapshot({fixtures::sensor("w1", "ZOV")});
        fixtures::addWireless(event, "w1", "notFound");
        stack.feed(event);
        const SharedSensor sensor = stack.service.sensorList().sensors().front();
        QVERIFY(sensor->isAvailable());
        QVERIFY(sensor->sensorConnected());
        QCOMPARE(sensor->sensorValue(), 7.0);
    }

    void wirelessEventWithoutStateStillRebuilds() {
        Stack stack;
        QSignalSpy updated(&stack.service, &SensorListService::sensorsUpdated);
        auto event = fixtures::snapshot({});
        event.set_event_type(proto::korvane::ds::sensorevents::WIRELESS_ADAPTER_CHANGED);
        stack.feed(event);
        QCOMPARE(updated.count(), 1);
    }

    // A lost stream keeps the reported sensors listed and stale, through the stream's return, until
    // its first snapshot says what is there; the wireless state and the adapter count go at once.
    void lostStreamKeepsTheSensorsStaleUntilTheNextSnapshot() {
        Stack stack;
        auto event = fixtures::snapshot({fixtures::sensor("s1", "A"), fixtures::sensor("s2", "B")});
        fixtures::addWireless(event, "w1", "connected");
        stack.feed(event);
        stack.journal.clear();
        QSignalSpy connected(&stack.service, &SensorListService::connectedChanged);
        emit stack.client->connectedChanged(false);
        QCOMPARE(stack.journal, (QStringList{"A-w1(gone)", "B-w1(gone)", "A+s1", "B+s1", "A+s2", "B+s2"}));
        QCOMPARE(stack.service.getWirelessAdapterCount(), 0u);
        QCOMPARE(connected.count(), 1);
        QVERIFY(stack.service.stale());
        QVERIFY(!stack.service.connected());
        QCOMPARE(uuids(stack.service.sensorList().sensors()), (QStringList{"s1", "s2"}));
        for (const auto& sensor : stack.service.sensorList().sensors()) QVERIFY(sensor->sensorConnected());

        emit stack.client->connectedChanged(true);
        QVERIFY(stack.service.stale());
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A")}));
        QVERIFY(!stack.service.stale());
        QCOMPARE(uuids(stack.service.sensorList().sensors()), QStringList{"s1"});

        // Nothing listed: nothing goes stale.
        stack.feed(fixtures::snapshot({}));
        emit stack.client->connectedChanged(false);
        QVERIFY(!stack.service.stale());
    }

    // Values that stop coming mark the listed sensors stale, kept on their tiles; the next event
    // makes them live again. A list without sensors has no values to wait for.
    void sensorsWithoutValuesForTheLivePeriodGoStale() {
        Stack stack;
        stack.service.setLivePeriodMs(100);
        QSignalSpy stale(&stack.service, &SensorListService::staleChanged);
        QSignalSpy connected(&stack.service, &SensorListService::connectedChanged);
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A")}));
        QVERIFY(!stack.service.stale());
        QTRY_VERIFY_WITH_TIMEOUT(stack.service.stale(), 2000);
        QCOMPARE(stale.count(), 1);
        QCOMPARE(connected.count(), 1);
        QCOMPARE(uuids(stack.service.sensorList().sensors()), QStringList{"s1"});
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A")}));
        QVERIFY(!stack.service.stale());
        QCOMPARE(stale.count(), 2);

        stack.feed(fixtures::snapshot({}));
        QTest::qWait(300);  // an empty list must not turn stale meanwhile
        QVERIFY(!stack.service.stale());
    }

    // A user's run through events of one sensor: each event's values are judged by their read
    // time and the backend's connection state against the reading the user took last.
    void valuesAreCurrentOnlyWhenReadAfterTheLastTakenAndWithinTheLimit() {
        struct Step {
            const char* what;
            qint64 age;  // ms before now the values were read; -1 for no read time
            evpb::SensorConnectionState state;
            bool current;
            const char* why;
        };
        // Read times are counted from one start so that "the same reading" is the same number.
        const qint64 start = korvane::calculation::monotonicNowMs();
        const Step steps[] = {
            {"too old", 2500, evpb::CONN_STATE_CONNECTED, false, "older than the limit"},
            {"fresh, the first of the run", 300, evpb::CONN_STATE_CONNECTED, true, ""},
            {"the same reading again", 300, evpb::CONN_STATE_CONNECTED, false, "the same reading again"},
            {"older than the one taken", 800, evpb::CONN_STATE_CONNECTED, false, "older than the reading taken before"},
            {"a later reading", 100, evpb::CONN_STATE_CONNECTED, true, ""},
            {"fresh but reported disconnected", 50, evpb::CONN_STATE_DISCONNECTED, false,
             "the backend reports the sensor not connected"},
            {"fresh but connecting", 40, evpb::CONN_STATE_CONNECTING, false, "the backend reports the sensor not connected"},
            {"no read time", -1, evpb::CONN_STATE_CONNECTED, false, "not measured"},
            {"fresh and connected again", 30, evpb::CONN_STATE_CONNECTED, true, ""},
        };
        Stack stack;
        TakenReadings run;
        for (const Step& step : steps) {
            auto reported = fixtures::sensor("s1", "A");
            reported.set_measured_at_ms(step.age < 0 ? 0 : start - step.age);
            reported.set_connection_state(step.state);
            stack.feed(fixtures::snapshot({reported}));
            const SharedSensor sensor = stack.service.sensorList().sensors().front();
            QString why;
            const qint64 now = start + 10;
            QVERIFY2(run.current(*sensor, now, &why) == step.current, step.what);
            QCOMPARE(why, QString(step.why));
            // The screens judge without a taken reading: only the age and the connection count.
            QVERIFY2(sensor->valueCurrent() == (step.age >= 0 && step.age <= 2000 && step.state == evpb::CONN_STATE_CONNECTED),
                     step.what);
            if (step.current) run.take(*sensor);
        }
        // Removed from the list: not current, whatever its read time.
        const SharedSensor sensor = stack.service.sensorList().sensors().front();
        stack.feed(fixtures::disconnected("s1"));
        QString why;
        QVERIFY(!sensor->valuesCurrent(0, korvane::calculation::monotonicNowMs(), &why));
        QCOMPARE(why, QString("the sensor is not listed"));
        QVERIFY(!sensor->valueCurrent());
    }

    // A shown value stops counting as current once it passes the limit, with no event to say so.
    void aShownValueTurnsNotCurrentAtTheLimit() {
        Stack stack;
        auto reported = fixtures::sensor("s1", "A");
        reported.set_measured_at_ms(korvane::calculation::monotonicNowMs() - 1800);
        stack.feed(fixtures::snapshot({reported}));
        const SharedSensor sensor = stack.service.sensorList().sensors().front();
        QVERIFY(sensor->valueCurrent());
        QSignalSpy changed(sensor.get(), &SensorAdapter::valueCurrentChanged);
        QTRY_VERIFY_WITH_TIMEOUT(!sensor->valueCurrent(), 1000);
        QCOMPARE(changed.count(), 1);
        // The next reading makes it current again.
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A")}));
        QVERIFY(sensor->valueCurrent());
        QCOMPARE(changed.count(), 2);
    }

    // After a stall the backend first sends the readings from before it: events whose values are
    // not current neither keep the list live nor end its stale state; the first current one does.
    void eventsWithValuesThatAreNotCurrentDoNotKeepTheListLive() {
        Stack stack;
        stack.service.setLivePeriodMs(150);
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A")}));
        QVERIFY(!stack.service.stale());
        auto frozen = fixtures::sensor("s1", "A");
        frozen.set_measured_at_ms(korvane::calculation::monotonicNowMs() - 8000);
        QElapsedTimer feeding;
        feeding.start();
        while (!stack.service.stale() && feeding.elapsed() < 2000) {
            stack.feed(fixtures::snapshot({frozen}));
            QTest::qWait(20);
        }
        QVERIFY(stack.service.stale());
        stack.feed(fixtures::snapshot({frozen}));
        QVERIFY(stack.service.stale());
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A")}));
        QVERIFY(!stack.service.stale());

        // A sensor without values (still initialising) has none to wait for.
        auto initialising = fixtures::sensor("s2", "B", proto::korvane::ds::measurement::vex::kSensor_Ph, {});
        initialising.set_measured_at_ms(0);
        for (int i = 0; i < 10; ++i) {
            stack.feed(fixtures::snapshot({initialising}));
            QTest::qWait(30);
        }
        QVERIFY(!stack.service.stale());
    }

    // A sensor on no card (the analog board's) with fresh values neither keeps the list live nor
    // ends its stale state while every sensor on a card shows old ones.
    void freshValuesOnNoCardDoNotEndTheStaleState() {
        Stack stack;
        stack.service.setLivePeriodMs(150);
        auto old = fixtures::sensor("s1", "A");
        old.set_measured_at_ms(korvane::calculation::monotonicNowMs() - 8000);
        QElapsedTimer feeding;
        feeding.start();
        while (!stack.service.stale() && feeding.elapsed() < 2000) {
            stack.feed(fixtures::snapshot({old, fixtures::sensor("analog", "AnalogA")}));
            QTest::qWait(20);
        }
        QVERIFY(stack.service.stale());
        for (int i = 0; i < 5; ++i) stack.feed(fixtures::snapshot({old, fixtures::sensor("analog", "AnalogA")}));
        QVERIFY(stack.service.stale());
        QVERIFY(!stack.service.connected());
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A"), fixtures::sensor("analog", "AnalogA")}));
        QVERIFY(!stack.service.stale());
    }

    // One refusing subscriber must not cost the others their sensor nor the later sensors.
    void refusedSensorIsLoggedAndTheOthersAreServed() {
        Stack stack;
        stack.a.refused << "s1";
        QTest::ignoreMessage(QtWarningMsg, "SensorList: A refused s1: no tile");
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "AnalogA"), fixtures::sensor("s2", "A")}));
        QCOMPARE(stack.journal, (QStringList{"B+s1", "A+s2", "B+s2"}));
    }

    // A refused sensor is written once while it stays refused, again once it was taken or came back.
    void refusalIsWrittenOncePerSensorAndConnection() {
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) warnings << text;
        });
        Stack stack;
        stack.a.refused << "s1";
        const auto events = fixtures::snapshot({fixtures::sensor("s1", "AnalogA")});
        for (int i = 0; i < 5; ++i) stack.feed(events);
        const int onEvents = warnings.count();
        stack.feed(fixtures::snapshot({}));
        stack.feed(events);
        stack.feed(events);
        const int afterReturn = warnings.count();
        stack.a.refused.clear();
        stack.feed(events);
        stack.a.refused << "s1";
        stack.feed(events);
        stack.feed(events);
        qInstallMessageHandler(previous);
        QCOMPARE(onEvents, 1);
        QCOMPARE(afterReturn, 2);
        QCOMPARE(warnings.count(), 3);
        QCOMPARE(warnings.filter("SensorList: A refused s1: no tile").count(), 3);
    }

    void manualTemperatureReachesAdaptersAtTheirNextValues() {
        Stack stack;
        stack.service.setManualTemperature(18.5);
        stack.feed(fixtures::snapshot({fixtures::sensor("s1", "A", proto::korvane::ds::measurement::vex::kSensor_Ph,
                                                         {fixtures::phParameter(7)})}));
        QCOMPARE(stack.service.sensorList().sensors().front()->manualTemperature(), 18.5);
    }

    // Reported wireless sensors and scan entries go; wired ones stay, and subscribers hear of each.
    void removingWirelessSensorsKeepsTheWiredOnes() {
        Stack stack;
        auto event = fixtures::snapshot({fixtures::sensor("a", "A"), fixtures::sensor("w1", "ZOV")});
        fixtures::addWireless(event, "w2", "connected");
        stack.feed(event);
        stack.journal.clear();
        stack.service.removeWirelessSensors();
        QCOMPARE(stack.journal, (QStringList{"A-w1", "B-w1", "A-w2(gone)", "B-w2(gone)"}));
        QCOMPARE(uuids(stack.service.sensorList().sensors()), QStringList{"a"});
    }

    void listRefusesEmptyAndDuplicateIdentifiers() {
        SensorList list;
        QStringList journal;
        Recorder a{"A", journal};
        list.subscribe(&a);
        QTest::ignoreMessage(QtWarningMsg, "Sensor Uuid is empty... this should not happen");
        list.updateSensor("", {});
        list.addSensor("x");
        const SharedSensor first = list.sensors().front();
        QTest::ignoreMessage(QtWarningMsg, "SensorList::addSensor failed to add x");
        list.addSensor("x");
        QCOMPARE(list.sensors().front(), first);
        QVERIFY(journal.isEmpty());
        list.unsubscribe(&a);
        list.removeAllSensors();
        list.removeAllSensors();
        QVERIFY(journal.isEmpty());
    }
};

QTEST_GUILESS_MAIN(SensorListServiceTest)
#include "SensorListServiceTest.moc"
