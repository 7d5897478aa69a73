// The session on the running stack: korvane-ledgerd on a test database with user management on
// and three users, and the real korvane-panelui on a private X server. Taps and typing go through
// xdotool; the screen is read back from the X server, and the backend says what the session did.
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/ScreenProbe.h"
#include "LedgerdEnvironment.h"
#include "ChildProcess.h"
#include "ListeningSockets.h"
#include "PgTestDatabase.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/tests/UserRecords.h"
#include "constants/UserManagementDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <functional>

using namespace std::chrono_literals;
using korvane::testing::ChildProcess;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;
namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;

namespace {

using korvane::frontend::test::grabScreen;
using korvane::frontend::test::typeInto;

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kUserField(512, 190), kPasswordField(512, 320), kLoginApply(933, 515), kPopupOk(512, 474),
    kLogout(145, 576), kOldField(512, 146), kNewField(512, 262), kRepeatField(512, 380), kChangeApply(753, 515);
const QRect kPasswordError(177, 352, 670, 26), kStatusUser(260, 556, 300, 40), kLoginApplyArea(860, 495, 140, 40),
    kChangeCancelArea(860, 495, 140, 40), kPopupOkArea(452, 452, 120, 40);
const QColor kError("#BF0D3E"), kActive("#0085AD"), kText("#595959"), kWhite("#FFFFFF");

// This test's colours lie within 30 of their values in every channel.
int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    return korvane::frontend::test::pixelsOf(image, area, colour, 30);
}

// Taps and waits for what the tap shows, the fading popup included, to stand still.
void tap(const QPoint& at) { korvane::frontend::test::tapAndSettle(at); }

}  // namespace

class SessionE2eTest : public QObject {
    Q_OBJECT

private:
    std::string dir;
    uint16_t backendPort = korvane::testsupport::freeLoopbackPort();
    PgServer pg = PgServer::fromEnvironment();
    std::string database = "t_ui_session_e2e_" + std::to_string(::getpid());
    std::unique_ptr<ChildProcess> ledgerd;
    std::unique_ptr<korvane::gRPC::UsermanagementServiceClient> users;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};

    std::string target() const { return "127.0.0.1:" + std::to_string(backendPort); }

    // Grabs the screen until the test holds; the last picture is kept under the name.
    bool screenShows(const QString& name, const std::function<bool(const QImage&)>& test, int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        QImage image;
        do {
            QTest::qWait(200);
            image = grabScreen();
            if (test(image)) {
                grabScreen(name);
                return true;
            }
        } while (clock.elapsed() < timeoutMs);
        grabScreen(name);
        return false;
    }

    // Transitions and the fading information popup, which takes the taps in its area while it
    // shows, are over.
    static void settle() { korvane::frontend::test::awaitStill(); }

    static bool loginViewShown(const QImage& image) { return pixelsOf(image, kLoginApplyArea, kActive) > 3000; }
    static bool popupShown(const QImage& image) { return pixelsOf(image, kPopupOkArea, kActive) > 2000; }
    static bool userShown(const QImage& image) { return pixelsOf(image, kStatusUser, kText) > 30; }

    std::string createUser(const std::string& name, const std::string& password, const std::string& role,
                           bool temporary) {
        um::User user;
        user.mutable_header()->set_name(name);
        user.set_fullname(name);
        user.mutable_role_uuid()->set_itemuuid(role);
        user.set_password_plantext(password);
        user.set_has_to_change_password(temporary);
        common::CreateUpateResponse reply;
        if (!users->CreateUser(user, &reply) || !reply.status().successfull()) return {};
        return reply.itemversionuuidpair().itemuuid();
    }

    um::User user(const std::string& name) { return korvane::frontend::test::userNamed(*users, name); }

    // The types of the user's recorded authentication events, oldest first.
    std::vector<int> events(const std::string& name) {
        common::UniqueID id;
        id.set_uuid(user(name).header().itemuuid());
        common::GenericResponse reply;
        users->GetAuthHistoryOfASpecificUser(id, &reply);
        um::AuthHistory history;
        reply.data().UnpackTo(&history);
        std::vector<int> types;
        for (const auto& event : history.events()) types.push_back(event.type());
        return types;
    }

    // The stored trail entries of the item whose "Status" detail is the status (any, when empty).
    int trailEntries(const std::string& item, const std::string& status) {
        AuditTrailManagementServiceClient trail(target());
        proto::korvane::ds::audittrail::AuditTrailFilters all;
        all.set_datato("9999-12-31T23:59:59Z");
        proto::korvane::ds::audittrail::UniqueAuditTrailListResponse ids;
        if (!trail.GetFilterAuditTrails(all, &ids)) return -1;
        int found = 0;
        for (const auto& id : ids.uniqueaudittrail()) {
            common::UniqueID request;
            request.set_uuid(id.uuid());
            proto::korvane::ds::audittrail::AuditTrailResponse reply;
            if (!trail.GetASpecificAuditTrail(request, &reply) || reply.audittrail().item() != item) continue;
            bool matches = status.empty();
            for (const auto& detail : reply.audittrail().detailslist().detailskeyvaluelist())
                matches = matches || (detail.key() == "Status" && detail.value() == status);
            found += matches ? 1 : 0;
        }
        return found;
    }

    int failedAttempts(const std::string& name) { return korvane::frontend::test::failedAttempts(*users, name); }

    static int count(const std::vector<int>& list, int value) {
        return static_cast<int>(std::count(list.begin(), list.end(), value));
    }

    void login(const QString& name, const QString& password) {
        typeInto(kUserField, name);
        typeInto(kPasswordField, password);
        tap(kLoginApply);
    }

