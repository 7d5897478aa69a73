#include "frontend/storage/UsbDriveListModel.h"

int UsbDriveListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant UsbDriveListModel::data(const QModelIndex& index, int role) const {
    if (index.row() < 0 || index.column() < 0 || index.row() >= static_cast<int>(rows.size())) return {};
    switch (role) {
        case ConnectionNameRole: return rows[index.row()]->connectionName();
        case MountPathRole: return rows[index.row()]->mountPath();
        default: return {};
    }
}

QHash<int, QByteArray> UsbDriveListModel::roleNames() const {
    return {{ConnectionNameRole, "connectionName"}, {MountPathRole, "mountPath"}};
}

bool UsbDriveListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > static_cast<int>(rows.size())) return false;
    beginRemoveRows(parent, row, row + count - 1);
    rows.erase(rows.begin() + row, rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void UsbDriveListModel::setDrives(const std::vector<Drive>& drives) {
    beginResetModel();
    rows.clear();
    for (const Drive& drive : drives) {
        auto adapter = std::make_shared<UsbDriveAdapter>();
        adapter->setDrive(drive);
        rows.push_back(std::move(adapter));
    }
    endResetModel();
    emit usbPathModelRested();
}
