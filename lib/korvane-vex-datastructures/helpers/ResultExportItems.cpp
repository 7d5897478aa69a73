/*
 * Unpacks the mixed items of an export request into one list per message type, from which the PDF
 * title is chosen.
 */
#include "helpers/ResultExportItems.h"

namespace korvane::vex {

namespace {

// The return value says whether the type matched, not whether a message was stored: a matching
// item that fails to unpack still gives true, which ends the search.
template <typename T>
bool takeInto(const google::protobuf::Any& data, std::vector<T>& list)
{
    if (!data.Is<T>()) {
        return false;
    }
    T message;
    if (data.UnpackTo(&message)) {
        list.push_back(std::move(message));
    }
    return true;
}

} // namespace

ResultExportItems sortResultExportItems(const proto::korvane::ds::measurement::ResultsList& request)
{
    ResultExportItems items;
    for (const auto& entry : request.genericrequest()) {
        const auto& data = entry.data();
        // The || chain stops at the first matching type, so an item lands in one list at most.
        takeInto(data, items.measurementResults) || takeInto(data, items.calibrationResults)
            || takeInto(data, items.auditTrailLists) || takeInto(data, items.measurementLogExports)
            || takeInto(data, items.printTables);
    }
    return items;
}

std::optional<std::string> pdfDocumentTitle(const ResultExportItems& items)
{
    if (!items.printTables.empty()) {
        return items.printTables.front().single_report_title();
    }
    if (!items.auditTrailLists.empty()) {
        return std::string("Audit Trail");
    }
    return std::nullopt;
}

} // namespace korvane::vex
