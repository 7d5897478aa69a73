// The USB drive list against the system service's mount-path call faked on a loopback server.
#include "LoopbackGrpcServer.h"
#include "clients/SystemServiceClient.h"
#include "frontend/storage/UsbDriveController.h"
#include "korvane_core_system_service.grpc.pb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <mutex>

namespace {

class FakeMounts final : public grpc::korvane::systemservice::SystemServiceManagement::Service {
public:
    grpc::Status GetAttachedUsbStorageDeviceMountPaths(grpc::ServerContext*, const google::protobuf::Empty*,
                                                       proto::korvane::ds::common::FsPathsResponse* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (down) return grpc::Status(grpc::StatusCode::UNAVAILABLE, "down");
        for (const std::string& path : paths) reply->add_paths()->set_path(path);
        reply->mutable_status()->set_successfull(!refused);
        return grpc::Status::OK;
    }
    void set(std::vector<std::string> mounted, bool isDown = false, bool isRefused = false) {
        std::lock_guard<std::mutex> lock(mutex);
        paths = std::move(mounted);
        down = isDown;
        refused = isRefused;
    }

    std::mutex mutex;
    std::vector<std::string> paths;
    bool down = false;
    bool refused = false;
    korvane::testsupport::LoopbackGrpcServer server{*this};
};

QStringList rows(UsbDriveListModel* model, int role) {
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row) values << model->data(model->index(row), role).toString();
    return values;
}

}  // namespace

class UsbDriveTest : public QObject {
    Q_OBJECT

private slots:
    void driveNamesAreTheStems_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/media/usb/stick1" << "stick1";
        QTest::newRow("dotted") << "/media/usb/my.stick.fat" << "my.stick";
        QTest::newRow("leading dot") << "/media/usb/.hidden" << ".hidden";
        QTest::newRow("trailing slash") << "/media/usb/" << "";
        QTest::newRow("no folder") << "stick" << "stick";
    }
    void driveNamesAreTheStems() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(UsbDriveController::getUsbDriveName(path.toStdString())), name);
    }

    void listFollowsTheMountedDrives() {
        FakeMounts service;
        UsbDriveController controller(std::make_unique<korvane::clients::SystemServiceClient>(service.server.target()));
        UsbDriveListModel* model = controller.usbDrives();
        QAbstractItemModelTester tester(model);
        QSignalSpy changed(&controller, &UsbDriveController::usbDrivesChanged);
        QSignalSpy resets(model, &UsbDriveListModel::usbPathModelRested);
        QCOMPARE(model->rowCount(), 0);

        // None mounted: the placeholder once, however often asked.
        controller.makeUsbDriveModelList();
        controller.makeUsbDriveModelList();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rows(model, UsbDriveListModel::MountPathRole), QStringList({""}));
        QCOMPARE(rows(model, UsbDriveListModel::ConnectionNameRole), QStringList({""}));
        QVERIFY(controller.usbDriveLocations().isEmpty());

        // Two sticks: both rows in the service's order.
        service.set({"/media/usb/stick2", "/media/usb/stick1.vfat"});
        controller.makeUsbDriveModelList();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(rows(model, UsbDriveListModel::ConnectionNameRole), QStringList({"stick2", "stick1"}));
        QCOMPARE(rows(model, UsbDriveListModel::MountPathRole),
                 QStringList({"/media/usb/stick2", "/media/usb/stick1.vfat"}));
        // The location picker gets each drive under its own name.
        using Locations = QList<QPair<QString, QString>>;
        QCOMPARE(controller.usbDriveLocations(),
                 (Locations{{"stick2", "/media/usb/stick2"}, {"stick1", "/media/usb/stick1.vfat"}}));

        // Unchanged: no reset, no signal.
        controller.makeUsbDriveModelList();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(resets.count(), 2);

        // One row changed: one reset.
        service.set({"/media/usb/stick2", "/media/usb/stick3"});
        controller.makeUsbDriveModelList();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(resets.count(), 3);

        // The service failing or refusing keeps what was listed.
        service.set({}, true);
        controller.makeUsbDriveModelList();
        service.set({}, false, true);
        controller.makeUsbDriveModelList();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(rows(model, UsbDriveListModel::ConnectionNameRole), QStringList({"stick2", "stick3"}));

        // Pulled out again: the placeholder.
        service.set({});
        QVERIFY(controller.usbDriveLocations().isEmpty());
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(changed.count(), 4);
    }

    void modelAnswersOnlyItsRoles() {
        UsbDriveListModel model;
        model.setDrives({{"a", "/m/a"}, {"b", "/m/b"}, {"c", "/m/c"}});
        QCOMPARE(model.roleNames().value(257), QByteArray("connectionName"));
        QCOMPARE(model.roleNames().value(258), QByteArray("mountPath"));
        QVERIFY(!model.data(model.index(0), 256).isValid());
        QVERIFY(!model.data(model.index(3), 257).isValid());
        QVERIFY(!model.removeRows(2, 2));
        QVERIFY(model.removeRows(0, 2));
        QCOMPARE(rows(&model, 257), QStringList({"c"}));
        QCOMPARE(model.adapters().size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(UsbDriveTest)
#include "UsbDriveTest.moc"
