// Tiles and models: slot management on two and four channels, the handlers' models under the
// item-model tester, and the list controller's filter, calibration copy and channel order.
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/VexAutoReadStateHandler.h"
#include "SensorFixtures.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace korvane::frontend::sensors;
using fixtures::adapter;

namespace {

// These go to adapter() as the channel. A to C equal the tile number of the port they name, so
// tests compare tile() with them directly; a wireless sensor has no port of its own and borrows a
// free tile.
constexpr int A = 1, B = 2, C = 3, WIRELESS = 5;

// An active handler with its auto-read list and every model under the tester.
struct Tiles {
    // Members are built in declaration order: the handler shares the auto-read list made first,
    // and the tester needs the handler's model. A test starts an auto-read by pushing a uuid into
    // that shared list.
    explicit Tiles(int channels)
        : autoReads(std::make_shared<std::vector<QString>>()),
          handler(channels, autoReads),
          tester(handler.model(), QAbstractItemModelTester::FailureReportingMode::QtTest) {}
    // Calls the handler directly, without service or controller, so an exception it throws reaches
    // the test.
    void update(const SharedSensor& sensor) { handler.onSensorUpdated(sensor); }
    // Uuids in row order, which need not be tile order; virtualModel() is the view ordered by
    // tile.
    QStringList listed() const {
        QStringList result;
        for (const auto& sensor : handler.model()->sensors()) result << sensor->sensorUuid();
        return result;
    }
    std::shared_ptr<std::vector<QString>> autoReads;
    ActiveSensorListHandler handler;
    QAbstractItemModelTester tester;
};

// 0 means no tile, otherwise tiles count from 1. The number is stored in the adapter, so it can
// lag behind the model until the sensor's own next update.
int tile(const SharedSensor& sensor) { return static_cast<int>(sensor->virtualChannelType()); }

// The sensors named by the handler's refusal warnings, one per line written.
QStringList& refusals() {
    // A Qt message handler is a plain function without captures, so its results need static
    // storage. The list outlives a test, so whoever installs countRefusals clears it first.
    static QStringList names;
    return names;
}
// While installed it takes the place of the previous handler, and text that does not match the
// pattern is dropped without being printed.
void countRefusals(QtMsgType type, const QMessageLogContext&, const QString& text) {
    static const QRegularExpression refusal("Failed to allocate slot for new sensor : \"(.*)\"");
    const auto match = refusal.match(text);
    if (type == QtWarningMsg && match.hasMatch()) refusals() << match.captured(1);
}

// The real service and controller on a client without a channel. Tests inject events at the
// client's signal, so everything behind the stream runs as it would with a backend.
struct ControllerStack {
    // The raw pointer is kept before the service takes ownership, so client must stay declared
    // ahead of service. The controller holds a pointer to the service and is declared after it,
    // hence destroyed before it.
    explicit ControllerStack(VexAutoReadStateHandler* autoReads = nullptr)
        : client(new SensorEventStreamClient(nullptr, {})),
          service(std::unique_ptr<SensorEventStreamClient>(client)),
          controller(&service, 4, SensorListController::defaultHandler, autoReads),
          connectedTester(controller.connectedSensorModel(), QAbstractItemModelTester::FailureReportingMode::QtTest),
          calibrationTester(controller.calibrationSensorModel(),
                            QAbstractItemModelTester::FailureReportingMode::QtTest) {}
    // Tests read the models right after this call without running an event loop, so they rely on
    // the event being handled before the emit returns.
    void feed(const proto::korvane::ds::sensorevents::SensorEvent& event) { emit client->eventReceived(event); }
    QStringList calibrationList() const {
        QStringList result;
        for (const auto& sensor : controller.calibrationSensorModel()->sensors()) result << sensor->sensorUuid();
        return result;
    }
    // Owned by service; kept only to emit its signal.
    SensorEventStreamClient* client;
    SensorListService service;
    SensorListController controller;
    QAbstractItemModelTester connectedTester;
    QAbstractItemModelTester calibrationTester;
};

namespace vexpb = proto::korvane::ds::measurement::vex;

}  // namespace

