// Data transfer on the running stack: the real korvane-panelui under a private X server beside
// korvane-sysgovd on its stand-ins with a stick below its USB base, korvane-ledgerd storing into
// it and korvane-keystone-sim in place of the master service (which records what reaches it).
// Taps and typing go through xdotool; the screen is read back with tesseract, the results from
// the stick, the services and the stand-in's record.
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/ScreenSteps.h"
#include "frontend/app/tests/ServiceStack.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/SystemServiceClient.h"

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
};

QTEST_MAIN(DataTransferE2eTest)
#include "DataTransferE2eTest.moc"
