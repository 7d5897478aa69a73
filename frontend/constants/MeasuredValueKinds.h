#pragma once

#include <QString>

// Keys of the measured-value kinds of a method's measurement module.
namespace korvane::frontend::constants {

inline const QString MEASURED_VALUE_KIND_PH = QStringLiteral("pH");
inline const QString MEASURED_VALUE_KIND_ORP = QStringLiteral("ORP");
inline const QString MEASURED_VALUE_KIND_O2 = QStringLiteral("O2");
inline const QString MEASURED_VALUE_KIND_CONDUCTIVITY = QStringLiteral("conductivity");
inline const QString MEASURED_VALUE_KIND_TURBIDITY = QStringLiteral("turbidity");

}  // namespace korvane::frontend::constants
