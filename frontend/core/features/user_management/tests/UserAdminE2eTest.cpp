// User administration on the running stack: korvane-ledgerd on a fresh test database (user
// management off, no user) and the real korvane-panelui on a private X server. Taps and typing go
// through xdotool; the screen is read back from the X server, and the backend says what was done.
#include "frontend/app/tests/ScreenProbe.h"
#include "LedgerdEnvironment.h"
#include "ChildProcess.h"
#include "ListeningSockets.h"
#include "PgTestDatabase.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>

using namespace std::chrono_literals;
using korvane::testing::ChildProcess;
using korvane::testsupport::PgServer;
using korvane::testsupport::PgTestDatabase;
namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;
namespace at = proto::korvane::ds::audittrail;

namespace {

using korvane::frontend::test::grabScreen;

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kSystemTile(471, 113), kUserManagementTile(630, 130), kAuditTrailTile(870, 130);
const QPoint kTabRoles(150, 244);
const QPoint kSwitch(943, 55), kPopupOk(422, 474), kActivationApply(422, 464), kInfoOk(512, 474);
const QPoint kUserNameField(640, 140), kFullNameField(640, 264), kPasswordField(640, 475);
const QPoint kFormApply(753, 515), kBack(933, 515), kHeaderAdd(984, 35), kRoleNameField(640, 140);
const QPoint kStartCalRow(500, 196), kHistoryRowAtEnd(500, 299);
const QRect kStatusUser(260, 556, 300, 40);
const QColor kText("#595959");

int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    return korvane::frontend::test::pixelsOf(image, area, colour, 30);
}
void xdotool(const QStringList& arguments) { QProcess::execute("xdotool", arguments); }
void tap(const QPoint& at) {
    korvane::frontend::test::tap(at);
    QTest::qWait(400);
}
void typeInto(const QPoint& field, const QString& text) {
    tap(field);
    QTest::qWait(500);
    xdotool({"key", "ctrl+a", "BackSpace"});
    xdotool({"type", "--delay", "30", text});
    xdotool({"key", "Return"});
    QTest::qWait(500);
}

}  // namespace

class UserAdminE2eTest : public QObject {
    Q_OBJECT

private:
    std::string dir;
    uint16_t backendPort = korvane::testsupport::freeLoopbackPort();
    PgServer pg = PgServer::fromEnvironment();
    std::string database = "t_ui_user_admin_e2e_" + std::to_string(::getpid());
    std::unique_ptr<ChildProcess> ledgerd;
    std::unique_ptr<korvane::gRPC::UsermanagementServiceClient> users;
    QProcess panelui;
    QString paneluiOutput;
    int step = 0;

    std::string target() const { return "127.0.0.1:" + std::to_string(backendPort); }

