#include "FakeServiceHandler.h"
#include "controllers/MasterServiceController.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using korvane::MasterServiceController;

namespace {

class MasterServiceControllerTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeServiceHandler> addUnit(const QString& name, int readyTimeoutMs = 60000, bool critical = true) {
        auto unit = std::make_shared<FakeServiceHandler>(name, readyTimeoutMs, critical, calls);
        units.push_back(unit);
        return unit;
    }
    MasterServiceController& controller(bool live = true) {
        if (!made) made = std::make_unique<MasterServiceController>(nullptr, units, live);
        return *made;
    }
    QString statusOf(int row) {
        auto* model = controller().serviceDataModel();
        return model->data(model->index(row, 0), korvane::ServiceDataModel::StatusRole).toString();
    }
    // Starts a launch and forgets the reset-failed calls it makes.
    void startLaunch() {
        controller().startLaunchingService();
        calls->clear();
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) controller().serviceLauncher();
    }

    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    korvane::ServiceHandlers units;
    std::unique_ptr<MasterServiceController> made;
};

TEST_F(MasterServiceControllerTest, LaunchStartsEachUnitOnceAndMovesOnWhenReady) {
    auto ready = addUnit("korvane-db-init");
    ready->current = korvane::kActiveReady;
    auto sysgovd = addUnit("korvane-sysgovd");
    sysgovd->current = korvane::kInactive;
    controller().startLaunchingService();
    QStringList resets = *calls;  // run side by side: in any order
    resets.sort();
    EXPECT_EQ(resets, (QStringList{"reset-failed korvane-db-init", "reset-failed korvane-sysgovd"}));
    calls->clear();
    EXPECT_TRUE(controller().isServiceLaunchRunning());

    ticks(1);  // already ready: no start
    EXPECT_EQ(controller().serviceLaunchIndex(), 1);
    EXPECT_TRUE(calls->isEmpty());
    ticks(1);
    EXPECT_EQ(*calls, QStringList{"start korvane-sysgovd"});
    sysgovd->current = korvane::kActive;  // up, ready lock not yet held: waited for, not started again
    ticks(5);
    EXPECT_EQ(*calls, QStringList{"start korvane-sysgovd"});
    EXPECT_EQ(statusOf(1), "kActive");
    sysgovd->current = korvane::kActiveReady;
    ticks(1);
    EXPECT_FALSE(controller().isServiceLaunchRunning());
    EXPECT_EQ(statusOf(0), "kActiveReady");
    EXPECT_EQ(statusOf(1), "kActiveReady");
}

TEST_F(MasterServiceControllerTest, FailedUnitEndsTheLaunchAndLaterUnitsAreNotStarted) {
    addUnit("a")->current = korvane::kFailed;
    addUnit("b");
    startLaunch();
    ticks(3);
    EXPECT_FALSE(controller().isServiceLaunchRunning());
    EXPECT_TRUE(calls->isEmpty());
    EXPECT_EQ(statusOf(0), "kFailed");
    EXPECT_EQ(statusOf(1), "kUnknown");
}

// A start or a unit found ready is followed by the next tick at once, so units that are up
// once started cost no 100 ms tick each; ten of them take far less than ten ticks.
TEST_F(MasterServiceControllerTest, UnitsUpOnceStartedAreLaunchedWithoutATickEach) {
    for (int i = 0; i < 10; ++i) addUnit(QString("unit-%1").arg(i))->statusAfterStart = korvane::kActiveReady;
    QSignalSpy ended(&controller(), &MasterServiceController::is_service_launch_running_Changed);
    QElapsedTimer clock;
    clock.start();
    controller().startLaunchingService();
    while (controller().isServiceLaunchRunning() && clock.elapsed() < 10000) ended.wait(100);
    EXPECT_FALSE(controller().isServiceLaunchRunning());
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(calls->filter("start ").size(), 10);
    EXPECT_EQ(controller().serviceLaunchIndex(), 9);
}

// The ready time-out counts launch ticks: 600 for 60 s after the start (or after the first
// sight of an activating unit), whatever the unit reports meanwhile.
TEST_F(MasterServiceControllerTest, ReadyTimeOutEndsTheLaunchAfterItsTicks) {
    for (int stuck : {int(korvane::kActive), int(korvane::kInactive), int(korvane::kUnknown)}) {
        SCOPED_TRACE(stuck);
        units.clear();
        made.reset();
        auto unit = addUnit("korvane-ledgerd");
        addUnit("korvane-panelui");
        unit->current = stuck;
        startLaunch();
        const int startTick = stuck == korvane::kActive ? 0 : 1;
        ticks(startTick + 599);
        EXPECT_TRUE(controller().isServiceLaunchRunning());
        ticks(1);
        EXPECT_FALSE(controller().isServiceLaunchRunning());
        EXPECT_EQ(controller().serviceLaunchIndex(), 0);
        const QStringList expected = stuck == korvane::kActive ? QStringList{} : QStringList{"start korvane-ledgerd"};
        EXPECT_EQ(*calls, expected);
    }
}

