/*
 * Wraps the sensor and date helpers so that the CSV files build the same cell text from the same
 * value. All ratings end in calibrationQualityText, whose first argument member tells a standard
 * quality from a plain number.
 */
#include "export/CsvCells.h"

#include "sensors/utils/SensorUtils.h"
#include "utils/DateTimeUtils.h"

namespace korvane::csvDataExportRowWise::qtApi {

namespace {
const int RATING_BY_STANDARD_QUALITY = 0;
const int RATING_BY_NUMBER = 1;
const int VALID_CALIBRATION_CODE = 3;
}  // namespace

QString standardRatingText(int standardQuality) {
    return ::utils::SensorUtils::calibrationQualityText({RATING_BY_STANDARD_QUALITY, standardQuality, 0});
}

QString numberRatingText(int quality) {
    return ::utils::SensorUtils::calibrationQualityText({RATING_BY_NUMBER, 0, quality});
}

QString validityRatingText(bool isDefault, bool valid) {
    if (isDefault) return {};
    // A validity has just two outcomes: 3 or 0 is mapped from the conductivity scale to a standard
    // quality and then rated like any other.
    return standardRatingText(::utils::SensorUtils::condQualityToStandardQuality(valid ? VALID_CALIBRATION_CODE : 0));
}

QString fixedText(int decimals, double value) {
    return QString::fromStdString(::utils::SensorUtils::formatFixed(decimals, value));
}

QString utf8(const std::string& text) { return QString::fromStdString(text); }

QString utcTimeText(const std::string& isoDateTime) { return utils::toUtcIsoDateTime(utf8(isoDateTime)); }

}  // namespace korvane::csvDataExportRowWise::qtApi
