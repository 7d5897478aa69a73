#include "frontend/core/features/communication/StoragepPathController.h"

#include "clients/SystemServiceClient.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QtConcurrent>

namespace ns = proto::korvane::system::ns;
using namespace korvane::logging;

namespace {

QString duplicateText() {
    return QCoreApplication::translate("StoragepPathController", "T_Dublicate_connection_Name", "Duplicate connection name");
}

ns::NetowkStorageConfig configOf(const QString& connectionName, const QString& ipAddress, const QString& path,
                                 const QString& userName, const QString& password) {
    ns::NetowkStorageConfig config;
    config.set_ipaddress(ipAddress.toStdString());
    config.set_path(StoragepPathController::convertStoragePath(path).toStdString());
    config.set_connectionname(connectionName.toStdString());
    config.mutable_credential()->set_username(userName.toStdString());
    config.mutable_credential()->set_password(password.toStdString());
    return config;
}

}  // namespace

StoragepPathController::StoragepPathController()
    : StoragepPathController(std::make_unique<korvane::clients::SystemServiceClient>()) {}

StoragepPathController::StoragepPathController(std::unique_ptr<korvane::clients::ISystemServiceClient> systemClient)
    : client(std::move(systemClient)), model(std::make_shared<StoragePathListModel>()) {
    connect(&deleteWatcher, &QFutureWatcher<QString>::finished, this, [this] {
        const QString removed = deleteWatcher.result();
        if (!removed.isEmpty()) model->removeStoragePath(removed);
        setBusy(false);
        emit deleteStoragePathCompleted(!removed.isEmpty());
    });
    connect(&addWatcher, &QFutureWatcher<QVariantMap>::finished, this, [this] {
        const QVariantMap result = addWatcher.result();
        if (result.value("status").toBool()) makeStoragePathModelList();
        setBusy(false);
        emit addStoragePathCompleted(result);
    });
    connect(&editWatcher, &QFutureWatcher<QVariantMap>::finished, this, [this] {
        const QVariantMap result = editWatcher.result();
        if (result.value("status").toBool()) makeStoragePathModelList();
        setBusy(false);
        emit editStoragePathCompleted(result);
    });
    connect(&accessWatcher, &QFutureWatcher<QVariantMap>::finished, this, [this] {
        setBusy(false);
        emit networkStorageAccessibilityCompleted(accessWatcher.result());
    });
}

StoragepPathController::~StoragepPathController() {
    for (QFutureWatcherBase* watcher : {static_cast<QFutureWatcherBase*>(&deleteWatcher),
                                        static_cast<QFutureWatcherBase*>(&addWatcher),
                                        static_cast<QFutureWatcherBase*>(&editWatcher),
                                        static_cast<QFutureWatcherBase*>(&accessWatcher)}) {
        watcher->disconnect(this);
        watcher->waitForFinished();
    }
    // Jobs replaced in their watcher may still run on the pool.
    QThreadPool::globalInstance()->waitForDone();
}

void StoragepPathController::setBusy(bool value) {
    if (m_busy == value) return;
    m_busy = value;
    emit busyChanged();
}

QString StoragepPathController::convertStoragePath(const QString& path) {
    if (!path.contains('\\')) return path;
    QString converted;
    for (int i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') {
            converted += '/';
            ++i;
        } else {
            converted += path[i];
        }
    }
    return converted;
}

void StoragepPathController::makeStoragePathModelList() {
    ns::ListReply reply;
    client->GetNetworkStorageList(&reply);
    model->setStoragePaths({reply.netowrkstorageinfo().begin(), reply.netowrkstorageinfo().end()});
}

QVariantMap StoragepPathController::isConnectionNameDublicate(const QString& storagePathUuid, const QString& connectionName) {
    ns::ListReply reply;
    client->GetNetworkStorageList(&reply);
    const std::string name = connectionName.toStdString();
    const std::string own = storagePathUuid.toStdString();
    for (const auto& item : reply.netowrkstorageinfo()) {
        if (!own.empty() && item.uuid() == own) continue;
        if (item.config().connectionname() == name) return {{"status", true}, {"errorMsg", duplicateText()}};
    }
    return {{"status", false}};
}

StoragepPathController::Outcome StoragepPathController::addShare(const QString& connectionName, const QString& ipAddress,
                                                                const QString& path, const QString& userName,
                                                                const QString& password) {
    ns::AddRequest request;
    *request.mutable_netowkstorageconfig() = configOf(connectionName, ipAddress, path, userName, password);
    ns::Response reply;
    const bool ok = client->AddNetworkStorage(request, &reply) && reply.status().successfull();
    return {ok, QString::fromStdString(reply.uuid())};
}

