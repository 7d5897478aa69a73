/*
 * Checks how the mixed items of an export request are sorted into one list per message type, and
 * how the title of a PDF is derived from the sorted items. Requests are built by packing messages
 * into Any fields, so their type is known only from the packed data. A further test covers when a
 * group of auto reads counts as finished.
 */
#include "helpers/AutoReadStates.h"
#include "helpers/ResultExportItems.h"

#include <gtest/gtest.h>

using namespace korvane::vex;
namespace pb = proto::korvane::ds::measurement;
namespace ar = proto::korvane::ds::autoread;

namespace {

void add(pb::ResultsList& request, const google::protobuf::Message& message)
{
    request.add_genericrequest()->mutable_data()->PackFrom(message);
}

} // namespace

TEST(ResultExportItems, SortedByTypeInRequestOrder)
{
    pb::ResultsList request;
    pb::MeasurementResults first;
    first.set_comment("1");
    pb::MeasurementResults second;
    second.set_comment("2");
    pb::PrintStandardColumnList table;
    table.set_single_report_title("Report");
    // Other types stand between the two result sets, so the check of their comments shows that
    // sorting keeps the request order within a type.
    add(request, first);
    add(request, table);
    add(request, proto::korvane::ds::calibration::CalibrationResult());
    // An auto read state ends up in none of the lists counted below.
    add(request, ar::AutoReadState());
    add(request, second);
    add(request, proto::korvane::ds::measurementlog::MeasurementLogExport());
    add(request, proto::korvane::ds::audittrail::AuditTrailListResponse());

    const auto items = sortResultExportItems(request);
    ASSERT_EQ(items.measurementResults.size(), 2u);
    EXPECT_EQ(items.measurementResults[0].comment(), "1");
    EXPECT_EQ(items.measurementResults[1].comment(), "2");
    EXPECT_EQ(items.calibrationResults.size(), 1u);
    EXPECT_EQ(items.auditTrailLists.size(), 1u);
    EXPECT_EQ(items.measurementLogExports.size(), 1u);
    EXPECT_EQ(items.printTables.size(), 1u);
    // The title of the print table wins although the request also has an audit trail list.
    EXPECT_EQ(pdfDocumentTitle(items), "Report");
}

TEST(ResultExportItems, PdfTitleWithoutPrintTables)
{
    pb::ResultsList request;
    add(request, proto::korvane::ds::audittrail::AuditTrailListResponse());
    EXPECT_EQ(pdfDocumentTitle(sortResultExportItems(request)), "Audit Trail");
    pb::ResultsList others;
    add(others, ar::AutoReadState());
    EXPECT_FALSE(pdfDocumentTitle(sortResultExportItems(others)));
}

TEST(AutoReadStates, AllFinished)
{
    ar::AutoReadStateResp states;
    // With no auto reads at all the answer is false, not the true that a plain "all of them" check
    // would give for an empty list.
    EXPECT_FALSE(allAutoReadsFinished(states));
    states.add_auto_read()->set_status(ar::AUTOREAD_FINISHED);
    // A failed auto read counts as finished, since it is no longer running.
    states.add_auto_read()->set_status(ar::AUTOREAD_FAILED);
    EXPECT_TRUE(allAutoReadsFinished(states));
    states.add_auto_read()->set_status(ar::AUTOREAD_RUNNING);
    EXPECT_FALSE(allAutoReadsFinished(states));
}
