#include "frontend/sensors/settings/SettingNumbers.h"

#include "sensors/utils/SensorUtils.h"

#include <locale>
#include <sstream>

namespace korvane::frontend::sensors::settings {

namespace {

// Fixed-notation texts always use the point, whatever the process's C locale says.
double parseFixed(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    return value;
}

}  // namespace

QString fixedText(int decimals, double value) {
    return QString::fromStdString(utils::SensorUtils::formatFixed(decimals, value));
}

double roundToDecimals(int decimals, double value) {
    return parseFixed(utils::SensorUtils::formatFixed(decimals, value));
}

QString formatRounded(int decimals, double value) { return fixedText(decimals, roundToDecimals(3, value)); }

QString generalText(double value) { return QString::number(value, 'g', 6); }

}  // namespace korvane::frontend::sensors::settings
