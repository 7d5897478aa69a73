// A report of 1 000 result rows with a chart every 100 rows and a logo, written through
// MeasurementReportPDFDoc, against the same texts, lines and images drawn at the same positions
// through libhpdf alone, in alternated rounds; the PDF export as well, of the rows alone and in
// blocks. Both write PDF/A-1b with the sRGB output intent.
#include "AlternatedRounds.h"
#include "constants/ReportLabels.h"
#include "export/PdfExport.h"
#include "logging/Logger.h"
#include "report/MeasurementReportPDFDoc.h"

#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_pdfa.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kRows = 1000;
constexpr int kChartEvery = 100;
// In rows of 20 points: 4 rows make the height of 80 at which BarePdf draws a chart.
constexpr int kChartRows = 4;
constexpr int kBlockRows = 10;
constexpr int kRepetitions = 5;
// A4 in PDF points of 1/72 inch: 210 mm / 25.4 x 72 = 595.276, and 297 mm gives 841.89.
constexpr float kWidth = 595.276f;
constexpr float kHeight = 841.89f;

const korvane::constants::ReportResourcePaths& resources() {
    return korvane::constants::reportResourcePaths(false);
}

// Encodes a plain 400 x 100 picture in memory. Its 4 to 1 shape is that of the 320 x 80 area
// BarePdf draws it in, so it is not distorted.
std::string chartPng() {
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

struct Row {
    std::string texts[4];
};

// The texts depend only on n, so all writers draw the same ones. The decimals run from 100 to 999
// and keep three digits: n = 0 gives "7.100 pH", n = 950 gives 100 + 50, "7.150 pH".
Row resultRow(int n) {
    return {{"Result " + std::to_string(n), "7." + std::to_string(100 + n % 900) + " pH", "25.0 °C",
             "2026-12-19"}};
}

// Header and footer texts are shared by the report writer, the PDF export and BarePdf; a change
// here reaches all of them and keeps the comparison even.
const char* kHeader[] = {"Orvel Labs", "Main Street 1", "12345 Town", "Country"};
const char* kFooter[][2] = {{"Device details", ""}, {"Type", "Bench7"}, {"Serial number", "SN42"},
                            {"Software version", "1.0.0"}};

void writeWithReportWriter(const std::string& path, const std::string& png, const std::string& logo) {
    korvane::report::MeasurementReportPDFDoc doc("Measurement Report");
    // Fonts, colour profile and logo are set before InitiatePdfReport, and header and footer
    // before the first row.
    doc.SetRegularFontPath(resources().regularFont);
    doc.SetBoldFontPath(resources().boldFont);
    doc.SetIccProfilePath(resources().iccProfile);
    doc.SetLogoPath(logo);
    doc.InitiatePdfReport();
    for (const char* line : kHeader) doc.AddDataInHeaderRow(line, "", "", "");
    for (const auto& footer : kFooter) doc.AddDataInFooterRow(footer[0], footer[1], "", "");
    doc.AddSpaceRow(3);
    for (int n = 0; n < kRows; ++n) {
        // True for n = 0, 100 up to 900, which makes ten charts, each above the row of its number.
        if (n % kChartEvery == 0) doc.AddImageRow(png, kChartRows);
        const Row row = resultRow(n);
        doc.AddRowData(row.texts[0], row.texts[1], row.texts[2], row.texts[3]);
    }
    doc.FillPageWithSpaceRows();
    doc.GenerateBeutifyPdf(path);
    // Errors are asked for once, after the file has been generated. Throwing ends the benchmark,
    // so a broken report is not timed as a quick one.
    if (doc.HasError()) throw std::runtime_error("the report writer failed");
}

// The same report as the touch interface sends it, through the PDF export: one print list, the
// header and logo from the user's files below home. With blockRows, the rows come in blocks as
// the interface's sensor blocks do: a bold heading, blockRows rows, a blank row.
void writeWithPdfExport(const std::filesystem::path& storage, const std::string& png, int blockRows = 0) {
    proto::korvane::ds::measurement::PrintStandardColumnList list;
    list.set_single_report_title("Measurement Report");
    list.set_footer_device_details(kFooter[0][0]);
    list.set_footer_type(kFooter[1][0]);
    list.set_footer_serial_number(kFooter[2][0]);
    list.set_footer_software_version(kFooter[3][0]);
    for (int n = 0; n < kRows; ++n) {
        // The test for blockRows > 0 comes first because n % 0 is undefined. Blocks of 10 add 100
        // headings and 99 blank rows, as the first block has none before it: 1 209 entries instead
        // of 1 010.
        if (blockRows > 0 && n % blockRows == 0) {
            if (n > 0) list.add_standard_columns();
            auto* heading = list.add_standard_columns();
            heading->set_column_one("Sensor " + std::to_string(n / blockRows));
            heading->set_bold_text(true);
        }
        // Stands after the heading, so where a block and a chart begin at the same n, the chart
        // comes under the heading.
        if (n % kChartEvery == 0) {
            auto* chart = list.add_standard_columns()->mutable_chart();
            chart->set_png(png);
            chart->set_height_rows(kChartRows);
        }
        const Row row = resultRow(n);
        auto* cells = list.add_standard_columns();
        cells->set_column_one(row.texts[0]);
        cells->set_column_two(row.texts[1]);
        cells->set_column_three(row.texts[2]);
        cells->set_column_four(row.texts[3]);
    }
    korvane::vex::ReportData data;
    data.printLists.push_back(list);
    proto::korvane::ds::measurement::ResultsList request;
    // The same folder that main puts into KORVANE_STORAGE_ROOT before the first export.
    request.mutable_resultsavepath()->set_path(storage.string());
    request.set_reportfilename("export_");
    korvane::report::PdfExport exporter;
    if (!exporter.exportReport(request, nullptr, data)) throw std::runtime_error("the PDF export failed");
}

// The user's logo and header file for the PDF export: the login name leads from /home into the
// bench's folder.
void prepareExportUser(const std::filesystem::path& directory, const std::string& logo) {
    // relative_path() drops the leading slash, so /tmp/x/user becomes the login name
    // "../tmp/x/user", and /home/../tmp/x/user is the folder made here.
    const std::filesystem::path home = directory / "user";
    // Both folders have to exist before the copy and the stream below, since neither creates
    // directories.
    std::filesystem::create_directories(home / ".app/logo");
    std::filesystem::create_directories(home / ".app/report-header");
    std::filesystem::copy_file(logo, home / ".app/logo/logo.jpeg");
    // The JSON is put together without escaping, so the kHeader texts must stay free of quotes and
    // backslashes.
    std::ofstream(home / ".app/report-header/header.json")
        << "{\"companyName\":\"" << kHeader[0] << "\",\"addressLine1\":\"" << kHeader[1]
        << "\",\"addressLine2\":\"" << kHeader[2] << "\",\"addressLine3\":\"" << kHeader[3] << "\"}";
    ::setenv("SUDO_USER", ("../" + home.relative_path().string()).c_str(), 1);
}

// The same drawing straight through libhpdf.
class BarePdf {
public:
    // The UTF encodings have to be switched on before "UTF-8" can be chosen as an encoder; the
    // degree sign in the rows needs it. HPDF_TRUE embeds the fonts in the file, which PDF/A
    // requires.
    BarePdf() : pdf(HPDF_New(nullptr, nullptr)) {
        HPDF_UseUTFEncodings(pdf);
        HPDF_SetCurrentEncoder(pdf, "UTF-8");
        regular = HPDF_GetFont(pdf, HPDF_LoadTTFontFromFile(pdf, resources().regularFont.c_str(), HPDF_TRUE), "UTF-8");
        bold = HPDF_GetFont(pdf, HPDF_LoadTTFontFromFile(pdf, resources().boldFont.c_str(), HPDF_TRUE), "UTF-8");
    }
    // Frees the document with its pages, fonts and images, so the handles kept in this class are
    // never released one by one.
    ~BarePdf() { HPDF_Free(pdf); }

    // Draws the whole report and saves it. Pages pile up in the document, so an object serves for
    // one call; the benchmark makes a new one for each run.
    void write(const std::string& path, const std::string& png, const std::string& logoPath) {
        HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, "Measurement Report");
        HPDF_Image chart = nullptr;  // each chart of a report is a picture of its own
        HPDF_Image logo = HPDF_LoadJpegImageFromFile(pdf, logoPath.c_str());
        // Rows count down the page in steps of 20 points. The first page begins at row 3, later
        // ones at row 2, and row 27 is the last for text.
        int row = 3;
        newPage(logo);
        for (int n = 0; n < kRows; ++n) {
            if (n % kChartEvery == 0) {
                // A chart is not split over pages. At row 23 it still fits, 23 + 4 = 27; at row 24
                // the sum is 28 and a new page begins.
                if (row + kChartRows > 27) {
                    newPage(logo);
                    row = 2;
                }
                chart = HPDF_LoadPngImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE*>(png.data()),
                                                             static_cast<HPDF_UINT>(png.size()));
                // libhpdf places an image by its lower left corner and y grows upwards, so this is
                // the bottom of the chart's last row. At row 3: 680 - 20 x 6 = 560, and the
                // picture reaches up to 640.
                const float y = 680.0f - 20 * (row + kChartRows - 1);
                HPDF_Page_DrawImage(page, chart, 140, y, 320, 80);
                row += kChartRows;
            }
            // Tested again after a chart, which has moved row on by four.
            if (row > 27) {
                newPage(logo);
                row = 2;
            }
            const Row r = resultRow(n);
            const float x[] = {25, 215, 375, 480};
            // Row 3 has its baseline at 695 - 60 = 635 and row 27 at 155, still above the footer
            // line at 100.
            for (int c = 0; c < 4; ++c) text(regular, 12, x[c], 695.0f - 20 * row, r.texts[c]);
            ++row;
        }
        // The numbers come last because "1/n" needs the final count of pages. It goes back to each
        // kept page and sets the font there again.
        const int total = static_cast<int>(pages.size());
        for (int p = 0; p < total; ++p) {
            const std::string number = std::to_string(p + 1) + "/" + std::to_string(total);
            HPDF_Page_SetFontAndSize(pages[p], regular, 12);
            HPDF_Page_BeginText(pages[p]);
            HPDF_Page_MoveTextPos(pages[p], kWidth - 50, 20);
            HPDF_Page_ShowText(pages[p], number.c_str());
            HPDF_Page_EndText(pages[p]);
        }
        std::ifstream in(resources().iccProfile, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being read as a
        // function declaration.
        const std::string profile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Builds the profile stream from the document's own memory manager and cross-reference
        // table, which takes libhpdf's inner headers hpdf_doc.h and hpdf_pdfa.h.
        HPDF_Dict icc = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
        // N is the number of colour components of the profile, three for RGB.
        HPDF_Dict_AddNumber(icc, "N", 3);
        HPDF_Stream_Write(icc->stream, reinterpret_cast<const HPDF_BYTE*>(profile.data()),
                          static_cast<HPDF_UINT>(profile.size()));
        HPDF_PDFA_AppendOutputIntents(pdf, "sRGB", icc);
        // Output intent and conformance must be set before the save, which writes the file.
        HPDF_PDFA_SetPDFAConformance(pdf, HPDF_PDFA_1B);
        if (HPDF_SaveToFile(pdf, path.c_str()) != HPDF_OK) throw std::runtime_error("libhpdf failed");
    }

    int pageCount() const { return static_cast<int>(pages.size()); }

private:
    void newPage(HPDF_Image logo) {
        // Makes the new page the current one, on which text() draws, and keeps it in pages for the
        // numbering at the end. Title, lines, logo, header and footer are drawn anew on each page.
        page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, kWidth);
        HPDF_Page_SetHeight(page, kHeight);
        pages.push_back(page);
        // TextWidth measures with the font now set on the page, so the font has to come first.
        HPDF_Page_SetFontAndSize(page, bold, 18);
        const float width = HPDF_Page_TextWidth(page, "Measurement Report");
        // Centred: a title 200 points wide would start at (595.276 - 200) / 2 = 197.6.
        text(bold, 18, (kWidth - width) / 2, kHeight - 150, "Measurement Report");
        for (float y : {720.0f, 100.0f}) {
            HPDF_Page_SetLineWidth(page, 0.5f);
            // The light grey 220, 223, 228 as fractions of 255: 220 / 255 = 0.8627.
            HPDF_Page_SetRGBStroke(page, 0.8627f, 0.8745f, 0.8941f);
            HPDF_Page_MoveTo(page, 20, y);
            HPDF_Page_LineTo(page, kWidth - 20, y);
            HPDF_Page_Stroke(page);
        }
        // The logo is loaded once per report and the same image is drawn on each page. 150 x 50
        // keeps the 3 to 1 shape of the 300 x 100 file made in main.
        HPDF_Page_DrawImage(page, logo, 420, 730, 150, 50);
        // Baselines at 795, 775, 755 and 735, all above the line at 720; the footer rows run from
        // 75 down to 15, below the line at 100.
        for (int r = 0; r < 4; ++r) text(regular, 12, 25, 795.0f - 20 * r, kHeader[r]);
        for (int r = 0; r < 4; ++r) {
            text(regular, 12, 25, 75.0f - 20 * r, kFooter[r][0]);
            text(regular, 12, 215, 75.0f - 20 * r, kFooter[r][1]);
        }
    }

    // BeginText starts again at the page origin, so the move takes x and y as absolute positions.
    // Works on the current page and needs newPage to have been called.
    void text(HPDF_Font font, float size, float x, float y, const std::string& value) {
        HPDF_Page_SetFontAndSize(page, font, size);
        HPDF_Page_BeginText(page);
        HPDF_Page_MoveTextPos(page, x, y);
        HPDF_Page_ShowText(page, value.c_str());
        HPDF_Page_EndText(page);
    }

    HPDF_Doc pdf;
    HPDF_Font regular = nullptr;
    HPDF_Font bold = nullptr;
    HPDF_Page page = nullptr;
    std::vector<HPDF_Page> pages;
};