TEST_F(MasterServiceControllerTest, SecondLaunchInheritsNoWaitingOfTheFirst) {
    auto unit = addUnit("korvane-ledgerd");
    unit->current = korvane::kActive;
    startLaunch();
    ticks(599);
    controller().stopLaunchingService();
    startLaunch();
    ticks(599);
    EXPECT_TRUE(controller().isServiceLaunchRunning());
}

TEST_F(MasterServiceControllerTest, EmptyListAndUnknownCodesEndTheLaunch) {
    startLaunch();
    ticks(1);
    EXPECT_FALSE(controller().isServiceLaunchRunning());

    made.reset();
    addUnit("odd")->current = 7;
    startLaunch();
    ticks(1);
    EXPECT_FALSE(controller().isServiceLaunchRunning());
    EXPECT_EQ(statusOf(0), "kUnknown");
    EXPECT_TRUE(calls->isEmpty());
    EXPECT_EQ(MasterServiceController::statusName(-1), "kUnknown");
}

TEST_F(MasterServiceControllerTest, CriticalFailureStopsThatUnitAndEveryLaterOne) {
    addUnit("first")->current = korvane::kActiveReady;
    addUnit("critical")->current = korvane::kFailed;
    addUnit("optional", 60000, false)->current = korvane::kInactive;  // not critical: no report of its own
    addUnit("last")->current = korvane::kActiveReady;
    QSignalSpy failures(&controller(), &MasterServiceController::criticalServiceFailed);
    controller().monitorServiceStatus();
    // "last", stopped by the handling, is reported on the same pass.
    ASSERT_EQ(failures.count(), 2);
    EXPECT_EQ(failures.at(0).at(0).toString(), "critical");
    EXPECT_EQ(failures.at(1).at(0).toString(), "last");
    EXPECT_EQ(calls->mid(0, 4), (QStringList{"reset-failed critical", "stop critical", "stop optional", "stop last"}));
    EXPECT_EQ(statusOf(1), "kFailed");
    EXPECT_EQ(statusOf(0), "kActiveReady");

    controller().monitorServiceStatus();  // a failure that persists is reported on every pass
    EXPECT_EQ(failures.count(), 4);
    EXPECT_FALSE(calls->contains("stop first"));
}

TEST_F(MasterServiceControllerTest, QuitStopsLiveUnitsInReverseOrderOnly) {
    addUnit("a")->current = korvane::kActiveReady;
    addUnit("b")->current = korvane::kActiveReady;
    addUnit("c")->current = korvane::kActiveReady;
    controller(false).applicationAboutToQuit();
    EXPECT_TRUE(calls->isEmpty());

    made.reset();
    controller(true).applicationAboutToQuit();
    EXPECT_EQ(*calls, (QStringList{"stop c", "stop b", "stop a"}));
}

TEST_F(MasterServiceControllerTest, ResetAndImportExcludeEachOther) {
    EXPECT_TRUE(controller().beginExclusiveOperation());
    EXPECT_FALSE(controller().beginExclusiveOperation());
    controller().endExclusiveOperation();
    EXPECT_TRUE(controller().beginExclusiveOperation());
}

TEST(ServiceDataModelTest, UpdatesTheFirstRowOfANameOnlyOnChange) {
    korvane::ServiceDataModel model(nullptr, {{"a", "kUnknown"}, {"a", "kUnknown"}, {"b", "kUnknown"}});
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.updateServiceData("a", "kActive");
    model.updateServiceData("a", "kActive");
    model.updateServiceData("nobody", "kActive");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changes.at(0).at(2).value<QVector<int>>(), QVector<int>{korvane::ServiceDataModel::StatusRole});
    EXPECT_EQ(model.data(model.index(1, 0), korvane::ServiceDataModel::StatusRole).toString(), "kUnknown");
    const QVariantMap row = model.data(model.index(0, 0), Qt::DisplayRole).toMap();
    EXPECT_EQ(row.value("name").toString(), "a");
    EXPECT_EQ(row.value("status").toString(), "kActive");
    EXPECT_FALSE(model.data(model.index(3, 0), Qt::DisplayRole).isValid());
}

}  // namespace
