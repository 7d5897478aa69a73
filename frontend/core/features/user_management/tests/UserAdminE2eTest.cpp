// User administration on the running stack: korvane-ledgerd on a fresh test database (user
// management off, no user) beside korvane-sysgovd on its stand-ins, and the real korvane-panelui on
// a private X server. Taps and typing go through xdotool; the screen is read back from the X
// server, and the backend says what was done.
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/ScreenProbe.h"
#include "frontend/app/tests/ServiceStack.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "frontend/core/features/user_management/tests/AuditRecords.h"
#include "frontend/core/features/user_management/tests/UserRecords.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <functional>
#include <set>

namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;
namespace at = proto::korvane::ds::audittrail;

namespace {

using korvane::frontend::test::grabScreen;
using korvane::frontend::test::typeInto;

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kSystemTile(471, 113), kUserManagementTile(630, 130), kAuditTrailTile(870, 130);
const QPoint kTabRoles(150, 244), kBehindTabs(150, 400);
const QPoint kSwitch(943, 55), kPopupOk(422, 474), kActivationApply(422, 464), kInfoOk(512, 474);
const QPoint kUserNameField(640, 140), kFullNameField(640, 264), kPasswordField(640, 430);
const QPoint kFormApply(753, 515), kBack(933, 515), kHeaderAdd(984, 35), kRoleNameField(640, 140);
const QPoint kStartCalRow(500, 196), kHistoryRowAtEnd(500, 299);
const QPoint kTabUsers(150, 164), kRoleField(640, 337), kLastListRow(512, 400), kLogout(145, 576);
const QPoint kLoginUserField(512, 190), kLoginPasswordField(512, 320), kLoginApply(933, 515);
const QPoint kOldField(512, 146), kNewField(512, 262), kRepeatField(512, 380), kChangeApply(753, 515);
const QRect kTrailRows(0, 90, 1024, 380), kListArea(0, 90, 1024, 350), kFormArea(320, 60, 700, 420);
const QRect kAboveStatusBar(0, 0, 1024, 552);
const QRect kStatusUser(260, 556, 300, 40), kLoginApplyArea(860, 495, 140, 40);
const QColor kText("#595959"), kActive("#0085AD");

int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    return korvane::frontend::test::pixelsOf(image, area, colour, 30);
}
// The log-in view's filled Apply button; other views have none there or an outlined one.
bool loginViewShown(const QImage& image) { return pixelsOf(image, kLoginApplyArea, kActive) > 3000; }
void xdotool(const QStringList& arguments) { QProcess::execute("xdotool", arguments); }
void tap(const QPoint& at) { korvane::frontend::test::tapAndSettle(at); }
// A finger drawn from one point to another, resting before it lifts.
void drag(const QPoint& from, const QPoint& to) {
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    for (int step = 1; step <= 15; ++step) {
        const QPoint at = from + (to - from) * step / 15;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    QTest::qWait(300);
    xdotool({"mouseup", "1"});
    korvane::frontend::test::awaitStill(3000);
}

}  // namespace

class UserAdminE2eTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServiceStack> stack;
    std::unique_ptr<korvane::gRPC::UsermanagementServiceClient> users;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    int step = 0;

    std::string target() const { return stack->ledgerdTarget().toStdString(); }

    // Waits until the screen stands still, then keeps the picture under the step's name.
    void settle(const QString& name) {
        korvane::frontend::test::awaitStill();
        grabScreen(QStringLiteral("%1-%2").arg(++step, 2, 10, QLatin1Char('0')).arg(name));
    }

    void login(const QString& name, const QString& password) {
        typeInto(kLoginUserField, name);
        typeInto(kLoginPasswordField, password);
        tap(kLoginApply);
    }

    bool eventually(const std::function<bool()>& check, int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (check()) return true;
            QTest::qWait(250);
        }
        return check();
    }

    um::User user(const std::string& name) { return korvane::frontend::test::userNamed(*users, name); }

    int failedAttempts(const std::string& name) { return korvane::frontend::test::failedAttempts(*users, name); }

    um::Role roleNamed(const std::string& name) {
        common::UniqueIDListResponse ids;
        users->GetAllRoles(&ids);
        for (const auto& uuid : ids.uuids()) {
            common::UniqueID id;
            id.set_uuid(uuid);
            common::GenericResponse reply;
            users->GetASpecificRole(id, &reply);
            um::Role role;
            if (reply.has_data() && reply.data().UnpackTo(&role) && role.header().name() == name && role.is_active())
                return role;
        }
        return {};
    }

    // An upward drag on the new-user form scrolls it, and a tap beside it reaches nothing behind.
    void dragFormAndTapBeside(const QString& name) {
        const QImage before = grabScreen();
        drag({640, 450}, {640, 150});
        settle(name + "-dragged");
        QVERIFY2(korvane::frontend::test::changedPixels(before, grabScreen(), kFormArea) > 2000, "the form did not scroll");
        const QImage shown = grabScreen();
        korvane::frontend::test::tap(kBehindTabs);
        korvane::frontend::test::settleScreen(1500);
        grabScreen(QStringLiteral("%1-%2-tap-beside").arg(++step, 2, 10, QLatin1Char('0')).arg(name));
        QVERIFY2(korvane::frontend::test::changedPixels(shown, grabScreen(), kAboveStatusBar) < 50,
                 "a tap beside the form opened what lies behind it");
    }

    bool managementOn() { return korvane::frontend::test::userManagementOn(target()); }
    bool auditTrailOn() { return korvane::frontend::test::auditTrailOn(target()); }
    std::vector<at::AuditTrail> auditEntries() { return korvane::frontend::test::auditEntries(target()); }

