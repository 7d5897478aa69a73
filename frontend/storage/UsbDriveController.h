#pragma once

#include "frontend/core/services/IStorageLocationSources.h"
#include "frontend/storage/UsbDriveListModel.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace korvane::clients {
class ISystemServiceClient;
}

// The mounted USB drives as the system service reports them, for QML and the location picker.
// After the first successful refresh the list holds one row per mounted drive in the service's
// order, or one placeholder row when none is mounted.
class UsbDriveController : public QObject, public IStorageLocationSources {
    Q_OBJECT
    Q_PROPERTY(UsbDriveListModel* usbDrives READ usbDrives NOTIFY usbDrivesChanged)

public:
    // Connects its own client to the system service.
    UsbDriveController();
    explicit UsbDriveController(std::unique_ptr<korvane::clients::ISystemServiceClient> client);
    ~UsbDriveController() override;

    UsbDriveListModel* usbDrives() const { return model.get(); }
    std::shared_ptr<UsbDriveListModel> sharedModel() const { return model; }

    Q_INVOKABLE void makeUsbDriveModelList();

    // The stem of a mount path's last component.
    static std::string getUsbDriveName(const std::string& mountPath);

    QList<QPair<QString, QString>> usbDriveLocations() override;

signals:
    void usbDrivesChanged();

private:
    std::unique_ptr<korvane::clients::ISystemServiceClient> client;
    std::shared_ptr<UsbDriveListModel> model;
    std::vector<UsbDriveListModel::Drive> drives;
};
