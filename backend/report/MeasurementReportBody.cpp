// Body rows, tables and single cells of the report writer.
#include "report/MeasurementReportPDFDoc.h"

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
    GuardedByName("AddRowData", [&] { AddRowWithData({t0, t1, t2, t3}); });
}

void MeasurementReportPDFDoc::AddRowInBoldText(const std::string& t0, const std::string& t1,
                                               const std::string& t2, const std::string& t3) {
    GuardedByName("AddRowInBoldText", [&] { AddRowWithBoldText({t0, t1, t2, t3}); });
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

void MeasurementReportPDFDoc::FillPageWithSpaceRows() { AddRowSpace(maxRowIndex - currentRow); }

void MeasurementReportPDFDoc::AddTableRowData(const std::vector<std::string>& values, bool bold) {
    GuardedByName("AddTableRowData", [&] { AddTableRowWithData(values, bold); });
}

void MeasurementReportPDFDoc::AddTableRowWithData(const std::vector<std::string>& values, bool bold) {
    GuardedByName("AddTableRowWithData", [&] {
        const HPDF_Font font = bold ? LoadBoldFont() : LoadRegularFont();
        for (int call = 0; call < rowsPerCall; ++call) {
            for (int column = firstTableColumn; column < tableColumnCount; ++column) {
                if (static_cast<std::size_t>(column) >= values.size()) break;
                CheckPageBreak("AddTableRowWithData");
                const std::string& given = values[column];
                std::string value = Utf8Length(given) > maxTableCellChars ? TrimString(given, maxTableCellChars)
                                    : given.empty()                       ? std::string("-")
                                                                          : given;
                const int x = column == firstTableColumn ? leftMargin : column * tableCellWidth;
                const int y = bodyTop - rowHeight * currentRow;
                std::optional<ReportCell> cell = SaveDataInObject(currentPage, x, y, std::move(value), font);
                if (!cell) continue;
                cell->bottomBorder = true;
                cell->leftBorder = true;
                cell->rightBorder = column == lastTableColumn;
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
        const auto measure = [&](const std::string& text) { return pdf::textWidth(font, tableFontSize, text); };
        const float width = static_cast<float>(tableCellWidth - 2 * cellPadding);
        // A page below its two leading empty rows holds the tallest row; longer texts end in "...".
        const int pageRows = maxRowIndex + 1 - 2;
        std::size_t maxLines = 1;
        while (TableRowsFor(maxLines + 1) <= pageRows) ++maxLines;
        const std::size_t columns = std::min(values.size(), static_cast<std::size_t>(tableColumnCount));
        std::vector<std::vector<std::string>> cellLines;
        std::size_t tallest = 1;
        for (std::size_t column = firstTableColumn; column < columns; ++column) {
            auto lines = WrapText(values[column].empty() ? "-" : values[column], width, measure);
            if (lines.size() > maxLines) {
                lines.resize(maxLines);
                lines.back() += "...";
            }
            tallest = std::max(tallest, lines.size());
            cellLines.push_back(std::move(lines));
        }
        if (cellLines.empty()) return;
        const int rows = TableRowsFor(tallest);
        if (currentRow <= maxRowIndex && currentRow + rows - 1 > maxRowIndex) currentRow = maxRowIndex + 1;
        CheckPageBreak("AddWrappedTableRowWithData");
        const int y = bodyTop - rowHeight * (currentRow + rows - 1);
        for (std::size_t column = 0; column < cellLines.size(); ++column) {
            const int x = column == static_cast<std::size_t>(firstTableColumn)
                              ? leftMargin
                              : static_cast<int>(column) * tableCellWidth;
            std::string text;
            for (const auto& line : cellLines[column]) text += (text.empty() ? "" : " ") + line;
            std::optional<ReportCell> cell = SaveDataInObject(currentPage, x, y, text, font);
            if (!cell) continue;
            cell->rows = rows;
            if (tallest > 1) cell->lines = cellLines[column];  // the whole row then reads from the top
            cell->bottomBorder = true;
            cell->leftBorder = true;
            cell->rightBorder = static_cast<int>(column) == lastTableColumn;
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
            AddRowSpace(2);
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
                                            cell.text = std::move(text);
                                            cell.font = font;
                                            return std::optional<ReportCell>(std::move(cell));
                                        });
}

}  // namespace korvane::report
