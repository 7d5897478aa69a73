// The method execution host with fake executors, a fake calibration controller and a fake
// discovery control: one activity at a time, the leave confirmation and sensor discovery.
#include "frontend/measurement/CalibrationActivitySource.h"
#include "frontend/measurement/MethodExecutionHost.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using korvane::sensor::CalibrationActivitySource;
using korvane::sensor::IMethodExecutor;
using korvane::sensor::ISensorDiscoveryControl;
using korvane::sensor::MethodExecutionHost;

namespace {

// Stands in for an executor and records each call on it. Its running flag changes only through
// setRunning, so start() notes the uuid without making the fake an activity; a test that needs one
// running says so itself.
class FakeExecutor : public IMethodExecutor {
public:
    FakeExecutor(int kind, QString name, bool discovery) : served(kind), label(std::move(name)), discovery(discovery) {}
    bool activityRunning() const override { return running; }
    QString activityName() const override { return label; }
    // Stops at once unless told to linger.
    void stopActivity() override {
        ++stops;
        // Without lingers the change signal fires inside stopActivity(), so a caller sees the
        // activity end before the call returns. With it, the test must end the activity later
        // through setRunning(false).
        if (!lingers) setRunning(false);
    }
    int kind() const override { return served; }
    QAbstractItemModel* previewModel() const override { return const_cast<QStandardItemModel*>(&preview); }
    bool start(const QString& uuid) override {
        started << uuid;
        return true;
    }
    bool needsSensorDiscovery() const override { return discovery; }
    void setActive(bool active) override { activeCalls << active; }
    // The flag is stored before the signal, so a slot that reads activityRunning() back gets the
    // new value. Setting the same value again still emits.
    void setRunning(bool value) {
        running = value;
        emit activityRunningChanged();
    }
    bool lingers = false;
    int stops = 0;
    QStringList started;
    QList<bool> activeCalls;

private:
    int served;
    QString label;
    bool discovery;
    bool running = false;
    QStandardItemModel preview;
};

// Keeps the backend's state apart from the requests made to it, so a test can change backend
// behind the host's back or make both calls fail through works.
class FakeDiscovery : public ISensorDiscoveryControl {
public:
    bool setDiscoveryActive(bool active) override {
        // Noted before the works check, so failed attempts are listed too.
        switches << active;
        if (!works) return false;
        backend = active;
        return true;
    }
    bool queryDiscoveryActive(bool& active) override {
        if (!works) return false;
        active = backend;
        return true;
    }
    bool works = true;
    bool backend = false;
    QList<bool> switches;
};

// A calibration execution controller as the host's source reads it.
class FakeCalibration : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)

public:
    QString state() const { return current; }
    void setState(const QString& value) {
        current = value;
        emit stateChanged();
    }
    Q_INVOKABLE void cancelCalibration() {
        ++cancels;
        // Emits stateChanged from within the cancel call, so a cancel made in reaction to a state
        // change nests inside the outer setState().
        setState("STATE_IDLE");
    }
    int cancels = 0;

signals:
    void stateChanged();

private:
    QString current;
};

// Member order matters. discovery comes before host, whose constructor takes it, and the fakes are
// complete by the time the constructor body registers them. Destruction runs in reverse, so the
// registered objects go while the host still exists.
struct Host {
    Host() : discovery(std::make_shared<FakeDiscovery>()), host(discovery, 0) {
        host.registerExecutor(&freeMeasurement);
        host.registerExecutor(&logger);
        calibration.watchController(&phCalibration);
        host.addActivitySource(&calibration);
    }
    std::shared_ptr<FakeDiscovery> discovery;
    MethodExecutionHost host;
    FakeExecutor freeMeasurement{MethodExecutionHost::FreeMeasurement, "autoRead", true};
    FakeExecutor logger{MethodExecutionHost::MeasurementLogger, "measurementLogger", false};
    FakeCalibration phCalibration;
    CalibrationActivitySource calibration;
};

}  // namespace

