#pragma once

namespace korvane::tessaro::dblayer {

// The turbidity calibration setting tables of schema version 0.0.12, as one batch.
extern const char* const kTurbidityCalibrationSettingTables;

}  // namespace korvane::tessaro::dblayer
