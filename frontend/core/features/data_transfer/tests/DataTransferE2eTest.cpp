// Data transfer on the running stack: the real korvane-panelui under a private X server beside
// korvane-sysgovd on its stand-ins with a stick below its USB base, korvane-ledgerd storing into
// it and korvane-keystone-sim in place of the master service (which records what reaches it).
// Taps and typing go through xdotool; the screen is read back with tesseract, the results from
// the stick, the services and the stand-in's record.
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/ScreenSteps.h"
#include "frontend/app/tests/ServiceStack.h"
#include "frontend/app/tests/TrailOnStack.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/SystemServiceClient.h"
#include "clients/UsermanagementServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "StoredSettingPayload.h"
#include "constants/UserManagementDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace common = proto::korvane::ds::common;

namespace {

using korvane::frontend::test::lineWith;
using korvane::frontend::test::scrollPageDown;
using korvane::frontend::test::typeInto;

// Where the controls lie on the 1024 x 600 window at the X server's origin. The menus keep their
// tabs left of x 300 and show their pages right of it.
const QPoint kHome(47, 576), kSystemTile(471, 114), kDataTransferTile(390, 330), kCommunicationTile(390, 130);
const QPoint kSystemBackupTab(150, 83), kLogExportTab(150, 243), kStoragePathTab(150, 163);
const QPoint kFirstBox(803, 110), kSecondBox(803, 190), kThirdBox(803, 270);
const QPoint kStartBackup(572, 515), kApply(753, 515), kHeaderAdd(984, 35);
// The Ok of a popup that has no Cancel, and the Ok beside a Cancel.
const QPoint kOkAlone(512, 462), kOkBesideCancel(422, 474);
const QRect kScreen(0, 0, 1024, 552), kPage(300, 0, 724, 552);
// The storage path form (on the whole window) with its first fields, and how far below its
// caption a field is tapped.
const QPoint kNameField(660, 130), kServerField(660, 270), kPathField(660, 410);
const int kFieldBelowCaption = 45;
// A selection popup's list, its rows and its Apply below them.
const QRect kPopupList(0, 60, 1024, 380);
const QPoint kPickerApply(752, 447), kPickerFirstRow(512, 98);
// The approval page's fields and its Approve, its header with the level.
const QPoint kApprove(753, 515);
const QRect kApprovalHeader(0, 0, 1024, 70), kApprovalFields(0, 130, 720, 240);

}  // namespace

