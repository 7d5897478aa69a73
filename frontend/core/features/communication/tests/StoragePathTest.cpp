// The storage-path controller against the system service's network-share service faked on a
// loopback server that keeps its shares in memory.
#include "LoopbackGrpcServer.h"
#include "clients/SystemServiceClient.h"
#include "frontend/core/features/communication/StoragepPathController.h"
#include "korvane_core_system_ns.grpc.pb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <map>
#include <mutex>

namespace ns = proto::korvane::system::ns;

namespace {

class FakeShares final : public grpc::korvane::system::ns::kovrane_system_ns::Service {
public:
    grpc::Status GetNetworkStorageList(grpc::ServerContext*, const google::protobuf::Empty*, ns::ListReply* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (down) return unavailable();
        for (const auto& [uuid, config] : shares) {
            auto* info = reply->add_netowrkstorageinfo();
            info->set_uuid(uuid);
            info->set_mountpath("/media/ns/" + uuid);
            *info->mutable_config() = config;
            info->mutable_config()->mutable_credential()->set_password("");
        }
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status AddNetworkStorage(grpc::ServerContext*, const ns::AddRequest* request, ns::Response* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (down) return unavailable();
        requests.push_back(request->netowkstorageconfig());
        if (refuse) return grpc::Status::OK;
        const std::string uuid = "share-" + std::to_string(++next);
        shares[uuid] = request->netowkstorageconfig();
        reply->set_uuid(uuid);
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status EditNetworkStorage(grpc::ServerContext*, const ns::EditRequest* request, ns::Response* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (down) return unavailable();
        requests.push_back(request->netowkstorageconfig());
        if (refuse || !shares.count(request->uuid())) return grpc::Status::OK;
        shares[request->uuid()] = request->netowkstorageconfig();
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
    grpc::Status RemoveNetworkStorage(grpc::ServerContext*, const ns::Request* request, ns::Response* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (down) return unavailable();
        reply->mutable_status()->set_successfull(shares.erase(request->uuid()) == 1);
        return grpc::Status::OK;
    }
    grpc::Status IsNetworkStorageAccessible(grpc::ServerContext*, const ns::Request*, ns::Response*) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++accessibleCalls;
        return grpc::Status::OK;
    }
    grpc::Status TestNetworkStorageConnection(grpc::ServerContext*, const ns::NetowkStorageConfig* request,
                                              ns::Response* reply) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (down) return unavailable();
        tests.push_back(*request);
        reply->mutable_status()->set_successfull(reachable);
        return grpc::Status::OK;
    }

    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return shares.size();
    }

    std::mutex mutex;
    std::map<std::string, ns::NetowkStorageConfig> shares;
    std::vector<ns::NetowkStorageConfig> requests;
    std::vector<ns::NetowkStorageConfig> tests;
    int next = 0;
    int accessibleCalls = 0;
    bool down = false;
    bool refuse = false;
    bool reachable = true;
    korvane::testsupport::LoopbackGrpcServer server{*this};

private:
    static grpc::Status unavailable() { return grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"); }
};

std::unique_ptr<korvane::clients::SystemServiceClient> clientOf(FakeShares& shares) {
    return std::make_unique<korvane::clients::SystemServiceClient>(shares.server.target());
}

QStringList column(StoragePathListModel* model, int role) {
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row) values << model->data(model->index(row), role).toString();
    return values;
}

}  // namespace

