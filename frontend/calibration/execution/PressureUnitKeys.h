#pragma once

#include <QString>

// The barometric pressure unit chosen in the miscellaneous settings, held as its key: "MMHG",
// "INHG", and anything else ("MBAR" and the empty key included) for millibar. Exact case.
namespace korvane::frontend {

// "mmHg", "inHg" or "mbar".
QString pressureUnitText(const QString& unitKey);

// An air pressure in millibar, in the key's unit.
double convertFromMbar(const QString& unitKey, double pressureInMbar);

}  // namespace korvane::frontend
