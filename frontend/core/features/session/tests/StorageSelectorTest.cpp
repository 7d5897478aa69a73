/*
 * Checks how StorageLocationSelectorController lists storage places, walks into folders and keeps
 * a selection across instances. A Sources object stands in for the machine's drives and shares,
 * while folders, files and the settings file are real. A test changes the sources or options,
 * calls refresh() and reads the resulting rows from the model. Navigation answers later through a
 * signal, so those steps wait on a spy. The two persistence tests share one settings file and
 * therefore delete it first.
 */
#include "SessionTests.h"

#include "frontend/core/services/StorageLocationSelectorController.h"
#include "utils/AppPaths.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Serves as both the USB and the network source. Tests edit the public lists of name and path
// pairs between refreshes, and declare the object before the selector, which holds only a pointer
// to it.
class Sources : public IStorageLocationSources {
public:
    QList<QPair<QString, QString>> usbDriveLocations() override { return usb; }
    QList<QPair<QString, QString>> networkPaths() override { return shares; }
    QList<QPair<QString, QString>> usb;
    QList<QPair<QString, QString>> shares;
};

// Creates an empty file, closed when QFile goes out of scope. A failing QVERIFY here leaves only
// this helper: the test is marked as failed but its next lines still run.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList namesOf(StorageLocationModel* model) {
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) names << model->at(row)->displayName();
    return names;
}

// Reads the name through the model's role instead of the item. The two differ for USB drives,
// where displayName() gives the drive's own name and this role gives "USB".
QStringList locationNamesOf(StorageLocationModel* model) {
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->data(model->index(row), StorageLocationModel::LocationNameRole).toString();
    return names;
}

QString settingsFile() { return QDir(AppPaths::getTargetSettingDirectory()).filePath("settings.ini"); }

}  // namespace

