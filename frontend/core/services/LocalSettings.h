#pragma once

#include "utils/Platform.h"

#include <QString>

namespace korvane {

// The INI file of local device settings ("local-settings" in the product-local configuration directory).
QString localSettingsFilePath(const utils::Platform& platform = utils::Platform::current());

}  // namespace korvane
