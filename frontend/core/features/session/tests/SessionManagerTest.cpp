/*
 * Checks SessionManagerController by handing events straight to its eventFilter and watching its
 * signals, with no window or real input. Each check builds its own Session, which puts the
 * controller on a real UserMangementController fed by fake backend clients, so logins and
 * permissions pass through the real code without a backend. The timer checks run in real time:
 * they shorten a timeout to 1500 ms or less and wait for it. The permission check takes its cases
 * from a table and asks twice for a user, logged in and after the logout.
 */
#include "SessionTests.h"

#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Calls the filter directly, so its effect is complete on return and no event loop is needed. The
// filter's return value is dropped; what counts is the signals and timers that follow.
void deliver(SessionManagerController& session, QEvent::Type type) {
    QObject target;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        QMouseEvent event(type, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        session.eventFilter(&target, &event);
    } else if (type == QEvent::KeyPress) {
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier);
        session.eventFilter(&target, &event);
    } else {
        // TouchBegin and MouseMove end up here. They carry only their type, with no position or
        // touch points, so a check that depends on such data needs a branch of its own.
        QEvent event(type);
        session.eventFilter(&target, &event);
    }
}

// A session over a user management that is on, with an administrator and a technician.
struct Session {
    // Both accounts hold p2 and only the administrator holds p1, which gives the permission table
    // a held and a missing case. The enabled flag is set before the controllers are built, so it
    // is in place whenever they first ask for it.
    explicit Session(bool enabled = true) {
        users = std::make_shared<fakes::UserManagementClient>();
        settings = std::make_shared<fakes::SettingsClient>();
        settings->enabled = enabled;
        const auto admin = users->addRole("Admin", {{"p1", "User management"}, {"p2", "Start Cal"}});
        const auto tech = users->addRole("Lab Technician", {{"p2", "Start Cal"}});
        users->addUser("admin1", "a", admin);
        users->addUser("tech1", "t", tech);
        userManagement = std::make_unique<UserMangementController>(nullptr, nullptr, users, settings);
        session = std::make_unique<SessionManagerController>(nullptr, userManagement.get(), nullptr);
    }
    // The order of these members matters: they are destroyed from last to first, so the session
    // goes before the user management whose raw pointer it was given.
    std::shared_ptr<fakes::UserManagementClient> users;
    std::shared_ptr<fakes::SettingsClient> settings;
    std::unique_ptr<UserMangementController> userManagement;
    std::unique_ptr<SessionManagerController> session;
};

}  // namespace

void SessionTests::sessionPressesDriveLogoutTimer() {
    Session s;
    SessionManagerController& session = *s.session;
    QSignalSpy logout(&session, &SessionManagerController::sessionLogout);
    session.setSessionTime(1500);
    deliver(session, QEvent::MouseButtonRelease);
    // Each 1.7 s wait here is past the session time, in which no logout may come.
    QTest::qWait(1700);
    QCOMPARE(logout.count(), 0);  // not logged in: never runs
    session.setLogedIn(true);
    session.setAutoLogout(true);
    // The release starts the 1500 ms countdown and the press follows 100 ms later. If a kind of
    // press failed to cancel it, the logout would arrive about 1400 ms into the 1700 ms wait and
    // the count would no longer be 0.
    for (QEvent::Type press : {QEvent::MouseButtonPress, QEvent::KeyPress, QEvent::TouchBegin}) {
        deliver(session, QEvent::MouseButtonRelease);
        QTest::qWait(100);
        deliver(session, press);  // a press cancels the countdown
        QTest::qWait(1700);
        QCOMPARE(logout.count(), 0);
    }
    QElapsedTimer clock;
    clock.start();
    deliver(session, QEvent::MouseButtonRelease);
    QVERIFY(logout.wait(5000));
    // Five per cent of 1500 ms is 75 ms, so a coarse timer may fire at 1425 ms; the bound of 1400
    // ms leaves a little room below that.
    QVERIFY(clock.elapsed() >= 1400);  // coarse timers may fire 5 % early
    // The signal repeats until a handler stops the timer.
    QVERIFY(logout.wait(5000));
    session.stopLogoutTimer();
    // Read after the stop, so it doesn't matter how many repeats came before; one more within the
    // wait would show.
    const int count = logout.count();
    QTest::qWait(1700);
    QCOMPARE(logout.count(), count);
    // The direct call emits at once, with the timer stopped, so the count is compared without a
    // wait.
    session.LogoutSession();
    QCOMPARE(logout.count(), count + 1);
    session.setAutoLogout(false);
    deliver(session, QEvent::MouseButtonRelease);
    QTest::qWait(1700);
    QCOMPARE(logout.count(), count + 1);
}

