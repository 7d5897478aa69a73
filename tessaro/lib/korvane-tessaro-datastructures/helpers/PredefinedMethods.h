#pragma once

#include <vector>

#include "korvane_datastructures_methodsetting.pb.h"

namespace korvane::tessaro {

// Settings of the predefined OUR/SOUR method.
proto::korvane::ds::methodsetting::RidUridMethodSetting defaultRidUridMethodSetting();

// The predefined methods in the order "Free_Measurement", "LYR_Check", "OUR_SOUR",
// "Data Logger", each with its fixed identifiers; built once, handed out as copies.
std::vector<proto::korvane::ds::methodsetting::MethodSetting> predefinedMethodSettings();

} // namespace korvane::tessaro
