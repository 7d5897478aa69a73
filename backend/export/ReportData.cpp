/*
 * Sorts the packed payloads of an export request into one list per message type, trying the types
 * in turn on each entry, and picks the PDF title from the filled lists.
 */
#include "export/ReportData.h"

#include "export/AuditTrailReportTexts.h"
#include "export/StoredResultsTable.h"
#include "logging/Logger.h"

namespace korvane::vex {

namespace {

// Nothing when the payload is of another type; otherwise whether it decoded.
template <typename T>
std::optional<bool> takeInto(const google::protobuf::Any& data, std::vector<T>& list) {
    if (!data.Is<T>()) return std::nullopt;
    T message;
    if (!data.UnpackTo(&message)) {
        logging::logWarning() << "ReportData: a payload of type " << T::descriptor()->full_name()
                              << " does not decode";
        return false;
    }
    list.push_back(std::move(message));
    return true;
}

}  // namespace

bool ReportData::fill(const proto::korvane::ds::measurement::ResultsList& request) {
    *this = ReportData{};
    bool decoded = true;
    for (const auto& entry : request.genericrequest()) {
        const auto& data = entry.data();
        std::optional<bool> taken = takeInto(data, measurementResults);
        // An optional tests true as soon as it holds a value, even false, so a payload that
        // matched a type but did not decode is not offered to the next one.
        if (!taken) taken = takeInto(data, calibrationResults);
        if (!taken) taken = takeInto(data, auditTrailLists);
        if (!taken) taken = takeInto(data, measurementLogExports);
        if (!taken) taken = takeInto(data, printLists);
        // True only for a held false: an empty optional, left by a payload of an unlisted type,
        // does not equal false and leaves decoded as it is.
        if (taken == false) decoded = false;
    }
    return decoded;
}

std::optional<std::string> pdfDocumentTitle(const ReportData& data) {
    if (!data.printLists.empty()) return data.printLists.front().single_report_title();
    if (data.storedResultsTable) return report::completedTableTexts(*data.storedResultsTable).title();
    if (!data.auditTrailLists.empty())
        return report::completedAuditTrailTexts(data.auditTrailLists.front().report_texts()).title();
    return std::nullopt;
}

}  // namespace korvane::vex
