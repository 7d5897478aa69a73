// The save step of the report writer: page decorations, cells, images, PDF/A and the file.
#include "report/MeasurementReportPDFDoc.h"

#include "logging/Logger.h"
#include "report/ReportFileWriter.h"
#include "report/ReportTextFit.h"
#include "report/ReportUtilityGuard.h"
#include "utils/PdfReportException.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace korvane::report {

using korvane::logging::Logger;

namespace {

// The whole file, or nothing when it cannot be read.
std::string ReadProfile(const std::string& path) {
    try {
        // A file that cannot be opened throws nothing here; it reads as no bytes, which
        // CCreatePDFAFile treats as a failure.
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return file.bad() ? std::string() : bytes;
    } catch (const std::exception&) {
        return std::string();
    }
}

}  // namespace

// Page decorations come first, then images, then the header, body and footer texts, so later
// content lies over earlier content. Only then is the document marked as PDF/A and written.
// Everything runs in one guard, so a throw at any step skips the remaining ones, the file
// included.
void MeasurementReportPDFDoc::GenerateBeutifyPdf(const std::string& path) {
    if (path.empty()) {
        LogError("GenerateBeutifyPdf::Error: pdf report path is empty !");
        return;
    }
    Guarded("Caught exception in GenerateBeutifyPdf: ", "GenerateBeutifyPdf::unknown error", true, [&] {
        if (!pdfDocument) ThrowError("GenerateBeutifyPdf", "report not initiated");
        // The path must name an existing folder: "out/report.pdf" needs "out", and a bare file
        // name, whose parent path is empty, is refused.
        if (!IsFileExist(std::filesystem::path(path).parent_path().string())) {
            LogError("GenerateBeutifyPdf::Error: file Path dosnt exist !");
            throw std::runtime_error("GenerateBeutifyPdf::Error: file Path dosnt exist !");
        }
        // Done at saving because the footer prints the total, which is known only once all pages
        // have been added.
        for (const pdf::Page& page : pages) {
            set_header(page);
            set_footer(page, pageCount);
            set_logo(page);
            for (const ReportRowEntry& entry : headerRows) AddDataInHeader(page, entry);
            for (const ReportRowEntry& entry : footerRows) AddDataInFooter(page, entry);
        }
        DrawImages();
        // One run serves the three loops, so neighbouring texts of a page can share a text object.
        // It has to be closed before the document is saved.
        pdf::TextRun texts;
        for (const ReportCell& cell : headerCells)
            DrawCellText(cell.page, cell.font, fontSize, cell.x, cell.y, cell.text, texts);
        DrawBodyCells(bodyCells.begin(), bodyCells.end(), texts);
        for (const ReportCell& cell : footerCells)
            DrawCellText(cell.page, cell.font, fontSize, cell.x, cell.y, cell.text, texts);
        texts.close();
        // Operations log their failures instead of passing them on, so this is where an earlier
        // one takes effect: the drawing is done, but no file is written.
        if (errorFlag) {
            Logger::instance().error("GenerateBeutifyPdf::Error: cannot save PDF file !");
            return;
        }
        CCreatePDFAFile();
        try {
            ReportFileWriter::write(path, [&](const ReportFileWriter::Sink& sink) { pdfDocument->save(sink); });
        } catch (const std::exception& e) {
            // The cause is logged here because ThrowError carries only the general message.
            Logger::instance().error(e.what());
            ThrowError("GenerateBeutifyPdf", "cannot save PDF file");
        }
    });
    // The library document is released on every path past the empty path's refusal.
    pdfDocument.reset();
    // Page numbers count from the start again, together with the total.
    pageCount = 0;
    pageNumberCounter = 0;
}

// Relies on the cells being stored page by page. With cells on pages 1, 1, 2, 2 and page 2
// current, the first two are drawn. When the current page has no cells yet, the search ends at the
// end and all are drawn.
void MeasurementReportPDFDoc::DrawFinishedPages() {
    if (bodyCells.empty() || bodyCells.front().page == currentPage) return;
    GuardedByName("DrawFinishedPages", [&] {
        const auto current = std::find_if(bodyCells.begin(), bodyCells.end(),
                                          [&](const ReportCell& cell) { return cell.page == currentPage; });
        pdf::TextRun texts;
        DrawBodyCells(bodyCells.begin(), current, texts);
        texts.close();
        // Drawn cells must go, or GenerateBeutifyPdf would draw them a second time.
        bodyCells.erase(bodyCells.begin(), current);
    });
}