private slots:
    void initTestCase() {
        char pattern[] = "/tmp/korvane-ui-session-e2e.XXXXXX";
        dir = ::mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/backend");
        // One korvane-ledgerd runs on the machine at a time: wait for another test's to end.
        QElapsedTimer clock;
        clock.start();
        bool listening = false;
        do {
            ledgerd = std::make_unique<ChildProcess>(
                KORVANE_LEDGERD_PATH, std::vector<std::string>{},
                korvane::testsupport::ledgerdEnvironment(dir + "/backend", database, pg, std::to_string(backendPort)));
            bool refused = false;
            for (int second = 0; second < 60 && !listening && !refused; ++second) {
                listening = ledgerd->waitFor("is listening on: localhost:", 1s);
                refused = ledgerd->output().find("Another instance") != std::string::npos;
            }
            if (!refused) break;
            ledgerd.reset();
            QTest::qWait(2000);
        } while (clock.elapsed() < 240000);
        QVERIFY2(listening, ledgerd ? ledgerd->output().c_str() : "korvane-ledgerd never got its lock");

        users = std::make_unique<korvane::gRPC::UsermanagementServiceClient>(target());
        const std::string admin = createUser("admin1", "Admin#11", korvane::constants::ROLE_ADMIN_ID, false);
        QVERIFY(!admin.empty());
        QVERIFY(!createUser("tech1", "Tech#111", korvane::constants::ROLE_LAB_TECHNICIAN_ID, false).empty());
        QVERIFY(!createUser("tech2", "Temp#222", korvane::constants::ROLE_LAB_TECHNICIAN_ID, true).empty());
        korvane::clients::ApplicationSettingsServiceClient settings(target());
        korvane::clients::ApplicationSettingsServiceClient::UserManagementSettingsResponse current;
        QVERIFY(settings.GetUserManagementSettings(&current));
        auto update = current.usermanagementsettings();
        update.set_enabled(true);
        update.mutable_header()->set_createdbyuseruuid(admin);
        proto::korvane::ds::status::RequestStatus set;
        QVERIFY(settings.UpdateUserManagementSettings(update, &set));
        QVERIFY2(set.successfull(), set.ShortDebugString().c_str());
        korvane::clients::ApplicationSettingsServiceClient::AuditTrailSettingsResponse trail;
        QVERIFY(settings.GetAuditTrailSettings(&trail));
        auto on = trail.audittrailsettings();
        on.set_audit_trail_activated(true);
        on.mutable_header()->set_createdbyuseruuid(admin);
        set.Clear();
        QVERIFY(settings.UpdateAuditTrailSettings(on, &set));
        QVERIFY2(set.successfull(), set.ShortDebugString().c_str());

        std::filesystem::create_directories(dir + "/panelui");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(dir + "/panelui"));
        environment.insert("KORVANE_LEDGERD_GRPC_PORT", QString::number(backendPort));
        QVERIFY2(panelui.start(environment), qPrintable(panelui.output()));
    }

    void cleanupTestCase() {
        panelui.stop();
        users.reset();
        if (ledgerd) {
            ledgerd->signal(SIGTERM);
            ledgerd->waitExit(20s);
        }
        ledgerd.reset();
        PgTestDatabase::runOnMaintenance(
            pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(database)));
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // One session story in order: the lock-out, a login and logout, a forced password change.
    void operatorsLogInChangePasswordsAndAreLockedOut() {
        QVERIFY2(screenShows("login-at-start", loginViewShown), qPrintable(panelui.output()));
        QVERIFY(!userShown(grabScreen()));

        // Three wrong passwords: two attempts left, one left, then the pause.
        login("tech1", "wrong-1");
        // The error under the password field names the attempts left (the pictures show it).
        const auto errorShown = [](const QImage& i) { return pixelsOf(i, kPasswordError, kError) > 50; };
        QVERIFY(screenShows("wrong-password-1", errorShown));
        QCOMPARE(failedAttempts("tech1"), 1);
        typeInto(kPasswordField, "wrong-2");
        // A new text clears the error; Apply shows it again.
        QVERIFY(screenShows("wrong-password-typed", [&errorShown](const QImage& i) { return !errorShown(i); }));
        tap(kLoginApply);
        QVERIFY(screenShows("wrong-password-2", errorShown));
        QCOMPARE(failedAttempts("tech1"), 2);
        typeInto(kPasswordField, "wrong-3");
        tap(kLoginApply);
        QVERIFY(screenShows("pause-popup", popupShown));
        QCOMPARE(failedAttempts("tech1"), 3);
        tap(kPopupOk);
        QVERIFY(screenShows("pause-closed", [](const QImage& i) { return !popupShown(i); }));
        // The right password meets the pause again.
        typeInto(kPasswordField, "Tech#111");
        tap(kLoginApply);
        QVERIFY(screenShows("pause-again", popupShown));
        QCOMPARE(count(events("tech1"), um::kLoginSuccess), 0);
        tap(kPopupOk);
        QVERIFY(screenShows("pause-closed-again", [](const QImage& i) { return !popupShown(i); }));

        // The administrator logs in and out.
        login("admin1", "Admin#11");
        QVERIFY(screenShows("admin-logged-in", [](const QImage& i) { return userShown(i) && !loginViewShown(i); }));
        settle();
        QCOMPARE(count(events("admin1"), um::kLoginSuccess), 1);
        tap(kLogout);
        QVERIFY(screenShows("admin-logged-out", [](const QImage& i) { return loginViewShown(i) && !userShown(i); }));
        QTRY_COMPARE_WITH_TIMEOUT(count(events("admin1"), um::kLogoutSuccess), 1, 10000);

        // A temporary password leads to the change, then to a login with the new one.
        QVERIFY(user("tech2").has_to_change_password());
        login("tech2", "Temp#222");
        QVERIFY(screenShows("forced-change", [](const QImage& i) {
            return pixelsOf(i, kChangeCancelArea, kWhite) > 3000 && pixelsOf(i, kChangeCancelArea, kActive) > 100;
        }));
        settle();
        typeInto(kOldField, "Temp#222");
        typeInto(kNewField, "Fresh#333");
        typeInto(kRepeatField, "Fresh#333");
        tap(kChangeApply);
        // The change is confirmed over the log-in view; its OK uncovers the view.
        QVERIFY(screenShows("after-change", [](const QImage& image) {
            if (loginViewShown(image)) return true;
            korvane::frontend::test::tap(kPopupOk);
            return false;
        }));
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(!user("tech2").has_to_change_password(), 10000);
        login("tech2", "Fresh#333");
        QVERIFY(screenShows("tech2-logged-in", [](const QImage& i) { return userShown(i) && !loginViewShown(i); }));
        QCOMPARE(count(events("tech2"), um::kPasswordChange) >= 1, true);
        QVERIFY(!user("tech2").has_to_change_password());
        // No QML warning on the way: every QML diagnostic names its document.
        QVERIFY2(!panelui.output().contains("qrc:/"), qPrintable(panelui.output()));
    }

    // A log-in while korvane-ledgerd is stopped: the screen keeps running behind the busy popup,
    // a tap meanwhile lands on nothing (the status bar's log-out, were it kept for the home screen),
    // and the log-in's trail entry is stored once when the backend goes on.
    void aLogInWhileTheBackendIsStoppedTakesNoTapElsewhere() {
        tap(kLogout);
        QVERIFY(screenShows("tech2-logged-out", [](const QImage& i) { return loginViewShown(i) && !userShown(i); }));
        settle();
        const int loginsBefore = trailEntries("User Management", "successful");
        typeInto(kUserField, "admin1");
        typeInto(kPasswordField, "Admin#11");
        ledgerd->signal(SIGSTOP);
        korvane::frontend::test::tap(kLoginApply);
        // The busy indicator turns: the GUI thread is not waiting on the backend.
        const QImage first = grabScreen();
        QVERIFY(screenShows("login-busy", [&first](const QImage& i) { return i != first; }, 3000));
        korvane::frontend::test::tap(kLogout);
        QTest::qWait(500);
        ledgerd->signal(SIGCONT);
        QVERIFY(screenShows("admin-logged-in-late", [](const QImage& i) { return userShown(i) && !loginViewShown(i); }));
        settle();
        QVERIFY2(userShown(grabScreen("admin-still-logged-in")), "a tap made while the log-in waited logged out");
        QTRY_COMPARE_WITH_TIMEOUT(trailEntries("User Management", "successful"), loginsBefore + 1, 20000);
        QTest::qWait(3000);  // an entry sent twice would show by now
        QCOMPARE(trailEntries("User Management", "successful"), loginsBefore + 1);
        QCOMPARE(trailEntries("Device started", ""), 1);
    }
};

QTEST_MAIN(SessionE2eTest)
#include "SessionE2eTest.moc"
