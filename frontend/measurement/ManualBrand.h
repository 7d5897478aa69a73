#pragma once

#include <QSet>
#include <QString>

// The brands whose product manual has a folder of its own.
namespace korvane::frontend {

inline const QString DEFAULT_MANUAL_BRAND = QStringLiteral("RYN");
inline const QSet<QString> SUPPORTED_MANUAL_BRANDS = {QStringLiteral("KEL"), DEFAULT_MANUAL_BRAND};

// The manual folder's brand: the device brand when it has a folder (exact case), else the default.
QString resolveManualBrand(const QString& brand);

}  // namespace korvane::frontend
