#pragma once

#include "constants/MeasuredQuantities.h"

#include <QString>

// Units shown with stored results and calibration data.
namespace korvane::constants {

// The unit of a conductivity cell's constant.
inline const QString CELL_CONSTANT_UNIT = QStringLiteral("cm\u207B\u00B9");

// The unit a stored result shows: the sensors send pH values without a unit, a result names it.
inline QString resultUnit(const QString& mode, const QString& unit) {
    return unit.isEmpty() && mode.compare(QUANTITY_PH_NAME, Qt::CaseInsensitive) == 0 ? QUANTITY_PH_SYMBOL : unit;
}

} // namespace korvane::constants
