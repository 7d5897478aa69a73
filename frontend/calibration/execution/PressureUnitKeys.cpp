/*
 * Maps a unit key to its display text and scales a millibar pressure to match; both functions
 * treat an unknown key as millibar, so text and number agree.
 */
#include "frontend/calibration/execution/PressureUnitKeys.h"

namespace korvane::frontend {

namespace {

const QString PRESSURE_UNIT_KEY_MMHG = QStringLiteral("MMHG");
const QString PRESSURE_UNIT_KEY_INHG = QStringLiteral("INHG");

// For example, 1013.25 mbar gives about 760.00 mmHg or 29.92 inHg.
constexpr double MMHG_PER_MBAR = 0.7500616827;
constexpr double INHG_PER_MBAR = 0.029529983;

}  // namespace

QString pressureUnitText(const QString& unitKey)
{
    if (unitKey == PRESSURE_UNIT_KEY_MMHG) {
        return QStringLiteral("mmHg");
    }
    if (unitKey == PRESSURE_UNIT_KEY_INHG) {
        return QStringLiteral("inHg");
    }
    return QStringLiteral("mbar");
}

double convertFromMbar(const QString& unitKey, double pressureInMbar)
{
    if (unitKey == PRESSURE_UNIT_KEY_MMHG) {
        return pressureInMbar * MMHG_PER_MBAR;
    }
    if (unitKey == PRESSURE_UNIT_KEY_INHG) {
        return pressureInMbar * INHG_PER_MBAR;
    }
    return pressureInMbar;
}

}  // namespace korvane::frontend