class SensorTilesTest : public QObject {
    Q_OBJECT

private slots:
    // A wired sensor has a claim to the tile of its port, even when a wireless one already sits
    // there.
    void wiredSensorTakesItsPortAndEvictsABorrower() {
        Tiles tiles(2);
        const auto wireless = adapter("w", WIRELESS);
        tiles.update(wireless);
        QCOMPARE(tile(wireless), 1);
        const auto wired = adapter("a", A);
        tiles.update(wired);
        QCOMPARE(tile(wired), 1);
        QCOMPARE(tiles.listed(), QStringList{"a"});
        // The evicted sensor has lost its row, but its adapter still says tile 1 until its own
        // next update, which then moves it to the first free tile, 2.
        QCOMPARE(tile(wireless), 1) ;
        tiles.update(wireless);
        QCOMPARE(tile(wireless), 2);
        QCOMPARE(tiles.listed(), (QStringList{"a", "w"}));
        const auto virtualModel = tiles.handler.model()->virtualModel();
        QCOMPARE(virtualModel, (QList<SensorAdapter*>{wired.get(), wireless.get()}));
    }

    void portBeyondTheDeviceIsAnInvalidChannel() {
        Tiles tiles(2);
        const auto sensor = adapter("c", C);
        // The expected warning must be registered before the update that writes it; QtTest fails
        // the test if it never comes. C is 3 and the device has two channels.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("allocateSlot .*c.* invalid channel  3"));
        tiles.update(sensor);
        QCOMPARE(tile(sensor), 0);
        QVERIFY(tiles.listed().isEmpty());
    }

    // Tiles go by arrival, not by name: w2 comes first and gets 1, w1 gets 2. On a device with one
    // channel, taken by a wired sensor, the late wireless one stays at 0.
    void wirelessSensorsBorrowInArrivalOrderAndNeverEvict() {
        Tiles tiles(4);
        const auto second = adapter("w2", WIRELESS);
        const auto first = adapter("w1", WIRELESS);
        tiles.update(second);
        tiles.update(first);
        QCOMPARE(tile(second), 1);
        QCOMPARE(tile(first), 2);
        Tiles full(1);
        full.update(adapter("a", A));
        const auto late = adapter("w", WIRELESS);
        full.update(late);
        QCOMPARE(tile(late), 0);
        QCOMPARE(full.listed(), QStringList{"a"});
    }

    void noNewSensorIsPlacedDuringAnAutoRead() {
        Tiles tiles(4);
        tiles.update(adapter("a", A));
        // A list that is not empty blocks new placements. The refused sensor is not queued: after
        // the clear it takes another update to give it tile 2.
        tiles.autoReads->push_back("a");
        const auto newcomer = adapter("b", B);
        tiles.update(newcomer);
        QCOMPARE(tile(newcomer), 0);
        QCOMPARE(tiles.listed(), QStringList{"a"});
        tiles.autoReads->clear();
        tiles.update(newcomer);
        QCOMPARE(tile(newcomer), 2);
    }

    void portChangeGivesTheTileUpThenTakesTheNewOne() {
        Tiles tiles(4);
        const auto sensor = adapter("s", A);
        tiles.update(sensor);
        auto info = sensor->measureInfo();
        // measureInfo() is copied, changed and written back, which simulates the sensor being
        // replugged from A to B.
        info.set_channel_type(proto::korvane::ds::sensorsmessages::CH_B_VEX);
        sensor->updateMeasureInfo(info);
        // A port change takes two updates. The first only frees the old tile, so the sensor has no
        // row and tile 0 in between; the second places it on 2.
        tiles.update(sensor);
        QCOMPARE(tile(sensor), 0);
        QVERIFY(tiles.listed().isEmpty());
        tiles.update(sensor);
        QCOMPARE(tile(sensor), 2);
        QCOMPARE(tiles.listed(), QStringList{"s"});
    }

