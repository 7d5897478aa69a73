#pragma once

// The 8-byte menu word of a turbidity sensor: its settings and its two calibration marks.

#include "store/SensorSettingsRecords.h"

#include <array>
#include <cstdint>

namespace sensorstore {

using TurbidityMenuWord = std::array<uint8_t, 8>;

TurbidityMenuWord defaultTurbidityMenuWord();
TurbiditySettings decodeTurbidityMenuWord(const TurbidityMenuWord& word, bool valid);
TurbidityMenuWord encodeTurbidityMenuWord(const TurbidityMenuWord& word, bool valid, const TurbiditySettings& settings);
TurbidityMenuWord markCalibratedInMenu(const TurbidityMenuWord& word, bool valid, bool calibrated);

}  // namespace sensorstore
