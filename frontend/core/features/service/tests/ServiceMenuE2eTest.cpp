// The service menu on the running stack: korvane-ledgerd on a fresh test database with user
// management and the audit trail on, beside korvane-keystone-sim, which records what reaches the
// master service, and the real korvane-panelui on a private X server. Taps and typing go through
// xdotool; the screen is read back from the X server.
#include "frontend/app/tests/ScreenProbe.h"
#include "LedgerdEnvironment.h"
#include "ChildProcess.h"
#include "ListeningSockets.h"
#include "PgTestDatabase.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "constants/UserManagementDefaults.h"
#include "korvane_datastructures_devicereset.pb.h"
#include "simulator/keystone/tests/KeystoneCalls.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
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

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kUserField(512, 190), kPasswordField(512, 320), kLoginApply(933, 515);
// Several controls share a point: kApply and kApprove are both (753, 515). Which of them a tap
// hits depends on the page on screen, so the order of the steps and the waits between them decide
// what a tap means.
const QPoint kSystemTile(471, 113), kServiceTile(630, 330), kResetTab(150, 163);
const QPoint kApply(753, 515), kPopupOk(422, 474), kPermissionOk(512, 462);
const QPoint kApproverField(375, 186), kApproverPasswordField(375, 290), kApprove(753, 515);
const QRect kSystemIdRow(640, 332, 380, 44), kApprovalError(40, 318, 700, 50), kInformationTabArea(0, 50, 300, 60),
    kResetTabArea(0, 130, 300, 60);
const QColor kText("#595959"), kError("#BF0D3E"), kActive("#0085AD");

// Uses the same last argument for every count, so the pixel thresholds in the tests can be
// compared with one another.
int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    return korvane::frontend::test::pixelsOf(image, area, colour, 30);
}
// Waits for the text-entry page to open and to close again.
void typeInto(const QPoint& field, const QString& text) {
    // Only a warning: the test goes on, and a later check on the screen or on the recorded calls
    // has to notice the lost text.
    if (!korvane::frontend::test::typeInto(field, text)) qWarning("the text-entry page never opened");
}

}  // namespace

// Three processes are chained by ports: the simulator of the master service listens first, the
// backend is told the simulator's port, and the panel UI is told the backend's. cleanupTestCase
// ends them in the opposite order, so no process loses the one it talks to while it still runs.
class ServiceMenuE2eTest : public QObject {
    Q_OBJECT

private:
    std::string dir;
    // Both ports are chosen before any process starts, because each is given to one process to
    // listen on and to another to connect to.
    uint16_t backendPort = korvane::testsupport::freeLoopbackPort();
    uint16_t masterPort = korvane::testsupport::freeLoopbackPort();
    PgServer pg = PgServer::fromEnvironment();
    // The process id keeps the databases of test runs going on at the same time apart.
    std::string database = "t_ui_service_menu_e2e_" + std::to_string(::getpid());
    std::unique_ptr<ChildProcess> keystone;
    std::unique_ptr<ChildProcess> ledgerd;
    std::unique_ptr<korvane::gRPC::UsermanagementServiceClient> users;
    QProcess panelui;
    QString paneluiOutput;
    std::string adminUuid;
    int step = 0;
    // The screen before the last tap. A null image means that no tap is waiting for its settle().
    QImage beforeTap;

    std::string target() const { return "127.0.0.1:" + std::to_string(backendPort); }
    std::string recordPath() const { return dir + "/master-calls.jsonl"; }

