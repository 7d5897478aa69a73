#pragma once

#include "constants/ReportLabels.h"
#include "report/ReportRecords.h"
#include "report/pdf/PdfDocument.h"

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::report {

// Builds one A4 PDF/A-1b report: a centred title on every page, up to four header and footer
// rows repeated on every page, a logo, body rows of four columns, tables of seven columns and
// images. Content is collected as records and drawn by GenerateBeutifyPdf. No operation lets
// an exception out: failures are logged, and those that spoil the report raise HasError().
//
// Threads: one export builds and draws a document, on the thread of its call; a document is not
// shared between threads. It owns its PDF handle, pages and logo image. Locks: documentMutex is
// taken around drawing a page title, the logo, the header and the footer, and around setting one
// body, header or footer cell; none of these takes it again while holding it.
class MeasurementReportPDFDoc {
public:
    explicit MeasurementReportPDFDoc(const std::string& title);
    ~MeasurementReportPDFDoc();
    MeasurementReportPDFDoc(const MeasurementReportPDFDoc&) = delete;
    MeasurementReportPDFDoc& operator=(const MeasurementReportPDFDoc&) = delete;

    // Each setter of a text ignores an empty argument.
    void SetTitle(const std::string& text);
    void SetLogoPath(const std::string& path);
    void SetAuthor(const std::string& text);
    void SetDeviceName(const std::string& text);
    void SetSerialNumber(const std::string& text);
    void SetIccProfilePath(const std::string& path);
    void SetRegularFontPath(const std::string& path);
    void SetBoldFontPath(const std::string& path);
    void SetLogoBox(float width, float height, float x, float y);
    void SetFontSize(int size);
    void SetBoldFontSize(int size);
    void SetTitleFontSize(int size);
    void SetTableFontSize(int size);
    bool HasError() const { return errorFlag; }

    void InitiatePdfReport();

    // Body rows, tables and cells.
    void AddRowData(const std::string& t0, const std::string& t1, const std::string& t2,
                    const std::string& t3);
    void AddRowInBoldText(const std::string& t0, const std::string& t1, const std::string& t2,
                          const std::string& t3);
    void AddSpaceRow(int numberOfRows);
    void FillPageWithSpaceRows();
    // The next `rows` body rows start on a new page when they do not fit on this one but do on a
    // new one; a block taller than a page runs on as before.
    void KeepRowsTogether(int rows);
    void AddTableRowData(const std::vector<std::string>& values, bool bold);
    // Starts a table with its title row, bold, which heads the table again on every page it
    // runs on to, until a row that is no table row. Its columns are fitted to the titles and the
    // sample rows (which are not added): column n is as wide as its widest text needs, where the
    // body's width allows, and shares the rest with the others. `wrapped` says whether the rows
    // will be wrapped ones.
    void StartTable(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& sampleRows,
                    bool wrapped);
    // The left edge of table column n (0 to 7; 7 is the right edge of the last column).
    int TableEdge(int column) const { return tableEdges.at(static_cast<std::size_t>(column)); }
    // A table row whose cells keep their whole texts: each wraps within its cell and the row
    // grows by whole grid rows to the tallest cell (never beyond one page).
    void AddWrappedTableRowData(const std::vector<std::string>& values, bool bold);
    void set_value_at_cell(int pageIndex, int row, int column, const std::string& text);
    void set_value_at_cell_with_bold_text(int pageIndex, int row, int column, const std::string& text);

    // Header and footer rows.
    void AddDataInHeaderRow(const std::string& t0, const std::string& t1, const std::string& t2,
                            const std::string& t3);
    void AddDataInHeaderRowInBoldText(const std::string& t0, const std::string& t1,
                                      const std::string& t2, const std::string& t3);
    void AddDataInFooterRow(const std::string& t0, const std::string& t1, const std::string& t2,
                            const std::string& t3);
    void AddDataInFooterRowInBoldText(const std::string& t0, const std::string& t1,
                                      const std::string& t2, const std::string& t3);
    void set_value_at_header_cell(int row, int column, const std::string& text);
    void set_value_at_header_cell_in_bold_text(int row, int column, const std::string& text);
    void set_value_at_footer_cell(int row, int column, const std::string& text);
    void set_value_at_footer_cell_in_bold_text(int row, int column, const std::string& text);

    // A PNG picture across the body, blockHeight rows high.
    void AddImageRow(const std::string& png, int blockHeight);

    // Draws the body of the pages before the current one now rather than when saving, so that
    // a long table is drawn while it is still being added; their cells cannot change afterwards.
    void DrawFinishedPages();

    // Draws everything collected and writes the file; the document is spent afterwards.
    void GenerateBeutifyPdf(const std::string& path);

private:
    using Texts = std::array<std::string, 4>;

    // Pages and fonts.
    void CheckPageBreak(const char* operation);
    void AddNewPage();
    bool StartPage(pdf::Page page);
    void set_report_title(pdf::Page page);
    HPDF_Font LoadBoldFont();
    HPDF_Font LoadRegularFont();
    HPDF_Font LoadFont(const std::string& path);

    // Errors.
    [[noreturn]] void ThrowError(const std::string& operation, const std::string& message);
    void LogError(const std::string& text);
    // Logs the line at error level; raises the flag when asked.
    void ReportFailure(const std::string& line, bool raiseFlag);
    static void error_handler(HPDF_STATUS errorNumber, HPDF_STATUS detailNumber, void* userData);
    // Runs the work; what it throws is logged with the prefix (standard exceptions, followed by
    // their text) or the unknown line, and raises the flag when asked.
    template <typename Work>
    void Guarded(const std::string& prefix, const std::string& unknownLine, bool raiseFlag, Work&& work);
    // The same with the lines naming the operation, made only when it failed.
    template <typename Work>
    void GuardedByName(const char* operation, Work&& work);

    // Body.
    void AddRowWithData(const Texts& texts);
    void AddRowWithBoldText(const Texts& texts);
    void AddRowCells(const Texts& texts, HPDF_Font font, const char* operation);
    void AddRowSpace(int numberOfRows);
    void AddSpaceCell(int column, HPDF_Font font);
    void AddTableRowWithData(const std::vector<std::string>& values, bool bold);
    void AddWrappedTableRowWithData(const std::vector<std::string>& values, bool bold);
    // The table of the default columns, without titles.
    void EndTable();
    void AddTableTitles();
    int TableCellWidth(int column) const { return TableEdge(column + 1) - TableEdge(column); }
    // A table value as its cell prints it on one line: "-" for none, cut to its characters' limit
    // and to the cell's width, control characters as spaces.
    std::string TableCellText(const std::string& value, int column, HPDF_Font font);
    // The value's lines within its cell, control characters as spaces.
    std::vector<std::string> WrappedCellLines(const std::string& value, int column, HPDF_Font font);
    // Grid rows that a cell of this many lines needs.
    int TableRowsFor(std::size_t lines) const;
    float TableLineHeight() const { return tableFontSize + 1; }
    void SetValueAtCell(int pageIndex, int row, int column, const std::string& text, bool bold,
                        const char* operation);
    void set_value_in_cell(pdf::Page page, int row, int column, const std::string& text);
    void set_value_in_cell_with_bold_text(pdf::Page page, int row, int column, const std::string& text);
    void SetValueInCell(pdf::Page page, int row, int column, const std::string& text, HPDF_Font font);
    void StoreRowCell(pdf::Page page, int x, int y, const Texts& texts, HPDF_Font font);
    Texts GetRowTexts(pdf::Page page, int y) const;
    void AppendCell(pdf::Page page, int x, int y, const std::string& text, HPDF_Font font);
    static std::optional<ReportCell> SaveDataInObject(pdf::Page page, int x, int y, std::string text,
                                                      HPDF_Font font);
    int ColumnTextX(int column) const { return columnX[column] + 5; }
    int RowTextY(int row) const { return bodyTop - rowHeight * row + 15; }

    // Header and footer.
    void AddHeaderFooterRow(const Texts& texts, bool bold, bool footer);
    void SetHeaderFooterCell(int row, int column, const std::string& text, bool footer, bool bold);
    bool CheckRowColumn(int row, int column, const std::string& operation) const;
    Texts GetRowEntryTexts(const std::vector<ReportRowEntry>& list, int row, int y) const;
    void RefreshRowEntryTexts(std::vector<ReportRowEntry>& list, int row, int y, const Texts& texts);
    void AddDataInHeader(pdf::Page page, const ReportRowEntry& entry);
    void AddDataInFooter(pdf::Page page, const ReportRowEntry& entry);
    void AddHeaderFooterCells(pdf::Page page, int row, const Texts& texts, HPDF_Font font, bool footer);

    // Images and logo.
    void DrawImages();
    void set_logo(pdf::Page page);

    // Rendering and saving.
    void set_header(pdf::Page page);
    void set_footer(pdf::Page page, int total);
    void PrintPageNumber(pdf::Page page, int number, int total);
    void DrawLine(pdf::Page page, float x1, float y1, float x2, float y2);
    void DrawHorizontalRule(pdf::Page page, float y);
    // Texts of one page are drawn in one text object.
    void DrawCellText(pdf::Page page, HPDF_Font font, float size, float x, float y, const std::string& text,
                      pdf::TextRun& texts);
    // A border from (x1, y1) to (x2, y2), joined with the borders that continue it on its page.
    struct Rule {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    void DrawBodyCells(std::vector<ReportCell>::const_iterator first, std::vector<ReportCell>::const_iterator last,
                       pdf::TextRun& texts);
    void DrawBodyCell(const ReportCell& cell, std::vector<Rule>& rules, pdf::TextRun& texts);
    void DrawRules(pdf::Page page, std::vector<Rule>& rules, pdf::TextRun& texts);
    // A plain cell's text, narrowed when it is wider than its columns (less the padding).
    void DrawFittedCellText(const ReportCell& cell, HPDF_Font font, float size, pdf::TextRun& texts);
    void CCreatePDFAFile();
    bool IsFileExist(const std::string& path) const;

    std::vector<ReportCell> bodyCells;
    std::vector<ReportCell> headerCells;
    std::vector<ReportCell> footerCells;
    std::vector<ReportImageItem> imageItems;
    std::vector<ReportRowEntry> headerRows;
    std::vector<ReportRowEntry> footerRows;
    int currentRow = 0;
    int headerRowCount = 0;
    int footerRowCount = 0;
    std::vector<pdf::Page> pages;
    int pageCount = 0;
    int pageNumberCounter = 0;
    const int columnCount = 4;
    const int tableColumnCount = 7;
    const int rowsPerCall = 1;
    const int maxRowIndex = 27;
    const int pageTopSpaceRows = 2;  // space rows at the top of every page after the first
    const int firstTableColumn = 0;
    const int tableCellWidth = 82;
    const int rowHeight = 20;
    const int leftMargin = 20;
    const int bodyTop = 680;
    const int cellPadding = 5;
    // The table columns' edges from the left margin to the right edge of the last column.
    std::vector<int> tableEdges;
    std::vector<std::string> tableTitles;
    bool tableWrapped = false;
    const std::array<float, 2> headerOrigin = {20, 780};
    const std::array<float, 2> footerOrigin = {20, 60};
    std::string title;
    std::unique_ptr<pdf::Document> pdfDocument;
    // Of the fonts of pdfDocument.
    pdf::TextWidths textWidths;
    pdf::Page currentPage;
    std::string logoPath;
    HPDF_Image logoImage = nullptr;
    std::mutex documentMutex;
    float fontSize = 12;
    float boldFontSize = 12;
    float titleFontSize = 18;
    float tableFontSize = 7;
    const float lineWidth = 0.5f;
    HPDF_Font boldFont = nullptr;
    const pdf::Rgb strokeColour = {0.8627f, 0.8745f, 0.8941f};
    const pdf::Rgb fillColour = {0.945f, 0.949f, 0.957f};
    const std::size_t maxTableCellChars = 18;
    // More characters than any table's width holds at the table's font size.
    const std::size_t maxMeasuredTableChars = 1000;
    std::string author = "Author";
    std::string deviceName = "Default_Device";
    std::string serialNumber = "Default_Serial";
    std::array<float, 4> logoBox = {150, 50, 420, 730};
    bool errorFlag = false;
    std::array<int, 4> columnX{};
    std::string iccProfilePath = constants::REPORT_ICC_PROFILE_PATH;
    std::string regularFontPath = constants::REPORT_FONT_REGULAR_PATH;
    std::string boldFontPath = constants::REPORT_FONT_BOLD_PATH;
};

template <typename Work>
void MeasurementReportPDFDoc::Guarded(const std::string& prefix, const std::string& unknownLine,
                                      bool raiseFlag, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        ReportFailure(prefix + e.what(), raiseFlag);
    } catch (...) {
        ReportFailure(unknownLine, raiseFlag);
    }
}

template <typename Work>
void MeasurementReportPDFDoc::GuardedByName(const char* operation, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        ReportFailure(std::string("Caught exception in ") + operation + ": " + e.what(), true);
    } catch (...) {
        ReportFailure(std::string("Caught exception in ") + operation, true);
    }
}

}  // namespace korvane::report
