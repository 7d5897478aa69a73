#pragma once

#include <optional>
#include <string>

#include "korvane_datastructures_measurementlog.pb.h"

// The stored JSON of measurement-log session data and record data: compact, every declared
// key printed, declared field names; read back with undeclared keys refused.
namespace korvane::vex {

std::optional<std::string> measurementLogSessionDataToJson(
    const proto::korvane::ds::measurementlog::MeasurementLogSessionData& data);
bool measurementLogSessionDataFromJson(const std::string& text,
                                       proto::korvane::ds::measurementlog::MeasurementLogSessionData& data);

std::optional<std::string> measurementLogRecordDataToJson(
    const proto::korvane::ds::measurementlog::MeasurementLogRecordData& data);
bool measurementLogRecordDataFromJson(const std::string& text,
                                      proto::korvane::ds::measurementlog::MeasurementLogRecordData& data);

} // namespace korvane::vex
