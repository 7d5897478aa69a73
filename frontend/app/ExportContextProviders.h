#pragma once

#include "systeminfo/ISystemInfo.h"

#include <QPair>
#include <QString>

#include <functional>
#include <memory>

// The functions the start-up hands to the measurement and export controllers.
namespace korvane::frontend::app {

using DeviceIdentityProvider = std::function<QPair<QString, QString>()>;

// (device name on the target hardware, else the hardware name; serial number), absent values
// empty. The provider keeps the system information alive.
DeviceIdentityProvider makeDeviceIdentityProvider(std::shared_ptr<korvane::systeminfo::ISystemInfo> systemInfo,
                                                  bool targetHardware);

}  // namespace korvane::frontend::app