void SessionTests::sessionTimesAndSignals() {
    Session s;
    SessionManagerController& session = *s.session;
    QVERIFY(!session.logedIn());
    QSignalSpy time(&session, &SessionManagerController::sessionTimeChanged);
    QSignalSpy text(&session, &SessionManagerController::sessionTimeStringChanged);
    // The text is parsed into milliseconds, 10 x 60 x 1000 = 600000, and reads back in its display
    // form. One call announces both the time and the text.
    session.setSessionTimeString("10_MIN");
    QCOMPARE(session.sessionTime(), 600000);
    QCOMPARE(session.sessionTimeString(), QString("10 min"));
    QCOMPARE(time.count(), 1);
    QCOMPARE(text.count(), 1);
    // Neither setter may announce a value that is already held, whichever form it arrives in.
    session.setSessionTimeString("10_MIN");
    session.setSessionTime(600000);
    QCOMPARE(time.count(), 1);
    session.setSessionTimeString("5_MIN");
    QCOMPARE(session.sessionTime(), 300000);
    session.setSessionTime(60000);
    QCOMPARE(text.count(), 2);  // the plain setter announces the time only

    QSignalSpy turnOff(&session, &SessionManagerController::sessionTimeTurnOffScreenChanged);
    QSignalSpy turnOffText(&session, &SessionManagerController::sessionTimeTurnOffScreenStringChanged);
    // 20 minutes must pass silently while 30 announces both signals, so this step relies on the
    // controller starting out at 20.
    session.setTurnOffScreenMinutes(20);
    QCOMPARE(turnOff.count() + turnOffText.count(), 0);
    session.setTurnOffScreenMinutes(30);
    QCOMPARE(turnOff.count(), 1);
    QCOMPARE(turnOffText.count(), 1);
    QSignalSpy dim(&session, &SessionManagerController::sessionTimeDimScreenChanged);
    session.setDimScreenMinutes(5);
    QCOMPARE(session.sessionTimeDimScreen(), 300000);
    QCOMPARE(dim.count(), 1);

    // Fetching the backend data must also end a login that was set before it.
    session.setLogedIn(true);
    QVERIFY(session.fetchBackendData());
    QVERIFY(!session.logedIn());
}

void SessionTests::sessionWakeUp() {
    Session s;
    SessionManagerController& session = *s.session;
    QSignalSpy wake(&session, &SessionManagerController::wakeUpDisplay);
    QSignalSpy dim(&session, &SessionManagerController::dimScreenSignal);
    session.setTurnOffScreenTimerEnabled(true);
    deliver(session, QEvent::MouseButtonPress);
    QCOMPARE(wake.count(), 1);  // the dim timer is off
    // With the dim timer enabled, a press and release no longer ask for a wake-up, so the count
    // stays at 1.
    session.setDimScreenTimerEnabled(true);
    deliver(session, QEvent::MouseButtonPress);
    deliver(session, QEvent::MouseButtonRelease);
    QCOMPARE(wake.count(), 1);
    session.setSessionTimeDimScreen(200);
    // Stopping first ends any countdown the release above may have begun. The dim signal awaited
    // below then has to come from the one that the mouse move starts, after 200 ms.
    session.stopDimScreenTimer();
    deliver(session, QEvent::MouseMove);
    QVERIFY(dim.wait(5000));
}

void SessionTests::sessionCheckPermission_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<bool>("granted");
    QTest::newRow("empty name") << true << "" << "" << true;
    QTest::newRow("nobody, management on") << true << "" << "Start Cal" << false;
    QTest::newRow("nobody, management off") << false << "" << "Start Cal" << true;
    QTest::newRow("held") << true << "tech1" << "Start Cal" << true;
    QTest::newRow("other letter case") << true << "tech1" << "start cal" << false;
    QTest::newRow("not held") << true << "tech1" << "User management" << false;
    QTest::newRow("administrator") << true << "admin1" << "User management" << true;
}

void SessionTests::sessionCheckPermission() {
    QFETCH(bool, enabled);
    QFETCH(QString, user);
    QFETCH(QString, permission);
    QFETCH(bool, granted);
    Session s(enabled);
    // The password is chosen by name: tech1 has its own and any other name gets the
    // administrator's. A new user in the table needs a matching account in Session and a password
    // here.
    if (!user.isEmpty()) QVERIFY(s.userManagement->loginUser(user, user == "tech1" ? "t" : "a").value("status").toBool());
    QCOMPARE(s.session->checkPermission(permission), granted);
    if (!user.isEmpty()) {
        s.userManagement->logoutUser();
        // The rows that name a user all have management on and a permission that isn't empty, so
        // for them a refusal is expected after the logout, even where the permission was held
        // before.
        QCOMPARE(s.session->checkPermission(permission), permission.isEmpty() || !enabled);
    }
}
