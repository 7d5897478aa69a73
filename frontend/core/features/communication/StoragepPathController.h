#pragma once

#include "frontend/core/features/communication/StoragePathListModel.h"
#include "frontend/core/services/IStorageLocationSources.h"

#include <QFutureWatcher>
#include <QObject>
#include <QVariantMap>

#include <memory>

namespace korvane::clients {
class ISystemServiceClient;
}

// The network shares registered with the system service: listed, added, edited, deleted and
// tested from the storage-path screens, and offered to the location picker. Passwords travel
// only in the requests that need them.
class StoragepPathController : public QObject, public IStorageLocationSources {
    Q_OBJECT
    Q_PROPERTY(StoragePathListModel* storagePaths READ storagePaths NOTIFY storagePathsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // Connects its own client to the system service.
    StoragepPathController();
    explicit StoragepPathController(std::unique_ptr<korvane::clients::ISystemServiceClient> client);
    // Waits for the background jobs that still run.
    ~StoragepPathController() override;

    StoragePathListModel* storagePaths() const { return model.get(); }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void makeStoragePathModelList();
    Q_INVOKABLE QVariantMap isConnectionNameDublicate(const QString& storagePathUuid, const QString& connectionName);
    Q_INVOKABLE void deleteStoragePath(const QString& storagePathUuid);
    Q_INVOKABLE QVariantMap addStoragePath(const QString& connectionName, const QString& ipAddress, const QString& path,
                                           const QString& userName, const QString& password);
    Q_INVOKABLE QVariantMap editStoragePath(const QString& storagePathUuid, const QString& connectionName,
                                            const QString& ipAddress, const QString& path, const QString& userName,
                                            const QString& password);
    Q_INVOKABLE QVariantMap isNetworkStorageAccessible(const QString& ipAddress, const QString& path,
                                                       const QString& userName, const QString& password);
    Q_INVOKABLE void deleteStoragePathAsync(const QString& storagePathUuid);
    Q_INVOKABLE void addStoragePathAsync(const QString& connectionName, const QString& ipAddress, const QString& path,
                                         const QString& userName, const QString& password);
    Q_INVOKABLE void editStoragePathAsync(const QString& storagePathUuid, const QString& connectionName,
                                          const QString& ipAddress, const QString& path, const QString& userName,
                                          const QString& password);
    Q_INVOKABLE void isNetworkStorageAccessibleAsync(const QString& ipAddress, const QString& path,
                                                     const QString& userName, const QString& password);

    // A server path written with double backslashes as separators in the slash form the system
    // service stores.
    static QString convertStoragePath(const QString& path);

    QList<QPair<QString, QString>> networkPaths() override;

signals:
    void storagePathsChanged();
    void busyChanged();
    void deleteStoragePathCompleted(bool success);
    void addStoragePathCompleted(QVariantMap result);
    void editStoragePathCompleted(QVariantMap result);
    void networkStorageAccessibilityCompleted(QVariantMap result);

private:
    struct Outcome {
        bool ok = false;
        QString uuid;
    };

    void setBusy(bool value);
    bool deleteStoragePathEntry(const QString& storagePathUuid);
    Outcome addShare(const QString& connectionName, const QString& ipAddress, const QString& path,
                     const QString& userName, const QString& password);
    Outcome editShare(const QString& storagePathUuid, const QString& connectionName, const QString& ipAddress,
                      const QString& path, const QString& userName, const QString& password);
    bool removeShare(const QString& storagePathUuid);
    QVariantMap addReply(const Outcome& outcome) const;

    std::unique_ptr<korvane::clients::ISystemServiceClient> client;
    std::shared_ptr<StoragePathListModel> model;
    bool m_busy = false;
    QFutureWatcher<QString> deleteWatcher;  // the identifier removed, empty when refused
    QFutureWatcher<QVariantMap> addWatcher;
    QFutureWatcher<QVariantMap> editWatcher;
    QFutureWatcher<QVariantMap> accessWatcher;
};
