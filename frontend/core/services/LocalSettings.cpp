/*
 * Appends the fixed file name to the product-local configuration directory of the given platform;
 * nothing is created.
 */
#include "frontend/core/services/LocalSettings.h"

#include "utils/AppPaths.h"

#include <QDir>

namespace korvane {

QString localSettingsFilePath(const utils::Platform& platform) {
    return AppPaths::getProductLocalAppConfigDirectory(platform) + QDir::separator() + QStringLiteral("local-settings");
}

}  // namespace korvane
