#include "frontend/core/features/communication/StoragePathListModel.h"

int StoragePathListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant StoragePathListModel::data(const QModelIndex& index, int role) const {
    if (index.row() < 0 || index.column() < 0 || index.row() >= static_cast<int>(rows.size())) return {};
    const StoragePathAdapter* record = rows[index.row()].get();
    switch (role) {
        case StoragePathRole: return QVariant::fromValue(const_cast<StoragePathAdapter*>(record));
        case UuidRole: return record->uuid();
        case PathNameRole: return record->pathName();
        case IpAddressRole: return record->ipaddress();
        case UserNameRole: return record->username();
        case PasswordRole: return record->password();
        case ConnectionNameRole: return record->connectionName();
        case MountPathRole: return record->mountPath();
        default: return {};
    }
}

QHash<int, QByteArray> StoragePathListModel::roleNames() const {
    return {{StoragePathRole, "storagePath"}, {UuidRole, "uuid"},         {PathNameRole, "pathName"},
            {IpAddressRole, "ipaddress"},     {UserNameRole, "username"}, {PasswordRole, "password"},
            {ConnectionNameRole, "connectionName"}, {MountPathRole, "mountPath"}};
}

bool StoragePathListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > static_cast<int>(rows.size())) return false;
    beginRemoveRows(parent, row, row + count - 1);
    rows.erase(rows.begin() + row, rows.begin() + row + count);
    endRemoveRows();
    return true;
}

int StoragePathListModel::getIndexOfStoragePath(const QString& storagePathUuid) const {
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]->uuid() == storagePathUuid) return static_cast<int>(row);
    }
    return -1;
}

void StoragePathListModel::setStoragePaths(const std::vector<proto::korvane::system::ns::NetowkStorageInfo>& items) {
    beginResetModel();
    rows.clear();
    for (const auto& item : items) {
        auto record = std::make_shared<StoragePathAdapter>();
        record->setStorageInfo(item);
        rows.push_back(std::move(record));
    }
    endResetModel();
    emit storagePathModelRested();
}

void StoragePathListModel::removeStoragePath(const QString& storagePathUuid) {
    const int row = getIndexOfStoragePath(storagePathUuid);
    if (row >= 0) removeRows(row, 1);
}
