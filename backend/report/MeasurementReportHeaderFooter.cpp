// Header and footer rows of the report writer, repeated on every page.
#include "report/MeasurementReportPDFDoc.h"

#include "logging/Logger.h"
#include "report/ReportTextFit.h"

namespace korvane::report {

using korvane::logging::Logger;

void MeasurementReportPDFDoc::AddDataInHeaderRow(const std::string& t0, const std::string& t1,
                                                 const std::string& t2, const std::string& t3) {
    Guarded("AddDataInHeaderRow::error: ", "AddDataInHeaderRow::unknown error", true,
            [&] { AddHeaderFooterRow({t0, t1, t2, t3}, false, false); });
}

void MeasurementReportPDFDoc::AddDataInHeaderRowInBoldText(const std::string& t0, const std::string& t1,
                                                           const std::string& t2, const std::string& t3) {
    Guarded("AddDataInHeaderRowInBoldText::error: ", "AddDataInHeaderRowInBoldText::unknown error", true,
            [&] { AddHeaderFooterRow({t0, t1, t2, t3}, true, false); });
}

void MeasurementReportPDFDoc::AddDataInFooterRow(const std::string& t0, const std::string& t1,
                                                 const std::string& t2, const std::string& t3) {
    Guarded("AddDataInFooterRow::error: ", "AddDataInFooterRow::unknown error", true,
            [&] { AddHeaderFooterRow({t0, t1, t2, t3}, false, true); });
}

void MeasurementReportPDFDoc::AddDataInFooterRowInBoldText(const std::string& t0, const std::string& t1,
                                                           const std::string& t2, const std::string& t3) {
    Guarded("AddDataInFooterRowInBoldText::error: ", "AddDataInFooterRowInBoldText::unknown error", true,
            [&] { AddHeaderFooterRow({t0, t1, t2, t3}, true, true); });
}

void MeasurementReportPDFDoc::set_value_at_header_cell(int row, int column, const std::string& text) {
    GuardedByName("set_value_at_header_cell", [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        SetHeaderFooterCell(row, column, text, false, false);
    });
}

void MeasurementReportPDFDoc::set_value_at_header_cell_in_bold_text(int row, int column, const std::string& text) {
    GuardedByName("set_value_at_header_cell_in_bold_text", [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        SetHeaderFooterCell(row, column, text, false, true);
    });
}

void MeasurementReportPDFDoc::set_value_at_footer_cell(int row, int column, const std::string& text) {
    GuardedByName("set_value_at_footer_cell", [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        SetHeaderFooterCell(row, column, text, true, false);
    });
}

void MeasurementReportPDFDoc::set_value_at_footer_cell_in_bold_text(int row, int column, const std::string& text) {
    GuardedByName("set_value_at_footer_cell_in_bold_text", [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        SetHeaderFooterCell(row, column, text, true, true);
    });
}

void MeasurementReportPDFDoc::AddHeaderFooterRow(const Texts& texts, bool bold, bool footer) {
    int& counter = footer ? footerRowCount : headerRowCount;
    if (counter > 3) {
        Logger::instance().warning("row exceeded");
        return;
    }
    HPDF_Font font = bold ? LoadBoldFont() : LoadRegularFont();
    const float originY = footer ? footerOrigin[1] : headerOrigin[1];
    std::vector<ReportRowEntry>& list = footer ? footerRows : headerRows;
    for (int column = 0; column < columnCount; ++column) {
        ReportRowEntry entry;
        entry.row = counter;
        entry.x = ColumnTextX(column);
        entry.y = static_cast<int>(originY - rowHeight * counter + 15);
        entry.texts[column] = ColmData(column, texts[column], texts);
        entry.font = font;
        list.push_back(std::move(entry));
    }
    ++counter;
}

bool MeasurementReportPDFDoc::CheckRowColumn(int row, int column, const std::string& operation) const {
    if (row >= 0 && row <= 3 && column >= 0 && column < columnCount) return true;
    Logger::instance().warning("row or column exceeded in " + operation);
    return false;
}

void MeasurementReportPDFDoc::SetHeaderFooterCell(int row, int column, const std::string& text, bool footer,
                                                  bool bold) {
    if (!CheckRowColumn(row, column, footer ? "set_value_at_footer_cell" : "set_value_at_header_cell")) {
        if (footer) errorFlag = true;
        return;
    }
    const std::array<float, 2>& origin = footer ? footerOrigin : headerOrigin;
    std::vector<ReportRowEntry>& list = footer ? footerRows : headerRows;
    const int x = static_cast<int>(origin[0]) + ColumnOffset(column);
    const int y = static_cast<int>(origin[1]) - rowHeight * row;
    Texts texts = GetRowEntryTexts(list, row, y);
    texts[column] = text;
    HPDF_Font font = bold ? LoadBoldFont() : LoadRegularFont();
    bool found = false;
    for (ReportRowEntry& entry : list) {
        if (entry.row == row && entry.x == x + 5 && entry.y == y + 15) {
            entry.font = font;
            found = true;
            break;
        }
    }
    RefreshRowEntryTexts(list, row, y, texts);
    if (found) return;
    // A new row: appended at this index by the row operation of its block and font.
    using AddRow = void (MeasurementReportPDFDoc::*)(const std::string&, const std::string&, const std::string&,
                                                     const std::string&);
    const AddRow add = footer ? (bold ? &MeasurementReportPDFDoc::AddDataInFooterRowInBoldText
                                      : &MeasurementReportPDFDoc::AddDataInFooterRow)
                              : (bold ? &MeasurementReportPDFDoc::AddDataInHeaderRowInBoldText
                                      : &MeasurementReportPDFDoc::AddDataInHeaderRow);
    (footer ? footerRowCount : headerRowCount) = row;
    (this->*add)(texts[0], texts[1], texts[2], texts[3]);
}

MeasurementReportPDFDoc::Texts MeasurementReportPDFDoc::GetRowEntryTexts(const std::vector<ReportRowEntry>& list,
                                                                         int row, int y) const {
    Texts texts;
    for (const ReportRowEntry& entry : list) {
        if (entry.row != row || entry.y != y + 15) continue;
        for (int column = 0; column < columnCount; ++column)
            if (entry.x == ColumnTextX(column)) texts[column] = entry.texts[column];
    }
    return texts;
}

void MeasurementReportPDFDoc::RefreshRowEntryTexts(std::vector<ReportRowEntry>& list, int row, int y,
                                                   const Texts& texts) {
    for (ReportRowEntry& entry : list) {
        if (entry.row != row || entry.y != y + 15) continue;
        for (int column = 0; column < columnCount; ++column)
            if (entry.x == ColumnTextX(column)) entry.texts[column] = ColmData(column, texts[column], texts);
    }
}

void MeasurementReportPDFDoc::AddDataInHeader(pdf::Page page, const ReportRowEntry& entry) {
    Guarded("Error at AddDataInHeader: ", "Unknown error at AddDataInHeader", true,
            [&] { AddHeaderFooterCells(page, entry.row, entry.texts, entry.font, false); });
}

void MeasurementReportPDFDoc::AddDataInFooter(pdf::Page page, const ReportRowEntry& entry) {
    Guarded("AddDataInFooter::error: ", "AddDataInFooter::unknown error", true,
            [&] { AddHeaderFooterCells(page, entry.row, entry.texts, entry.font, true); });
}

void MeasurementReportPDFDoc::AddHeaderFooterCells(pdf::Page page, int row, const Texts& texts, HPDF_Font font,
                                                   bool footer) {
    std::lock_guard<std::mutex> lock(documentMutex);
    const std::array<float, 2>& origin = footer ? footerOrigin : headerOrigin;
    std::vector<ReportCell>& cells = footer ? footerCells : headerCells;
    for (int column = 0; column < columnCount; ++column) {
        const int x = static_cast<int>(origin[0]) + ColumnOffset(column) + 5;
        const int y = static_cast<int>(origin[1]) - rowHeight * row + 15;
        if (std::optional<ReportCell> cell = SaveDataInObject(page, x, y, texts[column], font))
            cells.push_back(std::move(*cell));
    }
}

}  // namespace korvane::report
