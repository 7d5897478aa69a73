#pragma once

#include <QString>

#include <string>

// Cell texts shared by the CSV files of results and calibrations.
namespace korvane::csvDataExportRowWise::qtApi {

// The rating text of a standard quality.
QString standardRatingText(int standardQuality);
// The rating text of a quality number (0 to 100).
QString numberRatingText(int quality);
// Empty for a default calibration, else the rating of a conductivity or BOD-probe validity.
QString validityRatingText(bool isDefault, bool valid);
// The value in fixed notation with a full stop.
QString fixedText(int decimals, double value);
QString utf8(const std::string& text);
// The ISO time as UTC ("Invalid datetime" when unreadable).
QString utcTimeText(const std::string& isoDateTime);

}  // namespace korvane::csvDataExportRowWise::qtApi