class StoragePathTest : public QObject {
    Q_OBJECT

private slots:
    void pathsAreConverted_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("converted");
        QTest::newRow("slashes") << "/srv/data" << "/srv/data";
        QTest::newRow("server form") << "\\\\srv\\\\data" << "/srv/data";
        QTest::newRow("single backslash") << "srv\\data" << "srv\\data";
        QTest::newRow("three backslashes") << "a\\\\\\b" << "a/\\b";
    }
    void pathsAreConverted() {
        QFETCH(QString, path);
        QFETCH(QString, converted);
        QCOMPARE(StoragepPathController::convertStoragePath(path), converted);
    }

    void addListEditAndDeleteShares() {
        FakeShares service;
        StoragepPathController controller(clientOf(service));
        QAbstractItemModelTester tester(controller.storagePaths());
        QVariantMap added = controller.addStoragePath("Lab NAS", "10.0.0.5", "\\\\srv\\\\data", "anna", "secret");
        QVERIFY(added.value("status").toBool());
        QCOMPARE(added.value("connNameDublicate").toBool(), false);
        const QString uuid = added.value("spUuid").toString();
        QVERIFY(!uuid.isEmpty());
        {
            std::lock_guard<std::mutex> lock(service.mutex);
            QCOMPARE(service.requests.back().path(), std::string("/srv/data"));
            QCOMPARE(service.requests.back().credential().password(), std::string("secret"));
            QVERIFY(!service.requests.back().has_protocol());
        }
        StoragePathListModel* model = controller.storagePaths();
        QCOMPARE(column(model, StoragePathListModel::ConnectionNameRole), QStringList({"Lab NAS"}));
        QCOMPARE(column(model, StoragePathListModel::PathNameRole), QStringList({"/srv/data"}));
        QCOMPARE(column(model, StoragePathListModel::PasswordRole), QStringList({""}));
        QCOMPARE(column(model, StoragePathListModel::MountPathRole), QStringList({"/media/ns/" + uuid}));
        QCOMPARE(model->getIndexOfStoragePath(uuid), 0);
        QCOMPARE(model->getIndexOfStoragePath("nobody"), -1);
        QVERIFY(!model->data(model->index(0), 265).isValid());
        QVERIFY(!model->data(model->index(1), 263).isValid());
        QCOMPARE(controller.networkPaths(), (QList<QPair<QString, QString>>{{"Lab NAS", "/media/ns/" + uuid}}));

        QVariantMap edited = controller.editStoragePath(uuid, "Lab NAS 2", "10.0.0.6", "/srv/other", "anna", "pw");
        QVERIFY(edited.value("status").toBool());
        QCOMPARE(column(model, StoragePathListModel::ConnectionNameRole), QStringList({"Lab NAS 2"}));
        QVERIFY(!controller.editStoragePath("nobody", "x", "1.2.3.4", "/p", "", "").value("status").toBool());

        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        controller.deleteStoragePath("nobody");
        QCOMPARE(model->rowCount(), 1);
        controller.deleteStoragePath(uuid);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(service.count(), size_t(0));
    }

    void duplicatesAreExactAndSkipTheEditedShare() {
        FakeShares service;
        StoragepPathController controller(clientOf(service));
        const QString first = controller.addStoragePath("NAS", "h", "/a", "", "").value("spUuid").toString();
        const QString second = controller.addStoragePath("Other", "h", "/b", "", "").value("spUuid").toString();
        QVERIFY(controller.isConnectionNameDublicate("", "NAS").value("status").toBool());
        QCOMPARE(controller.isConnectionNameDublicate("", "NAS").value("errorMsg").toString(),
                 QString("T_Dublicate_connection_Name"));
        QVERIFY(!controller.isConnectionNameDublicate("", "nas").value("status").toBool());
        QVERIFY(!controller.isConnectionNameDublicate("", " NAS").value("status").toBool());
        QVERIFY(!controller.isConnectionNameDublicate(first, "NAS").value("status").toBool());
        QVERIFY(controller.isConnectionNameDublicate(second, "NAS").value("status").toBool());
        service.down = true;
        QCOMPARE(controller.isConnectionNameDublicate("", "NAS"), (QVariantMap{{"status", false}}));
        controller.makeStoragePathModelList();
        QCOMPARE(controller.storagePaths()->rowCount(), 0);
    }

    void refusedSharesAreNeverReportedSaved() {
        FakeShares service;
        StoragepPathController controller(clientOf(service));
        service.refuse = true;
        QVERIFY(!controller.addStoragePath("NAS", "h", "/a", "u", "p").value("status").toBool());

        QSignalSpy addDone(&controller, &StoragepPathController::addStoragePathCompleted);
        QSignalSpy editDone(&controller, &StoragepPathController::editStoragePathCompleted);
        controller.addStoragePathAsync("NAS", "h", "/a", "u", "p");
        QVERIFY(controller.busy());
        QVERIFY(addDone.wait(30000));
        QVERIFY(!controller.busy());
        QCOMPARE(addDone.at(0).at(0).toMap().value("status").toBool(), false);
        controller.editStoragePathAsync("share-1", "NAS", "h", "/a", "u", "p");
        QVERIFY(editDone.wait(30000));
        QCOMPARE(editDone.at(0).at(0).toMap(), (QVariantMap{{"status", false}}));

        service.refuse = false;
        controller.addStoragePathAsync("NAS", "h", "\\\\srv\\\\x", "u", "p");
        QVERIFY(addDone.wait(30000));
        const QVariantMap result = addDone.at(1).at(0).toMap();
        QVERIFY(result.value("status").toBool());
        // The model is up to date once the signal comes.
        QCOMPARE(controller.storagePaths()->getIndexOfStoragePath(result.value("spUuid").toString()), 0);
    }

    void accessibilityTestRegistersNothing() {
        FakeShares service;
        StoragepPathController controller(clientOf(service));
        QSignalSpy done(&controller, &StoragepPathController::networkStorageAccessibilityCompleted);
        controller.isNetworkStorageAccessibleAsync("10.0.0.5", "\\\\srv\\\\data", "anna", "secret");
        QVERIFY(done.wait(30000));
        QCOMPARE(done.at(0).at(0).toMap(), (QVariantMap{{"status", true}}));
        service.reachable = false;
        QCOMPARE(controller.isNetworkStorageAccessible("10.0.0.5", "/srv/data", "anna", "secret"),
                 (QVariantMap{{"status", false}}));
        {
            std::lock_guard<std::mutex> lock(service.mutex);
            QCOMPARE(service.tests.size(), size_t(2));
            QCOMPARE(service.tests[0].path(), std::string("/srv/data"));  // converted as the save does
            QCOMPARE(service.tests[0].credential().password(), std::string("secret"));
            QVERIFY(service.requests.empty());
            QCOMPARE(service.accessibleCalls, 0);
        }
        QCOMPARE(service.count(), size_t(0));
        service.down = true;
        QVERIFY(controller.isNetworkStorageAccessible("h", "/p", "", "").isEmpty());
    }

    void deleteInTheBackground() {
        FakeShares service;
        StoragepPathController controller(clientOf(service));
        const QString uuid = controller.addStoragePath("NAS", "h", "/a", "", "").value("spUuid").toString();
        QSignalSpy done(&controller, &StoragepPathController::deleteStoragePathCompleted);
        controller.deleteStoragePathAsync("nobody");
        QVERIFY(done.wait(30000));
        QCOMPARE(done.at(0).at(0).toBool(), false);
        QCOMPARE(controller.storagePaths()->rowCount(), 1);
        controller.deleteStoragePathAsync(uuid);
        QVERIFY(done.wait(30000));
        QCOMPARE(done.at(1).at(0).toBool(), true);
        QCOMPARE(controller.storagePaths()->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(StoragePathTest)
#include "StoragePathTest.moc"
