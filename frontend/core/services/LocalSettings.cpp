#include "frontend/core/services/LocalSettings.h"

#include "utils/AppPaths.h"

#include <QDir>

namespace korvane {

QString localSettingsFilePath() {
    return AppPaths::getProductLocalAppConfigDirectory() + QDir::separator() + QStringLiteral("local-settings");
}

}  // namespace korvane
