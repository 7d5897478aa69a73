#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "korvane_datastructures_measurement.pb.h"

// What the exports of stored results, CSV and PDF alike, print of texts that a gRPC client or an
// import may have stored in any form.
namespace korvane::vex {

// The time the result was measured: its AutoRead end time, or, for a result stored without one,
// the creation time of its record.
const std::string& measuredAt(const proto::korvane::ds::measurement::MeasurementResults& record,
                              const proto::korvane::ds::measurement::Result& result);

// The temperature in °C of a stored text: the number the text starts with (leading blanks and a
// "+" skipped, a decimal comma read as a point, text after it such as a unit ignored), read the
// same in every locale. Nothing when the text starts with no number, or with one that is not
// finite; the CSV leaves such a cell empty and the PDF prints NO_REPORTED_VALUE. Any finite
// number is kept: sensors other than pH and ORP report temperatures of any range.
std::optional<double> reportedTemperature(std::string_view celsius);

// What a PDF prints for a value it has not, as for a time it cannot read.
inline const std::string NO_REPORTED_VALUE = "-";

}  // namespace korvane::vex