void SessionTests::selectorLocations() {
    Sources sources;
    sources.shares = {{"Lab share", "/mnt/lab"}};
    StorageLocationSelectorController selector(nullptr, &sources, &sources);
    // Watches the model until the end of the test, so each refresh below also fails if rows are
    // inserted, removed or reset inconsistently.
    QAbstractItemModelTester tester(selector.locations(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QDir().mkpath(AppPaths::getExportStoragePath());
    selector.refresh();
    QCOMPARE(namesOf(selector.locations()), (QStringList{"USB", "Lab share", "MTP"}));
    QCOMPARE(selector.locations()->at(0)->mountPath(), QString());  // the placeholder
    // The model is a flat list, so a valid index used as parent must have no children.
    QCOMPARE(selector.locations()->rowCount(selector.locations()->index(0)), 0);
    QCOMPARE(locationNamesOf(selector.locations()), (QStringList{"USB", "Lab share", "MTP"}));

    // Two drives, each under its own name (a nameless one under the label); the backend knows
    // every drive as "USB".
    sources.usb = {{"USBSTICK", "/media/u/USBSTICK"}, {"STICK2", "/media/u/STICK2"}, {"", "/media/u/"}};
    // The placeholder gives way to the three real drives, taking the list from three rows to five,
    // still ordered as USB, network, MTP.
    selector.refresh();
    QCOMPARE(namesOf(selector.locations()), (QStringList{"USBSTICK", "STICK2", "USB", "Lab share", "MTP"}));
    QCOMPARE(locationNamesOf(selector.locations()), (QStringList{"USB", "USB", "USB", "Lab share", "MTP"}));
    QCOMPARE(selector.locations()->roleNames().value(StorageLocationModel::LocationNameRole), QByteArray("locationName"));

    // Excluding removable storage drops the three drives and brings no placeholder back.
    selector.includeRemovableStorageLocations(false);
    selector.refresh();
    QCOMPARE(namesOf(selector.locations()), (QStringList{"Lab share", "MTP"}));
    selector.includeNetworkStorageLocations(false);
    selector.includeMtpStorageLocations(false);
    selector.refresh();
    QCOMPARE(selector.locations()->rowCount(), 0);
}

void SessionTests::selectorNavigationAndPatterns() {
    QTemporaryDir drive;
    QDir(drive.path()).mkdir("data.2024");
    touch(drive.filePath("System_Data_20240101_120000.json"));
    touch(drive.filePath("System_Data_20240101_120000.json.bak"));
    touch(drive.filePath("report.final.json"));
    touch(drive.filePath(".hidden"));
    Sources sources;
    sources.usb = {{"STICK", drive.path()}};
    StorageLocationSelectorController selector(nullptr, &sources, nullptr);
    selector.includeMtpStorageLocations(false);
    selector.refresh();
    QCOMPARE(namesOf(selector.locations()), QStringList{"STICK"});
    // Navigation finishes from the event loop, so each navigate() is followed by a wait on this
    // spy before the rows are read.
    QSignalSpy listed(&selector, &StorageLocationSelectorController::locationsChanged);

    selector.navigate(selector.locations()->at(0));
    QVERIFY(listed.wait(10000));
    QCOMPARE(namesOf(selector.locations()), QStringList{"data"});  // folders only by default
    QCOMPARE(selector.currentPath(), QDir(drive.path()).absolutePath());
    QVERIFY(!selector.isFileSelected());

    selector.setFolderOnly(false);
    // The refresh returns the list from the folder's contents to the locations, which makes row 0
    // the drive again; without it the next step would enter the data folder.
    selector.refresh();
    selector.navigate(selector.locations()->at(0));
    QVERIFY(listed.wait(10000));
    QCOMPARE(namesOf(selector.locations()), QStringList{"data"});  // no pattern: no file

    // The pattern has to match the whole name: the .json.bak file contains a match for the first
    // alternative but must not be listed. The hidden file fits neither alternative.
    selector.setFilePattern("System_Data_\\d{8}_\\d{6}\\.json|.*\\.final\\.json");
    selector.refresh();
    selector.navigate(selector.locations()->at(0));
    QVERIFY(listed.wait(10000));
    // Folders come first, then files without regard to letter case; by character code "System"
    // would sort before "report".
    QCOMPARE(namesOf(selector.locations()), (QStringList{"data", "report.final.json", "System_Data_20240101_120000.json"}));

    // A file: the current path moves there and the list stays.
    QSignalSpy path(&selector, &StorageLocationSelectorController::currentPathChanged);
    selector.navigate(selector.locations()->at(1));
    QVERIFY(path.wait(10000));
    QVERIFY(selector.isFileSelected());
    // The screens' Apply follows it.
    const QMetaProperty fileSelected =
        selector.metaObject()->property(selector.metaObject()->indexOfProperty("isFileSelected"));
    // Compares the property's notify signal itself, since a binding to isFileSelected is updated
    // only by that signal.
    QCOMPARE(fileSelected.notifySignal(), QMetaMethod::fromSignal(&StorageLocationSelectorController::currentPathChanged));
    QCOMPARE(selector.locations()->rowCount(), 3);
    QVERIFY(!selector.busy());
    selector.navigate(nullptr);  // ignored
}

void SessionTests::selectorTwoUsbDrivesRestoredExactly() {
    // Removes selections stored earlier, so the first refresh has nothing to restore and must
    // leave all three drives unselected.
    QFile::remove(settingsFile());
    Sources sources;
    sources.usb = {{"sda1", "/media/usb/sda1"}, {"sdb1", "/media/usb/sdb1"}, {"sdc1", "/media/usb/sdc1"}};
    StorageLocationSelectorController selector(nullptr, &sources, nullptr);
    selector.includeMtpStorageLocations(false);
    selector.setMultiSelect(true);
    selector.setPersistenceKey("exportTargets");
    selector.refresh();
    QCOMPARE(selector.selectionModel()->rowCount(), 3);
    QVERIFY(selector.getSelectedMountPaths().isEmpty());
    selector.selectionModel()->setItemSelected(0, true);
    selector.selectionModel()->setItemSelected(2, true);
    selector.saveSelectionsToSettings();
    // Reads the file through a separate QSettings, which fixes the stored format: rows 0 and 2
    // become their names joined by a bar under the persistence key.
    QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value("exportTargets/selectedNames").toString(),
             QString("sda1|sdc1"));

    // A second controller with the same key shares no selection with the first, so what it shows
    // as selected must come from the file.
    StorageLocationSelectorController again(nullptr, &sources, nullptr);
    again.includeMtpStorageLocations(false);
    again.setMultiSelect(true);
    again.setPersistenceKey("exportTargets");
    again.refresh();
    // The middle drive stays unselected.
    QCOMPARE(again.getSelectedMountPaths(), (QStringList{"/media/usb/sda1", "/media/usb/sdc1"}));

    again.deselectAll();
    // This refresh must not bring back sda1 and sdc1, which were restored earlier.
    again.refresh();
    QVERIFY(again.getSelectedMountPaths().isEmpty());
    again.selectAll();
    QCOMPARE(again.getSelectedMountPaths().size(), 3);
}

void SessionTests::selectorOlderSettingsRestore() {
    QFile::remove(settingsFile());
    QDir().mkpath(AppPaths::getTargetSettingDirectory());
    {
        // The inner scope matters: QSettings writes its changes out at the latest when destroyed,
        // so the file is complete before a controller reads it.
        QSettings older(settingsFile(), QSettings::IniFormat);
        older.setValue("byName/selectedNames", "Lab share");
        // The older form separates paths with commas. The two trailing ones yield empty parts,
        // which must not turn into selections: only /mnt/office is expected back.
        older.setValue("byPath/selectedPaths", "/mnt/office,,");
        older.setValue("empty/selectedNames", "");
        older.setValue("empty/selectedPaths", "/mnt/lab");
    }
    Sources sources;
    sources.shares = {{"Lab share", "/mnt/lab"}, {"Office", "/mnt/office"}};
    // Builds a fresh controller for each key, so one key's selection can't carry over into the
    // next. The paths are returned by value and outlive the controller.
    const auto restored = [&sources](const QString& key) {
        StorageLocationSelectorController selector(nullptr, nullptr, &sources);
        selector.includeRemovableStorageLocations(false);
        selector.includeMtpStorageLocations(false);
        selector.setMultiSelect(true);
        selector.setPersistenceKey(key);
        selector.refresh();
        return selector.getSelectedMountPaths();
    };
    // The stored name is looked up among the current shares, so "Lab share" comes back as its
    // mount path.
    QCOMPARE(restored("byName"), QStringList{"/mnt/lab"});
    QCOMPARE(restored("byPath"), QStringList{"/mnt/office"});
    QCOMPARE(restored("empty"), QStringList());  // the names key wins over the older paths key
    QCOMPARE(restored("unknown"), QStringList());
}
