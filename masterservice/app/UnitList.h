#pragma once

#include "controllers/MasterServiceController.h"

#include <QString>

namespace korvane::masterservice {

struct StorageBoxSettings {
    bool mtpEnabled = true;
    bool smbEnabled = false;
};

// "storage_box/mtp_enabled" (default true) and "storage_box/smb_enabled" (default false) of the
// local settings file; a file that cannot be read leaves the defaults.
StorageBoxSettings readStorageBoxSettings(const QString& settingsFile);

// True when "systemctl show -p LoadState --value <unit>" answers "loaded" within 10 s.
bool isUnitInstalled(const QString& unit);

// The units in launch order: the six fixed ones, then the storage-box units the settings ask
// for and that are installed.
ServiceHandlers buildUnitList(const StorageBoxSettings& settings);

}  // namespace korvane::masterservice