    // Gathers output while it waits and searches all of it, so a text that came before the call
    // counts too. Returns false at the time limit or as soon as the process is no longer running.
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
    // Taps; the next settle waits for the screen to change from what it showed before.
    void tap(const QPoint& at) {
        // Taken before the tap, because a later picture could already show the reaction, and
        // settle() would then wait for a change that has passed.
        beforeTap = grabScreen();
        korvane::frontend::test::tap(at);
    }
    // Waits until the screen has changed since the last tap (at most two seconds) and stands
    // still, and keeps a numbered picture.
    void settle(const QString& name) {
        // Without a pending tap there is no picture to differ from, so only a screen that stands
        // still is awaited.
        if (beforeTap.isNull())
            korvane::frontend::test::awaitStill();
        else
            korvane::frontend::test::awaitChangeAndStill(beforeTap, 2000);
        // Cleared so that a second settle() in a row does not compare with an outdated picture.
        beforeTap = QImage();
        // The running number has two digits: step 4 named "service-menu" is kept as
        // "04-service-menu".
        grabScreen(QStringLiteral("%1-%2").arg(++step, 2, 10, QLatin1Char('0')).arg(name));
    }
    // Polls every 250 ms and lets the event loop run in between. The check may be called many
    // times, so it must not change anything.
    bool eventually(const std::function<bool()>& check, int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (check()) return true;
            QTest::qWait(250);
        }
        // One last look, so that a condition met during the final pause still counts.
        return check();
    }
    // Returns the new user's id, or an empty text if the call failed or the backend refused it;
    // the callers test for empty.
    std::string createUser(const std::string& name, const std::string& password, const std::string& role) {
        um::User user;
        user.mutable_header()->set_name(name);
        user.set_fullname(name);
        user.mutable_role_uuid()->set_itemuuid(role);
        user.set_password_plantext(password);
        // The tests log in with this very password, so the account must not ask for a new one
        // first.
        user.set_has_to_change_password(false);
        common::CreateUpateResponse reply;
        if (!users->CreateUser(user, &reply) || !reply.status().successfull()) return {};
        return reply.itemversionuuidpair().itemuuid();
    }
    // The device resets that reached the master service's stand-in.
    std::vector<proto::korvane::ds::devicereset::DeviceResetRequest> resetCalls() const {
        std::vector<proto::korvane::ds::devicereset::DeviceResetRequest> resets;
        // The record is read again on each call, which lets eventually() poll this method. Calls
        // of other kinds are passed over.
        for (const auto& call : korvane::sim::keystone::test::recordedCalls(recordPath()))
            if (call.rpc == "ResetDevice")
                resets.push_back(
                    korvane::sim::keystone::test::recordedRequest<proto::korvane::ds::devicereset::DeviceResetRequest>(call));
        return resets;
    }
    void login(const QString& name, const QString& password) {
        typeInto(kUserField, name);
        typeInto(kPasswordField, password);
        // The password check takes a while; the login view stays as it is until it answers.
        const QImage typed = grabScreen();
        tap(kLoginApply);
        // Any difference from the filled-in form ends the wait, at the latest after 30 seconds.
        // The result is not used here; the caller's settle() and checks follow.
        eventually([&typed] { return grabScreen() != typed; }, 30000);
    }
    // Ends with a pending tap, so the caller's settle() waits for the answer to this approval.
    void approve(const QString& name, const QString& password) {
        typeInto(kApproverField, name);
        typeInto(kApproverPasswordField, password);
        tap(kApprove);
    }
    // Needs a logged-in user on the start page. Each tap aims at a control of the page that the
    // tap before it opened, hence the settle() after each one.
    void openReset() {
        tap(kSystemTile);
        settle("system-drawer");
        tap(kServiceTile);
        settle("service-menu");
        tap(kResetTab);
        settle("reset-tab");
    }