StoragepPathController::Outcome StoragepPathController::editShare(const QString& storagePathUuid,
                                                                 const QString& connectionName, const QString& ipAddress,
                                                                 const QString& path, const QString& userName,
                                                                 const QString& password) {
    ns::EditRequest request;
    request.set_uuid(storagePathUuid.toStdString());
    *request.mutable_netowkstorageconfig() = configOf(connectionName, ipAddress, path, userName, password);
    ns::Response reply;
    const bool ok = client->EditNetworkStorage(request, &reply) && reply.status().successfull();
    return {ok, storagePathUuid};
}

bool StoragepPathController::removeShare(const QString& storagePathUuid) {
    ns::Request request;
    request.set_uuid(storagePathUuid.toStdString());
    ns::Response reply;
    if (client->RemoveNetworkStorage(request, &reply) && reply.status().successfull()) return true;
    Logger::instance().warning("deleteStoragePath fail !");
    return false;
}

QVariantMap StoragepPathController::addReply(const Outcome& outcome) const {
    if (outcome.ok) return {{"status", true}, {"spUuid", outcome.uuid}, {"connNameDublicate", false}};
    return {{"status", false}, {"connNameDublicate", false}, {"errorMsg", duplicateText()}};
}

QVariantMap StoragepPathController::addStoragePath(const QString& connectionName, const QString& ipAddress,
                                                   const QString& path, const QString& userName, const QString& password) {
    const Outcome outcome = addShare(connectionName, ipAddress, path, userName, password);
    if (outcome.ok) makeStoragePathModelList();
    return addReply(outcome);
}

QVariantMap StoragepPathController::editStoragePath(const QString& storagePathUuid, const QString& connectionName,
                                                    const QString& ipAddress, const QString& path,
                                                    const QString& userName, const QString& password) {
    const Outcome outcome = editShare(storagePathUuid, connectionName, ipAddress, path, userName, password);
    if (!outcome.ok) return {{"status", false}};
    makeStoragePathModelList();
    return {{"status", true}, {"spUuid", storagePathUuid}};
}

bool StoragepPathController::deleteStoragePathEntry(const QString& storagePathUuid) {
    if (!removeShare(storagePathUuid)) return false;
    model->removeStoragePath(storagePathUuid);
    return true;
}

void StoragepPathController::deleteStoragePath(const QString& storagePathUuid) { deleteStoragePathEntry(storagePathUuid); }

QVariantMap StoragepPathController::isNetworkStorageAccessible(const QString& ipAddress, const QString& path,
                                                               const QString& userName, const QString& password) {
    // Tested as it would be saved, without registering anything.
    ns::Response reply;
    if (!client->TestNetworkStorageConnection(configOf({}, ipAddress, path, userName, password), &reply)) {
        Logger::instance().warning("isNetworkStorageAccessible failed !");
        return {};
    }
    return {{"status", reply.status().successfull()}};
}

void StoragepPathController::deleteStoragePathAsync(const QString& storagePathUuid) {
    setBusy(true);
    deleteWatcher.setFuture(QtConcurrent::run([this, storagePathUuid] {
        return removeShare(storagePathUuid) ? storagePathUuid : QString();
    }));
}

void StoragepPathController::addStoragePathAsync(const QString& connectionName, const QString& ipAddress,
                                                 const QString& path, const QString& userName, const QString& password) {
    setBusy(true);
    addWatcher.setFuture(QtConcurrent::run([this, connectionName, ipAddress, path, userName, password] {
        return addReply(addShare(connectionName, ipAddress, path, userName, password));
    }));
}

void StoragepPathController::editStoragePathAsync(const QString& storagePathUuid, const QString& connectionName,
                                                  const QString& ipAddress, const QString& path,
                                                  const QString& userName, const QString& password) {
    setBusy(true);
    editWatcher.setFuture(QtConcurrent::run([this, storagePathUuid, connectionName, ipAddress, path, userName, password] {
        const Outcome outcome = editShare(storagePathUuid, connectionName, ipAddress, path, userName, password);
        return outcome.ok ? QVariantMap{{"status", true}, {"spUuid", storagePathUuid}} : QVariantMap{{"status", false}};
    }));
}

void StoragepPathController::isNetworkStorageAccessibleAsync(const QString& ipAddress, const QString& path,
                                                             const QString& userName, const QString& password) {
    setBusy(true);
    accessWatcher.setFuture(QtConcurrent::run(
        [this, ipAddress, path, userName, password] { return isNetworkStorageAccessible(ipAddress, path, userName, password); }));
}

QList<QPair<QString, QString>> StoragepPathController::networkPaths() {
    makeStoragePathModelList();
    QList<QPair<QString, QString>> paths;
    for (const auto& record : model->storagePathList()) paths.append({record->connectionName(), record->mountPath()});
    return paths;
}
