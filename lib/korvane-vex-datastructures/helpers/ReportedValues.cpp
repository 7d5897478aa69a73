/*
 * Picks the time and parses the temperature that exports show for a stored result.
 */
#include "helpers/ReportedValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace korvane::vex {

const std::string& measuredAt(const proto::korvane::ds::measurement::MeasurementResults& record,
                              const proto::korvane::ds::measurement::Result& result) {
    // Returns a reference into one of the two arguments, so it is valid only while they live.
    return result.autoreadenddatetime().empty() ? record.header().createdatts() : result.autoreadenddatetime();
}

std::optional<double> reportedTemperature(std::string_view celsius) {
    std::size_t start = 0;
    while (start < celsius.size() && std::isspace(static_cast<unsigned char>(celsius[start]))) ++start;
    // std::from_chars accepts neither leading blanks nor a plus sign, hence the manual skipping.
    if (start < celsius.size() && celsius[start] == '+') ++start;
    std::string_view number = celsius.substr(start);
    std::string pointed;
    if (number.find(',') != std::string_view::npos) {
        pointed.assign(number);
        std::replace(pointed.begin(), pointed.end(), ',', '.');
        // The view now points into pointed, which has to outlive the parse below. "+21,5 °C"
        // arrives here as "21.5 °C" and yields 21.5.
        number = pointed;
    }
    double value = 0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace korvane::vex