class MethodExecutionHostTest : public QObject {
    Q_OBJECT

private slots:
    void selectingAMethodActivatesItsExecutor() {
        Host h;
        QSignalSpy changed(&h.host, &MethodExecutionHost::activeMethodChanged);
        QVERIFY(h.host.setActiveMethod("m1", MethodExecutionHost::FreeMeasurement));
        QCOMPARE(h.host.activeExecutorObject(), &h.freeMeasurement);
        QCOMPARE(h.freeMeasurement.activeCalls, QList<bool>{true});
        QVERIFY(h.host.sensorDiscoveryActive());
        // Selecting the same method again succeeds but changes nothing: the signal count stays at
        // 1, and the call list checked further down holds a single true.
        QVERIFY(h.host.setActiveMethod("m1", MethodExecutionHost::FreeMeasurement));
        QCOMPARE(changed.count(), 1);
        QVERIFY(h.host.start());
        QCOMPARE(h.freeMeasurement.started, QStringList{"m1"});

        // Host registers no executor for Titration. The selection still succeeds and deactivates
        // the previous executor, but leaves no executor, no preview model and nothing to start.
        QVERIFY(h.host.setActiveMethod("t", MethodExecutionHost::Titration));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(h.freeMeasurement.activeCalls, (QList<bool>{true, false}));
        QCOMPARE(h.host.activeExecutorObject(), nullptr);
        QCOMPARE(h.host.previewModel(), nullptr);
        QVERIFY(!h.host.start());
        QVERIFY(!h.host.sensorDiscoveryActive());
    }

    void methodStaysWhileAnActivityRuns() {
        Host h;
        h.host.setActiveMethod("m1", MethodExecutionHost::FreeMeasurement);
        // The running activity belongs to the logger, not to the selected method; it blocks a
        // change of method, a start and another activity alike.
        h.logger.setRunning(true);
        // An expected message has to be announced before the call that logs it, and the test fails
        // if it does not arrive.
        QTest::ignoreMessage(QtWarningMsg, "MethodExecutionHost: active method not changed, an activity is running");
        QVERIFY(!h.host.setActiveMethod("m2", MethodExecutionHost::MeasurementLogger));
        QVERIFY(!h.host.start());
        QTest::ignoreMessage(QtWarningMsg, "MethodExecutionHost: 'autoRead' refused, 'measurementLogger' is running");
        QVERIFY(!h.host.tryBeginActivity("autoRead"));
        h.logger.setRunning(false);
        QVERIFY(h.host.tryBeginActivity("autoRead"));
    }