void MeasurementReportPDFDoc::DrawBodyCells(std::vector<ReportCell>::const_iterator first,
                                            std::vector<ReportCell>::const_iterator last, pdf::TextRun& texts) {
    // Borders are gathered for a whole page and stroked when the page changes, and once more after
    // the loop for the last page.
    std::vector<Rule> rules;
    pdf::Page page;
    for (auto cell = first; cell != last; ++cell) {
        if (cell->page != page) DrawRules(page, rules, texts);
        page = cell->page;
        DrawBodyCell(*cell, rules, texts);
    }
    DrawRules(page, rules, texts);
}

// The page's borders as one path and one stroke.
void MeasurementReportPDFDoc::DrawRules(pdf::Page page, std::vector<Rule>& rules, pdf::TextRun& texts) {
    // Also covers the first cell of a run, when the page handed in is still null.
    if (rules.empty()) return;
    // PDF allows no path operators inside a text object, so the open one ends before the lines are
    // drawn.
    texts.close();
    page.setLineWidth(lineWidth);
    page.setStrokeColour(strokeColour);
    for (const Rule& rule : rules) {
        page.moveTo(rule.x1, rule.y1);
        page.lineTo(rule.x2, rule.y2);
    }
    page.stroke();
    rules.clear();
}

// For a table cell x and y are the lower left corner, for a plain cell the start of its text.
// Borders of unshaded cells are only added to rules; the caller strokes them.
void MeasurementReportPDFDoc::DrawBodyCell(const ReportCell& cell, std::vector<Rule>& rules, pdf::TextRun& texts) {
    const float x = static_cast<float>(cell.x);
    const float y = static_cast<float>(cell.y);
    const float height = static_cast<float>(rowHeight * cell.rows);
    const float width = static_cast<float>(cell.width);
    const float x2 = x + width;
    // A border that continues one of the page's borders extends it: a bottom border the one of
    // the cell on its left, a side border the one of the cell above.
    const auto rule = [&](Rule next) {
        // Searches from the newest border, as the neighbour was usually added shortly before. A
        // border from 20 to 102 followed by one from 102 to 184 at the same height becomes one
        // from 20 to 184. The exact comparison of floats works because the coordinates come from
        // whole numbers.
        for (auto last = rules.rbegin(); last != rules.rend(); ++last) {
            const bool across = next.y1 == next.y2 && last->y1 == last->y2 && last->y1 == next.y1 && last->x2 == next.x1;
            const bool down = next.x1 == next.x2 && last->x1 == last->x2 && last->x1 == next.x1 && last->y2 == next.y1;
            if (across) last->x2 = next.x2;
            if (down) last->y2 = next.y2;
            if (across || down) return;
        }
        rules.push_back(next);
    };
    if (cell.shaded) {
        // A shaded cell draws its own borders, its bottom one under its shading.
        texts.close();
        // True while a path is waiting for its stroke. Line width and colour are set only when a
        // path begins, since PDF does not allow state changes between building a path and painting
        // it.
        bool open = false;
        const auto border = [&](float x1, float y1, float xEnd, float yEnd) {
            if (!open) {
                cell.page.setLineWidth(lineWidth);
                cell.page.setStrokeColour(strokeColour);
            }
            cell.page.moveTo(x1, y1);
            cell.page.lineTo(xEnd, yEnd);
            open = true;
        };
        if (cell.bottomBorder) border(x, y, x2, y);
        if (cell.topBorder) {
            // The bottom border has to be stroked before the fill colour changes and the rectangle
            // begins, for it would otherwise be part of the same path.
            if (open) cell.page.stroke();
            open = false;
            // The shading depends on the top border: a shaded cell without one is not filled.
            cell.page.setFillColour(fillColour);
            cell.page.rectangle(x, y, width, height);
            cell.page.fill();
            // Text is painted in the fill colour, so it goes back to black before the cell's text
            // is drawn.
            cell.page.setFillColour({0, 0, 0});
            border(x, y + height, x2, y + height);
        }
        // These join the path begun by the top border, if there is one, and share the stroke
        // below.
        if (cell.leftBorder) border(x, y, x, y + height);
        if (cell.rightBorder) border(x + width, y, x + width, y + height);
        if (open) cell.page.stroke();
    } else {
        if (cell.bottomBorder) rule({x, y, x2, y});
        if (cell.topBorder) rule({x, y + height, x2, y + height});
        // Side borders run from the top down, so that the end of one meets the start of the one in
        // the cell below and the two are joined.
        if (cell.leftBorder) rule({x, y + height, x, y});
        if (cell.rightBorder) rule({x + width, y + height, x + width, y});
    }
    // A wrapped cell of two rows at y 100 is 40 high; with the table font size 7 a line takes 8,
    // so the baselines are 132 and 124. A cell without lines prints its single text 5 above the
    // lower edge. In plain cells the font handle decides between the bold and the regular size.
    if (cell.isTableCell() && !cell.lines.empty()) {
        // Wrapped lines from the top of the cell down.
        for (std::size_t line = 0; line < cell.lines.size(); ++line)
            DrawCellText(cell.page, cell.font, tableFontSize, x + cellPadding,
                         y + height - TableLineHeight() * static_cast<float>(line + 1), cell.lines[line], texts);
    } else if (cell.isTableCell())
        DrawCellText(cell.page, cell.font, tableFontSize, x + cellPadding, y + cellPadding, cell.text, texts);
    else if (cell.font == boldFont)
        DrawFittedCellText(cell, boldFont, boldFontSize, texts);
    else
        DrawFittedCellText(cell, cell.font, fontSize, texts);
}

