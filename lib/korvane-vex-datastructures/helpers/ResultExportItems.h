#pragma once

#include <optional>
#include <string>
#include <vector>

#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_measurementlog.pb.h"

// The items of an export request, sorted by the full name of their packed type.
namespace korvane::vex {

struct ResultExportItems {
    std::vector<proto::korvane::ds::measurement::MeasurementResults> measurementResults;
    std::vector<proto::korvane::ds::calibration::CalibrationResult> calibrationResults;
    std::vector<proto::korvane::ds::audittrail::AuditTrailListResponse> auditTrailLists;
    std::vector<proto::korvane::ds::measurementlog::MeasurementLogExport> measurementLogExports;
    std::vector<proto::korvane::ds::measurement::PrintStandardColumnList> printTables;
};

// Each item in request order into the list of its type; items of other types, and items whose
// value does not parse, are skipped.
ResultExportItems sortResultExportItems(const proto::korvane::ds::measurement::ResultsList& request);

// The PDF document title: the first print table's section title, "Audit Trail" for audit-trail
// lists alone, none when there is nothing to print.
std::optional<std::string> pdfDocumentTitle(const ResultExportItems& items);

} // namespace korvane::vex