    void calibrationStartingDuringAnAutoReadIsStopped() {
        Host h;
        h.freeMeasurement.setRunning(true);
        QSignalSpy refused(&h.host, &MethodExecutionHost::activityRefused);
        QTest::ignoreMessage(QtWarningMsg, "MethodExecutionHost: stopping 'calibration', 'autoRead' is running");
        // A calibration begins in its controller without asking the host, so it can only be
        // stopped afterwards. Refusal, cancel and the fake's return to idle all happen before this
        // call returns, which is why the checks follow without waiting.
        h.phCalibration.setState("STATE_RUNNING");
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(), QString("calibration"));
        QCOMPARE(h.phCalibration.cancels, 1);
        QCOMPARE(h.host.activityName(), QString("autoRead"));
    }

    void calibrationStatesCountAsRunning_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("running");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("idle") << "STATE_IDLE" << false;
        QTest::newRow("initialised") << "STATE_INITIALIZED" << false;
        // State names are compared case-sensitively: "state_idle" is not the idle state and
        // therefore counts as running.
        QTest::newRow("lower case idle") << "state_idle" << true;
        QTest::newRow("measuring") << "STATE_MEASURING" << true;
    }

    void calibrationStatesCountAsRunning() {
        QFETCH(QString, state);
        QFETCH(bool, running);
        Host h;
        h.phCalibration.setState(state);
        QCOMPARE(h.host.activityRunning(), running);
    }

    void leaveWaitsUntilTheActivityHasEnded() {
        Host h;
        QVERIFY(h.host.requestLeave("navigate-home"));
        QVERIFY(!h.host.confirmationVisible());
        h.freeMeasurement.lingers = true;
        h.freeMeasurement.setRunning(true);
        QSignalSpy confirmation(&h.host, &MethodExecutionHost::confirmationChanged);
        QSignalSpy approved(&h.host, &MethodExecutionHost::leaveApproved);
        QVERIFY(!h.host.requestLeave("first"));
        // A second request while the confirmation is open replaces the first target and signals
        // again, hence two confirmation signals and, later, approval for "navigate-home" rather
        // than "first".
        QVERIFY(!h.host.requestLeave("navigate-home"));
        QCOMPARE(confirmation.count(), 2);
        QVERIFY(h.host.confirmationVisible());
        // Confirming only asks the activity to stop. As this one lingers, approval is held back
        // until it reports its end.
        h.host.confirmLeave();
        QCOMPARE(h.freeMeasurement.stops, 1);
        QCOMPARE(approved.count(), 0);
        h.freeMeasurement.setRunning(false);
        QCOMPARE(approved.count(), 1);
        QCOMPARE(approved.first().first().toString(), QString("navigate-home"));
        QVERIFY(!h.host.confirmationVisible());

        h.freeMeasurement.setRunning(true);
        QVERIFY(!h.host.requestLeave());
        h.host.cancelLeave();
        QVERIFY(!h.host.confirmationVisible());
        // After a cancel there is no pending request, so confirming must not stop the activity;
        // stops remains 1.
        h.host.confirmLeave();
        QCOMPARE(h.freeMeasurement.stops, 1);
        h.freeMeasurement.lingers = false;
        QVERIFY(!h.host.requestLeave());
        // The activity now ends inside confirmLeave() itself, so the second approval is already
        // there on return. It carries an invalid QVariant because no target was given.
        h.host.confirmLeave();
        QCOMPARE(approved.count(), 2);
        QVERIFY(!approved.last().first().isValid());
    }

    void discoveryFollowsSensorScreensAndRetriesAfterFailures() {
        Host h;
        h.host.setActiveMethod("log", MethodExecutionHost::MeasurementLogger);
        QVERIFY(!h.host.sensorDiscoveryActive());
        QSignalSpy discovery(&h.host, &MethodExecutionHost::sensorDiscoveryChanged);
        h.host.sensorScreenOpened();
        QVERIFY(h.host.sensorDiscoveryActive());
        h.host.sensorScreenClosed();
        // One close too many must not be held against the next open. If the count fell to -1, the
        // single open below would only bring it to 0 and the resync would leave discovery off.
        h.host.sensorScreenClosed();
        QVERIFY(!h.host.sensorDiscoveryActive());
        QCOMPARE(discovery.count(), 2);

        h.discovery->works = false;
        QTest::ignoreMessage(QtWarningMsg, "MethodExecutionHost: could not switch sensor discovery");
        // The failed switch leaves the reported state and the signal count as they were, but the
        // wish for discovery is kept, so resyncDiscovery() can carry it out once the control
        // works.
        h.host.sensorScreenOpened();
        QVERIFY(!h.host.sensorDiscoveryActive());
        QCOMPARE(discovery.count(), 2);
        h.discovery->works = true;
        h.host.resyncDiscovery();
        QVERIFY(h.host.sensorDiscoveryActive());
    }

    void periodicCheckPushesTheWantedStateBack() {
        const auto control = std::make_shared<FakeDiscovery>();
        // Built without Host, whose interval of 0 would not do here: this test relies on the host
        // checking by itself.
        MethodExecutionHost host(control, 20);
        host.sensorScreenOpened();
        QCOMPARE(control->switches, QList<bool>{true});
        control->backend = false;  // the backend lost it, e.g. after a restart
        // Runs the event loop while waiting, which the host's repeated check needs. The second
        // true is the wanted state sent again, with no new call from the test.
        QTRY_COMPARE(control->switches, (QList<bool>{true, true}));
        QVERIFY(host.sensorDiscoveryActive());
    }

    void controllerWithoutNotifyingStateIsNotWatched() {
        CalibrationActivitySource source;
        // A bare QObject has no state property to follow, so it is turned down with a warning;
        // neither it nor a null controller makes the source count as running.
        QObject plain;
        QTest::ignoreMessage(QtWarningMsg, "CalibrationActivitySource: QObject has no notifying state property");
        source.watchController(&plain);
        source.watchController(nullptr);
        QVERIFY(!source.activityRunning());
    }

    void destroyedSourcesStopCounting() {
        Host h;
        // On the heap so that it can be destroyed while the host still has it registered and
        // selected.
        auto* gone = new FakeExecutor(MethodExecutionHost::LyrCheck, "lyrCheck", false);
        h.host.registerExecutor(gone);
        h.host.setActiveMethod("lyr", MethodExecutionHost::LyrCheck);
        gone->setRunning(true);
        QVERIFY(h.host.activityRunning());
        // Deleted while running and without emitting activityRunningChanged, so the host has to
        // notice the destruction itself and drop it both as an activity and as the active
        // executor.
        delete gone;
        QVERIFY(!h.host.activityRunning());
        QCOMPARE(h.host.activeExecutorObject(), nullptr);
    }
};

// Provides an event loop without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(MethodExecutionHostTest)
#include "MethodExecutionHostTest.moc"
