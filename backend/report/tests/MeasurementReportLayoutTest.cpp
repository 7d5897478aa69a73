// Where the report writer puts things, read back from real files with poppler-utils.
#include "ReportTestFixture.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using namespace korvane::report;
using namespace korvane::report::test;

// A4 in points, as pdfinfo reports it below. Positions in these tests count y upwards from the
// bottom edge, so PAGE_HEIGHT also converts them to image rows.
constexpr double PAGE_WIDTH = 595.276;
constexpr double PAGE_HEIGHT = 841.89;

// Counts repetitions, not bytes: repeat("í", 30) is 30 characters but 60 bytes of UTF-8.
std::string repeat(const std::string& text, int times) {
    std::string result;
    for (int n = 0; n < times; ++n) result += text;
    return result;
}

// Body rows are 20 points high and row 0 covers y 680 to 700, with its text standing 15 above the
// lower edge. Row 3 gives 695 - 60 = 635, and the last row, 27, gives 155.
double bodyBaseline(int row) { return 695 - 20 * row; }

// Wants exactly one such word on the page, so a text printed twice fails as well as a missing one.
// The ASSERT leaves only this helper; the calling test goes on.
void expectWordAt(const std::vector<PdfWord>& words, const std::string& text, int page, double x,
                  double baseline, double size) {
    const std::vector<PdfWord> found = findWords(words, text, page);
    ASSERT_EQ(found.size(), 1u) << text << " on page " << page;
    EXPECT_NEAR(found[0].xMin, x, 1) << text;
    EXPECT_NEAR(baselineOf(found[0], size), baseline, 1) << text;
    // The height of the word's box follows from the font size, so a text in the right place but
    // the wrong size fails here.
    EXPECT_NEAR(found[0].top - found[0].bottom, size * (REPORT_FONT_ASCENT + REPORT_FONT_DESCENT), 0.5) << text;
}

// Takes a point in PDF coordinates and reads one pixel per point. Image rows count downwards, so y
// 600 becomes 841.89 - 600 = 241.89, cut to row 241.
QColor pixel(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(x), static_cast<int>(PAGE_HEIGHT - y));
}

bool isWhite(const QColor& colour) { return colour.red() == 255 && colour.green() == 255 && colour.blue() == 255; }

// Each test builds a document, saves it and checks the saved file: words and their boxes for
// positions, rendered pages for rules, shading and pictures. HasError is asserted before the file
// is read, so a failed save shows its log and not a string of missing words.
class MeasurementReportLayoutTest : public ReportTest {};

// A text alone in its row keeps its first 80 characters and "..." whatever its letters'
// widths: wide ones are narrowed to stay within the row, narrow ones stay as they are.
TEST_F(MeasurementReportLayoutTest, ALongTextAloneInItsRowPrintsItsFirstEightyCharacters) {
    auto document = newDocument("Long Texts");
    document->InitiatePdfReport();
    // 81 is one character over the limit of 80, the smallest text that gets cut.
    document->AddRowData(repeat("W", 81), "", "", "");                  // row 0
    document->AddRowInBoldText(repeat("M", 81), "", "", "");            // row 1
    document->AddRowData(repeat("W", 30), "Next", "", "");              // row 2
    document->AddRowData("short", "", "", "");                          // row 3
    document->GenerateBeutifyPdf(path("long.pdf"));
    ASSERT_FALSE(document->HasError()) << log();

    const std::vector<PdfWord> words = readWords(path("long.pdf"));
    // The row starts at x 20 and is 560 wide; text begins 5 points inside it, at 25.
    const double rowEnd = 20 + 560;
    for (const auto& [text, row] : {std::pair{repeat("W", 80) + "...", 0}, {repeat("M", 80) + "...", 1}}) {
        const auto found = findWords(words, text, 1);
        ASSERT_EQ(found.size(), 1u) << text.substr(0, 1);
        EXPECT_NEAR(found[0].xMin, 25, 1);
        EXPECT_LE(found[0].xMax, rowEnd) << "row " << row;
        EXPECT_NEAR(baselineOf(found[0], 12), bodyBaseline(row), 1);
    }
    // With a neighbour in the next column the limit falls from 80 to 27 characters, so 30 letters
    // become 27 and "...".
    const auto cut = findWords(words, repeat("W", 27) + "...", 1);
    ASSERT_EQ(cut.size(), 1u);
    // Column 1 starts at 210, 5 points before its text at 215. Even 27 of the widest letters must
    // end before that edge.
    EXPECT_LE(cut[0].xMax, 215 - 5) << "stays in its column";
    expectWordAt(words, "Next", 1, 215, bodyBaseline(2), 12);
    const auto plain = findWords(words, "short", 1);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_GT(plain[0].xMax - plain[0].xMin, 25) << "a text that fits is not narrowed";
}

