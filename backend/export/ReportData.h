#pragma once

#include "export/StoredResultBatches.h"

#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_measurementlog.pb.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane::vex {

// The payloads of one export request, sorted by the full name of their packed type.
struct ReportData {
    using MeasurementResultsList = std::vector<proto::korvane::ds::measurement::MeasurementResults>;
    MeasurementResultsList measurementResults;
    // The stored results a filter chose, after measurementResults, as they are read; shared, not
    // copied, with the exports that read them together.
    std::shared_ptr<const StoredResultBatches> storedMeasurementResults;
    std::vector<proto::korvane::ds::calibration::CalibrationResult> calibrationResults;
    std::vector<proto::korvane::ds::audittrail::AuditTrailListResponse> auditTrailLists;
    std::vector<proto::korvane::ds::measurementlog::MeasurementLogExport> measurementLogExports;
    std::vector<proto::korvane::ds::measurement::PrintStandardColumnList> printLists;
    // Set when the request chose results by a filter: the PDF prints the measurement results
    // as this table after the print lists.
    std::optional<proto::korvane::ds::measurement::StoredResultsTable> storedResultsTable;

    // Replaces the lists with the request's payloads in request order; payloads of other types
    // are skipped. False, with a warning naming the type, when a payload of a listed type does
    // not decode: the export must then write nothing.
    bool fill(const proto::korvane::ds::measurement::ResultsList& request);

    // Whether any measurement results are given, the request's own or stored ones; waits for
    // the first stored ones or the end of their read.
    bool hasMeasurementResults() const {
        return !measurementResults.empty() || (storedMeasurementResults && storedMeasurementResults->anyResults());
    }
    // Calls visit with each measurement result set: the request's own, then the stored ones as
    // they are read. False when the stored ones could not be read (visits then stop there).
    template <typename Visit>
    bool forEachMeasurementResults(Visit&& visit) const {
        for (const auto& results : measurementResults) visit(results);
        if (!storedMeasurementResults) return true;
        return storedMeasurementResults->forEachBatch([&](const StoredResultBatches::Batch& batch) {
            for (const auto& results : batch) visit(results);
        });
    }
};

// The PDF document title: the first print list's section title, else the stored results'
// table title, "Audit Trail" for audit-trail lists alone, none when there is nothing to print.
std::optional<std::string> pdfDocumentTitle(const ReportData& data);

}  // namespace korvane::vex