private slots:
    void initTestCase() {
        // mkdtemp() replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/korvane-ui-service-menu-e2e.XXXXXX";
        dir = ::mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/backend");
        // Started and awaited first, so that the master port already answers when the backend
        // comes up.
        keystone = std::make_unique<ChildProcess>(
            KORVANE_KEYSTONE_SIM_PATH,
            std::vector<std::string>{"--listen", "127.0.0.1:" + std::to_string(masterPort), "--record", recordPath()},
            std::map<std::string, std::string>{});
        QVERIFY2(keystone->waitFor("listening on", 30s), keystone->output().c_str());

        auto environment = korvane::testsupport::ledgerdEnvironment(dir + "/backend", database, pg, std::to_string(backendPort));
        environment["KORVANE_KEYSTONED_GRPC_PORT"] = std::to_string(masterPort);
        QElapsedTimer clock;
        clock.start();
        bool listening = false;
        // If another instance holds the lock, the backend says so and is started again after two
        // seconds, for up to 240 seconds. Any other result leaves the loop, be it a listening
        // backend or a minute without either message.
        do {
            ledgerd = std::make_unique<ChildProcess>(KORVANE_LEDGERD_PATH, std::vector<std::string>{}, environment);
            bool refused = false;
            for (int second = 0; second < 60 && !listening && !refused; ++second) {
                listening = ledgerd->waitFor("is listening on: localhost:", 1s);
                refused = ledgerd->output().find("Another instance") != std::string::npos;
            }
            if (!refused) break;
            // Leaves a null pointer if the time runs out on a refusal, which the message of the
            // check below allows for.
            ledgerd.reset();
            QTest::qWait(2000);
        } while (clock.elapsed() < 240000);
        QVERIFY2(listening, ledgerd ? ledgerd->output().c_str() : "korvane-ledgerd never got its lock");

        users = std::make_unique<korvane::gRPC::UsermanagementServiceClient>(target());
        // The id of this user is kept because both settings changes name it as their author, and
        // the reset that arrives at the end must carry it.
        adminUuid = createUser("admin1", "Admin#11", korvane::constants::ROLE_ADMIN_ID);
        QVERIFY(!adminUuid.empty());
        QVERIFY(!createUser("tech1", "Tech#111", korvane::constants::ROLE_LAB_TECHNICIAN_ID).empty());
        // Two more admins are needed: a reset takes two approvals, the requester may give neither,
        // and the first approver may not give the second.
        QVERIFY(!createUser("admin2", "Admin#22", korvane::constants::ROLE_ADMIN_ID).empty());
        QVERIFY(!createUser("admin3", "Admin#33", korvane::constants::ROLE_ADMIN_ID).empty());
        QVERIFY(!createUser("guest1", "Guest#11", korvane::constants::ROLE_GUEST_ID).empty());
        korvane::clients::ApplicationSettingsServiceClient settings(target());
        korvane::clients::ApplicationSettingsServiceClient::UserManagementSettingsResponse current;
        QVERIFY(settings.GetUserManagementSettings(&current));
        // Starts from the settings just read and changes single fields, so the others go back as
        // they came.
        auto management = current.usermanagementsettings();
        management.set_enabled(true);
        management.mutable_header()->set_createdbyuseruuid(adminUuid);
        proto::korvane::ds::status::RequestStatus status;
        QVERIFY(settings.UpdateUserManagementSettings(management, &status));
        // The call returning true only means that an answer came; whether the backend accepted the
        // change is in the status.
        QVERIFY2(status.successfull(), status.ShortDebugString().c_str());
        korvane::clients::ApplicationSettingsServiceClient::AuditTrailSettingsResponse trail;
        QVERIFY(settings.GetAuditTrailSettings(&trail));
        auto activation = trail.audittrailsettings();
        activation.set_audit_trail_activated(true);
        activation.mutable_header()->set_createdbyuseruuid(adminUuid);
        QVERIFY(settings.UpdateAuditTrailSettings(activation, &status));
        QVERIFY2(status.successfull(), status.ShortDebugString().c_str());

        std::filesystem::create_directories(dir + "/panelui");
        QProcessEnvironment paneluiEnvironment = QProcessEnvironment::systemEnvironment();
        // Whatever the UI writes below its home directory lands in the temporary directory, which
        // cleanupTestCase removes.
        paneluiEnvironment.insert("HOME", QString::fromStdString(dir + "/panelui"));
        paneluiEnvironment.insert("QT_QPA_PLATFORM", "xcb");
        // Qt Quick then draws without a GPU, which a private X server need not offer.
        paneluiEnvironment.insert("QT_QUICK_BACKEND", "software");
        paneluiEnvironment.insert("KORVANE_LEDGERD_GRPC_PORT", QString::number(backendPort));
        panelui.setProcessEnvironment(paneluiEnvironment);
        panelui.setWorkingDirectory(QFileInfo(KORVANE_PANELUI).absolutePath());
        // One stream holds everything, so the ready line, a lock refusal and QML messages can all
        // be searched for in paneluiOutput.
        panelui.setProcessChannelMode(QProcess::MergedChannels);
        clock.restart();
        bool ready = false;
        do {
            // Emptied for each attempt, or the refusal of the last one would be found again.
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
        // Collects the remaining output for at most 200 ms before it is written to the log; the
        // text itself is not expected to appear.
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
        if (keystone) {
            keystone->signal(SIGTERM);
            keystone->waitExit(10s);
        }
        keystone.reset();
        // Postgres cannot drop the database a session is connected to, so this runs on the
        // maintenance one. FORCE ends sessions that are still open, which would otherwise block
        // the drop.
        PgTestDatabase::runOnMaintenance(
            pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(database)));
        // With an error code remove_all() does not throw, so a file left behind cannot fail the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // admin1 opens the service menu and resets the device, approved by admin2 and then admin3; a
    // technician lacks "Service - Reset" and cannot approve.
    void aFactoryResetApprovedTwiceReachesTheMasterService() {
        settle("login");
        login("admin1", "Admin#11");
        settle("logged-in");
        openReset();
        // A point inside kInformationTabArea: the test leaves the Reset tab, looks at the device
        // information and comes back.
        tap(QPoint(150, 83));
        settle("device-information");
        // More than 30 pixels in the text colour show that a value is drawn in the row. It is
        // polled because the value may come after the page.
        QVERIFY2(eventually([] { return pixelsOf(grabScreen(), kSystemIdRow, kText) > 30; }), qPrintable(paneluiOutput));
        tap(kResetTab);
        settle("reset");
        tap(kApply);
        settle("reset-confirmation");
        tap(kPopupOk);
        settle("approval-level-1");

        // The logged-in user cannot approve the own reset.
        approve("admin1", "Admin#11");
        settle("approval-refused");
        // A refusal is recognised by the error colour in this area, not by its wording.
        QVERIFY(eventually([] { return pixelsOf(grabScreen(), kApprovalError, kError) > 30; }));
        approve("tech1", "Tech#111");
        settle("approval-without-permission");
        QVERIFY(eventually([] { return pixelsOf(grabScreen(), kApprovalError, kError) > 30; }));
        approve("admin2", "Admin#22");
        settle("approval-level-2");
        approve("admin2", "Admin#22");
        settle("approval-level-2-refused");
        // One valid approval has been given by now and the second attempt by the same admin was
        // refused, so nothing may have been sent.
        QVERIFY(resetCalls().empty());
        approve("admin3", "Admin#33");
        settle("reset-sent");
        QVERIFY2(eventually([this] { return resetCalls().size() == 1; }), qPrintable(paneluiOutput));
        const auto reset = resetCalls().front();
        QCOMPARE(reset.resettype(), proto::korvane::ds::devicereset::kFactoryReset);
        // The reset runs under the user who asked for it, not under one of the approvers.
        QCOMPARE(reset.useruuid(), adminUuid);
        // QML messages name their source with a qrc:/ address, so this demands that none were
        // printed up to here.
        QVERIFY2(!paneluiOutput.contains("qrc:/"), qPrintable(paneluiOutput));
    }

    // A Guest lacks "Service - Reset": the tab shows the permission popup, which its OK closes,
    // and nothing is sent.
    void aGuestIsRefusedTheResetTab() {
        settle("guest-login");
        login("guest1", "Guest#11");
        settle("guest");
        openReset();
        // The area has 160 x 52 = 8320 pixels, of which more than 3000 must have the button's
        // colour.
        QVERIFY(pixelsOf(grabScreen(), QRect(432, 436, 160, 52), kActive) > 3000);  // the popup's OK
        tap(kPermissionOk);
        settle("guest-permission-closed");
        // The device information stays loaded: its tab keeps the highlight, the Reset tab gets none.
        const QImage screen = grabScreen();
        // Each tab area has 300 x 60 = 18000 pixels. A highlighted tab passes 3000 of them, while
        // the limit of 100 for the other leaves room for a few similar pixels.
        QVERIFY(pixelsOf(screen, kInformationTabArea, kActive) > 3000);
        QVERIFY(pixelsOf(screen, kResetTabArea, kActive) < 100);
        // With the popup closed, a tap where Apply lies on the reset page must not start a reset
        // either.
        tap(kApply);
        settle("guest-reset-tab-after-apply");
        QVERIFY(resetCalls().empty());
    }
};

QTEST_MAIN(ServiceMenuE2eTest)
#include "ServiceMenuE2eTest.moc"
