#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Where the storage location selector finds its drives and shares: the USB-drive controller gives
// the attached drives, the storage-path controller the configured network paths. Each call
// rebuilds its list first.
class IStorageLocationSources {
public:
    virtual ~IStorageLocationSources() = default;
    // (drive name, mount path) of each attached drive.
    virtual QList<QPair<QString, QString>> usbDriveLocations() { return {}; }
    // (connection name, mount path) of each network path.
    virtual QList<QPair<QString, QString>> networkPaths() { return {}; }
};