// The character limit of a column assumes narrow letters; a text of wide ones is narrowed so
// that it stays in its columns and on the page.
void MeasurementReportPDFDoc::DrawFittedCellText(const ReportCell& cell, HPDF_Font font, float size,
                                                 pdf::TextRun& texts) {
    if (cell.text.empty()) return;
    cell.page.setFont(font, size);
    const float width = cell.page.textWidth(cell.text);
    // Undoes ColumnTextX, which adds 5 to a column's left edge: a text at x 25 belongs to offset
    // 0.
    const int column = ColumnAt(cell.x - 5 - leftMargin);
    float available = static_cast<float>(REPORT_COLUMN_WIDTHS.at(column) - 10);
    // The row's other texts are looked up only when the text exceeds its own column, to find how
    // many columns it may span. Subtracting 15 turns the text's height back into the row's: row 3
    // has its text at 635 and its lower edge at 620. The 10 is the padding of 5 on both sides.
    if (width > available) available = static_cast<float>(ColumnSpanWidth(column, GetRowTexts(cell.page, cell.y - 15)) - 10);
    const bool narrowed = width > available && width > 0;
    // A text 240 wide with 200 available is drawn at 83.3 percent of its width.
    if (narrowed) cell.page.setHorizontalScaling(100.0f * available / width);
    texts.show(cell.page, static_cast<float>(cell.x), static_cast<float>(cell.y), cell.text, width);
    // The scaling stays in force on the page until changed, so later texts would be narrowed too.
    if (narrowed) cell.page.setHorizontalScaling(100.0f);
}

// Draws only the line below the header; the header's texts are drawn later from headerCells.
void MeasurementReportPDFDoc::set_header(pdf::Page page) {
    Guarded("Error at set_header: ", "Unknown error at set_header", true, [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        DrawHorizontalRule(page, 720);
    });
}

void MeasurementReportPDFDoc::set_footer(pdf::Page page, int total) {
    Guarded("Error at set_footer: ", "Unknown error at set_footer", true, [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        DrawHorizontalRule(page, 100);
        page.setFont(LoadRegularFont(), fontSize);  // the body may have been drawn in another one already
        page.beginText();
        // Counts calls, not pages, so set_footer must run exactly once for each page and in page
        // order.
        ++pageNumberCounter;
        PrintPageNumber(page, pageNumberCounter, total);
        page.endText();
    });
}

