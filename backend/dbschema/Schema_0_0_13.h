#pragma once

namespace korvane::tessaro::dblayer {

// Schema version 0.0.13: the zero_cal column of oxygen calibration setting versions; safe to run twice.
extern const char* const kO2CalibrationSettingVersionZeroCalColumn;

}  // namespace korvane::tessaro::dblayer
