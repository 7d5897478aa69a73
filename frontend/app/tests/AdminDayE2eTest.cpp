// An administrator's rounds through the System drawer on the running stack: the real
// korvane-panelui under a private X server beside korvane-ledgerd (user management off unless a
// case switches it on), korvane-sysgovd on its stand-ins and the master service's stand-in. Taps
// and drags go through xdotool; the screen is read back from the X server.
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "TrailOnStack.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "constants/UserManagementDefaults.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

using korvane::frontend::test::grabScreen;
using korvane::frontend::test::settleScreen;
using korvane::frontend::test::switchTrailOn;
using korvane::frontend::test::typeInto;

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kSystemTile(471, 113), kDeviceSettingsTile(150, 130), kUserManagementTile(630, 130);
const QPoint kApiAccessTile(150, 330), kServiceTile(630, 330), kFooterBack(933, 515);
const QPoint kDateTimeTab(150, 163), kManualSwitch(943, 105), kTimeField(853, 330), kPopupApply(741, 551);
const QPoint kMessageOk(512, 474), kUserManagementSwitch(943, 55), kPopupOk(422, 474), kUserNameField(640, 140);
const QPoint kKeyboardCancel(933, 145), kSoftwareUpdateTab(150, 243), kFooterApply(753, 515);
// The grid's first row, a menu page's header beside its tabs, a form's fields.
const QRect kGridFirstRow(0, 30, 1024, 220), kPageHeader(300, 0, 724, 70), kFormArea(300, 60, 724, 420);
// The update's progress popup and the filled OK in its footer.
const QRect kUpdatePopup(132, 88, 760, 424), kUpdateOkArea(545, 445, 150, 40);
const QPoint kUpdateOk(620, 466);
const QColor kActive("#0085AD");
// The log-in view, the reset tab and the approval page with its fields, its reason line and Approve.
const QPoint kLoginUserField(512, 190), kLoginPasswordField(512, 320), kLoginApply(933, 515), kResetTab(150, 163);
const QPoint kApproverField(375, 186), kApproverPasswordField(375, 290), kApprove(753, 515);
const QRect kLoginApplyArea(860, 495, 140, 40), kApprovalHeader(0, 0, 1024, 70), kApprovalReason(0, 300, 1024, 80);
const QRect kApproveArea(680, 495, 150, 40), kApprovalError(40, 318, 700, 50), kConfirmationText(200, 100, 624, 400);
const QRect kApproverPasswordText(40, 265, 670, 40);
const QColor kError("#BF0D3E"), kText("#595959");

bool filled(const QImage& image, const QRect& area) {
    return korvane::frontend::test::pixelsOf(image, area, kActive, 30) > 3000;
}
bool loginViewShown(const QImage& image) { return filled(image, kLoginApplyArea); }
bool approveEnabled(const QImage& image) { return filled(image, kApproveArea); }

void drag(const QPoint& from, const QPoint& to) {
    const auto xdotool = [](const QStringList& arguments) { QProcess::execute("xdotool", arguments); };
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    for (int step = 1; step <= 12; ++step) {
        const QPoint at = from + (to - from) * step / 12;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    }
    // The finger rests before it lifts, so the drag does not end as a flick.
    QTest::qWait(200);
    xdotool({"mouseup", "1"});
}

}  // namespace

class AdminDayE2eTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServiceStack> stack;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    bool used = false;

    QString stick;

    // A user of the role whose password needs no change; its item id, empty when refused.
    std::string createUser(korvane::gRPC::UsermanagementServiceClient& users, const std::string& name,
                           const std::string& password, const std::string& role) {
        proto::korvane::ds::usermanagement::User user;
        user.mutable_header()->set_name(name);
        user.set_fullname(name);
        user.mutable_role_uuid()->set_itemuuid(role);
        user.set_password_plantext(password);
        user.set_has_to_change_password(false);
        proto::korvane::ds::common::CreateUpateResponse reply;
        if (!users.CreateUser(user, &reply) || !reply.status().successfull()) return {};
        return reply.itemversionuuidpair().itemuuid();
    }
    // User management and the audit trail switched on by the user of that id.
    bool switchAuditTrailOn(const std::string& by) { return switchTrailOn(stack->ledgerdTarget().toStdString(), by); }
    QString masterCalls() const {
        QFile record(stack->masterRecord());
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
    }

    bool startPanelui() {
        if (!panelui.start(stack->paneluiEnvironment())) return false;
        // The home screen, or the log-in page once user management is on.
        const auto ready = [] {
            const QImage screen = grabScreen();
            return korvane::frontend::test::homeTilesShown(screen) || loginViewShown(screen);
        };
        return korvane::frontend::test::eventually(ready, 60000) && korvane::frontend::test::awaitStill();
    }
    // A fresh interface on what the stack now holds.
    void restartPanelui() {
        panelui.stop();
        QVERIFY2(startPanelui(), qPrintable(panelui.output()));
        used = true;
    }
    // Each case begins on the home screen of a fresh interface.
    void freshScreen() {
        if (used) {
            panelui.stop();
            QVERIFY2(startPanelui(), qPrintable(panelui.output()));
        }
        used = true;
    }