private slots:
    void initTestCase() {
        QString why;
        // Another test's services may hold the machine's single-instance locks for a while.
        stack = ServiceStack::startWhenFree(why, true);
        QVERIFY2(stack, qPrintable(why));
        users = std::make_unique<korvane::gRPC::UsermanagementServiceClient>(target());
        QVERIFY(!managementOn());

        QVERIFY2(panelui.start(stack->paneluiEnvironment()), qPrintable(panelui.output()));
    }

    void cleanupTestCase() {
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath());
        QFile log(artifacts + "/panelui.log");
        if (log.open(QIODevice::WriteOnly)) log.write(panelui.output().toUtf8());
        panelui.stop();
        users.reset();
        if (!stack) return;
        // The interface's own logs go with the pictures.
        QDirIterator logs(stack->root() + "/home", {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
        while (logs.hasNext()) {
            const QString path = logs.next();
            QFile::remove(artifacts + "/" + QFileInfo(path).fileName());
            QFile::copy(path, artifacts + "/" + QFileInfo(path).fileName());
        }
        stack.reset();
    }

    // One administration story in order: the first administrator, the audit trail switched on, a
    // role with two permissions, a user of it who changes the temporary password at the first
    // log-in and then mistypes it, and the trail the administrator reads.
    void anAdministratorSetsUpUsersRolesAndTheAuditTrail() {
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
        settle("home");
        tap(kSystemTile);
        settle("system-drawer");
        // The audit trail first: its activation waits for user management, whose page opens.
        tap(kAuditTrailTile);
        settle("activation-popup");
        tap(kActivationApply);
        settle("user-management");
        tap(kSwitch);
        settle("enable-confirm");
        tap(kPopupOk);
        settle("first-admin-form");
        typeInto(kUserNameField, "admin1");
        typeInto(kFullNameField, "First Admin");
        typeInto(kPasswordField, "Admin#11");
        settle("first-admin-filled");
        tap(kFormApply);
        settle("first-admin-created");
        QVERIFY2(eventually([this] { return managementOn(); }), qPrintable(panelui.output()));
        const um::User admin = user("admin1");
        QCOMPARE(admin.header().name(), std::string("admin1"));
        QVERIFY(!admin.has_to_change_password());
        QVERIFY(eventually([] { return pixelsOf(grabScreen(), kStatusUser, kText) > 30; }));

        // The waiting activation follows without a message, as the new administrator: the trail
        // opens on its tile with that one entry.
        QVERIFY2(eventually([this] { return auditTrailOn(); }), qPrintable(panelui.output()));
        std::string activatedBy;
        QVERIFY(eventually([&] {
            for (const auto& entry : auditEntries())
                if (entry.item() == "Audit Trail Activation") activatedBy = entry.useruuidpair().itemuuid();
            return !activatedBy.empty();
        }));
        QCOMPARE(activatedBy, admin.header().itemuuid());
        tap(kBack);
        settle("grid");
        tap(kAuditTrailTile);
        settle("audit-trail-first-entry");
        QVERIFY(pixelsOf(grabScreen(), kTrailRows, kText) > 100);
        tap(kBack);
        settle("grid-after-trail");

        // A role with two permissions.
        tap(kUserManagementTile);
        settle("user-management-on");
        tap(kTabRoles);
        settle("roles");
        tap(kHeaderAdd);
        settle("new-role");
        typeInto(kRoleNameField, "lab tester");
        tap(kFormApply);
        settle("role-editor");
        QVERIFY(eventually([this] { return !roleNamed("Lab Tester").header().itemuuid().empty(); }));
        tap(kStartCalRow);
        for (int drag = 0; drag < 3; ++drag) {
            xdotool({"mousemove", "640", "450", "mousedown", "1"});
            for (int y = 430; y >= 130; y -= 20) xdotool({"mousemove", "640", QString::number(y)});
            // The finger rests before it lifts, so the page does not flick on.
            QTest::qWait(300);
            xdotool({"mouseup", "1"});
            korvane::frontend::test::awaitStill(3000);
        }
        settle("role-editor-end");
        tap(kHistoryRowAtEnd);
        settle("role-editor-ticked");
        tap(kFormApply);
        settle("roles-after-apply");
        QVERIFY(eventually([this] { return roleNamed("Lab Tester").permissions_size() == 2; }));
        const um::Role role = roleNamed("Lab Tester");
        std::set<std::string> held;
        for (const auto& permission : role.permissions()) held.insert(permission.name());
        QVERIFY(held == (std::set<std::string>{"Start Cal", "History"}));

        // The trail names the administrator who switched it on, and holds the role's creation and change.
        std::map<int, int> events;
        std::string activationActor;
        for (const auto& entry : auditEntries()) {
            ++events[entry.event()];
            if (entry.item() == "Audit Trail Activation") activationActor = entry.useruuidpair().itemuuid();
        }
        QCOMPARE(activationActor, user("admin1").header().itemuuid());
        QVERIFY(events[at::kRoleCreated] >= 1);
        QVERIFY(events[at::kRoleUpdated] >= 1);

        // A user of the new role with a temporary password.
        tap(kTabUsers);
        settle("users");
        tap(kHeaderAdd);
        settle("new-user");
        dragFormAndTapBeside("new-user");
        drag({640, 150}, {640, 450});
        settle("new-user-dragged-back");
        typeInto(kUserNameField, "tech1");
        typeInto(kFullNameField, "Tech One");
        tap(kRoleField);
        settle("role-list");
        korvane::frontend::test::flickToEnd({512, 380}, {512, 120}, kListArea);
        tap(kLastListRow);
        settle("role-chosen");
        typeInto(kPasswordField, "Temp#222");
        settle("new-user-filled");
        tap(kFormApply);
        settle("new-user-created");
        tap(kHeaderAdd);
        settle("third-user");
        dragFormAndTapBeside("third-user");
        tap(kBack);
        settle("third-user-cancelled");
        QVERIFY(eventually([this] { return !user("tech1").header().itemuuid().empty(); }));
        QVERIFY(user("tech1").has_to_change_password());
        QCOMPARE(user("tech1").role_uuid().itemuuid(), roleNamed("Lab Tester").header().itemuuid());

        // The administrator logs out; tech1 logs in with the temporary password and changes it.
        tap(kLogout);
        QVERIFY(eventually([] { return pixelsOf(grabScreen(), kStatusUser, kText) <= 30; }));
        settle("logged-out");
        login("tech1", "Temp#222");
        settle("forced-change");
        typeInto(kOldField, "Temp#222");
        typeInto(kNewField, "Fresh#333");
        typeInto(kRepeatField, "Fresh#333");
        tap(kChangeApply);
        // The change logs tech1 in and out again: back at the log-in view, once its
        // confirmation is closed.
        QVERIFY(eventually([] {
            korvane::frontend::test::tap(kInfoOk);
            return loginViewShown(grabScreen());
        }, 20000));
        settle("after-change");
        QVERIFY(eventually([this] { return !user("tech1").has_to_change_password(); }));
        // One wrong password of tech1.
        login("tech1", "wrong-1");
        settle("wrong-password");
        QVERIFY(eventually([this] { return failedAttempts("tech1") == 1; }));

        // The administrator reads the trail.
        login("admin1", "Admin#11");
        // The log-in returns to the user list the administrator left.
        settle("admin-again");
        tap(kBack);
        settle("grid-again");
        tap(kAuditTrailTile);
        settle("audit-trail");
        QVERIFY(pixelsOf(grabScreen(), kTrailRows, kText) > 2000);
        std::map<bool, int> logins;
        events.clear();
        for (const auto& entry : auditEntries()) {
            ++events[entry.event()];
            if (entry.event() != at::kUserLogin) continue;
            for (const auto& detail : entry.detailslist().detailskeyvaluelist())
                if (detail.key() == "Status") ++logins[detail.value() == "successful"];
        }
        QVERIFY(events[at::kAuditTrail] >= 1);
        QVERIFY(events[at::kUserCreated] >= 1);
        QVERIFY(events[at::kUserLogout] >= 1);
        QVERIFY2(logins[true] >= 2, "the trail misses a successful login");
        QVERIFY2(logins[false] >= 1, "the trail misses the refused login");
        QVERIFY2(!panelui.output().contains("qrc:/"), qPrintable(panelui.output()));
    }
};

QTEST_MAIN(UserAdminE2eTest)
#include "UserAdminE2eTest.moc"
