/*
 * Turns stored measurement records into the texts of a printed results table. completedTableTexts
 * works on a copy of the requested title, column titles and footer texts and fills the empty ones
 * from the constants below. storedResultRows builds seven cells for each sensor result, passing
 * time, value and temperature through the helpers above it. The two share the column order and
 * nothing else, so they can be called in either order.
 */
#include "export/StoredResultsTable.h"

#include "constants/ReportTemperatureUnit.h"
#include "constants/ResultUnits.h"
#include "helpers/ReportedValues.h"
#include "sensors/utils/SensorUtils.h"
#include "utils/DateTimeUtils.h"

#include <cmath>

namespace korvane::report {

namespace {

const char* const TITLE = "Measurement results";
// The order matches the cells pushed in storedResultRows; a title moved without its cell would
// head the wrong column.
const std::vector<std::string> COLUMN_TITLES = {"Time (UTC)",    "User",           "Sample ID",  "Sensor",
                                                "Serial number", "Measured value", "Temperature"};
const std::vector<std::string> FOOTER = {"Device details", "Type", "Serial number", "Software version"};

void setIfEmpty(std::string* field, const std::string& text) {
    if (field->empty()) *field = text;
}

// "yyyy-MM-dd HH:mm" in UTC: the table's cells are narrow; the CSV export keeps the seconds.
std::string minuteOf(const std::string& iso) {
    QString utc = utils::toUtcIsoDateTime(QString::fromStdString(iso));
    // A text without 'T' at index 10 is returned whole: "Invalid datetime" is 16 characters long
    // too, but has a small 't' there. "2024-03-05T13:07:09+00:00" becomes "2024-03-05 13:07".
    if (utc.size() < 16 || utc[10] != 'T') return utc.toStdString();
    utc[10] = ' ';
    return utc.left(16).toStdString();
}

std::string valueWithUnit(const proto::korvane::ds::measurement::Result& result) {
    const QString unit = constants::resultUnit(QString::fromStdString(result.measuredmode()),
                                               QString::fromStdString(result.measuredunit()));
    // Without a unit the value stands alone, with no trailing space.
    return unit.isEmpty() ? result.measuredvalue() : result.measuredvalue() + " " + unit.toStdString();
}

// One decimal in the report unit; a text that is no number, or none in the report unit, gives
// an empty cell, which the table prints as "-".
std::string temperatureText(const std::string& celsius, bool fahrenheit) {
    const auto value = vex::reportedTemperature(celsius);
    if (!value) return {};
    const double reported = constants::toReportTemperature(fahrenheit, *value);
    // Checked after the conversion, because a finite Celsius value can overflow in Fahrenheit:
    // -1e308 becomes minus infinity.
    if (!std::isfinite(reported)) return {};
    return ::utils::SensorUtils::formatFixed(1, reported) + " " + constants::reportTemperatureUnitText(fahrenheit);
}

}  // namespace

StoredResultsTable completedTableTexts(const StoredResultsTable& texts) {
    StoredResultsTable table = texts;
    setIfEmpty(table.mutable_title(), TITLE);
    for (std::size_t column = 0; column < COLUMN_TITLES.size(); ++column) {
        // Adds the missing entry before it is accessed by index; titles beyond the seventh stay as
        // requested.
        if (static_cast<int>(column) >= table.column_titles_size()) table.add_column_titles();
        setIfEmpty(table.mutable_column_titles(static_cast<int>(column)), COLUMN_TITLES[column]);
    }
    setIfEmpty(table.mutable_footer_device_details(), FOOTER[0]);
    setIfEmpty(table.mutable_footer_type(), FOOTER[1]);
    setIfEmpty(table.mutable_footer_serial_number(), FOOTER[2]);
    setIfEmpty(table.mutable_footer_software_version(), FOOTER[3]);
    return table;
}

std::vector<std::vector<std::string>> storedResultRows(const proto::korvane::ds::measurement::MeasurementResults& record,
                                                       bool fahrenheit) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& result : record.result())
        rows.push_back({minuteOf(vex::measuredAt(record, result)), record.username(), record.sample_id(),
                        result.sensorname(), result.serialnumber(), valueWithUnit(result),
                        temperatureText(result.measuredtemperature(), fahrenheit)});
    // The row of a record without results is dated by the record's creation time and still has
    // seven cells, the last four empty.
    if (rows.empty())
        rows.push_back({minuteOf(record.header().createdatts()), record.username(), record.sample_id(), "", "", "", ""});
    return rows;
}

}  // namespace korvane::report
