#pragma once

#include <QString>

// Number texts of the sensor settings, all over the shared fixed-format helper.
namespace korvane::frontend::sensors::settings {

// The value in fixed notation with the given decimals.
QString fixedText(int decimals, double value);
// The value rounded to the given decimals through its fixed-notation text.
double roundToDecimals(int decimals, double value);
// The value rounded to 3 decimals first, then written with the given decimals.
QString formatRounded(int decimals, double value);
// The value in the shortest general form with 6 significant digits.
QString generalText(double value);

}  // namespace korvane::frontend::sensors::settings
