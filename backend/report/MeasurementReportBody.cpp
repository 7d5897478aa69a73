// Body rows, tables and single cells of the report writer.
#include "report/MeasurementReportPDFDoc.h"
#include "datastructures/ShortenedTexts.h"

#include "logging/Logger.h"
#include "report/ReportTextFit.h"
#include "report/ReportTextWrap.h"
#include "report/ReportUtilityGuard.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace korvane::report {

using korvane::logging::Logger;

void MeasurementReportPDFDoc::AddRowData(const std::string& t0, const std::string& t1,
                                         const std::string& t2, const std::string& t3) {
    GuardedByName("AddRowData", [&] {
        EndTable();
        AddRowWithData({t0, t1, t2, t3});
    });
}

void MeasurementReportPDFDoc::AddRowInBoldText(const std::string& t0, const std::string& t1,
                                               const std::string& t2, const std::string& t3) {
    GuardedByName("AddRowInBoldText", [&] {
        EndTable();
        AddRowWithBoldText({t0, t1, t2, t3});
    });
}

void MeasurementReportPDFDoc::AddRowWithData(const Texts& texts) {
    Guarded("AddRowWithData : ", "Error at AddRowWithData !", true,
            [&] { AddRowCells(texts, LoadRegularFont(), "AddRowWithData"); });
}

void MeasurementReportPDFDoc::AddRowWithBoldText(const Texts& texts) {
    Guarded("AddRowWithBoldText : ", "Error at AddRowWithBoldText !", true,
            [&] { AddRowCells(texts, LoadBoldFont(), "AddRowWithBoldText"); });
}

void MeasurementReportPDFDoc::AddRowCells(const Texts& texts, HPDF_Font font, const char* operation) {
    for (int call = 0; call < rowsPerCall; ++call) {
        for (int column = 0; column < columnCount; ++column) {
            CheckPageBreak(operation);
            AppendCell(currentPage, ColumnTextX(column), RowTextY(currentRow),
                       ColmData(column, texts[column], texts), font);
        }
        ++currentRow;
    }
}

void MeasurementReportPDFDoc::AddSpaceRow(int numberOfRows) {
    GuardedByName("AddSpaceRow", [&] {
        EndTable();
        if (numberOfRows < 1) {
            Logger::instance().error("AddSpaceRow::numberOfRows must be at least 1 !");
            return;
        }
        AddRowSpace(numberOfRows);
    });
}

void MeasurementReportPDFDoc::AddRowSpace(int numberOfRows) {
    Guarded("AddRowSpace : ", "AddRowSpace::unknown error", true, [&] {
        for (int row = 0; row < numberOfRows; ++row) {
            for (int column = 0; column < columnCount; ++column) {
                CheckPageBreak("AddRowSpace");
                AddSpaceCell(column, LoadRegularFont());
            }
            ++currentRow;
        }
    });
}

void MeasurementReportPDFDoc::AddSpaceCell(int column, HPDF_Font font) {
    AppendCell(currentPage, ColumnTextX(column), RowTextY(currentRow), "", font);
}

void MeasurementReportPDFDoc::FillPageWithSpaceRows() {
    EndTable();
    AddRowSpace(maxRowIndex - currentRow);
}

void MeasurementReportPDFDoc::KeepRowsTogether(int rows) {
    GuardedByName("KeepRowsTogether", [&] {
        const bool fitsHere = currentRow + rows <= maxRowIndex + 1;
        const bool fitsANewPage = rows <= maxRowIndex + 1 - pageTopSpaceRows;
        if (fitsHere || !fitsANewPage) return;
        EndTable();
        AddRowSpace(maxRowIndex + 1 - currentRow);
    });
}

void MeasurementReportPDFDoc::AddTableRowData(const std::vector<std::string>& values, bool bold) {
    GuardedByName("AddTableRowData", [&] { AddTableRowWithData(values, bold); });
}

