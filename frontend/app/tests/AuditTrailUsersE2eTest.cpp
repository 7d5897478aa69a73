// The audit trail's users and a refused system import on the running stack, in English and
// German: the real korvane-panelui under a private X server beside korvane-ledgerd with the trail
// on. The backend writes the entry of a system import it refuses; an entry an import left with the
// user it recorded (a user the database does not hold, written as the import writes it) names that
// user, marked so; a refused approval of a name no user holds shows the unknown user name, not what
// was typed; an item a client stored as markup lists as stored; read back from the screen by
// tesseract.
#include "TrailOnStack.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "constants/UserManagementDefaults.h"
#include "PgTestDatabase.h"
#include "dblayer/DbAuditTrail.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/DataTransferServiceClient.h"

#include <QtTest>

namespace {

namespace at = proto::korvane::ds::audittrail;
const char* const kPassword = "secret-1";
const QPoint kHome(47, 576), kSystemTile(471, 113), kAuditTrailTile(870, 130);
const QRect kRows(0, 56, 1024, 440);
const QPoint kNewestRow(600, 152);
const QRect kScreen(0, 0, 1024, 600);
const char* const kTypedAsName = "Tr0ub4dor.and.3";
// An item a client stored that Qt would read as markup.
const char* const kMarkupItem = "<b>Bold-Y7</b>";

}  // namespace

class AuditTrailUsersE2eTest : public QObject {
    Q_OBJECT

    korvane::frontend::test::PaneluiOnStack stack{QStringLiteral(KORVANE_PANELUI), "e2e-trail-users",
                                                  "trail-users-panelui.log"};
    std::string target() { return stack.target(); }
    QString output() { return stack.output(); }

    // An approval refused for a name no user holds (a password typed into the name's field); the
    // trail's newest entry.
    void refuseAnApprovalOfWhatWasTyped() {
        korvane::gRPC::UsermanagementServiceClient users(target());
        proto::korvane::ds::usermanagement::ApproverCredentials approver;
        approver.mutable_credentials()->set_username(kTypedAsName);
        approver.mutable_credentials()->set_password_plantext(kPassword);
        approver.set_operation("System database import");
        proto::korvane::ds::status::RequestStatus approval;
        QVERIFY(users.AuthenticateApprover(approver, &approval));
        QVERIFY(!approval.successfull());
    }

    // A client's entry whose item is markup.
    void logAMarkupItem() {
        AuditTrailManagementServiceClient trail(target());
        at::AuditTrail entry;
        entry.set_event(at::kUserLogin);
        entry.set_item(kMarkupItem);
        proto::korvane::ds::status::RequestStatus logged;
        QVERIFY(trail.LogAuditTrail(entry, &logged) && logged.successfull());
    }

    // A fresh interface in the language, logged in, on the audit trail's list.
    void openTrail(const std::string& language) {
        QVERIFY(korvane::frontend::test::setLanguageOnStack(target(), language));
        QVERIFY2(stack.restartPanelui(), qPrintable(output()));
        QVERIFY2(korvane::frontend::test::logInByTaps("admin1", kPassword), qPrintable(output()));
    }
    void tapToTheTrail(const QString& tag) {
        stack.screen.tap(kHome, tag + "-home", 1200);
        stack.screen.tap(kSystemTile, tag + "-system", 1500);
        stack.screen.tap(kAuditTrailTile, tag + "-audit-trail", 2500);
    }

    // The trail in the language; each text shows, the last in the details of the newest entry.
    void trailShows(const std::string& language, const QStringList& texts) {
        openTrail(language);
        refuseAnApprovalOfWhatWasTyped();
        const QString tag = QString::fromStdString(language);
        tapToTheTrail(tag);
        for (const QString& text : texts.mid(0, texts.size() - 1))
            QVERIFY2(stack.screen.shows(text, kRows, tag + "-rows"), qPrintable(text + "\n" + output().right(2000)));
        // The newest entry, the refused approval, with all its details.
        stack.screen.tap(kNewestRow, tag + "-refused-approval", 2000);
        QVERIFY2(stack.screen.shows(texts.last(), kScreen, tag + "-details"), qPrintable(output().right(2000)));
        QVERIFY2(!stack.screen.shows(kTypedAsName, kScreen, tag + "-details"), "what was typed as the name is not shown");
    }

private slots:
    void initTestCase() {
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        QString why;
        QVERIFY2(stack.start(why), qPrintable(why));
        QVERIFY(korvane::frontend::test::switchTrailOnWithAdministrator(target(), "admin1", kPassword));
        korvane::gRPC::UsermanagementServiceClient users(target());

        // A system import without its approvals, refused by the backend, which writes its entry.
        std::string admin;
        {
            proto::korvane::ds::common::UniqueIDListResponse all;
            QVERIFY(users.GetAllUsers(&all));
            for (const std::string& id : all.uuids()) {
                proto::korvane::ds::common::UniqueID unique;
                unique.set_uuid(id);
                proto::korvane::ds::common::GenericResponse stored;
                proto::korvane::ds::usermanagement::User user;
                if (users.GetASpecificUser(unique, &stored) && stored.data().UnpackTo(&user) &&
                    user.header().name() == "admin1")
                    admin = id;
            }
        }
        QVERIFY(!admin.empty());
        DataTransferServiceClient transfer(target());
        proto::korvane::ds::datatransfer::DataImportRequest request;
        request.set_datatype(proto::korvane::ds::common::kSystem);
        request.set_datalocation("/media/usb/System_Data_20261220_004500.json");
        request.set_useruuid(admin);
        proto::korvane::ds::datatransfer::DataTransferResponse refused;
        QVERIFY(transfer.ImportData(request, &refused));
        QVERIFY(!refused.status().successfull());

        // A log-in an earlier import left with the user it recorded, whom this database lacks: written
        // into the database as an import writes it, since no client may name that user.
        at::AuditTrail login;
        login.set_event(at::kUserLogin);
        login.set_item("User Management");
        const QString connection = "carried-over-entry";
        {
            korvane::dblayer::DbAuditTrail trail(std::make_unique<QSqlDatabase>(korvane::testsupport::openConnection(
                korvane::testsupport::PgServer::fromEnvironment(), stack.database(), connection)));
            proto::korvane::ds::status::RequestStatus logged;
            trail.LogImportAuditTrail(login, "Bob Builder (bob)", &logged);
            QVERIFY2(logged.successfull(), logged.error().text().c_str());
        }
        QSqlDatabase::removeDatabase(connection);
    }
    void cleanupTestCase() { stack.stop(); }

    void theTrailInEnglish() {
        trailShows("en_US_develop", {"Bob Builder", "(not in database)", "System Import Refused", "unknown user name"});
    }
    void theTrailInGerman() {
        trailShows("de_DE", {"Bob Builder", "(nicht in Datenbank)", "Systemdatenimport", "unbekannter Benutzername"});
    }
    // A client's entry whose item is markup lists as stored.
    void aMarkupItemListsAsStored() {
        openTrail("en_US_develop");
        logAMarkupItem();
        tapToTheTrail("markup");
        QVERIFY2(stack.screen.shows(kMarkupItem, kRows, "markup-rows"), qPrintable(output().right(2000)));
    }
};

QTEST_MAIN(AuditTrailUsersE2eTest)
#include "AuditTrailUsersE2eTest.moc"
