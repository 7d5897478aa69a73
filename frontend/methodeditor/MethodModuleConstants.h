#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace korvane::tessaro::frontend::methodeditor {

// The general module's configuration: always the keys "methodName", "sampleIdMode",
// "sampleIdValue" and "comment", empty values included.
QVariantMap generalModuleConfiguration(const QString& methodDisplayName, const QString& sampleIdMode,
                                       const QString& sampleIdValue, const QString& comment);

// The five measuring-speed identifiers: "normal", "fast", "fixed waiting time", "autoRead",
// "individual".
QStringList measuringSpeedIds();

// The speeds offered for a measured-value type: all five for "pH" and "ORP", else "autoRead"
// then "fixed waiting time". Compared exactly.
QStringList measuringSpeedIdsFor(const QString& measuredValueType);

// The export file name a result-export module starts with and falls back to.
extern const QString DEFAULT_RESULT_FILE_NAME;

// The file name a result-export module stores for a typed text: trimmed, the default when empty.
QString resultFileName(const QString& text);

}  // namespace korvane::tessaro::frontend::methodeditor
