#pragma once

#include "frontend/core/models/StorageLocation.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The storage locations a selector shows, in the order they were appended.
class StorageLocationModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { DisplayNameRole = Qt::UserRole + 1, MountPathRole, IsDirRole, StorageLocationRole, LocationNameRole };
    Q_ENUM(Roles)

    explicit StorageLocationModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void clear();
    // The location name defaults to the display name.
    void append(const QString& displayName, const QString& mountPath, bool isDir,
                const QString& locationName = QString());
    StorageLocation* at(int row) const;

private:
    std::vector<std::shared_ptr<StorageLocation>> entries;
};
