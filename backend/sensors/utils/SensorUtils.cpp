/*
 * Turns sensor codes and numbers into the ratings, names and texts used elsewhere. The quality and
 * type functions mostly forward to shared helpers, and the number functions parse or format text.
 * No state is kept between calls.
 */
#include "sensors/utils/SensorUtils.h"

#include "constants/SensorTypeNames.h"
#include "helpers/CalibrationRatings.h"

#include "calculation/ConductivityCalculation.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace utils::SensorUtils {

int phQualityToStandardQuality(int grade) { return korvane::vex::phStandardQuality(grade); }
int o2QualityToStandardQuality(int quality) { return korvane::vex::o2QualityToStandardQuality(quality); }
int condQualityToStandardQuality(int code) { return korvane::vex::validityCodeStandardQuality(code); }
int bodQualityToStandardQuality(int code) { return korvane::vex::validityCodeStandardQuality(code); }
int turbQualityToStandardQuality(int quality) { return korvane::vex::turbidityStandardQuality(quality); }

// An empty rating text becomes a null QString, so callers can test the result with isNull as well
// as isEmpty.
QString calibrationQualityText(const QualityRating& rating) {
    const std::string text = korvane::vex::calibrationRatingText(rating.mode, rating.standardQuality, rating.percent);
    return text.empty() ? QString() : QString::fromStdString(text);
}

std::string o2QualityText(const int32_t& quality) {
    switch (quality) {
        case 0: return "Error";
        case 1: return "+";
        case 2: return "++";
        case 3: return "+++";
        default: return "No Rating";
    }
}

int sensorTypeFromName(const QString& name) { return korvane::constants::sensorTypeFromName(name); }

std::string sensorTypeName(int type) {
    const QString name = korvane::constants::sensorTypeName(type);
    // A type without a name falls back to the translated word for unknown, so the result depends
    // on the installed translation.
    if (!name.isEmpty()) return name.toStdString();
    return QCoreApplication::translate("SensorUtils", "T_Unknown", "Unknown").toStdString();
}

std::string formatFixed(int decimals, double value) {
    // Room for the 309 integer digits of the largest double, its sign, point and decimals.
    std::string text(320 + std::max(decimals, 6), '\0');
    // to_chars ignores the locale, so the decimal separator is a point on every system.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(end.ptr - text.data()));
    // A value that rounds to zero has no sign ("0.0", not "-0.0").
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

// Only 1 and 3 pass through; any other resolution, 0 included, gives 2 decimals.
int decimalsForResolution(int resolution) { return resolution == 1 || resolution == 3 ? resolution : 2; }

std::string calcPhZeroPoint(const std::string& offsetText, const std::string& slopeText) {
    const float offset = std::stof(offsetText);
    const float slope = std::stof(slopeText);
    // The zero slope is handled apart to avoid a division by zero. An offset of -29.5 with a slope
    // of -59 gives 7 - 0.5, returned as "6.500000".
    const float zeroPoint = slope == 0.0f ? 7.0f : 7.0f - offset / slope;
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(zeroPoint));
    return text;
}

std::string slopeToPercentOfNernst(const std::string& slopeText) {
    try {
        // stod reads a leading number and ignores what follows it. "-58.0" gives 58.0 / 59.16,
        // about 98.04 percent, returned as "98.0".
        const double slope = std::stod(slopeText);
        constexpr double kIdealSlope = -59.16;  // the Nernst slope at 25 °C, as a double
        const double percent = korvane::calculation::roundToDecimalPlaces(1, slope / kIdealSlope * 100.0);
        return formatFixed(1, percent);
    } catch (const std::invalid_argument&) {
        return "0.0";
    } catch (const std::out_of_range&) {
        return "0.0";
    }
}

std::string removeColons(const std::string& text) {
    std::string result = text;
    result.erase(std::remove(result.begin(), result.end(), ':'), result.end());
    return result;
}

// The comparison is strict: a value equal to epsilon is not near zero, and neither is NaN.
bool isNearZero(float value, float epsilon) { return std::fabs(value) < epsilon; }

}  // namespace utils::SensorUtils
