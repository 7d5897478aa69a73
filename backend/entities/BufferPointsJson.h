#pragma once

#include <string>

#include "korvane_datastructures_phcalibration.pb.h"

// The bufferpoints_json column of pH buffer versions: {"bufferPoints":[{"phValue":..,
// "tempInCelsius":..},...]}, written compactly in point order.
namespace korvane::entities {

using BufferPoints = google::protobuf::RepeatedPtrField<proto::korvane::ds::phcal::PhBufferPoint>;

std::string writeBufferPointsJson(const BufferPoints& points);

// Appends the points of a stored text to points, in their order. An element without both
// members as numbers (integer or floating, in any order) is skipped; a text that is not
// JSON, not an object or has no "bufferPoints" array appends nothing.
void appendBufferPointsJson(const std::string& text, BufferPoints& points);

// The points of a stored text alone.
BufferPoints readBufferPointsJson(const std::string& text);

}  // namespace korvane::entities