TEST_F(MeasurementReportLayoutTest, TextsStandAtTheirRowsColumnsAndCuts) {
    auto document = newDocument("Layout Report");
    document->SetAuthor("Anna");
    document->SetDeviceName("Bench7");
    document->SetSerialNumber("SN42");
    document->InitiatePdfReport();
    document->AddDataInHeaderRow("Company", "", "", "");
    document->AddDataInHeaderRow("Street", "", "", "");
    // The footer has four rows. The fifth, added next, is dropped with a "row exceeded" line and
    // does not raise the flag.
    for (const char* label : {"Device", "Type", "Serial", "Software"}) document->AddDataInFooterRow(label, "Value", "", "");
    document->AddDataInFooterRow("Fifth", "", "", "");
    // Takes rows 0 to 2, so the first text stands in row 3.
    document->AddSpaceRow(3);
    document->AddRowData("Alpha", "Beta", "Gamma", "Delta");                        // row 3
    document->AddRowInBoldText("Bold", "", "", "");                                  // row 4
    document->AddRowData(repeat("x", 81), "", "", "");                               // row 5
    document->AddRowData(repeat("y", 30), "Next", "", "");                           // row 6
    // A two-byte letter shows that the cut counts characters: 27 letters are kept, which is 54
    // bytes. Counting bytes would keep about half of them or split one.
    document->AddRowData(repeat("í", 30), "Next", "", "");                           // row 7
    document->AddTableRowData({"ID", "Date", "User", "Item", "Event", "Text", "Comment"}, true);  // row 8
    // Nine texts for seven cells: the last two are dropped. The empty second one prints as "-".
    document->AddTableRowData({repeat("z", 19), "", "c", "d", "e", "f", "g", "ignored", "too"}, false);
    document->set_value_at_cell(2, 5, 1, "Cell");
    document->GenerateBeutifyPdf(path("layout.pdf"));
    ASSERT_FALSE(document->HasError()) << log();

    const std::vector<PdfWord> words = readWords(path("layout.pdf"));
    // The four text columns start at 20, 210, 370 and 475, and text stands 5 points inside each.
    const double columnText[] = {25, 215, 375, 480};
    const char* row3[] = {"Alpha", "Beta", "Gamma", "Delta"};
    for (int column = 0; column < 4; ++column)
        expectWordAt(words, row3[column], 1, columnText[column], bodyBaseline(3), 12);
    expectWordAt(words, "Bold", 1, 25, bodyBaseline(4), 12);
    expectWordAt(words, repeat("x", 80) + "...", 1, 25, bodyBaseline(5), 12);
    expectWordAt(words, repeat("y", 27) + "...", 1, 25, bodyBaseline(6), 12);
    expectWordAt(words, repeat("í", 27) + "...", 1, 25, bodyBaseline(7), 12);
    // Table texts sit 5 points from the corner of their cell, 7 points high.
    const double cellX[] = {20, 82, 164, 246, 328, 410, 492};
    const char* header[] = {"ID", "Date", "User", "Item", "Event", "Text", "Comment"};
    for (int column = 0; column < 7; ++column)
        expectWordAt(words, header[column], 1, cellX[column] + 5, 680 - 20 * 8 + 5, 7);
    // Its 18 characters are still wider than the cell: cut to the cell (82 less the padding).
    const auto cut = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text.rfind("zzz", 0) == 0; });
    ASSERT_NE(cut, words.end());
    EXPECT_EQ(cut->text.substr(cut->text.size() - 3), "...");
    // Cutting by count alone would leave 18 letters and "...", 21 in all. Fewer shows that the
    // width cut it further.
    EXPECT_LT(cut->text.size(), 18u + 3);
    EXPECT_NEAR(cut->xMin, 25, 1);
    EXPECT_LE(cut->xMax, 82 - 5 + 0.5);
    // The dash for the empty text, in the second cell: 82 + 5 = 87.
    expectWordAt(words, "-", 1, 87, 680 - 20 * 9 + 5, 7);
    EXPECT_TRUE(findWords(words, "ignored").empty());
    // set_value_at_cell (2, 5, 1) made pages 2 and 3 and wrote into the third at x 215, y 595.
    expectWordAt(words, "Cell", 3, 215, 595, 12);

    for (int page = 1; page <= 3; ++page) {
        // at(0) throws when a word is missing, which fails the test rather than reading past the
        // end. The title is two words, so its middle lies between the left of the first and the
        // right of the last.
        const std::vector<PdfWord> title = {findWords(words, "Layout", page).at(0), findWords(words, "Report", page).at(0)};
        EXPECT_NEAR((title[0].xMin + title[1].xMax) / 2, PAGE_WIDTH / 2, 1) << "page " << page;
        // The baseline is 691.89, within body row 0 (680 to 700). The three space rows above keep
        // the first texts clear of the title.
        EXPECT_NEAR(baselineOf(title[0], 18), PAGE_HEIGHT - 150, 1);
        // The total is part of the text, so page 1 must read "1/3" although pages 2 and 3 were
        // made after it.
        expectWordAt(words, std::to_string(page) + "/3", page, PAGE_WIDTH - 50, 20, 12);
        expectWordAt(words, "Company", page, 25, 795, 12);
        expectWordAt(words, "Street", page, 25, 775, 12);
        const double footerBaselines[] = {75, 55, 35, 15};
        const char* labels[] = {"Device", "Type", "Serial", "Software"};
        for (int row = 0; row < 4; ++row) {
            expectWordAt(words, labels[row], page, 25, footerBaselines[row], 12);
            // lineAt gives the words on one baseline joined by spaces, so label and value must
            // share a line with nothing else on it.
            EXPECT_EQ(lineAt(words, page, footerBaselines[row]), std::string(labels[row]) + " Value");
        }
    }
    EXPECT_TRUE(findWords(words, "Fifth").empty());
    EXPECT_NE(log().find("row exceeded"), std::string::npos);
}

