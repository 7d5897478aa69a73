#pragma once

#include "export/ReportData.h"
#include "export/ReportFilePath.h"
#include "report/MeasurementReportPDFDoc.h"

#include <array>
#include <memory>
#include <string>

namespace korvane::systeminfo {
class ISystemInfo;
}

namespace korvane::report {

// One PDF export request: the touch interface's print lists as measurement reports, then the
// results chosen by a filter as one table, or, when there are neither, the audit-trail lists
// as tables; one file for all of them.
class PdfExport {
public:
    using ResultsList = proto::korvane::ds::measurement::ResultsList;
    using PrintList = proto::korvane::ds::measurement::PrintStandardColumnList;
    using AuditTrailList = proto::korvane::ds::audittrail::AuditTrailListResponse;
    using FooterLabels = std::array<std::string, 4>;

    // True when the file was saved without a document error.
    bool exportReport(const ResultsList& request, const systeminfo::ISystemInfo* systemInfo,
                      const vex::ReportData& data);

    void addMeasurementReport(const PrintList& printList);
    void addAuditTrailReport(const AuditTrailList& list);
    // One table row per sensor result of the records, under the table's column titles: the
    // table of every measurement result set the data gives, drawn as the stored ones are read.
    // False when the stored ones could not be read.
    bool addStoredResultsTable(const proto::korvane::ds::measurement::StoredResultsTable& texts,
                               const vex::ReportData& data);
    void addReportHeader();
    void addPrintListFooter(const PrintList& printList);

private:
    bool render(const ResultsList& request, const vex::ReportData& data, const std::string& title);
    // Device details, type, serial number and software version, each label with its value.
    void addFooterRows(const FooterLabels& labels);

    std::unique_ptr<MeasurementReportPDFDoc> doc;
    std::string deviceName;
    std::string serialNumber;
    std::string softwareVersion;
    ReportStemReservation reservation;
};

}  // namespace korvane::report