void MeasurementReportPDFDoc::StartTable(const std::vector<std::string>& titles,
                                         const std::vector<std::vector<std::string>>& sampleRows, bool wrapped) {
    GuardedByName("StartTable", [&] {
        EndTable();
        const std::size_t columns = std::min(titles.size(), static_cast<std::size_t>(tableColumnCount));
        if (columns == 0) return;
        const HPDF_Font bold = LoadBoldFont();
        const HPDF_Font regular = LoadRegularFont();
        // What a text needs: its own width on one line, or within the character limit when it
        // is cut to that (a wrapped text may use all the width it gets).
        // A wrapped text is measured no further than any table is wide (the page's text layer
        // takes no text of its length).
        const auto need = [&](const std::string& value, HPDF_Font font) {
            std::string text = PrintableText(value.empty() ? "-" : value);
            const std::size_t measured = wrapped ? maxMeasuredTableChars : maxTableCellChars;
            if (Utf8Length(text) > measured) text = TrimString(text, measured);
            return textWidths.width(font, tableFontSize, text) + 2 * cellPadding;
        };
        std::vector<float> needs(columns);
        for (std::size_t column = 0; column < columns; ++column) needs[column] = need(titles[column], bold);
        for (const auto& row : sampleRows)
            for (std::size_t column = 0; column < std::min(columns, row.size()); ++column)
                needs[column] = std::max(needs[column], need(row[column], regular));
        const std::vector<int> widths = FitColumnWidths(needs, TableEdge(tableColumnCount) - leftMargin);
        tableEdges.assign(1, leftMargin);
        for (const int width : widths) tableEdges.push_back(tableEdges.back() + width);
        // The title row and the first row below it stay on one page.
        tableWrapped = wrapped;
        if (currentRow + 1 > maxRowIndex) currentRow = maxRowIndex + 1;
        CheckPageBreak("StartTable");
        tableTitles.assign(titles.begin(), titles.begin() + static_cast<std::ptrdiff_t>(columns));
        AddTableTitles();
    });
}

void MeasurementReportPDFDoc::EndTable() {
    tableTitles.clear();
    tableWrapped = false;
    tableEdges.assign(1, leftMargin);
    for (int column = 1; column <= tableColumnCount; ++column) tableEdges.push_back(column * tableCellWidth);
}

void MeasurementReportPDFDoc::AddTableTitles() {
    if (tableTitles.empty()) return;
    if (tableWrapped)
        AddWrappedTableRowWithData(tableTitles, true);
    else
        AddTableRowWithData(tableTitles, true);
}

std::string MeasurementReportPDFDoc::TableCellText(const std::string& value, int column, HPDF_Font font) {
    std::string text = PrintableText(value.empty() ? "-" : value);
    if (Utf8Length(text) > maxTableCellChars) text = TrimString(text, maxTableCellChars);
    const float width = static_cast<float>(TableCellWidth(column) - 2 * cellPadding);
    return ShortenToWidth(text, width, [&](const std::string& t) { return textWidths.width(font, tableFontSize, t); });
}

std::vector<std::string> MeasurementReportPDFDoc::WrappedCellLines(const std::string& value, int column,
                                                                   HPDF_Font font) {
    const float width = static_cast<float>(TableCellWidth(column) - 2 * cellPadding);
    return WrapText(PrintableText(value.empty() ? "-" : value), width,
                    [&](const std::string& text) { return textWidths.width(font, tableFontSize, text); });
}

void MeasurementReportPDFDoc::AddTableRowWithData(const std::vector<std::string>& values, bool bold) {
    GuardedByName("AddTableRowWithData", [&] {
        const HPDF_Font font = bold ? LoadBoldFont() : LoadRegularFont();
        const int columns = static_cast<int>(tableEdges.size()) - 1;
        for (int call = 0; call < rowsPerCall; ++call) {
            for (int column = firstTableColumn; column < columns; ++column) {
                if (static_cast<std::size_t>(column) >= values.size()) break;
                CheckPageBreak("AddTableRowWithData");
                const int y = bodyTop - rowHeight * currentRow;
                std::optional<ReportCell> cell =
                    SaveDataInObject(currentPage, TableEdge(column), y, TableCellText(values[column], column, font), font);
                if (!cell) continue;
                cell->width = TableCellWidth(column);
                cell->bottomBorder = true;
                cell->leftBorder = true;
                cell->rightBorder = column == columns - 1;
                cell->topBorder = bold || currentRow == 0;
                cell->shaded = bold;
                bodyCells.push_back(std::move(*cell));
            }
            ++currentRow;
        }
    });
}

