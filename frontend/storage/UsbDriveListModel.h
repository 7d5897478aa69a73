#pragma once

#include "frontend/storage/UsbDriveAdapter.h"

#include <QAbstractListModel>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The mounted USB drives as list rows; a row with an empty mount path is the placeholder shown
// when none is mounted.
class UsbDriveListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { ConnectionNameRole = Qt::UserRole + 1, MountPathRole = Qt::UserRole + 2 };
    using Drive = std::pair<std::string, std::string>;

    explicit UsbDriveListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Replaces every row inside one model reset.
    void setDrives(const std::vector<Drive>& drives);
    std::vector<std::shared_ptr<UsbDriveAdapter>> adapters() const { return rows; }

signals:
    void usbPathModelRested();

private:
    std::vector<std::shared_ptr<UsbDriveAdapter>> rows;
};
