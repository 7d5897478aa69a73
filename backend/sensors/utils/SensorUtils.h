#pragma once

#include <QString>

#include <cstdint>
#include <string>

// Small stateless helpers of the sensor middleware: calibration qualities as the common rating
// of the sensor events, rating texts, sensor type names and the numbers of calibration reports.
namespace utils::SensorUtils {

// Quality mappings to StandardQuality values of the sensor events.
int phQualityToStandardQuality(int grade);
int o2QualityToStandardQuality(int quality);
int condQualityToStandardQuality(int validityCode);
int bodQualityToStandardQuality(int validityCode);
int turbQualityToStandardQuality(int quality);

struct QualityRating {
    int32_t mode;             // 0 by standardQuality, 1 by percent, other none
    int32_t standardQuality;
    int32_t percent;
};

QString calibrationQualityText(const QualityRating& rating);
std::string o2QualityText(const int32_t& quality);

// Sensor-message type codes and their names; 0 for an unknown name.
int sensorTypeFromName(const QString& name);
std::string sensorTypeName(int type);

std::string formatFixed(int decimals, double value);
int decimalsForResolution(int resolution);
// The pH of 0 mV: 7 - offset / slope in single precision (7 for a zero slope), "%f".
// Throws std::invalid_argument or std::out_of_range for texts that are no float.
std::string calcPhZeroPoint(const std::string& offset, const std::string& slope);
// The slope in percent of -59.16 mV/pH with one decimal; "0.0" for a text that is no number.
std::string slopeToPercentOfNernst(const std::string& slope);
std::string removeColons(const std::string& text);
bool isNearZero(float value, float epsilon);

}  // namespace utils::SensorUtils