void MeasurementReportPDFDoc::AddWrappedTableRowData(const std::vector<std::string>& values, bool bold) {
    GuardedByName("AddWrappedTableRowData", [&] { AddWrappedTableRowWithData(values, bold); });
}

int MeasurementReportPDFDoc::TableRowsFor(std::size_t lines) const {
    const float height = static_cast<float>(lines) * TableLineHeight() + 4;
    return std::max(1, static_cast<int>(std::ceil(height / static_cast<float>(rowHeight))));
}

void MeasurementReportPDFDoc::AddWrappedTableRowWithData(const std::vector<std::string>& values, bool bold) {
    GuardedByName("AddWrappedTableRowWithData", [&] {
        HPDF_Font font = bold ? LoadBoldFont() : LoadRegularFont();
        const std::size_t columns = std::min(values.size(), tableEdges.size() - 1);
        std::vector<std::vector<std::string>> cellLines;
        for (std::size_t column = firstTableColumn; column < columns; ++column)
            cellLines.push_back(WrappedCellLines(values[column], static_cast<int>(column), font));
        if (cellLines.empty()) return;
        // A page below its two leading empty rows and the table's titles holds the tallest row;
        // longer texts end in "...".
        int pageRows = maxRowIndex + 1 - 2;
        if (!bold && !tableTitles.empty()) {
            const HPDF_Font titleFont = LoadBoldFont();
            std::size_t titleLines = 1;
            for (std::size_t column = 0; column < tableTitles.size(); ++column)
                titleLines = std::max(titleLines, WrappedCellLines(tableTitles[column], static_cast<int>(column), titleFont).size());
            pageRows -= TableRowsFor(titleLines);
        }
        std::size_t maxLines = 1;
        while (TableRowsFor(maxLines + 1) <= pageRows) ++maxLines;
        std::size_t tallest = 1;
        for (std::size_t index = 0; index < cellLines.size(); ++index) {
            auto& lines = cellLines[index];
            if (lines.size() > maxLines) {
                // A shortened text keeps the marker that names its stored length.
                const std::size_t column = index + firstTableColumn;
                const std::string& value = values[column];
                const std::size_t marker = datastructures::shortenedMarkerAt(value);
                std::vector<std::string> ending;
                if (marker != std::string::npos)
                    ending = WrappedCellLines(value.substr(marker + 1), static_cast<int>(column), font);
                if (ending.size() >= maxLines) ending.clear();
                lines.resize(maxLines - ending.size());
                const float width = static_cast<float>(TableCellWidth(static_cast<int>(column)) - 2 * cellPadding);
                lines.back() = ShortenToWidth(lines.back() + "...", width, [&](const std::string& text) {
                    return textWidths.width(font, tableFontSize, text);
                });
                lines.insert(lines.end(), ending.begin(), ending.end());
            }
            tallest = std::max(tallest, lines.size());
        }
        const int rows = TableRowsFor(tallest);
        if (currentRow <= maxRowIndex && currentRow + rows - 1 > maxRowIndex) currentRow = maxRowIndex + 1;
        CheckPageBreak("AddWrappedTableRowWithData");
        const int y = bodyTop - rowHeight * (currentRow + rows - 1);
        for (std::size_t column = 0; column < cellLines.size(); ++column) {
            std::string text;
            for (const auto& line : cellLines[column]) text += (text.empty() ? "" : " ") + line;
            std::optional<ReportCell> cell = SaveDataInObject(currentPage, TableEdge(static_cast<int>(column)), y, text, font);
            if (!cell) continue;
            cell->width = TableCellWidth(static_cast<int>(column));
            cell->rows = rows;
            if (tallest > 1) cell->lines = cellLines[column];  // the whole row then reads from the top
            cell->bottomBorder = true;
            cell->leftBorder = true;
            cell->rightBorder = column + 1 == tableEdges.size() - 1;
            cell->topBorder = bold || currentRow == 0;
            cell->shaded = bold;
            bodyCells.push_back(std::move(*cell));
        }
        currentRow += rows;
    });
}

void MeasurementReportPDFDoc::set_value_at_cell(int pageIndex, int row, int column, const std::string& text) {
    SetValueAtCell(pageIndex, row, column, text, false, "set_value_at_cell");
}