TEST_F(MeasurementReportLayoutTest, CellSettersRefitTheirRows) {
    auto document = newDocument("Cells");
    document->InitiatePdfReport();
    document->AddDataInHeaderRow(repeat("h", 60), "", "", "");
    // The limit depends on the nearest filled column to the right: 80 characters with none, 50
    // when it is column 2, 27 when it is column 1. Filling a cell later therefore cuts a text that
    // is already there.
    document->set_value_at_header_cell(0, 2, "Right");            // cuts the first text to 50
    document->set_value_at_header_cell(2, 0, "Third");            // creates header row 2
    document->AddDataInHeaderRow("Fourth", "", "", "");           // and the next one is row 3
    document->AddSpaceRow(5);
    document->AddRowData(repeat("i", 40), "", "", "");            // row 5
    document->set_value_at_cell(0, 5, 1, "Mid");                  // cuts it to 27
    // Row 8 lies beyond the last row added, 5, so the rows between are left empty.
    document->set_value_at_cell(0, 8, 2, "First");
    document->set_value_at_cell_with_bold_text(0, 8, 2, "Second");  // the same cell again
    document->GenerateBeutifyPdf(path("cells.pdf"));
    ASSERT_FALSE(document->HasError()) << log();

    const std::vector<PdfWord> words = readWords(path("cells.pdf"));
    expectWordAt(words, repeat("h", 50) + "...", 1, 25, 795, 12);
    expectWordAt(words, "Right", 1, 375, 795, 12);
    expectWordAt(words, "Third", 1, 25, 755, 12);
    expectWordAt(words, "Fourth", 1, 25, 735, 12);
    // Header row 1 was passed over when row 2 was set, and stays blank.
    EXPECT_EQ(lineAt(words, 1, 775), "");
    expectWordAt(words, repeat("i", 27) + "...", 1, 25, bodyBaseline(5), 12);
    expectWordAt(words, "Mid", 1, 215, bodyBaseline(5), 12);
    expectWordAt(words, "Second", 1, 375, bodyBaseline(8), 12);
    // Setting a cell again replaces its text; printing both would put one on top of the other.
    EXPECT_TRUE(findWords(words, "First").empty());
}