// The highest resident size so far, in kB on Linux. It never falls, so the figure after the runs
// covers all the writers together and cannot be split between them.
long maxResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string pagesOf(const std::string& pdf) {
    // The count of page objects; enough for a figure, the tests read pages with pdfinfo.
    std::ifstream in(pdf, std::ios::binary);
    // Read as binary and searched as plain bytes.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t count = 0;
    // The line end in the pattern keeps out the page tree nodes, whose type is "/Type /Pages".
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
        ++count;
    return std::to_string(count);
}

}  // namespace

int main() {
    try {
        const std::filesystem::path directory = std::filesystem::temp_directory_path() / "korvane-report-bench";
        std::filesystem::create_directories(directory);
        const std::string logo = (directory / "logo.jpeg").string();
        QImage(300, 100, QImage::Format_RGB32).save(QString::fromStdString(logo), "JPEG");
        const std::string png = chartPng();
        const std::string writerFile = (directory / "writer.pdf").string();
        const std::string bareFile = (directory / "bare.pdf").string();
        // The writer's lines go nowhere: the logger is not set up.
        std::freopen("/dev/null", "w", stderr);
        // Taken after the pictures are made and before the first report.
        const long before = maxResidentKb();
        const std::filesystem::path storage = directory / "storage";
        std::filesystem::create_directories(storage);
        ::setenv("KORVANE_STORAGE_ROOT", storage.c_str(), 1);
        // Has to run before the first export, which looks for the user's files through the
        // environment set here.
        prepareExportUser(directory, logo);
        // The document is created and freed inside the run, so loading the fonts is part of the
        // time here too.
        const auto bare = [&] {
            BarePdf pdf;
            pdf.write(bareFile, png, logo);
        };
        std::printf("report_bench: %d result rows, a chart every %d rows\n", kRows, kChartEvery);
        korvane::bench::alternatedRounds("report writer against libhpdf alone", kRepetitions,
                                         [&] { writeWithReportWriter(writerFile, png, logo); }, bare,
                                         korvane::bench::noAim());
        // Each round writes over the same two files, so pages and sizes are those of the last
        // round.
        std::printf("  libhpdf alone %s pages, %ld kB; report writer %s pages, %ld kB\n", pagesOf(bareFile).c_str(),
                    static_cast<long>(std::filesystem::file_size(bareFile) / 1024), pagesOf(writerFile).c_str(),
                    static_cast<long>(std::filesystem::file_size(writerFile) / 1024));
        korvane::bench::alternatedRounds("PDF export against libhpdf alone", kRepetitions,
                                         [&] { writeWithPdfExport(storage, png); }, bare, korvane::bench::noAim());
        // The bare side still draws the rows without blocks, so this ratio also holds the cost of
        // the added headings and blank rows.
        korvane::bench::alternatedRounds("PDF export in blocks of " + std::to_string(kBlockRows) + " rows against libhpdf alone",
                                         kRepetitions, [&] { writeWithPdfExport(storage, png, kBlockRows); }, bare,
                                         korvane::bench::noAim());
        const long after = maxResidentKb();
        std::printf("peak resident memory %ld kB (%ld kB before the runs)\n", after, before);
        // Only after the sizes and page counts have been read from the files in it.
        std::filesystem::remove_all(directory);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "report_bench failed: %s\n", e.what());
        return 1;
    }
}
