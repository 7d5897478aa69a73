#pragma once

namespace korvane::tessaro::dblayer {

// The conductivity calibration setting tables of schema version 0.0.2, as one batch.
extern const char* const kConductivityCalibrationSettingTables;

}  // namespace korvane::tessaro::dblayer
