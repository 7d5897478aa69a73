#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <memory>

#include "entities/KnownDevices.h"

namespace korvane::entities {

// Stores a sensor as a known device, in one transaction: its Known_devices row when there is
// none yet, then, unless the device already has a settings item, the item of firstVersion
// (its Device_settings_id link) with that first version. A device that already has a
// settings item keeps it: nothing more is written and inForce is that item. Otherwise
// inForce is the new item.
QSqlError addKnownDevice(Known_devices& device, Device_settings_version& firstVersion,
                         std::shared_ptr<Device_settings>& inForce, QSqlDatabase* db);

}  // namespace korvane::entities