class DataTransferE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stack;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    QString stick;
    korvane::frontend::test::ScreenSteps screen{"e2e", 900};

    // The centre of the first text line holding the words inside the area, read from the screen;
    // (-1, -1) when it does not show within the time.
    QPoint find(const QString& words, const QRect& area, const QString& name, int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        do {
            const QImage image = screen.shot(name);
            const QPoint at = lineWith(words, image.copy(kScreen), area, 1, Qt::CaseInsensitive);
            if (at.y() >= 0) return at;
            korvane::frontend::test::awaitChangeAndStill(image, 700);
        } while (clock.elapsed() < timeoutMs);
        return {-1, -1};
    }
    bool shows(const QString& words, const QString& name, int timeoutMs = 10000) {
        return find(words, kScreen, name, timeoutMs).y() >= 0;
    }
    bool tapText(const QString& words, const QRect& area, const QString& name) {
        const QPoint at = find(words, area, name);
        if (at.y() < 0) return false;
        screen.tap(at, name + "-tapped");
        return true;
    }
    // The system backup page, from the home screen.
    void openSystemBackup() {
        screen.tap(kHome, "home", 1200);
        screen.tap(kSystemTile, "system-grid", 1200);
        screen.tap(kDataTransferTile, "data-transfer-menu", 1500);
        screen.tap(kSystemBackupTab, "system-backup", 1500);
    }
    // Chooses the entry of the selection box, found by its words.
    bool choose(const QPoint& box, const QString& entry, const QString& name) {
        screen.tap(box, name + "-list", 1200);
        return tapText(entry, kPopupList, name);
    }
    // Picks the stick as a folder: its row, listed under its name beside the other stick, then
    // the picker's Apply.
    bool pickStick(const QPoint& box, const QString& name) {
        screen.tap(box, name + "-picker", 1500);
        if (find("stick2", kPopupList, name + "-other-stick").y() < 0) return false;
        if (!tapText("stick1", kPopupList, name + "-stick")) return false;
        screen.tap(kPickerApply, name + "-apply", 1500);
        return true;
    }
    // Picks the system backup on the stick: into the stick, down the folders the export made
    // (each the only entry), the file, the picker's Apply.
    bool pickBackup(const QString& name) {
        screen.tap(kSecondBox, name + "-picker", 1500);
        if (find("stick2", kPopupList, name + "-other-stick").y() < 0) return false;
        if (!tapText("stick1", kPopupList, name + "-stick")) return false;
        for (int depth = 0; depth < 6; ++depth) {
            const QPoint file = find("System_Data_", kPopupList, name + "-file", 3000);
            if (file.y() >= 0) {
                screen.tap(file, name + "-file-tapped", 1500);
                screen.tap(kPickerApply, name + "-apply", 1500);
                return true;
            }
            screen.tap(kPickerFirstRow, name + "-folder", 1500);
        }
        return false;
    }
    // Imports the backup from the page: source, Apply, the confirmation's Ok.
    void importFromScreen(const QString& name) {
        openSystemBackup();
        QVERIFY(choose(kFirstBox, "Import", name + "-action"));
        QVERIFY(pickBackup(name + "-source"));
        screen.tap(kApply, name + "-confirmation", 1500);
        QVERIFY2(shows("continue", name + "-warning"), qPrintable(panelui.output().right(3000)));
        screen.tap(kOkBesideCancel, name + "-started", 1500);
    }

    // A system backup on the stick by Start Backup; its result's Ok.
    void exportToStick(const QString& name, const QString& done) {
        openSystemBackup();
        QVERIFY(choose(kFirstBox, "Export", name + "-action"));
        QVERIFY(pickStick(kThirdBox, name + "-target"));
        screen.tap(kStartBackup, name + "-start", 1500);
        QVERIFY2(shows(done, name + "-result", 120000), qPrintable(panelui.output().right(3000)));
        screen.tap(kOkAlone, name + "-result-ok");
    }
    // Types into the approval page's field below its caption, which lies lower where the
    // description takes two lines.
    bool typeBelow(const QString& caption, const QString& text, const QString& name) {
        const QPoint at = find(caption, kApprovalFields, name);
        return at.y() >= 0 && korvane::frontend::test::typeInto({375, at.y() + kFieldBelowCaption}, text);
    }
    // The import of the stick's backup with both approvals typed on the approval page, whose texts
    // are given in the screen's language; with a fifth text the importer first tries to approve
    // the first level and is refused with it.
    void importApproved(const QString& name, const QStringList& texts) {
        openSystemBackup();
        QVERIFY(choose(kFirstBox, "Import", name + "-action"));
        QVERIFY(pickBackup(name + "-source"));
        screen.tap(kApply, name + "-confirmation", 1500);
        screen.tap(kOkBesideCancel, name + "-agreed", 1500);
        const QStringList approvers{"approver1", "approver2"}, passwords{"first-2024", "second-2024"};
        for (int level = 0; level < 2; ++level) {
            const QString step = name + QString("-level-%1").arg(level + 1);
            QVERIFY2(find(texts[level], kApprovalHeader, step).y() >= 0, qPrintable(panelui.output().right(3000)));
            if (level == 0 && texts.size() > 4) {
                QVERIFY(typeBelow(texts[2], "importer1", step + "-own-user"));
                QVERIFY(typeBelow(texts[3], "import-2024", step + "-own-password"));
                screen.tap(kApprove, step + "-own-approved", 1500);
                QVERIFY2(shows(texts[4], step + "-own-refused"), qPrintable(panelui.output().right(3000)));
            }
            QVERIFY(typeBelow(texts[2], approvers[level], step + "-user"));
            QVERIFY(typeBelow(texts[3], passwords[level], step + "-password"));
            screen.tap(kApprove, step + "-approved", 1500);
        }
    }
    // A fresh interface in the language, logged in as the importer while user management is on.
    void restart(const std::string& language, bool logIn) {
        QVERIFY(korvane::frontend::test::setLanguageOnStack(stack->ledgerdTarget().toStdString(), language));
        panelui.stop();
        QVERIFY2(panelui.start(stack->paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(logIn ? korvane::frontend::test::logInByTaps("importer1", "import-2024")
                       : korvane::frontend::test::awaitHomeScreen(),
                 qPrintable(panelui.output()));
    }
    // Whether the trail holds the refused approval of the user as a failed log-in for the import.
    static bool refusedApprovalInTrail(const std::string& target, const std::string& userName) {
        AuditTrailManagementServiceClient trail(target);
        proto::korvane::ds::audittrail::AuditTrailFilters all;
        all.set_datato("2999-01-01T00:00:00+0000");
        proto::korvane::ds::audittrail::UniqueAuditTrailListResponse listed;
        if (!trail.GetFilterAuditTrails(all, &listed)) return false;
        for (const auto& id : listed.uniqueaudittrail()) {
            proto::korvane::ds::common::UniqueID unique;
            unique.set_uuid(id.uuid());
            proto::korvane::ds::audittrail::AuditTrailResponse read;
            if (!trail.GetASpecificAuditTrail(unique, &read) ||
                read.audittrail().event() != proto::korvane::ds::audittrail::kUserLogin)
                continue;
            std::map<std::string, std::string> details;
            for (const auto& pair : read.audittrail().detailslist().detailskeyvaluelist()) details[pair.key()] = pair.value();
            if (details["Status"] == "failed" && details["User ID"] == userName &&
                details["Operation"] == "System database import")
                return true;
        }
        return false;
    }
    void storeSetting(const QString& settingsName, const QString& payload) {
        QVERIFY(korvane::testsupport::storeSettingPayload(korvane::testsupport::PgServer::fromEnvironment(),
                                                          stack->database(), settingsName, payload));
    }

    QStringList filesOnStick() const {
        QStringList files;
        QDirIterator it(stick, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        return files;
    }
    QString backupOnStick() const {
        static const QRegularExpression name("^System_Data_\\d{8}_\\d{6}\\.json$");
        for (const QString& file : filesOnStick())
            if (name.match(QFileInfo(file).fileName()).hasMatch()) return file;
        return {};
    }
    QString recorded() const {
        QFile file(stack->masterRecord());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        QString why;
        // The stick, and a second one beside it, lie below the USB base of each stack tried.
        stack = ServiceStack::startWhenFree(why, true, SimulatedHardware(), [&](ServiceStack& fresh) {
            stick = fresh.root() + "/media/" + qEnvironmentVariable("USER", "root") + "/stick1";
            QDir().mkpath(stick);
            QDir().mkpath(QFileInfo(stick).absolutePath() + "/stick2");
            fresh.addLedgerdEnvironment("KORVANE_STORAGE_ROOT", QFileInfo(stick).absolutePath());
            fresh.addMasterStandIn();
        });
        QVERIFY2(stack, qPrintable(why));
        QVERIFY(QFileInfo(stick).isDir());
        QVERIFY2(panelui.start(stack->paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::awaitHomeScreen(), qPrintable(panelui.output()));
    }
    void cleanupTestCase() {
        QFile log(qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath()) + "/panelui.log");
        if (log.open(QIODevice::WriteOnly)) log.write(panelui.output().toUtf8());
        panelui.stop();
        stack.reset();
    }

    // Export to the stick with Start Backup, Weekly on it with Apply, then the import of that
    // backup, whole and tampered.
    void systemBackupToTheStickAndBack() {
        openSystemBackup();
        QVERIFY(choose(kFirstBox, "Export", "action-export"));
        QVERIFY(pickStick(kThirdBox, "target"));
        screen.tap(kStartBackup, "start-backup", 1500);
        QVERIFY2(shows("Export successful", "export-result", 120000), qPrintable(panelui.output().right(3000)));
        const QString backup = backupOnStick();
        QVERIFY2(!backup.isEmpty(), qPrintable(filesOnStick().join(", ")));
        QVERIFY2(filesOnStick().size() >= 2, qPrintable(filesOnStick().join(", ")));  // the backup and its data file
        screen.tap(kOkAlone, "export-result-ok");

        QVERIFY(choose(kSecondBox, "Weekly", "interval-weekly"));
        screen.tap(kApply, "schedule-applied", 1500);
        QVERIFY2(shows("scheduled: next at 02:00", "schedule-result"), qPrintable(panelui.output().right(3000)));
        korvane::clients::ApplicationSettingsServiceClient settings(stack->ledgerdTarget().toStdString());
        proto::korvane::ds::appsettings::DataTransferSettingRequest request;
        request.set_datatype(common::kSystem);
        proto::korvane::ds::appsettings::DataTransferSettingResponse stored;
        QVERIFY(settings.GetDataExportSettings(request, &stored));
        QCOMPARE(stored.datatransfer_setting().export_setting().datascheduletype(), common::kWeekly);
        // The schedule names the chosen stick by its location, "USB", as the backend knows it.
        QCOMPARE(stored.datatransfer_setting().export_setting().datalocation(), std::string("USB"));
        screen.tap(kOkAlone, "schedule-result-ok");

        // The backup goes back to the master service, named; with one byte of its (compressed)
        // data file's content flipped it is refused and nothing is handed over.
        importFromScreen("import");
        QTRY_VERIFY_WITH_TIMEOUT(recorded().count("ImportDatabase") == 1, 60000);
        QVERIFY2(recorded().contains(QFileInfo(backup).fileName()), qPrintable(recorded()));
        korvane::frontend::test::awaitStill();
        screen.shot("imported");

        QString data;
        for (const QString& file : filesOnStick())
            if (file != backup) data = file;
        QProcess unpack;
        unpack.start("gzip", {"-dc", data});
        QVERIFY(unpack.waitForFinished(60000) && unpack.exitCode() == 0);
        QByteArray content = unpack.readAllStandardOutput();
        QVERIFY(content.size() > 10);
        content[content.size() / 2] = static_cast<char>(content[content.size() / 2] ^ 0x5A);
        QProcess pack;
        pack.setStandardOutputFile(data);
        pack.start("gzip", {"-c"});
        QVERIFY(pack.waitForStarted(30000));
        pack.write(content);
        pack.closeWriteChannel();
        QVERIFY(pack.waitForFinished(60000) && pack.exitCode() == 0);

        importFromScreen("tampered");
        QVERIFY2(shows("File is tampered.", "tampered-result", 120000), qPrintable(panelui.output().right(3000)));
        QCOMPARE(recorded().count("ImportDatabase"), 1);
        screen.tap(kOkAlone, "tampered-result-ok");
    }

    void logsToTheStick() {
        const QStringList before = filesOnStick();
        screen.tap(kHome, "home", 1200);
        screen.tap(kSystemTile, "system-grid", 1200);
        screen.tap(kDataTransferTile, "data-transfer-menu", 1500);
        screen.tap(kLogExportTab, "log-export", 1500);
        QVERIFY(pickStick(kSecondBox, "log-target"));
        screen.tap(kApply, "log-export-started", 1500);
        QVERIFY2(shows("Export successful", "log-export-result", 120000),
                 qPrintable(panelui.output().right(2000) + "\nkorvane-ledgerd: " + stack->ledgerd().output().right(3000)));
        QVERIFY2(filesOnStick().size() > before.size(), qPrintable(filesOnStick().join(", ")));
        screen.tap(kOkAlone, "log-export-ok");
    }

    // A share added on the storage path screen; the reachability test registers nothing.
    void aShareFromTheStoragePathScreen() {
        screen.tap(kHome, "home", 1200);
        screen.tap(kSystemTile, "system-grid", 1200);
        screen.tap(kCommunicationTile, "communication", 1500);
        screen.tap(kStoragePathTab, "storage-paths", 1500);
        screen.tap(kHeaderAdd, "share-form", 1500);
        QVERIFY(typeInto(kNameField, "Lab share"));
        QVERIFY(typeInto(kServerField, "10.0.0.5"));
        QVERIFY(typeInto(kPathField, "/srv/data"));
        screen.shot("share-typed");
        scrollPageDown();
        screen.shot("share-scrolled");
        for (const auto& [caption, text] : {qMakePair(QString("User"), QString("anna")), qMakePair(QString("Password"), QString("pw"))}) {
            const QPoint at = find(caption, QRect(0, 60, 700, 430), "share-" + caption);
            QVERIFY2(at.y() >= 0, qPrintable(caption));
            QVERIFY(typeInto({300, at.y() + kFieldBelowCaption}, text));
        }
        screen.tap(kApply, "share-applied", 2500);
        // Should the share not answer, it is saved anyway.
        if (!shows("Lab share", "share-listed", 15000) && shows("No connection", "share-unreachable"))
            screen.tap(kOkBesideCancel, "share-saved-anyway", 2500);
        QVERIFY2(shows("Lab share", "share-listed", 30000), qPrintable(panelui.output().right(3000)));
        korvane::clients::SystemServiceClient client(stack->sysgovdTarget().toStdString());
        proto::korvane::system::ns::ListReply list;
        QVERIFY(client.GetNetworkStorageList(&list));
        QCOMPARE(list.netowrkstorageinfo_size(), 1);  // the reachability test left nothing behind
        QCOMPARE(list.netowrkstorageinfo(0).config().path(), std::string("/srv/data"));
        QCOMPARE(list.netowrkstorageinfo(0).config().credential().password(), std::string());
    }

    // A backup made with the trail on and user management off is refused with the backend's reason
    // in the screen's language: at once while the trail is off, after both approvals on the
    // approval page once it is on; a backup made with the trail on reaches the master service.
    void aTwoLevelApprovedImportSaysTheBackendsReasonInBothLanguages() {
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        for (const QString& file : filesOnStick()) QFile::remove(file);
        // A backup nobody could log in to: the trail on without user management, as an older
        // release let it be. With the trail off it is refused at once, before the master service; its
        // reason shows whole.
        storeSetting("AuditTrailSettings", "{\"auditTrailActive\":true}");
        exportToStick("off-export", "Export successful");
        storeSetting("AuditTrailSettings", "{\"auditTrailActive\":false}");
        if (QTest::currentTestFailed()) return;
        const QStringList offBackup = filesOnStick();
        for (const auto& [language, reason] : {std::pair<std::string, QString>{"en_US_develop", "cannot be imported"},
                                               std::pair<std::string, QString>{"de_DE", "importiert werden"}}) {
            const QString name = QString::fromStdString(language) + "-unapproved";
            restart(language, false);
            openSystemBackup();
            QVERIFY(choose(kFirstBox, "Import", name + "-action"));
            QVERIFY(pickBackup(name + "-source"));
            screen.tap(kApply, name + "-confirmation", 1500);
            screen.tap(kOkBesideCancel, name + "-agreed", 1500);
            QVERIFY2(shows(reason, name + "-refused-result", 60000), qPrintable(panelui.output().right(3000)));
            screen.tap(kOkAlone, name + "-refused-result-ok");
        }
        QVERIFY(!recorded().contains("ImportDatabase"));

        const std::string target = stack->ledgerdTarget().toStdString();
        korvane::gRPC::UsermanagementServiceClient users(target);
        const auto user = [&users](const std::string& name, const std::string& password) {
            proto::korvane::ds::usermanagement::User made;
            made.mutable_header()->set_name(name);
            made.set_fullname(name);
            made.mutable_role_uuid()->set_itemuuid(korvane::constants::ROLE_ADMIN_ID);
            made.set_password_plantext(password);
            made.set_has_to_change_password(false);
            proto::korvane::ds::common::CreateUpateResponse reply;
            return users.CreateUser(made, &reply) && reply.status().successfull()
                       ? reply.itemversionuuidpair().itemuuid()
                       : std::string();
        };
        const std::string importer = user("importer1", "import-2024");
        QVERIFY(!importer.empty() && !user("approver1", "first-2024").empty() && !user("approver2", "second-2024").empty());
        QVERIFY(korvane::frontend::test::switchTrailOn(target, importer));
        const int handedOver = recorded().count("ImportDatabase");

        const QStringList german{"1. Stufe", "2. Stufe", "Benutzer", "Passwort"};
        const struct {
            std::string language;
            QStringList approval;
            QString reason;
        } languages[] = {
            {"en_US_develop", {"First Level", "Second Level", "User", "Password"}, "user management off"},
            {"de_DE", german, "Benutzerverwaltung erstellt"},
        };
        for (const auto& l : languages) {
            const QString name = QString::fromStdString(l.language);
            restart(l.language, true);
            importApproved(name + "-refused", l.approval);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(shows(l.reason, name + "-refused-result", 60000), qPrintable(panelui.output().right(3000)));
            screen.tap(kOkAlone, name + "-refused-result-ok");
            QCOMPARE(recorded().count("ImportDatabase"), handedOver);
        }

        // A backup of this instrument as it now is, in German, goes through.
        for (const QString& file : offBackup) QFile::remove(file);
        exportToStick("on-export", "Export erfolgreich");
        // The importer's own try at the first level is refused on the page, and the trail hears of it.
        importApproved("de_DE-accepted", german + QStringList{"nicht freigeben"});
        if (QTest::currentTestFailed()) return;
        QVERIFY(refusedApprovalInTrail(target, "importer1"));
        QTRY_VERIFY_WITH_TIMEOUT(recorded().count("ImportDatabase") == handedOver + 1, 60000);
        korvane::frontend::test::awaitStill();
        screen.shot("de_DE-accepted-handed-over");
        QVERIFY2(!panelui.output().contains("qrc:/"), qPrintable(panelui.output().right(3000)));
    }
};

QTEST_MAIN(DataTransferE2eTest)
#include "DataTransferE2eTest.moc"