void MeasurementReportPDFDoc::set_value_at_cell_with_bold_text(int pageIndex, int row, int column,
                                                               const std::string& text) {
    SetValueAtCell(pageIndex, row, column, text, true, "set_value_at_cell_with_bold_text");
}

void MeasurementReportPDFDoc::SetValueAtCell(int pageIndex, int row, int column, const std::string& text,
                                             bool bold, const char* operation) {
    GuardedByName(operation, [&] {
        if (pageIndex < 0) {
            Logger::instance().error("page num can not be negative !");
            return;
        }
        if (row < 0 || row > maxRowIndex || column < 0 || column >= columnCount) {
            Logger::instance().warning(std::string("row or column exceeded in ") + operation);
            errorFlag = true;
            return;
        }
        while (static_cast<std::size_t>(pageIndex) >= pages.size()) {
            const std::size_t before = pages.size();
            AddNewPage();
            if (pages.size() == before) return;
            AddRowSpace(pageTopSpaceRows);
        }
        if (bold)
            set_value_in_cell_with_bold_text(pages[pageIndex], row, column, text);
        else
            set_value_in_cell(pages[pageIndex], row, column, text);
    });
}

void MeasurementReportPDFDoc::set_value_in_cell(pdf::Page page, int row, int column, const std::string& text) {
    GuardedByName("set_value_in_cell", [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        SetValueInCell(page, row, column, text, LoadRegularFont());
    });
}

void MeasurementReportPDFDoc::set_value_in_cell_with_bold_text(pdf::Page page, int row, int column,
                                                               const std::string& text) {
    GuardedByName("set_value_in_cell_with_bold_text", [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        SetValueInCell(page, row, column, text, LoadBoldFont());
    });
}

void MeasurementReportPDFDoc::SetValueInCell(pdf::Page page, int row, int column, const std::string& text,
                                             HPDF_Font font) {
    const int x = leftMargin + ColumnOffset(column);
    const int y = bodyTop - rowHeight * row;
    Texts texts = GetRowTexts(page, y);
    texts[column] = text;
    StoreRowCell(page, x, y, texts, font);
}

MeasurementReportPDFDoc::Texts MeasurementReportPDFDoc::GetRowTexts(pdf::Page page, int y) const {
    Texts texts;
    for (const ReportCell& cell : bodyCells) {
        if (cell.page != page || cell.y != y + 15 || cell.isTableCell()) continue;
        for (int column = 0; column < columnCount; ++column)
            if (cell.x == ColumnTextX(column)) texts[column] = cell.text;
    }
    return texts;
}

void MeasurementReportPDFDoc::StoreRowCell(pdf::Page page, int x, int y, const Texts& texts, HPDF_Font font) {
    ReportCell* target = nullptr;
    for (ReportCell& cell : bodyCells) {
        if (cell.page == page && cell.x == x + 5 && cell.y == y + 15 && !cell.isTableCell()) {
            target = &cell;
            break;
        }
    }
    if (target) target->font = font;
    for (ReportCell& cell : bodyCells) {
        if (cell.page != page || cell.y != y + 15 || cell.isTableCell()) continue;
        const int column = ColumnAt(cell.x - 5 - leftMargin);
        cell.text = ColmData(column, texts[column], texts);
    }
    if (!target) {
        const int column = ColumnAt(x - leftMargin);
        AppendCell(page, x + 5, y + 15, ColmData(column, texts[column], texts), font);
    }
}

void MeasurementReportPDFDoc::AppendCell(pdf::Page page, int x, int y, const std::string& text, HPDF_Font font) {
    if (std::optional<ReportCell> cell = SaveDataInObject(page, x, y, text, font))
        bodyCells.push_back(std::move(*cell));
}

std::optional<ReportCell> MeasurementReportPDFDoc::SaveDataInObject(pdf::Page page, int x, int y, std::string text,
                                                                    HPDF_Font font) {
    return guardUtility<std::bad_alloc>("SaveDataInObject", "memory allocation error",
                                        std::optional<ReportCell>(), [&] {
                                            ReportCell cell;
                                            cell.page = page;
                                            cell.x = x;
                                            cell.y = y;
                                            cell.text = PrintableText(std::move(text));
                                            cell.font = font;
                                            return std::optional<ReportCell>(std::move(cell));
                                        });
}

}  // namespace korvane::report