private slots:
    void initTestCase() {
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        QString why;
        stack = ServiceStack::startWhenFree(why, true, {{}, false, {"A1=ph"}, "TimeUSec=Mon 2024-07-01 12:00:00 UTC\n"},
                                            [this](ServiceStack& fresh) {
                                                stick = fresh.addStick("update-stick");
                                                fresh.addMasterStandIn();
                                            });
        QVERIFY2(stack, qPrintable(why));
        QVERIFY2(startPanelui(), qPrintable(panelui.output()));
    }
    void cleanupTestCase() {
        korvane::frontend::test::keepPaneluiOutput("adminday-panelui.log", panelui.output());
        panelui.stop();
    }

    // Back on the API secrets list leaves the menu for the device-management grid.
    void apiAccessBackLeavesTheMenu() {
        freshScreen();
        korvane::frontend::test::ScreenSteps steps("e2e-api-access");
        steps.tap(kSystemTile, "grid", 1200);
        steps.tap(kApiAccessTile, "list", 1200);
        QVERIFY2(steps.shows("API Access", kPageHeader, "list"), "the API Access menu did not open");
        steps.tap(kFooterBack, "back", 1200);
        QVERIFY2(steps.shows("Device Settings", kGridFirstRow, "grid-again"), "Back left the list open");
    }

    // OK on "Time updated" closes the message and stays on the Date / Time page.
    void timeMessageOkStaysOnThePage() {
        freshScreen();
        korvane::frontend::test::ScreenSteps steps("e2e-time-ok");
        steps.tap(kSystemTile, "grid", 1200);
        steps.tap(kDeviceSettingsTile, "menu", 1200);
        steps.tap(kDateTimeTab, "date-time");
        steps.tap(kManualSwitch, "manual", 2500);
        steps.tap(kTimeField, "time-popup");
        steps.tap(kPopupApply, "time-updated", 1500);
        QVERIFY2(steps.shows("updated", QRect(200, 150, 624, 300), "message"), "no message after Apply");
        steps.tap(kMessageOk, "ok", 1200);
        QVERIFY2(steps.shows("Date", kPageHeader, "page-after-ok"), "OK left the Date / Time page");
    }

    // Device information shows the software version and the MAC address the network reports.
    void deviceInformationShowsVersionAndMac() {
        freshScreen();
        korvane::frontend::test::ScreenSteps steps("e2e-device-information");
        steps.tap(kSystemTile, "grid", 1200);
        steps.tap(kServiceTile, "service", 2500);
        const QImage rows = steps.shot("rows");
        const QString words = korvane::frontend::test::wordsIn(rows, QRect(300, 60, 724, 440));
        QVERIFY2(words.contains("MAC Address") && words.contains("Software Version"), qPrintable(words));
        // The values beside the two labels, each on one line.
        const QString mac = korvane::frontend::test::wordsIn(rows, QRect(650, 232, 370, 44), "7");
        const QString version = korvane::frontend::test::wordsIn(rows, QRect(650, 282, 370, 44), "7");
        QVERIFY2(mac.count(':') == 5, qPrintable("MAC: " + mac));
        QVERIFY2(!version.isEmpty(), "no software version");
    }

    // A vertical swipe on the keyboard page of a half-filled new-user form leaves drawer and form.
    void swipeOnTheKeyboardKeepsTheForm() {
        freshScreen();
        korvane::frontend::test::ScreenSteps steps("e2e-keyboard-swipe");
        steps.tap(kSystemTile, "grid", 1200);
        steps.tap(kUserManagementTile, "user-management", 1200);
        steps.tap(kUserManagementSwitch, "enable-confirm");
        steps.tap(kPopupOk, "first-admin-form", 1200);
        QVERIFY(typeInto(kUserNameField, "kept1"));
        steps.shot("filled");
        // The keyboard page again, swiped upwards from beside its keys as the drawer closes on the
        // grid; its Cancel then returns to the form.
        steps.tap(kUserNameField, "keyboard", 1200);
        drag({1012, 520}, {1012, 100});
        // Nothing is to change here: the pause gives a drawer that wrongly closes time to do so.
        settleScreen(1200);
        steps.shot("swiped");
        steps.tap(kKeyboardCancel, "keyboard-cancelled", 1200);
        const QImage kept = steps.shot("form-kept");
        const QString header = korvane::frontend::test::wordsIn(kept, QRect(310, 5, 400, 60), "7");
        QVERIFY2(header.contains("New user"), qPrintable("the form was thrown away: " + header));
        const QString name = korvane::frontend::test::wordsIn(kept, QRect(330, 115, 680, 52), "7");
        QVERIFY2(name.contains("kept"), qPrintable("the typed user name is gone: " + name));
    }

    // A package signed by the packing script, on the stick, is listed on the Software Update tab;
    // Apply and the confirmation install it through the updater, and the success is left again.
    void signedPackageFromTheStickIsInstalled() {
        QString why;
        QVERIFY2(stack->startUpdater(why), qPrintable(why));
        QVERIFY2(!stack->makeUpdatePackage(stick, "2.1.7", why).isEmpty(), qPrintable(why));
        restartPanelui();
        korvane::frontend::test::ScreenSteps steps("e2e-software-update");
        steps.tap(kSystemTile, "grid", 1200);
        steps.tap(kServiceTile, "service", 2500);
        steps.tap(kSoftwareUpdateTab, "software-update", 2000);
        QVERIFY2(steps.shows("2.1.7", kFormArea, "package-listed"), qPrintable(panelui.output().right(3000)));
        steps.tap(kFooterApply, "confirmation", 1200);
        QVERIFY2(steps.shows("confirm", QRect(200, 100, 624, 400), "confirmation-text"), "no confirmation after Apply");
        steps.tap(kPopupOk, "installing", 1500);
        QString outcome;
        korvane::frontend::test::eventually(
            [&] {
                outcome = korvane::frontend::test::wordsIn(korvane::frontend::test::grabScreen(), kUpdatePopup);
                return outcome.contains("Successfully installed") || outcome.contains("Failed");
            },
            60000);
        steps.shot("installed");
        QVERIFY2(outcome.contains("Successfully installed"), qPrintable(outcome));
        // The updater took the image.
        QFile record(stack->updaterRecord());
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QByteArray requests = record.readAll();
        QVERIFY2(requests.contains("\"path\":\"/upload\",\"name\":\"image-2.1.7.swu\"") && requests.contains("\"status\":200"),
                 requests.constData());
        // Off the instrument nothing reboots: once the countdown has run out, OK leaves the popup
        // for the tab again.
        QVERIFY2(korvane::frontend::test::eventually(
                     [] { return korvane::frontend::test::pixelsOf(grabScreen(), kUpdateOkArea, kActive, 30) > 3000; }, 30000),
                 "the success popup offers no OK");
        steps.tap(kUpdateOk, "left", 1500);
        QVERIFY2(korvane::frontend::test::pixelsOf(steps.shot("popup-gone"), kUpdateOkArea, kActive, 30) < 300,
                 "OK left the popup open");
        QVERIFY2(steps.shows("2.1.7", kFormArea, "tab-again"), "the Software Update tab is not shown again");
    }

    // With the audit trail on a factory reset waits for two approvers. A Guest, typed on the
    // on-screen keyboard, is refused for the missing permission; the same page then takes an
    // administrator, the second level another, and the reset reaches the master service.
    void aGuestApproverIsRefusedAndTheNextAccepted() {
        korvane::gRPC::UsermanagementServiceClient users(stack->ledgerdTarget().toStdString());
        const std::string admin = createUser(users, "admin1", "admin-2024", korvane::constants::ROLE_ADMIN_ID);
        QVERIFY(!admin.empty());
        QVERIFY(!createUser(users, "admin2", "second-2024", korvane::constants::ROLE_ADMIN_ID).empty());
        QVERIFY(!createUser(users, "admin3", "third-2024", korvane::constants::ROLE_ADMIN_ID).empty());
        QVERIFY(!createUser(users, "guest1", "guest-2024", korvane::constants::ROLE_GUEST_ID).empty());
        QVERIFY(switchAuditTrailOn(admin));
        restartPanelui();
        korvane::frontend::test::ScreenSteps steps("e2e-guest-approver");
        using korvane::frontend::test::eventually;
        using korvane::frontend::test::pixelsOf;
        using korvane::frontend::test::tapAndSettle;
        using korvane::frontend::test::tapKeysInto;
        const auto recent = [this] { return panelui.output().right(3000); };

        QVERIFY2(eventually([] { return loginViewShown(grabScreen()); }, 30000), qPrintable(recent()));
        QVERIFY(tapKeysInto(kLoginUserField, "admin1"));
        QVERIFY(tapKeysInto(kLoginPasswordField, "admin-2024"));
        korvane::frontend::test::tap(kLoginApply);
        QVERIFY2(eventually([] { return !loginViewShown(grabScreen()); }, 30000), "the log-in was refused");
        settleScreen();
        QVERIFY(tapAndSettle(kSystemTile));
        QVERIFY(tapAndSettle(kServiceTile));
        QVERIFY(tapAndSettle(kResetTab));
        steps.shot("reset-tab");
        QVERIFY(tapAndSettle(kFooterApply));
        QVERIFY2(steps.shows("continue", kConfirmationText, "reset-confirmation"), "no confirmation after Apply");
        QVERIFY(tapAndSettle(kPopupOk));
        QVERIFY2(steps.shows("First Level", kApprovalHeader, "level-1"), qPrintable(recent()));

        QVERIFY(tapKeysInto(kApproverField, "guest1"));
        QVERIFY(tapKeysInto(kApproverPasswordField, "guest-2024"));
        const QImage typed = steps.shot("guest-typed");
        QVERIFY2(approveEnabled(typed), "Approve is off with both fields filled");
        QVERIFY(pixelsOf(typed, kApproverPasswordText, kText, 30) > 30);
        korvane::frontend::test::tap(kApprove);
        QVERIFY2(steps.shows("required permission", kApprovalReason, "guest-refused"), qPrintable(recent()));
        // The password is not kept after a refusal: its field shows none, and Approve waits for it.
        const QImage refused = grabScreen();
        QVERIFY2(pixelsOf(refused, kApproverPasswordText, kText, 30) < 5, "the refused password still shows");
        QVERIFY(!approveEnabled(refused));
        QVERIFY(typeInto(kApproverField, "admin2"));
        QVERIFY(typeInto(kApproverPasswordField, "second-2024"));
        const QImage corrected = steps.shot("admin2-typed");
        QVERIFY2(approveEnabled(corrected), "Approve stays off after the refusal");
        QVERIFY2(pixelsOf(corrected, kApprovalError, kError, 30) < 5, "the refusal still shows");
        korvane::frontend::test::tap(kApprove);
        QVERIFY2(steps.shows("Second Level", kApprovalHeader, "level-2"), qPrintable(recent()));
        QVERIFY(masterCalls().isEmpty());

        QVERIFY(typeInto(kApproverField, "admin3"));
        QVERIFY(typeInto(kApproverPasswordField, "third-2024"));
        korvane::frontend::test::tap(kApprove);
        QVERIFY2(eventually([this] { return masterCalls().contains("\"rpc\":\"ResetDevice\""); }, 30000),
                 qPrintable(recent()));
        settleScreen();
        steps.shot("reset-sent");
        // Sent once, in the logged-in user's name.
        QCOMPARE(masterCalls().count("ResetDevice"), 1);
        QVERIFY2(masterCalls().contains(QString::fromStdString(admin)), qPrintable(masterCalls()));
        QVERIFY2(!panelui.output().contains("qrc:/"), qPrintable(recent()));
    }
};

QTEST_MAIN(AdminDayE2eTest)
#include "AdminDayE2eTest.moc"
