#pragma once

#include "frontend/core/features/communication/StoragePathAdapter.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The registered network shares in the order of the last list reply.
class StoragePathListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles {
        StoragePathRole = Qt::UserRole + 1,
        UuidRole,
        PathNameRole,
        IpAddressRole,
        UserNameRole,
        PasswordRole,
        ConnectionNameRole,
        MountPathRole,
    };

    explicit StoragePathListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    Q_INVOKABLE int getIndexOfStoragePath(const QString& storagePathUuid) const;

    void setStoragePaths(const std::vector<proto::korvane::system::ns::NetowkStorageInfo>& items);
    void removeStoragePath(const QString& storagePathUuid);
    std::vector<std::shared_ptr<StoragePathAdapter>> storagePathList() const { return rows; }

signals:
    void storagePathModelRested();

private:
    std::vector<std::shared_ptr<StoragePathAdapter>> rows;
};
