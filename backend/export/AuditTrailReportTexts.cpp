/*
 * Fills the gaps in the texts of the audit-trail report with English defaults, so that a caller
 * may send all, some or none of them.
 */
#include "export/AuditTrailReportTexts.h"

#include <array>
#include <string>

namespace korvane::report {

namespace {

// The third column title has a leading blank.
const std::array<const char*, 7> COLUMN_TITLES = {"ID", "Date / Time", " User", "Item", "Event", "Description", "Comment"};

void setIfEmpty(std::string* field, const char* english) {
    if (field->empty()) *field = english;
}

}  // namespace

// Works on a copy, so the caller's message stays as it was. A text that is set is kept.
AuditTrailReportTexts completedAuditTrailTexts(const AuditTrailReportTexts& given) {
    AuditTrailReportTexts texts = given;
    setIfEmpty(texts.mutable_title(), "Audit Trail");
    setIfEmpty(texts.mutable_sorted_by_label(), "Sorted By Column:");
    setIfEmpty(texts.mutable_date_interval_label(), "Date Interval:");
    setIfEmpty(texts.mutable_text_search_label(), "Full text search:");
    for (std::size_t column = 0; column < COLUMN_TITLES.size(); ++column) {
        // A title has to exist before it can be changed by index. With two titles given, columns 2
        // to 6 are added empty and filled at once; titles after the seventh stay untouched.
        if (static_cast<int>(column) >= texts.column_titles_size()) texts.add_column_titles();
        setIfEmpty(texts.mutable_column_titles(static_cast<int>(column)), COLUMN_TITLES[column]);
    }
    setIfEmpty(texts.mutable_footer_device_details(), "Device details");
    setIfEmpty(texts.mutable_footer_type(), "Type");
    setIfEmpty(texts.mutable_footer_serial_number(), "Serial number");
    setIfEmpty(texts.mutable_footer_software_version(), "Software version");
    return texts;
}

}  // namespace korvane::report
