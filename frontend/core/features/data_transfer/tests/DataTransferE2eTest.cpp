// Data transfer on the running stack: korvane-sysgovd on its stand-ins with a stick below its
// USB base, korvane-ledgerd storing into it, korvane-keystone-sim in place of the master
// service; the interface's controllers over their real clients.
#include "ServiceStack.h"
#include "ListeningSockets.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/SystemServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/DataTransferServiceClient.h"
#include "frontend/core/features/communication/StoragepPathController.h"
#include "frontend/core/features/data_transfer/DataTransferController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/storage/UsbDriveController.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace common = proto::korvane::ds::common;

class DataTransferE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        stack = std::make_unique<ServiceStack>(true);
        stick = stack->root() + "/media/" + qEnvironmentVariable("USER", "root") + "/stick1";
        QVERIFY(QDir().mkpath(stick));
        const int keystonePort = korvane::testsupport::freeLoopbackPort();
        record = stack->root() + "/keystone.jsonl";
        keystone = std::make_unique<StackProcess>(KORVANE_KEYSTONE_SIM_PATH,
                                                  QStringList{"--listen", QString("127.0.0.1:%1").arg(keystonePort),
                                                              "--record", record},
                                                  QProcessEnvironment::systemEnvironment(), stack->root());
        QVERIFY2(keystone->waitFor("listening on", 30000), qPrintable(keystone->output()));
        stack->addLedgerdEnvironment("KORVANE_STORAGE_ROOT", QFileInfo(stick).absolutePath());
        stack->addLedgerdEnvironment("KORVANE_KEYSTONED_GRPC_PORT", QString::number(keystonePort));
        QString why;
        QVERIFY2(stack->start(why), qPrintable(why));
        const std::string ledgerd = stack->ledgerdTarget().toStdString();
        users = std::make_unique<UserMangementController>(nullptr, nullptr, nullptr, nullptr);
        settings = std::make_shared<korvane::clients::ApplicationSettingsServiceClient>(ledgerd);
        controller = std::make_unique<DataTransferController>(
            nullptr, nullptr, std::make_shared<AuditTrailManagementServiceClient>(ledgerd), nullptr, users.get(),
            std::make_shared<DataTransferServiceClient>(ledgerd), settings);
        controller->onLanguageChanged();
    }
    void cleanupTestCase() {
        controller.reset();
        stack.reset();
        keystone.reset();
    }

    void theStickIsListed() {
        UsbDriveController drives(std::make_unique<korvane::clients::SystemServiceClient>(stack->sysgovdTarget().toStdString()));
        QCOMPARE(drives.usbMountPaths(), QStringList({stick}));
        QCOMPARE(drives.usbDrives()->data(drives.usbDrives()->index(0), 257).toString(), QString("stick1"));
    }

    void systemBackupGoesToTheStickAndComesBack() {
        DataImportExport* system = controller->systemImportExport();
        system->setDatalocation(stick);
        QCOMPARE(transfer([&] { controller->exportData(system); }), CoreEnums::ExportSuccessul);
        const QStringList exports = filesOnStick();
        const QRegularExpression name("^System_Data_\\d{8}_\\d{6}\\.json$");
        QString backup;
        for (const QString& file : exports)
            if (name.match(QFileInfo(file).fileName()).hasMatch()) backup = file;
        QVERIFY2(!backup.isEmpty(), qPrintable(exports.join(", ")));
        QVERIFY2(exports.size() >= 2, qPrintable(exports.join(", ")));  // the backup and its data file

        // Weekly on the stick's listed name is what the scheduler keeps.
        system->dataIntervalModel()->setSelectedIndex(1);
        system->setDatalocation("stick1");
        QVERIFY(controller->saveConfig(system));
        proto::korvane::ds::appsettings::DataTransferSettingRequest request;
        request.set_datatype(common::kSystem);
        proto::korvane::ds::appsettings::DataTransferSettingResponse stored;
        QVERIFY(settings->GetDataExportSettings(request, &stored));
        QCOMPARE(stored.datatransfer_setting().export_setting().datascheduletype(), common::kWeekly);
        QCOMPARE(stored.datatransfer_setting().export_setting().datalocation(), std::string("stick1"));

        // The backup goes back to the master service, named.
        system->setDatalocation(backup);
        QCOMPARE(transfer([&] { controller->importData(system); }), CoreEnums::ImportSuccessful);
        QTRY_VERIFY_WITH_TIMEOUT(recorded().count("ImportDatabase") == 1, 30000);
        QVERIFY2(recorded().contains(QFileInfo(backup).fileName()), qPrintable(recorded()));

        // With one byte of its (compressed) data file's content flipped it is refused and nothing
        // is handed over.
        QString data;
        for (const QString& file : exports)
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
        QCOMPARE(transfer([&] { controller->importData(system); }), CoreEnums::FileTampered);
        QCOMPARE(controller->getErrorMessage(CoreEnums::FileTampered), QString("T_File_is_tampered_"));
        QCOMPARE(recorded().count("ImportDatabase"), 1);
    }

    void logsGoToTheStick() {
        const QStringList before = filesOnStick();
        DataImportExport* logs = controller->logExport();
        logs->setDatalocation(stick);
        QCOMPARE(transfer([&] { controller->exportData(logs); }), CoreEnums::ExportSuccessul);
        QVERIFY(filesOnStick().size() > before.size());
    }

    void aShareIsRegisteredWithTheSystemService() {
        StoragepPathController paths(std::make_unique<korvane::clients::SystemServiceClient>(stack->sysgovdTarget().toStdString()));
        QSignalSpy done(&paths, &StoragepPathController::networkStorageAccessibilityCompleted);
        paths.isNetworkStorageAccessibleAsync("10.0.0.5", "\\\\srv\\\\data", "anna", "pw");
        QVERIFY(done.wait(60000));
        QSignalSpy added(&paths, &StoragepPathController::addStoragePathCompleted);
        paths.addStoragePathAsync("Lab share", "10.0.0.5", "\\\\srv\\\\data", "anna", "pw");
        QVERIFY(added.wait(60000));
        QVERIFY2(added.at(0).at(0).toMap().value("status").toBool(), qPrintable(stack->sysgovd().output().right(2000)));
        korvane::clients::SystemServiceClient client(stack->sysgovdTarget().toStdString());
        proto::korvane::system::ns::ListReply list;
        QVERIFY(client.GetNetworkStorageList(&list));
        QCOMPARE(list.netowrkstorageinfo_size(), 1);  // the reachability test left nothing behind
        QCOMPARE(list.netowrkstorageinfo(0).config().path(), std::string("/srv/data"));
        QCOMPARE(list.netowrkstorageinfo(0).config().credential().password(), std::string());
        QCOMPARE(paths.networkPaths().size(), 1);
    }

private:
    template <typename Start>
    CoreEnums::DataImportExportResult transfer(Start start) {
        QSignalSpy finished(controller.get(), &DataTransferController::importExportFinished);
        start();
        if (!finished.wait(120000)) return static_cast<CoreEnums::DataImportExportResult>(-1);
        return finished.at(0).at(0).value<CoreEnums::DataImportExportResult>();
    }
    // Every file on the stick, in the folders the exports make.
    QStringList filesOnStick() const {
        QStringList files;
        QDirIterator it(stick, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        return files;
    }
    QString recorded() const {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<StackProcess> keystone;
    std::unique_ptr<ServiceStack> stack;
    QString stick;
    QString record;
    std::unique_ptr<UserMangementController> users;
    std::shared_ptr<korvane::clients::ApplicationSettingsServiceClient> settings;
    std::unique_ptr<DataTransferController> controller;
};

QTEST_GUILESS_MAIN(DataTransferE2eTest)
#include "DataTransferE2eTest.moc"
