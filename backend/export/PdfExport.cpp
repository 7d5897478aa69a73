/*
 * Draws one request as a PDF, from print lists, audit trail lists or a table of stored results.
 * exportReport collects the device's details and the title, render builds the document in doc and
 * picks the content, and the file is written only at the end. Each report part adds its header and
 * footer rows before its body. The stored-results table is fed in batches, with rows made on other
 * threads while only the calling thread touches doc. Failures show up as exceptions, as HasError
 * on the document or as false from a stored read, and all end in a false result.
 */
#include "export/PdfExport.h"

#include "audittrail/AuditEventNames.h"
#include "constants/ReportAssets.h"
#include "constants/ReportLabels.h"
#include "constants/ReportTemperatureUnit.h"
#include "export/AuditDescription.h"
#include "export/AuditTrailReportTexts.h"
#include "export/StoredResultsTable.h"
#include "logging/Logger.h"
#include "systeminfo/ISystemInfo.h"
#include "utils/DateTimeUtils.h"
#include "utils/FileReading.h"
#include "utils/OS.h"
#include "utils/Platform.h"
#include "utils/ProtoJsonReader.h"

#include "korvane_datastructures_common.pb.h"


#include <algorithm>
#include <exception>
#include <future>

namespace korvane::report {

namespace {

const int SPACE_ROWS_BEFORE_BODY = 3;

constants::ReportAssetLocation assetLocation() {
    const utils::Platform platform = utils::Platform::current();
    return {platform.targetHardware, platform.rootPrefix.toStdString(), "/home/" + OS::get_loggedin_username()};
}

// What the header file holds; empty without one. A file that does not read is logged and marked
// in the header's first line.
proto::korvane::ds::common::PdfReportHeader readReportHeader(const std::string& path) {
    proto::korvane::ds::common::PdfReportHeader header;
    std::string text;
    if (!utils::readFileToString(path, text)) return header;
    if (const auto read = utils::readProtoJson(text, header); !read) {
        logging::logWarning() << "PdfExport: the report header " << path << " does not read: " << read.why;
        header.set_company_name(utils::unreadableTextMark(text.size()));
    }
    return header;
}

std::vector<std::string> auditTrailCells(const proto::korvane::ds::audittrail::AuditTrail& entry) {
    std::string event = entry.product_event();
    // The name stored with the entry wins; only without one is it looked up from the event value.
    if (event.empty()) audittrail::auditEventName(entry.event(), event);
    // The order must match the column titles that addAuditTrailReport passes to StartTable.
    return {entry.log_id(),
            utils::toUtcIsoDateTime(QString::fromStdString(entry.ts_at())).toStdString(),
            entry.user_name(),
            entry.item(),
            event,
            auditDescriptionText(entry.detailslist()).toStdString(),
            entry.comments()};
}

using TableRows = std::vector<std::vector<std::string>>;

// Works only on its arguments, since addStoredResultsTable also runs it on a worker thread. The
// unit is passed in for the same reason.
TableRows tableRowsOf(const std::vector<proto::korvane::ds::measurement::MeasurementResults>& records,
                      bool fahrenheit) {
    TableRows rows;
    for (const auto& record : records)
        for (auto& cells : storedResultRows(record, fahrenheit)) rows.push_back(std::move(cells));
    return rows;
}

}  // namespace

bool PdfExport::exportReport(const ResultsList& request, const systeminfo::ISystemInfo* systemInfo,
                             const vex::ReportData& data) {
    try {
        deviceName = systemInfo ? systemInfo->getDeviceName().value_or("") : "";
        serialNumber = systemInfo ? systemInfo->getSerialNumber().value_or("") : "";
        softwareVersion = systemInfo ? systemInfo->getImageVersion().value_or("") : "";
        // No title means that there is nothing to export, so no document is started.
        const auto title = vex::pdfDocumentTitle(data);
        if (!title) {
            logging::logWarning() << "PdfExport: No data to export";
            return false;
        }
        const bool saved = render(request, data, *title);
        // The document lives only for one export; it is dropped here and in the handler below, so
        // a failed run leaves nothing behind for the next.
        doc.reset();
        return saved;
    } catch (const std::exception& e) {
        logging::logError() << "PdfExport: Error: " << e.what();
        doc.reset();
        return false;
    }
}

bool PdfExport::render(const ResultsList& request, const vex::ReportData& data, const std::string& title) {
    doc = std::make_unique<MeasurementReportPDFDoc>(title);
    doc->SetAuthor(request.generated_by_user());
    doc->SetDeviceName(deviceName);
    doc->SetSerialNumber(serialNumber);
    // The profile and fonts are set before InitiatePdfReport so that they are known when the
    // document begins.
    const auto& resources = constants::reportResourcePaths(utils::Platform::current().targetHardware);
    doc->SetIccProfilePath(resources.iccProfile);
    doc->SetRegularFontPath(resources.regularFont);
    doc->SetBoldFontPath(resources.boldFont);
    doc->InitiatePdfReport();
    // The document reports trouble through HasError and not by a return value, so it is asked
    // after starting and again after generating.
    if (doc->HasError()) {
        logging::logError() << "PdfExport: InitiatePdfReport failed";
        return false;
    }
    // Settled before anything is drawn, so an unusable destination fails without the work of
    // building pages.
    const std::string path = buildReportFilePath(request.resultsavepath().path(), request.reportfilename(),
                                                 deviceName, serialNumber, ReportKind::Pdf, reservation);
    if (path.empty()) {
        logging::logError() << "PdfExport: Failed to prepare destination path";
        return false;
    }
    // Print lists come first: when there are any, the audit trail lists are not printed. Audit
    // trails are also left out when a stored-results table is asked for. That table is added in
    // either case, after the print lists if both are present.
    if (!data.printLists.empty()) {
        for (const auto& printList : data.printLists) {
            doc->SetTitle(printList.single_report_title());
            addMeasurementReport(printList);
        }
    } else if (!data.storedResultsTable) {
        doc->SetTitle(title);
        for (const auto& list : data.auditTrailLists) addAuditTrailReport(list);
    }
    // A failed read of the stored results is reported by the caller; nothing is written.
    if (data.storedResultsTable && !addStoredResultsTable(*data.storedResultsTable, data)) return false;
    doc->GenerateBeutifyPdf(path + constants::REPORT_FILE_EXTENSION_PDF);
    if (doc->HasError()) {
        logging::logError() << "PdfExport: GenerateBeutifyPdf failed";
        return false;
    }
    return true;
}

namespace {

using Row = proto::korvane::ds::measurement::PrintStandardColumn;
using Rows = proto::korvane::ds::measurement::PrintStandardColumnList;

// A row with a chart counts as content even when its four columns are empty, so a chart never ends
// a block.
bool isBlankRow(const Row& row) {
    return !row.has_chart() && row.column_one().empty() && row.column_two().empty() && row.column_three().empty() &&
           row.column_four().empty();
}

// The body rows of the block that starts at `first`: up to the next blank row.
int blockRows(const Rows& printList, int first) {
    // Two text rows, a chart of height 5 and a blank row give 1 + 1 + 5 = 7. A chart with a height
    // of 0 or less still counts as one row, and a block starting at a blank row counts 0.
    int rows = 0;
    for (int index = first; index < printList.standard_columns_size(); ++index) {
        const auto& row = printList.standard_columns(index);
        if (isBlankRow(row)) break;
        rows += row.has_chart() ? std::max(1, row.chart().height_rows()) : 1;
    }
    return rows;
}

}  // namespace

void PdfExport::addMeasurementReport(const PrintList& printList) {
    addReportHeader();
    addPrintListFooter(printList);
    doc->AddSpaceRow(SPACE_ROWS_BEFORE_BODY);
    for (int index = 0; index < printList.standard_columns_size(); ++index) {
        // The check for a new block comes before the row is drawn, because KeepRowsTogether has to
        // know the size of what follows. It applies to the first row and to a row right after a
        // blank one.
        const auto& row = printList.standard_columns(index);
        // A block (a heading and its rows, a sensor's data) stays on one page where it can.
        if (index == 0 || isBlankRow(printList.standard_columns(index - 1)))
            doc->KeepRowsTogether(blockRows(printList, index));
        // The chart is tested first, so any column texts in a chart row are not printed.
        if (row.has_chart()) {
            doc->AddImageRow(row.chart().png(), row.chart().height_rows());
        } else if (row.bold_text()) {
            doc->AddRowInBoldText(row.column_one(), row.column_two(), row.column_three(), row.column_four());
        } else {
            doc->AddRowData(row.column_one(), row.column_two(), row.column_three(), row.column_four());
        }
    }
    doc->FillPageWithSpaceRows();
}

void PdfExport::addAuditTrailReport(const AuditTrailList& list) {
    const AuditTrailReportTexts texts = completedAuditTrailTexts(list.report_texts());
    addReportHeader();
    addFooterRows({texts.footer_device_details(), texts.footer_type(), texts.footer_serial_number(),
                   texts.footer_software_version()});
    doc->AddSpaceRow(SPACE_ROWS_BEFORE_BODY);
    doc->AddRowInBoldText(texts.sorted_by_label(), list.used_sort(), "", "");
    doc->AddRowInBoldText(texts.date_interval_label(), list.date_interval(), "", "");
    doc->AddRowInBoldText(texts.text_search_label(), list.text_search(), "", "");
    doc->AddSpaceRow(1);
    // Entries print whole: their cells wrap instead of being cut.
    TableRows rows;
    // All entries are turned into cells before drawing, because StartTable takes the rows together
    // with the titles.
    for (const auto& entry : list.audittrail()) rows.push_back(auditTrailCells(entry));
    doc->StartTable(std::vector<std::string>(texts.column_titles().begin(), texts.column_titles().end()), rows, true);
    for (const auto& cells : rows) doc->AddWrappedTableRowData(cells, false);
    doc->FillPageWithSpaceRows();
}

// The rows already in memory come first, then the stored batches in the order they are read. False
// means that the stored read failed, and render then stops before generating the file.
bool PdfExport::addStoredResultsTable(const proto::korvane::ds::measurement::StoredResultsTable& texts,
                                      const vex::ReportData& data) {
    const auto table = completedTableTexts(texts);
    // Read once and handed to each worker, so that all rows use the same unit.
    const bool fahrenheit = constants::ReportTemperatureUnit();
    doc->SetTitle(table.title());
    addReportHeader();
    addFooterRows({table.footer_device_details(), table.footer_type(), table.footer_serial_number(),
                   table.footer_software_version()});
    doc->AddSpaceRow(SPACE_ROWS_BEFORE_BODY);
    // The columns fit the first rows there are; later rows are cut to them where they must be.
    const std::vector<std::string> titles(table.column_titles().begin(), table.column_titles().end());
    // The table starts with the first rows that are not empty, since StartTable fits the columns
    // to them. An empty batch before that must not start it.
    bool started = false;
    const auto add = [&](const TableRows& rows) {
        if (!started && !rows.empty()) doc->StartTable(titles, rows, false);
        started = started || !rows.empty();
        for (const auto& cells : rows) doc->AddTableRowData(cells, false);
        doc->DrawFinishedPages();
    };
    add(tableRowsOf(data.measurementResults, fahrenheit));
    if (data.storedMeasurementResults) {
        // Each batch's rows are made on a thread of their own while the batch before is drawn.
        std::future<TableRows> made;
        const bool read = data.storedMeasurementResults->forEachBatch([&](const vex::StoredResultBatches::Batch& batch) {
            // The new batch is started before the previous one is waited for, which lets making
            // and drawing overlap. With batches A, B and C, A is drawn while B is made, B while C
            // is made, and C after the loop. The worker holds the batch by reference beyond this
            // call, so the batch must stay alive and unchanged until its rows are collected.
            auto next = std::async(std::launch::async, [&batch, fahrenheit] { return tableRowsOf(batch, fahrenheit); });
            if (made.valid()) add(made.get());
            made = std::move(next);
        });
        // The last batch has no successor to draw it. It is collected even after a failed read, so
        // that its worker has finished before this method returns.
        if (made.valid()) add(made.get());
        if (!read) return false;
    }
    // Without any rows the table still appears, with its titles alone.
    if (!started) doc->StartTable(titles, {}, false);
    doc->FillPageWithSpaceRows();
    return true;
}

// Logo and header file are both optional. Without the file the four header rows are still added,
// just empty, so the header keeps its height in rows.
void PdfExport::addReportHeader() {
    const auto where = assetLocation();
    if (const auto logo = constants::reportLogoPath(where)) doc->SetLogoPath(*logo);
    proto::korvane::ds::common::PdfReportHeader header;
    if (const auto file = constants::reportHeaderPath(where)) header = readReportHeader(*file);
    doc->AddDataInHeaderRow(header.company_name(), "", "", "");
    doc->AddDataInHeaderRow(header.address_line_1(), "", "", "");
    doc->AddDataInHeaderRow(header.address_line_2(), "", "", "");
    doc->AddDataInHeaderRow(header.address_line_3(), "", "", "");
}

void PdfExport::addPrintListFooter(const PrintList& printList) {
    addFooterRows({printList.footer_device_details(), printList.footer_type(), printList.footer_serial_number(),
                   printList.footer_software_version()});
}

// The labels come in a fixed order: device details, type, serial number, software version. The
// first stands alone as a heading, and the other three are paired with the values exportReport
// stored, so a caller that swaps labels would put them beside the wrong values.
void PdfExport::addFooterRows(const FooterLabels& labels) {
    doc->AddDataInFooterRow(labels[0], "", "", "");
    doc->AddDataInFooterRow(labels[1], deviceName, "", "");
    doc->AddDataInFooterRow(labels[2], serialNumber, "", "");
    doc->AddDataInFooterRow(labels[3], softwareVersion, "", "");
}

}  // namespace korvane::report