// Has its own guard, so a failure in here still lets set_footer end the text object. The move
// counts from the page's origin, since the text object has just begun; the third page of twelve
// shows "3/12".
void MeasurementReportPDFDoc::PrintPageNumber(pdf::Page page, int number, int total) {
    GuardedByName("PrintPageNumber", [&] {
        page.moveTextPos(page.width() - 50, 20);
        page.showText(std::to_string(number) + "/" + std::to_string(total));
    });
}

void MeasurementReportPDFDoc::DrawHorizontalRule(pdf::Page page, float y) {
    DrawLine(page, 20, y, page.width() - 20, y);
}

void MeasurementReportPDFDoc::DrawLine(pdf::Page page, float x1, float y1, float x2, float y2) {
    page.setLineWidth(lineWidth);
    page.setStrokeColour(strokeColour);
    page.moveTo(x1, y1);
    page.lineTo(x2, y2);
    page.stroke();
}

void MeasurementReportPDFDoc::DrawCellText(pdf::Page page, HPDF_Font font, float size, float x, float y,
                                           const std::string& text, pdf::TextRun& texts) {
    if (text.empty()) return;  // an empty cell shows nothing
    page.setFont(font, size);
    // The width comes from textWidths, which needs only the font, the size and the text, not the
    // page.
    texts.show(page, x, y, text, textWidths.width(font, size, text));
}

// Embeds the colour profile and declares it as the output intent before marking the document as
// PDF/A-1b. Each failure throws, so GenerateBeutifyPdf does not reach the writing of the file.
void MeasurementReportPDFDoc::CCreatePDFAFile() {
    if (!IsFileExist(iccProfilePath)) {
        errorFlag = true;
        throw utils::PdfReportException("icc file not found");
    }
    const std::string profile = ReadProfile(iccProfilePath);
    // An empty profile and an unreadable one are the same case here.
    if (profile.empty()) {
        LogError("MeasurementReportPDFDoc::CCreatePDFAFile: Failed to read ICC input Profile !");
        throw std::runtime_error("InitiatePdfReport::Error: Failed to read ICC input Profile !");
    }
    // Declared outside the try block because the later steps still need the stream.
    std::optional<pdf::DictStream> stream;
    try {
        stream.emplace(pdfDocument->newDictStream());
    } catch (const std::exception&) {
        LogError("MeasurementReportPDFDoc::CCreatePDFAFile: Failed to read ICC input Profile !");
        throw std::runtime_error("InitiatePdfReport::Error: Failed to read ICC input Profile !");
    }
    try {
        // N is the number of colour components of the profile. It is fixed at three, so the file
        // at iccProfilePath has to hold an RGB profile.
        stream->addNumber("N", 3);
        stream->write(profile);
    } catch (const std::exception&) {
        // The stream already belongs to the document, which frees it.
        LogError("MeasurementReportPDFDoc::CCreatePDFAFile: Failed to write ICC profile to stream !");
        throw std::runtime_error("InitiatePdfReport::Error: Failed to write ICC profile to stream  !");
    }
    try {
        pdfDocument->appendOutputIntent("sRGB", *stream);
    } catch (const std::exception&) {
        LogError("MeasurementReportPDFDoc::CCreatePDFAFile: Failed to add ICC profile to pdf !");
        throw std::runtime_error("InitiatePdfReport::Error:Failed to add ICC profile to pdf  !");
    }
    try {
        pdfDocument->setPdfA1b();
    } catch (const std::exception&) {
        LogError("MeasurementReportPDFDoc::CCreatePDFAFile: Failed to set PDFA Conformance !");
        throw std::runtime_error("InitiatePdfReport::CCreatePDFAFile: Failed to set PDFA Conformance  !");
    }
}

// True for folders as well as files: GenerateBeutifyPdf asks about the target folder,
// CCreatePDFAFile about the profile.
bool MeasurementReportPDFDoc::IsFileExist(const std::string& path) const {
    return guardUtility<std::filesystem::filesystem_error>("IsFileExist", "filesystem error", true,
                                                           [&] { return std::filesystem::exists(path); });
}

}  // namespace korvane::report