TEST_F(MeasurementReportLayoutTest, DocumentInformationAndConformance) {
    struct Case {
        std::string author, device, serial;
        std::vector<std::string> expected;
    };
    // In the first case the three setters are called with empty strings, and the defaults must
    // still appear. Creator is the device name, "_" and the serial number.
    const Case cases[] = {
        {"", "", "", {"Title:           Audit Trail", "Author:          Author", "Subject:         Report",
                      "Keywords:        Audit Trail", "Creator:         Default_Device_Default_Serial"}},
        {"Anna", "Bench7", "SN42", {"Author:          Anna", "Creator:         Bench7_SN42"}},
    };
    for (const Case& c : cases) {
        auto document = newDocument("Audit Trail");
        document->SetAuthor(c.author);
        document->SetDeviceName(c.device);
        document->SetSerialNumber(c.serial);
        document->InitiatePdfReport();
        document->SetTitle("Later");  // the information keeps the first title
        // Both cases save to the same name, so the second save must replace an existing file for
        // "Anna" to be found.
        document->GenerateBeutifyPdf(path("info.pdf"));
        ASSERT_FALSE(document->HasError());
        const std::string info = pdfinfo(path("info.pdf"));
        // The added "\n" ties the match to the end of the line, so a longer value that merely
        // starts like the expected one fails.
        for (const std::string& line : c.expected) EXPECT_NE(info.find(line + "\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
        // Reads the XMP metadata, where part 1 with conformance B declares the file as PDF/A-1b.
        EXPECT_NE(pdfinfo(path("info.pdf"), true).find("pdfaid:part='1' pdfaid:conformance='B'"), std::string::npos);
    }
}

TEST_F(MeasurementReportLayoutTest, RowsRunOntoNewPagesFromRowTwo) {
    auto document = newDocument("Paging");
    document->InitiatePdfReport();
    // A page holds 28 rows, 0 to 27, so this fills page 1 exactly without opening the next.
    for (int row = 0; row < 28; ++row) document->AddRowData("R" + std::to_string(row), "", "", "");
    document->AddRowData("Next", "", "", "");  // row 28 opens page 2 at row 2
    document->AddTableRowData({"T1", "T2"}, false);
    // The table row took row 3, so this adds rows 4 to 26 and leaves one row free at the bottom.
    document->FillPageWithSpaceRows();          // up to row 26
    document->AddRowData("Last", "", "", "");  // still row 27 of page 2
    // A new title counts for pages opened from now on: page 2 keeps "Paging", and page 3 is headed
    // "Third".
    document->SetTitle("Third");
    document->AddRowData("Over", "", "", "");  // page 3, row 2
    document->GenerateBeutifyPdf(path("paging.pdf"));
    ASSERT_FALSE(document->HasError()) << log();

    const std::vector<PdfWord> words = readWords(path("paging.pdf"));
    expectWordAt(words, "R0", 1, 25, bodyBaseline(0), 12);
    expectWordAt(words, "R27", 1, 25, bodyBaseline(27), 12);
    expectWordAt(words, "Next", 2, 25, bodyBaseline(2), 12);
    expectWordAt(words, "T1", 2, 25, 680 - 20 * 3 + 5, 7);
    expectWordAt(words, "Last", 2, 25, bodyBaseline(27), 12);
    expectWordAt(words, "Over", 3, 25, bodyBaseline(2), 12);
    // Once on each of the first two pages.
    EXPECT_EQ(findWords(words, "Paging").size(), 2u);
    EXPECT_EQ(findWords(words, "Third", 3).size(), 1u);
    EXPECT_EQ(findWords(words, "3/3", 3).size(), 1u);
}

// A block kept together moves whole to the next page when it does not fit on this one; one
// that fits stays, and one taller than a page runs on from where it is.
TEST_F(MeasurementReportLayoutTest, AKeptBlockMovesWholeToTheNextPage) {
    struct Case {
        // The 25 rows before the block fill rows 0 to 24 and leave 25, 26 and 27. A later page
        // starts at row 2 and so has 26 rows, the largest block that can be kept whole. Of the
        // block of 27, three rows stay on page 1 and 24 go into rows 2 to 25 of page 2.
        int block;
        int firstPage, firstRow, lastPage, lastRow;
    } cases[] = {
        {3, 1, 25, 1, 27},   // the three rows left
        {4, 2, 2, 2, 5},     // one row short: the page's rows stay empty
        {26, 2, 2, 2, 27},   // a whole new page
        {27, 1, 25, 2, 25},  // taller than a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("block of " + std::to_string(c.block));
        auto document = newDocument("Blocks");
        document->InitiatePdfReport();
        for (int row = 0; row < 25; ++row) document->AddRowData("R" + std::to_string(row), "", "", "");
        // Called before the rows it speaks for, with their number, since the break has to come
        // ahead of the first of them.
        document->KeepRowsTogether(c.block);
        for (int row = 0; row < c.block; ++row) document->AddRowData("B" + std::to_string(row), "", "", "");
        const std::string file = path("block" + std::to_string(c.block) + ".pdf");
        document->GenerateBeutifyPdf(file);
        ASSERT_FALSE(document->HasError()) << log();
        const std::vector<PdfWord> words = readWords(file);
        // The rows before the block must not move with it.
        expectWordAt(words, "R24", 1, 25, bodyBaseline(24), 12);
        expectWordAt(words, "B0", c.firstPage, 25, bodyBaseline(c.firstRow), 12);
        expectWordAt(words, "B" + std::to_string(c.block - 1), c.lastPage, 25, bodyBaseline(c.lastRow), 12);
    }
}

TEST_F(MeasurementReportLayoutTest, RenderedPagesShowRulesShadingChartsAndLogo) {
    writeJpeg(path("logo.jpeg"), 300, 100);
    auto document = newDocument("Charts");
    document->SetLogoPath(path("logo.jpeg"));
    document->InitiatePdfReport();
    document->AddSpaceRow(3);
    document->AddImageRow(makePng(400, 100), 4);                    // rows 3 to 6: y 560 to 640
    document->AddTableRowData({"Head", "", "", "", "", "", ""}, true);  // row 7: y 540 to 560
    // 40 rows are more than a page has, so the block is held to the 26 rows of a new page, 520
    // points. At that height the 100 x 400 picture is 130 wide.
    document->AddImageRow(makePng(100, 400), 40);                   // page 2, rows 2 to 27
    document->GenerateBeutifyPdf(path("charts.pdf"));
    ASSERT_FALSE(document->HasError()) << log();

    const std::string images = pdfimagesList(path("charts.pdf"));
    // The listing gives the pictures' own pixel sizes: they are stored unscaled and fitted only
    // when drawn.
    EXPECT_NE(images.find("400   100  rgb"), std::string::npos) << images;
    EXPECT_NE(images.find("100   400  rgb"), std::string::npos) << images;
    EXPECT_NE(images.find("300   100  rgb"), std::string::npos) << images;

    const QImage first = renderPage(path("charts.pdf"), 1);
    ASSERT_FALSE(first.isNull());
    // PNG keeps colours exactly, so chart pixels are compared for equality.
    const QColor chart(40, 90, 200);
    // 400 x 100 in 560 x 80: drawn 320 x 80 from x 140.
    EXPECT_EQ(pixel(first, 142, 600), chart);
    // The chart ends at x 460. The probes stand 2 points inside its edges and 3 outside, clear of
    // blended edge pixels.
    EXPECT_EQ(pixel(first, 458, 600), chart);
    EXPECT_TRUE(isWhite(pixel(first, 137, 600)));
    EXPECT_TRUE(isWhite(pixel(first, 463, 600)));
    // Rules at 720 and 100 across the page, in the stroke colour.
    for (double y : {720.0, 100.0}) {
        // Rounded, not cut as in pixel(): a rule is so thin that one row matters. For y 720,
        // 841.89 - 720 = 121.89 has to be row 122.
        const QColor rule = first.pixelColor(300, static_cast<int>(std::lround(PAGE_HEIGHT - y)));
        EXPECT_FALSE(isWhite(rule)) << y;
        // A second probe near the left margin shows that the rule runs across the page and is not
        // just a mark in the middle.
        EXPECT_FALSE(isWhite(first.pixelColor(30, static_cast<int>(std::lround(PAGE_HEIGHT - y))))) << y;
    }
    // The bold table row is shaded.
    EXPECT_EQ(pixel(first, 70, 550), QColor(241, 242, 244));
    // The logo, 300 x 100 fitted into 150 x 50 at (420, 730).
    EXPECT_EQ(pixel(first, 495, 755).red() > 150 && pixel(first, 495, 755).blue() < 100, true);

    const QImage second = renderPage(path("charts.pdf"), 2);
    // The oversized chart gets rows 2 to 27 (y 140 to 660) and ends above the footer rule.
    EXPECT_EQ(pixel(second, PAGE_WIDTH / 2, 142), chart);
    EXPECT_EQ(pixel(second, PAGE_WIDTH / 2, 658), chart);
    EXPECT_TRUE(isWhite(pixel(second, PAGE_WIDTH / 2, 137)));
    EXPECT_TRUE(isWhite(pixel(second, PAGE_WIDTH / 2, 663)));
}

// A started table fits its columns to its texts: no text crosses into the next cell, the
// times and the widest text print whole, the titles head every page the
// table runs on to and no page after it, and control characters print as spaces.
TEST_F(MeasurementReportLayoutTest, StartedTablesHoldTheirTextsAndHeadEveryPageWithTheirTitles) {
    const std::vector<std::string> titles = {"Time (UTC)",    "User",           "Sample ID",  "Sensor",
                                             "Serial number", "Measured value", "Temperature"};
    std::vector<std::vector<std::string>> rows;
    // Each row carries a tab and a line break in its third text, and "°C" brings in a character of
    // more than one byte.
    for (int row = 0; row < 60; ++row)
        rows.push_back({"2024-01-31 14:" + std::to_string(10 + row % 50), "user" + std::to_string(row % 7),
                        "tab\there\nline" + std::to_string(row), repeat("W", 18), "P-000987654", "7.01 pH", "25.0 °C"});
    auto document = newDocument("Table");
    document->InitiatePdfReport();
    document->AddSpaceRow(3);
    // Column widths come from the titles and the first five rows only, yet the other 55 rows have
    // to fit them too.
    document->StartTable(titles, {rows.begin(), rows.begin() + 5}, false);
    std::vector<double> edges;
    // Seven columns have eight edges, the last being the right end of the table.
    for (int column = 0; column <= 7; ++column) edges.push_back(document->TableEdge(column));
    EXPECT_EQ(edges.front(), 20);
    EXPECT_EQ(edges.back(), 574);
    for (const auto& row : rows) document->AddTableRowData(row, false);
    document->FillPageWithSpaceRows();
    // After the filling only row 27 is free: "After" takes it, and "Beyond" opens a page on which
    // the table no longer runs.
    for (const char* after : {"After", "Beyond"}) document->AddRowData(after, "", "", "");  // the next page
    document->GenerateBeutifyPdf(path("table.pdf"));
    ASSERT_FALSE(document->HasError()) << log();

    const std::vector<PdfWord> words = readWords(path("table.pdf"));
    const int lastPage = words.back().page;
    // Page 1 has the titles in row 3 and 24 rows below them, page 2 has 25 and page 3 the last 11,
    // which makes 60. "Beyond" is alone on page 4.
    ASSERT_EQ(lastPage, 4);
    EXPECT_EQ(findWords(words, "Beyond", 4).size(), 1u);
    for (int page = 1; page <= lastPage; ++page) {
        const auto heads = findWords(words, "Temperature", page);
        ASSERT_EQ(heads.size(), page < lastPage ? 1u : 0u) << "page " << page;
        if (heads.empty()) continue;
        EXPECT_EQ(lineAt(words, page, baselineOf(heads[0], 7)),
                  "Time (UTC) User Sample ID Sensor Serial number Measured value Temperature");
        // The titles stand in row 3 on page 1, after the space rows, and in row 2, the first row
        // of a new page, on the others.
        EXPECT_NEAR(baselineOf(heads[0], 7), 680 - 20 * (page == 1 ? 3 : 2) + 5, 1) << "page " << page;
    }
    EXPECT_EQ(findWords(words, "2024-01-31").size(), rows.size());
    // "tab", "here" and "line59" are found as separate words only if the tab and the line break
    // were turned into spaces.
    EXPECT_EQ(findWords(words, "tab").size(), rows.size());
    EXPECT_EQ(findWords(words, "here").size(), rows.size());
    EXPECT_EQ(findWords(words, "line59").size(), 1u);
    for (const PdfWord& word : words) {
        // Leaves out what is not in the table: the page title above, the footer and page number
        // below, and the two plain rows.
        if (word.top > 670 || word.bottom < 100 || word.text == "After" || word.text == "Beyond") continue;
        // Bytes of UTF-8 letters can be negative as char, so c >= 0 keeps "°" from counting as a
        // control character.
        EXPECT_TRUE(std::none_of(word.text.begin(), word.text.end(), [](char c) { return c >= 0 && c < 0x20; }))
            << word.text;
        // Finds the cell a word starts in. Text begins 5 points after an edge; comparing with 4
        // leaves a point for rounding. The search stops at 6, the last column, so edges[column +
        // 1] exists.
        int column = 0;
        while (column < 6 && edges[column + 1] + 4 <= word.xMin) ++column;
        EXPECT_LE(word.xMax, edges[column + 1] - 5 + 0.5) << word.text << " in column " << column << " on page "
                                                           << word.page;
    }
    EXPECT_EQ(findWords(words, repeat("W", 18)).size(), rows.size()) << "the widest text has the width it needs";
}

// A long table whose finished pages are drawn while rows are still added reads and renders
// as the same table drawn when it is saved, page numbers and footers included.
TEST_F(MeasurementReportLayoutTest, ATableDrawnWhileItIsAddedLooksAsOneDrawnAtSaving) {
    // Writes the same content under either name; the only difference is whether finished pages are
    // drawn after each row.
    const auto write = [&](const std::string& name, bool drawAsAdded) {
        auto document = newDocument("Measurement results");
        document->InitiatePdfReport();
        document->AddDataInHeaderRow("Company", "", "", "");
        document->AddDataInFooterRow("Device details", "", "", "");
        document->AddDataInFooterRow("Type", "meter", "", "");
        document->AddSpaceRow(3);
        document->AddTableRowData({"Time (UTC)", "User", "Sample ID", "Sensor", "Serial number", "Value", "Temp"}, true);
        // With the heading in row 3, page 1 takes 24 of the rows, page 2 takes 26 and page 3 the
        // other 20. No table was started, so the heading is not repeated.
        for (int row = 0; row < 70; ++row) {
            document->AddTableRowData({"2024-01-31 14:25", "user" + std::to_string(row % 7), "sample " + std::to_string(row),
                                       "probe", "", "7.01 pH", "25.0 °C"},
                                      false);
            // At this point the number of pages is not yet known, so a page drawn here must still
            // get its "1/3" later. That is what the comparison would catch.
            if (drawAsAdded) document->DrawFinishedPages();
        }
        document->FillPageWithSpaceRows();
        document->GenerateBeutifyPdf(path(name));
        EXPECT_FALSE(document->HasError()) << name;
    };
    write("atSaving.pdf", false);
    write("asAdded.pdf", true);
    const std::vector<PdfWord> expected = readWords(path("atSaving.pdf"));
    const std::vector<PdfWord> drawn = readWords(path("asAdded.pdf"));
    // The loop reads both lists with one index, so unequal lengths have to stop the test first.
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].text, expected[i].text);
        EXPECT_EQ(drawn[i].page, expected[i].page) << drawn[i].text;
        EXPECT_NEAR(drawn[i].xMin, expected[i].xMin, 0.01) << drawn[i].text;
        EXPECT_NEAR(drawn[i].top, expected[i].top, 0.01) << drawn[i].text;
        EXPECT_NEAR(drawn[i].bottom, expected[i].bottom, 0.01) << drawn[i].text;
    }
    ASSERT_EQ(expected.back().page, 3);
    // Rules, shading and footers are not words, so the rendered pages are compared pixel by pixel
    // as well.
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(renderPage(path("asAdded.pdf"), page), renderPage(path("atSaving.pdf"), page)) << "page " << page;
}

}  // namespace