    // A disconnected wired sensor keeps its tile until it is removed, whereas a wireless one loses
    // its borrowed tile on the next update, here slot 2.
    void disconnectedSensorsKeepOrLoseTheirTile() {
        Tiles tiles(4);
        const auto wired = adapter("a", A);
        const auto wireless = adapter("w", WIRELESS);
        tiles.update(wired);
        tiles.update(wireless);
        wired->setSensorConnected(false);
        wireless->setSensorConnected(false);
        tiles.update(wired);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("handleValidStateChange .*w.* Removed from slot  2"));
        tiles.update(wireless);
        QCOMPARE(tiles.listed(), QStringList{"a"});
        tiles.handler.onSensorRemoved(wired);
        QVERIFY(tiles.listed().isEmpty());
    }

    // A sensor removed while its adapter is still held elsewhere (a view, a result) and then
    // reported again, as after a backend restart, gets its tile again.
    void sensorBackAfterItsRemovalGetsItsTileAgain() {
        Tiles tiles(4);
        const auto before = adapter("a", A);
        tiles.update(before);
        tiles.handler.onSensorRemoved(before);
        QVERIFY(tiles.listed().isEmpty());
        // A second adapter with the same uuid while the first is still alive, so placement must
        // not depend on the old adapter being destroyed.
        const auto again = adapter("a", A);
        tiles.update(again);
        QCOMPARE(tiles.listed(), QStringList{"a"});
        QVERIFY(tile(again) > 0);
    }

    void unsupportedChannelIsRefused() {
        Tiles tiles(4);
        const auto analog = adapter("x", 6);
        // Unlike a port beyond the device, which is warned about and left at tile 0, an
        // unsupported channel throws, so callers of onSensorUpdated must expect it.
        QVERIFY_EXCEPTION_THROWN(tiles.update(analog), std::runtime_error);
        QVERIFY(tiles.listed().isEmpty());
    }

    void modelAnswersItsRolesAndVirtualList() {
        SensorListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMaxSensorsCount(4);
        const auto first = adapter("a", A);
        const auto second = adapter("b", C);
        first->setVirtualChannelType(1);
        model.addOrUpdateSensor(first);
        // With the one sensor on tile 1 the virtual list holds just that entry. Once the second
        // takes tile 3, the list has all four tiles, with null for the empty 2 and 4.
        QCOMPARE(model.virtualModel(), QList<SensorAdapter*>{first.get()});
        second->setVirtualChannelType(3);
        model.addOrUpdateSensor(second);
        QCOMPARE(model.virtualModel(), (QList<SensorAdapter*>{first.get(), nullptr, second.get(), nullptr}));
        // The index is the row, not the tile: b sits on tile 3 but in row 1. An unknown uuid gives
        // -1.
        QCOMPARE(model.getIndex("b"), 1);
        QCOMPARE(model.getIndex("z"), -1);
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, SensorListModel::ConnectedSensorRole).value<SensorAdapter*>(), first.get());
        first->setIsConnected(false);
        // This role does not follow setIsConnected(): false was just set and it still answers
        // true.
        QCOMPARE(model.data(row, SensorListModel::SensorIsConnectedRole).toBool(), true);
        QCOMPARE(model.data(row, SensorListModel::ColorThemeRole).toString(), QString("#FFFFFF"));
        QVERIFY(!model.data(row, Qt::DisplayRole).isValid());
        // The list is flat, so a valid parent has no children; the item-model tester insists on
        // this.
        QCOMPARE(model.rowCount(row), 0);
        QCOMPARE(model.roleNames().size(), 18);
        // Created after both sensors were added, so it counts removals only. Removing the same
        // sensor a second time changes nothing and must not signal.
        QSignalSpy count(&model, &SensorListModel::sensorsCountChanged);
        model.removeSensorByUuid("a");
        model.removeSensor(first);
        QCOMPARE(model.sensorsCount(), 1);
        QCOMPARE(count.count(), 1);
    }

    void calibrationFilterFollowsTypeNames() {
        ControllerStack stack;
        stack.feed(fixtures::snapshot({fixtures::sensor("ph", "A"),
                                       fixtures::sensor("cond", "B", vexpb::kSensor_Conductivity),
                                       fixtures::sensor("bod", "C", vexpb::kSensor_Bod)}));
        // Without a filter no sensor is offered for calibration, rather than all of them.
        QVERIFY(stack.calibrationList().isEmpty());
        stack.controller.setSensorTypeFilterForCalibration("Ralvix_Oxygen");
        QCOMPARE(stack.calibrationList(), QStringList{"bod"});
        stack.controller.setSensorTypesFilterForCalibration({"pH", "Cond"});
        QCOMPARE(stack.calibrationList(), (QStringList{"cond", "ph"}));  // active-model order
        stack.controller.setSensorTypeFilterForCalibration("ORP");
        QVERIFY(stack.calibrationList().isEmpty());
        stack.controller.setSensorTypesFilterForCalibration({"pH_HMK"});
        // The filter stays in force across snapshots: ph2 is new here and joins the list without
        // the filter being set again.
        stack.feed(fixtures::snapshot({fixtures::sensor("ph", "A"), fixtures::sensor("ph2", "D")}));
        QCOMPARE(stack.calibrationList(), (QStringList{"ph", "ph2"}));
    }

    void calibrationCopyFollowsLosesAndReleasesItsSensor() {
        ControllerStack stack;
        stack.controller.setSensorTypeFilterForCalibration("pH");
        stack.feed(fixtures::snapshot({fixtures::sensor("ph", "A")}));
        // The live adapter belongs to the sensor list; selecting it hands out a separate copy.
        SensorAdapter* live = stack.controller.calibrationSensorModel()->sensors().front().get();
        QSignalSpy changed(&stack.controller, &SensorListController::selectedCalibSensorChanged);
        stack.controller.setSelectedCalibSensor(live);
        SensorAdapter* copy = stack.controller.selectedCalibSensor();
        QVERIFY(copy && copy != live);
        stack.controller.setSelectedCalibSensor(live);
        QCOMPARE(changed.count(), 2);
        // Selecting the same sensor again replaces the copy and signals again, so the earlier
        // pointer must be fetched anew.
        copy = stack.controller.selectedCalibSensor();

        // A view writing the copy back: the new copy is taken from it before it is released.
        QString heldAtRelease;
        // Runs while the old copy is being destroyed. The check right after the call also shows
        // that the release happens inside it, not later in the event loop.
        connect(copy, &QObject::destroyed, this,
                [&] { heldAtRelease = stack.controller.selectedCalibSensor()->sensorUuid(); });
        stack.controller.setSelectedCalibSensor(copy);
        QCOMPARE(heldAtRelease, QString("ph"));
        QCOMPARE(changed.count(), 3);
        copy = stack.controller.selectedCalibSensor();

        auto moved = fixtures::sensor("ph", "A", vexpb::kSensor_Ph, {fixtures::phParameter(4.0)});
        stack.feed(fixtures::snapshot({moved}));
        QCOMPARE(copy->sensorValue(), 4.0);
        // A snapshot is the full list, so an empty one removes the sensor. The copy survives with
        // its last value, 4.0, marked disconnected, and the same copy is connected again when the
        // sensor returns.
        stack.feed(fixtures::snapshot({}));
        QVERIFY(!copy->sensorConnected());
        QCOMPARE(copy->sensorValue(), 4.0);
        stack.feed(fixtures::snapshot({fixtures::sensor("ph", "A")}));
        QVERIFY(copy->sensorConnected());

        stack.controller.setSelectedCalibSensor(nullptr);
        QCOMPARE(stack.controller.selectedCalibSensor(), nullptr);
        QCOMPARE(changed.count(), 4);
        // Clearing an empty selection is no change, so the count stays at 4.
        stack.controller.setSelectedCalibSensor(nullptr);
        QCOMPARE(changed.count(), 4);
    }

    void stdQualityByType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("expected");
        const int ph = 1, lyr = 2, cond = 3, turb = 4, ralvix = 9, orp = 8;
        // Each row is type, quality, expected result. The same quality means different things per
        // type: 1 gives 5 for ph and turb but 0 for cond. Values a type does not know, such as -1
        // or 5 for ph, give 0.
        const int table[][3] = {{ph, 0, 4},   {ph, 1, 5},     {ph, 2, 1},   {ph, 4, 3},    {ph, 5, 0},
                                {ph, -1, 0},  {lyr, 0, 4},    {lyr, 3, 3},  {lyr, 4, 0},   {cond, 0, 4},
                                {cond, 3, 3}, {cond, 1, 0},   {turb, 1, 5}, {turb, 2, 3},  {turb, 7, 4},
                                {ralvix, 3, 3}, {ralvix, 2, 0}, {orp, 0, 0}};
        for (const auto& row : table)
            QTest::addRow("type %d quality %d", row[0], row[1]) << row[0] << row[1] << row[2];
    }

    void stdQualityByType() {
        QFETCH(int, type);
        QFETCH(int, quality);
        QFETCH(int, expected);
        ControllerStack stack;
        QCOMPARE(static_cast<int>(stack.controller.getStdQuality(static_cast<TlEnums::SensorDeviceType>(type), quality)),
                 expected);
    }

    void autoReadListFreezesTheTilesUntilCleared() {
        ControllerStack stack;
        stack.feed(fixtures::snapshot({fixtures::sensor("a", "A")}));
        // No auto-read handler is passed to this stack, so the test emits the controller's signals
        // itself. While a is listed, b gets no tile.
        emit stack.controller.autoReadSensorsChanged({"a"});
        stack.feed(fixtures::snapshot({fixtures::sensor("a", "A"), fixtures::sensor("b", "B")}));
        QCOMPARE(stack.controller.connectedSensorModel()->sensorsCount(), 1);
        emit stack.controller.autoReadStateCleared();
        stack.feed(fixtures::snapshot({fixtures::sensor("a", "A"), fixtures::sensor("b", "B")}));
        QCOMPARE(stack.controller.connectedSensorModel()->sensorsCount(), 2);
    }

    void sensorRequestsReachTheAutoReadHandlerOnce() {
        // Declared before the stack so that it outlives the controller that is given its address.
        VexAutoReadStateHandler autoReads(std::make_unique<MeasurementServiceClient>("127.0.0.1:1"));
        ControllerStack stack(&autoReads);
        QSignalSpy start(&autoReads, &VexAutoReadStateHandler::startAutoRead);
        auto requesting = fixtures::sensor("a", "A");
        stack.feed(fixtures::snapshot({fixtures::sensor("a", "A")}));
        requesting.set_autoread_requested(true);
        stack.feed(fixtures::snapshot({requesting}));
        // The request flag is still set in the repeated snapshot; only its change from unset to
        // set may start an auto-read.
        stack.feed(fixtures::snapshot({requesting}));
        QCOMPARE(start.count(), 1);
        QCOMPARE(start.first().first().toString(), QString("a"));
    }

    // A list no hardware gives (21 sensors on one port) places the first and leaves the rest
    // unplaced, written once each; repeating it moves no tile, and a normal list is placed at once.
    void manySensorsOnOnePortLeaveTheRestUnplaced() {
        ControllerStack stack;
        proto::korvane::ds::sensorevents::SensorEvent crowded = fixtures::snapshot({fixtures::sensor("b", "B")});
        for (int n = 0; n < 21; ++n)
            *crowded.add_sensors() = fixtures::sensor(QString::asprintf("s%02d", n).toStdString(), "A");
        refusals().clear();
        const QtMessageHandler previous = qInstallMessageHandler(countRefusals);
        stack.feed(crowded);
        SensorListModel* model = stack.controller.connectedSensorModel();
        // The spies start after the first feed, so its insertions are not counted and the 50
        // repeats must leave both at 0.
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        for (int again = 0; again < 50; ++again) stack.feed(crowded);
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the handler installed for the following tests.
        qInstallMessageHandler(previous);
        QCOMPARE(removed.count() + inserted.count(), 0);
        // 21 sensors on A less the one placed leaves 20. The set of the same size shows these are
        // 20 different sensors, not one refused repeatedly.
        QCOMPARE(refusals().size(), 20);
        QCOMPARE(QSet<QString>(refusals().begin(), refusals().end()).size(), 20);
        QStringList listed;
        for (const auto& sensor : model->sensors()) listed << sensor->sensorUuid();
        QCOMPARE(listed, (QStringList{"b", "s00"}));
        for (const auto& sensor : stack.service.sensorList().sensors())
            if (sensor->sensorUuid().startsWith('s') && sensor->sensorUuid() != "s00") QCOMPARE(tile(sensor), 0);

        // s00 leaves and s07 claims its tile in the same snapshot, so the freed tile must be
        // available within that one feed. Index 0 of the virtual list is tile 1.
        stack.feed(fixtures::snapshot({fixtures::sensor("b", "B"), fixtures::sensor("s07", "A")}));
        const auto tiles = model->virtualModel();
        QCOMPARE(tiles.size(), 4);
        QVERIFY(tiles[0] && tiles[1]);
        QCOMPARE(tiles[0]->sensorUuid(), QString("s07"));
        QCOMPARE(tiles[1]->sensorUuid(), QString("b"));
        QCOMPARE(model->rowCount(), 2);
    }

    void connectedSensorsComeInChannelOrder() {
        ControllerStack stack;
        // Both 3 and 4 are on A, where only one can have a tile, yet both are expected:
        // connectedSensors() is not limited to placed sensors. Within one channel the snapshot's
        // order holds, and ZOV comes after the ports.
        stack.feed(fixtures::snapshot({fixtures::sensor("1", "B"), fixtures::sensor("2", "ZOV"),
                                       fixtures::sensor("3", "A"), fixtures::sensor("4", "A")}));
        QStringList order;
        for (const auto& sensor : stack.controller.connectedSensors()) order << sensor->sensorUuid();
        QCOMPARE(order, (QStringList{"3", "4", "1", "2"}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The class is declared in a source file,
// which is why the moc output is included below.
QTEST_GUILESS_MAIN(SensorTilesTest)
#include "SensorTilesTest.moc"
