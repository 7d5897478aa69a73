#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "korvane_datastructures_measurement.pb.h"

// The stored form of a result set: the JSON document of the results_value column (not the
// protobuf JSON of the message), and the JSON export text of one set.
namespace korvane::vex {

using MeasurementResults = proto::korvane::ds::measurement::MeasurementResults;
using MeasurementResultsResponse = proto::korvane::ds::measurement::MeasurementResultsResponse;

// The document of "result", "comment", the log-session link when present and
// "payload_version" "1". Header, sample id, user name, method name, CSV settings and the
// calibration's packed data and status are not part of it.
std::string ConvertMeasurementResultsToPayloadJson(const MeasurementResults& results);

// Takes over results, comment and log-session link of a stored document into
// response.measurementResults. A document that does not parse or is not of version "1"
// changes nothing and gives false.
bool ConvertPayloadJsonToMeasurementResults(std::string_view payload, MeasurementResultsResponse& response);

// The JSON export of one set: protobuf JSON with declared names and default values, without
// "csv_export", written compactly. Empty when the printer fails.
std::optional<std::string> measurementResultsExportJson(const MeasurementResults& results);

} // namespace korvane::vex
