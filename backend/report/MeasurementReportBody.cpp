// Body rows, tables and single cells of the report writer.
#include "report/MeasurementReportPDFDoc.h"

#include "logging/Logger.h"
#include "report/ReportTextFit.h"
#include "report/ReportUtilityGuard.h"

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

void MeasurementReportPDFDoc::AddRowCells(const Texts& texts, HPDF_Font font, const std::string& operation) {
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
        for (int call = 0; call < rowsPerCall; ++call) {
            for (int column = firstTableColumn; column < tableColumnCount; ++column) {
                if (static_cast<std::size_t>(column) >= values.size()) break;
                CheckPageBreak("AddTableRowWithData");
                std::string value = values[column];
                if (Utf8Length(value) > maxTableCellChars) value = TrimString(value, maxTableCellChars);
                if (value.empty()) value = "-";
                const int x = column == firstTableColumn ? leftMargin : column * tableCellWidth;
                const int y = bodyTop - rowHeight * currentRow;
                std::optional<ReportCell> cell =
                    SaveDataInObject(currentPage, x, y, value, bold ? LoadBoldFont() : LoadRegularFont());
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

void MeasurementReportPDFDoc::set_value_at_cell(int pageIndex, int row, int column, const std::string& text) {
    SetValueAtCell(pageIndex, row, column, text, false, "set_value_at_cell");
}

void MeasurementReportPDFDoc::set_value_at_cell_with_bold_text(int pageIndex, int row, int column,
                                                               const std::string& text) {
    SetValueAtCell(pageIndex, row, column, text, true, "set_value_at_cell_with_bold_text");
}

void MeasurementReportPDFDoc::SetValueAtCell(int pageIndex, int row, int column, const std::string& text,
                                             bool bold, const std::string& operation) {
    GuardedByName(operation, [&] {
        if (pageIndex < 0) {
            Logger::instance().error("page num can not be negative !");
            return;
        }
        if (row < 0 || row > maxRowIndex || column < 0 || column >= columnCount) {
            Logger::instance().warning("row or column exceeded in " + operation);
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

std::optional<ReportCell> MeasurementReportPDFDoc::SaveDataInObject(pdf::Page page, int x, int y,
                                                                    const std::string& text, HPDF_Font font) {
    return guardUtility<std::bad_alloc>("SaveDataInObject", "memory allocation error",
                                        std::optional<ReportCell>(), [&] {
                                            ReportCell cell;
                                            cell.page = page;
                                            cell.x = x;
                                            cell.y = y;
                                            cell.text = text;
                                            cell.font = font;
                                            return std::optional<ReportCell>(std::move(cell));
                                        });
}

}  // namespace korvane::report
