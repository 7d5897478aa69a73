// Construction, setters, the library document, pages, titles and fonts of the report writer.
#include "report/MeasurementReportPDFDoc.h"

#include "logging/Logger.h"
#include "report/ReportTextFit.h"

namespace korvane::report {

using korvane::logging::Logger;

namespace {

// Keeps the member's default, such as the author "Author", when the caller has no value to give.
void setIfNotEmpty(std::string& member, const std::string& value) {
    if (!value.empty()) member = value;
}

}  // namespace

// The column positions count from the left margin of 20. EndTable sets up the default table
// columns, so that TableEdge has edges to return before any StartTable.
MeasurementReportPDFDoc::MeasurementReportPDFDoc(const std::string& title) : title(title) {
    for (int column = 0; column < columnCount; ++column)
        columnX[column] = static_cast<int>(footerOrigin[0]) + ColumnOffset(column);
    EndTable();
}

MeasurementReportPDFDoc::~MeasurementReportPDFDoc() = default;

void MeasurementReportPDFDoc::SetTitle(const std::string& text) { setIfNotEmpty(title, text); }
void MeasurementReportPDFDoc::SetLogoPath(const std::string& path) { setIfNotEmpty(logoPath, path); }
void MeasurementReportPDFDoc::SetAuthor(const std::string& text) { setIfNotEmpty(author, text); }
void MeasurementReportPDFDoc::SetDeviceName(const std::string& text) { setIfNotEmpty(deviceName, text); }
void MeasurementReportPDFDoc::SetSerialNumber(const std::string& text) { setIfNotEmpty(serialNumber, text); }
void MeasurementReportPDFDoc::SetIccProfilePath(const std::string& path) { setIfNotEmpty(iccProfilePath, path); }
void MeasurementReportPDFDoc::SetRegularFontPath(const std::string& path) { setIfNotEmpty(regularFontPath, path); }
void MeasurementReportPDFDoc::SetBoldFontPath(const std::string& path) { setIfNotEmpty(boldFontPath, path); }

// The position is the lower left corner of the box. It is read when the logo is drawn during
// saving, so a change made after InitiatePdfReport still counts.
void MeasurementReportPDFDoc::SetLogoBox(float width, float height, float x, float y) {
    logoBox = {width, height, x, y};
}

void MeasurementReportPDFDoc::SetFontSize(int size) { fontSize = static_cast<float>(size); }
void MeasurementReportPDFDoc::SetBoldFontSize(int size) { boldFontSize = static_cast<float>(size); }
void MeasurementReportPDFDoc::SetTitleFontSize(int size) { titleFontSize = static_cast<float>(size); }
void MeasurementReportPDFDoc::SetTableFontSize(int size) { tableFontSize = static_cast<float>(size); }

// The title, author, device name and serial number go into the document information here, and the
// first page draws its title at once. Setters for these, for the font paths and for the title size
// must therefore be called before.
void MeasurementReportPDFDoc::InitiatePdfReport() {
    GuardedByName("InitiatePdfReport", [&] {
        try {
            pdfDocument = std::make_unique<pdf::Document>(&error_handler, nullptr);
            // Measured widths belong to the fonts of one document, so they start anew with it.
            textWidths = pdf::TextWidths();
        } catch (const std::exception&) {
            ThrowError("InitiatePdfReport", "new pdf failed");
        }
        pdfDocument->useUtf8();
        pdfDocument->setInfo(pdf::InfoField::Title, title);
        pdfDocument->setInfo(pdf::InfoField::Keywords, title);
        pdfDocument->setInfo(pdf::InfoField::Author, author);
        pdfDocument->setInfo(pdf::InfoField::Subject, "Report");
        pdfDocument->setInfo(pdf::InfoField::Creator, deviceName + "_" + serialNumber);
        pdf::Page page;
        try {
            page = pdfDocument->addPage();
        } catch (const std::exception&) {
            ThrowError("InitiatePdfReport", "add page failed");
        }
        StartPage(page);
    });
}

// Keeps pageCount in step with pages, as the total in the footer relies on it. A null page becomes
// the current one but is not counted.
bool MeasurementReportPDFDoc::StartPage(pdf::Page page) {
    currentPage = page;
    if (!page) return false;
    ++pageCount;
    pages.push_back(page);
    set_report_title(page);
    return true;
}

// Row 27 is the last one on a page, so the break comes at 28. The new page must be current before
// the space rows and the table titles are added, because they go to the current page.
void MeasurementReportPDFDoc::CheckPageBreak(const char* operation) {
    if (currentRow <= maxRowIndex) return;
    currentRow = 0;
    pdf::Page page;
    try {
        page = pdfDocument->addPage();
    } catch (const std::exception&) {
        // The page before is full, so it must not remain the current one. ThrowError leaves the
        // method, and the guard of the calling operation logs it under the name passed in.
        currentPage = pdf::Page();
        ThrowError(operation, "add page failed");
    }
    StartPage(page);
    AddRowSpace(pageTopSpaceRows);
    AddTableTitles();
}

// Unlike CheckPageBreak this adds neither space rows nor table titles, and a failure is logged
// instead of thrown: the page stays null and StartPage returns false.
void MeasurementReportPDFDoc::AddNewPage() {
    currentRow = 0;
    pdf::Page page;
    try {
        page = pdfDocument->addPage();
    } catch (const std::exception&) {
    }
    if (!StartPage(page)) LogError("Page creation failed");
}

void MeasurementReportPDFDoc::set_report_title(pdf::Page page) {
    Guarded("Caught exception in set_report_title: ", "set_report_title::unknown error", true, [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        // The font must be set before textWidth, which measures in the page's current font.
        page.setFont(LoadBoldFont(), titleFontSize);
        // Centred: the text starts half of what the title leaves free of the page width.
        const float x = (page.width() - page.textWidth(title)) / 2;
        // On A4, about 842 high, this is near 692 and thus within row 0, which spans 680 to 700.
        // The space rows added by CheckPageBreak keep the body clear of it.
        const float y = page.height() - 150;
        page.writeText(x, y, title);
        page.setFont(LoadRegularFont(), fontSize);
    });
}

// Remembers the handle because DrawBodyCell recognises bold cells by comparing their font with
// boldFont. A failed load leaves the earlier handle in place.
HPDF_Font MeasurementReportPDFDoc::LoadBoldFont() {
    HPDF_Font font = LoadFont(boldFontPath);
    if (font) boldFont = font;
    return font;
}

HPDF_Font MeasurementReportPDFDoc::LoadRegularFont() { return LoadFont(regularFontPath); }

// Lets no exception out: a missing document and a failed load both end in the log line and a null
// font.
HPDF_Font MeasurementReportPDFDoc::LoadFont(const std::string& path) {
    try {
        if (pdfDocument) return pdfDocument->loadTrueTypeFont(path);
    } catch (const std::exception&) {
    }
    LogError("set_report_title::Error: Unable to load font !");
    return nullptr;
}

}  // namespace korvane::report
