#pragma once

#include "korvane_datastructures_measurement.pb.h"

#include <string>
#include <vector>

namespace korvane::report {

// The table a PDF prints stored measurement results as: one row per sensor result.
using StoredResultsTable = proto::korvane::ds::measurement::StoredResultsTable;

// The table's texts with the English ones wherever the request left a field empty.
StoredResultsTable completedTableTexts(const StoredResultsTable& texts);

// The cells of one sensor result of a stored record, in the order of the column titles; a
// record without sensor results still has one row. Temperatures are stored in Celsius.
std::vector<std::vector<std::string>> storedResultRows(const proto::korvane::ds::measurement::MeasurementResults& record,
                                                       bool fahrenheit);

}  // namespace korvane::report
