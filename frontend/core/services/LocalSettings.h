#pragma once

#include <QString>

namespace korvane {

// The INI file of local device settings ("local-settings" in the product-local configuration directory).
QString localSettingsFilePath();

}  // namespace korvane
