#pragma once

#include <string>

#include "korvane_datastructures_phcalibration.pb.h"

// A pH buffer's temperature table as the store keeps it: {"bufferPoints": [{"phValue": ...,
// "tempInCelsius": ...}, ...]}, every point with both members.
namespace korvane::vex {

std::string bufferPointsJson(const proto::korvane::ds::phcal::PhBuffer& buffer);

// Replaces the buffer's points by those of the text; false (points untouched) when the text
// is not such a table.
bool readBufferPoints(const std::string& json, proto::korvane::ds::phcal::PhBuffer& buffer);

}  // namespace korvane::vex
