// The log-in page's refusals on the running stack, in German and English: the real korvane-panelui
// under a private X server beside korvane-ledgerd with user management on. A user blocked by failed
// log-ins, one an administrator locked and a name no user holds are each told apart, read back
// from the screen by tesseract.
#include "TrailOnStack.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "constants/UserManagementDefaults.h"

#include <QtTest>

namespace {

namespace um = proto::korvane::ds::usermanagement;

const QRect kUserFieldArea(0, 100, 1024, 200);
const char* const kPassword = "secret-1";

}  // namespace

class LoginTextsE2eTest : public QObject {
    Q_OBJECT

    korvane::frontend::test::PaneluiOnStack stack{QStringLiteral(KORVANE_PANELUI), "e2e-login-texts",
                                                  "login-texts-panelui.log"};
    std::string target() { return stack.target(); }
    QString output() { return stack.output(); }

    // A user of the Admin role with the flags applied after its creation (user management off).
    void createUser(const std::string& name, void (*change)(um::User&)) {
        korvane::gRPC::UsermanagementServiceClient users(target());
        um::User user;
        user.mutable_header()->set_name(name);
        user.set_fullname(name);
        user.mutable_role_uuid()->set_itemuuid(korvane::constants::ROLE_ADMIN_ID);
        user.set_password_plantext(kPassword);
        user.set_has_to_change_password(false);
        proto::korvane::ds::common::CreateUpateResponse created;
        QVERIFY(users.CreateUser(user, &created) && created.status().successfull());
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(created.itemversionuuidpair().itemuuid());
        proto::korvane::ds::common::GenericResponse stored;
        QVERIFY(users.GetASpecificUser(id, &stored) && stored.data().UnpackTo(&user));
        change(user);
        proto::korvane::ds::common::CreateUpateResponse updated;
        QVERIFY2(users.UpdateUser(user, &updated) && updated.status().successfull(), updated.DebugString().c_str());
    }
    // A fresh interface's log-in page filled by taps; true when the text then shows by the field.
    bool refusalShows(const QString& name, const QString& text, const QString& shot) {
        return stack.restartPanelui() && korvane::frontend::test::tapLogIn(name, kPassword) &&
               stack.screen.shows(text, kUserFieldArea, shot);
    }
    void refusalsIn(const std::string& language, const QStringList& texts) {
        QVERIFY(korvane::frontend::test::setLanguageOnStack(target(), language));
        const QString tag = QString::fromStdString(language);
        QVERIFY2(refusalShows("blockiert1", texts[0], tag + "-blocked"), qPrintable(output()));
        QVERIFY2(refusalShows("gesperrt1", texts[1], tag + "-locked"), qPrintable(output()));
        QVERIFY2(refusalShows("niemand1", texts[2], tag + "-unknown"), qPrintable(output()));
    }

private slots:
    void initTestCase() {
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        QString why;
        QVERIFY2(stack.start(why), qPrintable(why));
        createUser("blockiert1", [](um::User& user) { user.set_is_blocked(true); });
        createUser("gesperrt1", [](um::User& user) { user.set_is_locked(true); });
        QVERIFY(korvane::frontend::test::switchTrailOnWithAdministrator(target(), "admin1", kPassword));
    }

    void cleanupTestCase() { stack.stop(); }

    void blockedLockedAndUnknownInGerman() {
        refusalsIn("de_DE", {"Benutzer ist blockiert", "Benutzer ist gesperrt", "Benutzernamen eingeben"});
    }
    void blockedLockedAndUnknownInEnglish() {
        refusalsIn("en_US_develop", {"User is blocked", "User is locked", "valid username"});
    }
};

QTEST_MAIN(LoginTextsE2eTest)
#include "LoginTextsE2eTest.moc"
