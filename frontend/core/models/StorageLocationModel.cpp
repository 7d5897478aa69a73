/*
 * Serves the storage entries to Qt views as a flat list, by row and role, and to C++ callers
 * through at(). Both changes to the list are bracketed by the model's begin and end calls, which
 * is how attached views learn of them. Each entry is filled in completely before it joins the
 * list.
 */
#include "frontend/core/models/StorageLocationModel.h"

#include <QQmlEngine>

int StorageLocationModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for children of a row; a flat list has none.
    return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant StorageLocationModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const StorageLocation& entry = *entries[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case DisplayNameRole:
            return entry.displayName();
        case MountPathRole:
            return entry.mountPath();
        case IsDirRole:
            return entry.isDir();
        case LocationNameRole:
            return entry.locationName();
        case StorageLocationRole:
            // Hands out the live object, typed as QObject*, so QML can follow its properties and
            // change signals.
            return QVariant::fromValue(static_cast<QObject*>(entries[static_cast<size_t>(index.row())].get()));
        default:
            return {};
    }
}

QHash<int, QByteArray> StorageLocationModel::roleNames() const {
    return {{DisplayNameRole, "displayName"},
            {MountPathRole, "mountPath"},
            {IsDirRole, "isDir"},
            {StorageLocationRole, "storageLocation"},
            {LocationNameRole, "locationName"}};
}

void StorageLocationModel::clear() {
    beginResetModel();
    entries.clear();
    endResetModel();
}

void StorageLocationModel::append(const QString& displayName, const QString& mountPath, bool isDir,
                                  const QString& locationName) {
    // Read before the vector grows: with 3 entries the new one becomes row 3.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    // Released through the event loop: a view may still hold the entry while the list is rebuilt.
    auto entry = std::shared_ptr<StorageLocation>(new StorageLocation(), [](StorageLocation* e) { e->deleteLater(); });
    // Keeps the QML garbage collector from deleting an entry the list still holds.
    QQmlEngine::setObjectOwnership(entry.get(), QQmlEngine::CppOwnership);
    entry->setDisplayName(displayName);
    entry->setMountPath(mountPath);
    entry->setIsDir(isDir);
    entry->setLocationName(locationName.isEmpty() ? displayName : locationName);
    entries.push_back(std::move(entry));
    endInsertRows();
}

StorageLocation* StorageLocationModel::at(int row) const {
    // The pointer is borrowed; null for a row out of range.
    return row >= 0 && row < rowCount() ? entries[static_cast<size_t>(row)].get() : nullptr;
}
