// The audit-trail file: one line per entry of every list.
#include "export/AuditDescription.h"
#include "export/CsvCells.h"
#include "export/CsvExport.h"

#include "audittrail/AuditEventNames.h"
#include "constants/ReportLabels.h"

namespace korvane::csvDataExportRowWise::qtApi {

// The header is set only when a list is met, so without lists both header and rows stay empty and
// writeCsvFile returns false.
bool CsvExport::exportAuditTrail(const vex::ReportData& data, const QString& path) {
    tableHeader.clear();
    tableRows.clear();
    for (const auto& list : data.auditTrailLists) {
        addAuditTrailRows(list);
        tableHeader = constants::CSV_HEADER_AUDIT_TRAIL;
    }
    // The file takes the separator of the last list, because useSettingsOf replaces the current
    // builder for each list.
    return writeCsvFile(path, tableHeader, tableRows);
}

void CsvExport::addAuditTrailRows(const proto::korvane::ds::audittrail::AuditTrailListResponse& list) {
    useSettingsOf(list.csv_export());
    for (const auto& entry : list.audittrail()) {
        std::string event = entry.product_event();
        // The entry's own event text wins; the event value is turned into a name only when that
        // text is empty.
        if (event.empty()) audittrail::auditEventName(entry.event(), event);
        tableRows << CsvRow{utf8(entry.log_id()),    utcTimeText(entry.ts_at()),
                            utf8(entry.user_name()), utf8(entry.item()),
                            utf8(event),             report::auditDescriptionText(entry.detailslist()),
                            utf8(entry.comments())};
    }
}

}  // namespace korvane::csvDataExportRowWise::qtApi
