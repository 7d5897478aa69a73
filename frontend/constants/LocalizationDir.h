#pragma once

#include <QString>

namespace korvane::frontend::constants {

// The installed translation files on the instrument.
inline const QString LOCALIZATION_DIR = QStringLiteral("/usr/share/korvane/localization");

}  // namespace korvane::frontend::constants