    bool waitForPanelui(const QString& text, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && panelui.state() != QProcess::NotRunning) {
            panelui.waitForReadyRead(50);
            paneluiOutput += QString::fromUtf8(panelui.readAll());
            if (paneluiOutput.contains(text)) return true;
        }
        return false;
    }

    // Waits until two grabs in a row agree, then keeps the picture under the step's name.
    void settle(const QString& name) {
        QElapsedTimer clock;
        clock.start();
        QImage last = grabScreen();
        while (clock.elapsed() < 20000) {
            QTest::qWait(400);
            const QImage next = grabScreen();
            if (next == last) break;
            last = next;
        }
        grabScreen(QStringLiteral("%1-%2").arg(++step, 2, 10, QLatin1Char('0')).arg(name));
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

    um::User user(const std::string& name) {
        um::UserCredentials credentials;
        credentials.set_username(name);
        common::GenericResponse ids;
        users->GetIdsOfSpecificUserByUserName(credentials, &ids);
        common::ItemVersionUuidPair pair;
        ids.data().UnpackTo(&pair);
        common::UniqueID id;
        id.set_uuid(pair.itemuuid());
        common::GenericResponse reply;
        users->GetASpecificUser(id, &reply);
        um::User found;
        if (reply.has_data()) reply.data().UnpackTo(&found);
        return found;
    }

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

    bool managementOn() {
        korvane::clients::ApplicationSettingsServiceClient settings(target());
        korvane::clients::ApplicationSettingsServiceClient::UserManagementSettingsResponse reply;
        return settings.GetUserManagementSettings(&reply) && reply.usermanagementsettings().enabled();
    }
    bool auditTrailOn() {
        korvane::clients::ApplicationSettingsServiceClient settings(target());
        korvane::clients::ApplicationSettingsServiceClient::AuditTrailSettingsResponse reply;
        return settings.GetAuditTrailSettings(&reply) && reply.audittrailsettings().audit_trail_activated();
    }
    // Every entry the backend lists.
    std::vector<at::AuditTrail> auditEntries() {
        AuditTrailManagementServiceClient audit(target());
        at::AuditTrailFilters filters;
        filters.set_datafrom("2000-01-01T00:00:00+0000");
        filters.set_datato("2100-01-01T00:00:00+0000");
        at::UniqueAuditTrailListResponse ids;
        audit.GetFilterAuditTrails(filters, &ids);
        std::vector<at::AuditTrail> entries;
        for (const auto& id : ids.uniqueaudittrail()) {
            common::UniqueID request;
            request.set_uuid(id.uuid());
            at::AuditTrailResponse reply;
            if (audit.GetASpecificAuditTrail(request, &reply) && reply.status().successfull())
                entries.push_back(reply.audittrail());
        }
        return entries;
    }

private slots:
    void initTestCase() {
        char pattern[] = "/tmp/korvane-ui-user-admin-e2e.XXXXXX";
        dir = ::mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/backend");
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
        QVERIFY(!managementOn());

        std::filesystem::create_directories(dir + "/panelui");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(dir + "/panelui"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_QUICK_BACKEND", "software");
        environment.insert("KORVANE_LEDGERD_GRPC_PORT", QString::number(backendPort));
        panelui.setProcessEnvironment(environment);
        panelui.setWorkingDirectory(QFileInfo(KORVANE_PANELUI).absolutePath());
        panelui.setProcessChannelMode(QProcess::MergedChannels);
        clock.restart();
        bool ready = false;
        do {
            paneluiOutput.clear();
            panelui.start(KORVANE_PANELUI, {"--config", "/nonexistent/panelui.json"});
            ready = waitForPanelui("Orvel Trellium Tessaro Frontend is ready", 30000);
            if (ready || !paneluiOutput.contains("Another instance")) break;
            panelui.waitForFinished(5000);
            QTest::qWait(2000);
        } while (clock.elapsed() < 240000);
        QVERIFY2(ready, qPrintable(paneluiOutput));
    }

    void cleanupTestCase() {
        waitForPanelui("no such line", 200);
        QFile log(qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath()) + "/panelui.log");
        if (log.open(QIODevice::WriteOnly)) log.write(paneluiOutput.toUtf8());
        if (panelui.state() != QProcess::NotRunning) {
            panelui.terminate();
            panelui.waitForFinished(20000);
        }
        users.reset();
        if (ledgerd) {
            ledgerd->signal(SIGTERM);
            ledgerd->waitExit(20s);
        }
        ledgerd.reset();
        PgTestDatabase::runOnMaintenance(
            pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(database)));
        std::error_code ignored;
        // The interface's own logs go with the pictures.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir + "/panelui", ignored))
            if (entry.path().extension() == ".log")
                std::filesystem::copy_file(entry.path(),
                                           qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath()).toStdString() +
                                               "/" + entry.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing, ignored);
        std::filesystem::remove_all(dir, ignored);
    }

    // One administration story in order: the first administrator, the audit trail switched on, a
    // role with two permissions, and the trail of it.
    void anAdministratorSetsUpUsersRolesAndTheAuditTrail() {
        settle("home");
        tap(kSystemTile);
        settle("system-drawer");
        tap(kUserManagementTile);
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
        QVERIFY2(eventually([this] { return managementOn(); }), qPrintable(paneluiOutput));
        const um::User admin = user("admin1");
        QCOMPARE(admin.header().name(), std::string("admin1"));
        QVERIFY(!admin.has_to_change_password());
        QVERIFY(eventually([] { return pixelsOf(grabScreen(), kStatusUser, kText) > 30; }));

        // The audit trail, switched on from its tile while user management is on.
        tap(kBack);
        settle("grid");
        tap(kAuditTrailTile);
        settle("activation-popup");
        tap(kActivationApply);
        settle("activation-message");
        QVERIFY(eventually([this] { return auditTrailOn(); }));
        tap(kInfoOk);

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
            QTest::qWait(300);
            xdotool({"mouseup", "1"});
            QTest::qWait(600);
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
        QVERIFY2(!paneluiOutput.contains("qrc:/"), qPrintable(paneluiOutput));
    }
};

QTEST_MAIN(UserAdminE2eTest)
#include "UserAdminE2eTest.moc"