// The trail's wrapped table with unbroken words far wider than any cell in every column: each
// word is broken within its cell, a cell too tall for a page ends in "...", a shortened text
// keeps its marker, and the document is written, again and again.
TEST_F(MeasurementReportLayoutTest, AWrappedTableBreaksUnbrokenWordsOfAnyLength) {
    const std::vector<std::string> titles = {"No.", "Time (UTC)", "User", "Item", "Event", "Description", "Comment"};
    // Two bytes a letter, 200000 in all, with no space to break at: a break between the two bytes
    // would spoil a letter.
    const std::string umlauts = repeat("\xc3\xa4", 100000);
    const std::string marker = " [shortened: 3145728 bytes stored]";
    // The second row fills all seven cells with such a word, the third mixes long words with
    // marked texts, and the short last row shows whether the table goes on after them.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "2026-01-04T01:00:00+00:00", "anna", "Item", "Login", "Status: ok", "-"},
        std::vector<std::string>(7, umlauts),
        {"3", "2026-01-04T01:00:00+00:00", repeat("W", 300), "Item", "Login", repeat("x", 50000) + marker,
         repeat("\xc3\xa4", 400) + marker},
        {"4", "2026-01-04T01:00:02+00:00", "bert", "Item", "Logout", "Status: ok", "last"},
    };
    for (int round = 0; round < 2; ++round) {
        auto document = newDocument("Audit Trail");
        document->InitiatePdfReport();
        document->AddSpaceRow(3);
        // All rows, the endless words among them, are given for fitting the columns. The last
        // argument is true here, where the table filled by AddTableRowData passes false.
        document->StartTable(titles, rows, true);
        for (const auto& row : rows) document->AddWrappedTableRowData(row, false);
        document->FillPageWithSpaceRows();
        // Both rounds write the same file, so the checks after the loop read the second one.
        document->GenerateBeutifyPdf(path("words.pdf"));
        ASSERT_FALSE(document->HasError()) << log();
    }
    const std::vector<PdfWord> words = readWords(path("words.pdf"));
    // The last row's comment: the rows after the oversized ones were not lost.
    EXPECT_EQ(findWords(words, "last").size(), 1u);
    // The marker stands in the description and the comment of the third row. Both must print, each
    // with "[shortened:" and the number unbroken.
    EXPECT_EQ(findWords(words, "[shortened:").size(), 2u);
    EXPECT_EQ(findWords(words, "3145728").size(), 2u);
    EXPECT_GE(words.back().page, 3);
    // The table's right edge, 574, with half a point for rounding.
    for (const PdfWord& word : words) EXPECT_LE(word.xMax, 574.5) << word.text.substr(0, 20) << " on page " << word.page;
}
