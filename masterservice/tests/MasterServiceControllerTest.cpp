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
        unit->queries = queries;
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
        controller().finishFailedStateResets();
        calls->clear();
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) controller().serviceLauncher();
    }

    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    std::shared_ptr<QStringList> queries = std::make_shared<QStringList>();
    korvane::ServiceHandlers units;
    std::unique_ptr<MasterServiceController> made;
};

TEST_F(MasterServiceControllerTest, LaunchStartsEachUnitOnceAndMovesOnWhenReady) {
    auto ready = addUnit("korvane-db-init");
    ready->current = korvane::kActiveReady;
    auto sysgovd = addUnit("korvane-sysgovd");
    sysgovd->current = korvane::kInactive;
    controller().startLaunchingService();
    controller().finishFailedStateResets();
    QStringList resets = *calls;  // run side by side: in any order
    resets.sort();
    EXPECT_EQ(resets, (QStringList{"reset-failed korvane-db-init", "reset-failed korvane-sysgovd"}));
    calls->clear();
    EXPECT_TRUE(controller().isServiceLaunchRunning());

    ticks(1);  // already ready: no start, and the next unit is started in the same tick
    EXPECT_EQ(controller().serviceLaunchIndex(), 1);
    EXPECT_EQ(*calls, QStringList{"start korvane-sysgovd"});
    ticks(1);  // still down: waited for, not started again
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

// Each tick asks the current unit and the next one in one query; once the current unit is
// ready, the next is handled with its answer from that query: started, moved past, or the end of
// the launch, without a query of its own.
TEST_F(MasterServiceControllerTest, UnitAfterAReadyOneIsHandledWithTheAnswerOfTheSameQuery) {
    constexpr int up = korvane::kActiveReady;
    constexpr int down = korvane::kInactive;
    struct Case {
        const char* name;
        std::vector<int> statuses;  // each unit's status before its start; it is ready once started
        QStringList queries;
        QStringList calls;
        QStringList shown;
    };
    const Case cases[] = {
        {"down units", {up, down, down}, {"status a b", "status b c", "status c"}, {"start b", "start c"},
         {"kActiveReady", "kActiveReady", "kActiveReady"}},
        {"ready units", {up, up, down}, {"status a b", "status c", "status c"}, {"start c"},
         {"kActiveReady", "kActiveReady", "kActiveReady"}},
        {"failed unit", {up, up, korvane::kFailed, down}, {"status a b", "status c d"}, {},
         {"kActiveReady", "kActiveReady", "kFailed", "kUnknown"}},
        {"waiting unit", {up, korvane::kActive, down}, {"status a b", "status b c"}, {},
         {"kActiveReady", "kActive", "kUnknown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        units.clear();
        made.reset();
        queries->clear();
        for (size_t i = 0; i < c.statuses.size(); ++i) {
            auto unit = addUnit(QString(QChar('a' + int(i))));
            unit->current = c.statuses[i];
            unit->statusAfterStart = up;
        }
        startLaunch();
        ticks(int(c.queries.size()));
        EXPECT_EQ(*queries, c.queries);
        EXPECT_EQ(*calls, c.calls);
        for (int row = 0; row < c.shown.size(); ++row) EXPECT_EQ(statusOf(row), c.shown[row]) << row;
        EXPECT_EQ(controller().isServiceLaunchRunning(), c.statuses[1] == korvane::kActive);
    }
}

// The start-up loads the view on the first pause: a unit waited for, or the end of the launch.
TEST_F(MasterServiceControllerTest, LaunchPausesOnlyWhenItWaitsOrEnds) {
    auto a = addUnit("a");
    a->statusAfterStart = korvane::kActiveReady;
    auto b = addUnit("b");
    b->current = korvane::kActive;
    QSignalSpy paused(&controller(), &MasterServiceController::launchPaused);
    startLaunch();
    ticks(1);  // a started: the next tick follows at once
    EXPECT_EQ(paused.count(), 0);
    ticks(1);  // a ready, b waited for
    EXPECT_EQ(paused.count(), 1);
    b->current = korvane::kActiveReady;
    ticks(1);
    EXPECT_FALSE(controller().isServiceLaunchRunning());
    EXPECT_EQ(paused.count(), 2);
}

// The failed states are reset beside the caller of startLaunchingService, all of them before the
// launch's first status query.
TEST_F(MasterServiceControllerTest, ResetFailedPassRunsBesideTheCallerAndEndsBeforeTheFirstQuery) {
    for (const char* name : {"a", "b", "c"}) {
        auto unit = addUnit(name);
        unit->resetFailedMs = 200;
        unit->current = korvane::kActiveReady;
        unit->queries = calls;
    }
    QElapsedTimer clock;
    clock.start();
    controller().startLaunchingService();
    EXPECT_LT(clock.elapsed(), 150);
    ticks(2);
    ASSERT_EQ(calls->size(), 5);
    EXPECT_EQ(calls->filter("reset-failed").size(), 3);
    EXPECT_EQ(calls->mid(3), (QStringList{"status a b", "status c"}));
    EXPECT_FALSE(controller().isServiceLaunchRunning());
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
