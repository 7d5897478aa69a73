/*
 * Lays out a table of text rows on numbered A4 pages with libharu and saves it as a PDF. The page
 * count is worked out first, because each page prints its number and the total. For each page the
 * title, rules and footer are drawn, then the rows that fit, and the first page also carries the
 * column titles. Library errors collect in the document and are checked once, before saving.
 */
#include "PdfTableAlone.h"

#include "constants/ReportLabels.h"

#include <hpdf.h>

#include <algorithm>

namespace {

// The report writer's layout: A4, a grid of 20 pt rows below 680 pt, seven 82 pt table columns.
constexpr float kWidth = 595.276f;
constexpr float kHeight = 841.89f;
// Rows are counted downwards from 0. Row 27 has its lower edge at 680 - 20 * 27 = 140, above the
// footer rule at 100.
constexpr int kLastRow = 27;
constexpr int kFirstPageRow = 4;  // three space rows and the column titles
constexpr int kNextPageRow = 2;   // two space rows
constexpr int kColumns = 7;
constexpr int kCellWidth = 82;
constexpr int kRowHeight = 20;
constexpr int kLeft = 20;
constexpr int kTop = 680;

// Column 0 starts at the margin and the others at multiples of 82, so the starts are 20, 82, 164
// and so on, and the first column is narrower.
int cellX(int column) { return column == 0 ? kLeft : column * kCellWidth; }
// PDF heights grow upwards from the bottom of the page. This is the lower edge of the row: row 4
// reaches from 600 up to 620.
int rowY(int row) { return kTop - kRowHeight * row; }

void text(HPDF_Page page, HPDF_Font font, float size, float x, float y, const std::string& value) {
    HPDF_Page_SetFontAndSize(page, font, size);
    HPDF_Page_BeginText(page);
    HPDF_Page_MoveTextPos(page, x, y);
    HPDF_Page_ShowText(page, value.c_str());
    HPDF_Page_EndText(page);
}

// The rows first to last of one page: their texts in one text object, then the grid as one stroked path.
void drawRows(HPDF_Page page, HPDF_Font font, const std::vector<std::string>* const* rows, int first, int last) {
    HPDF_Page_SetFontAndSize(page, font, 7);
    HPDF_Page_BeginText(page);
    float x = 0, y = 0;  // where the previous text started; the next one is placed from there
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // The pointers are counted from the first row drawn, not from the top of the page, and
            // each row needs at least seven cells.
            const std::string& cell = (*rows[row - first])[static_cast<std::size_t>(column)];
            const float textX = static_cast<float>(cellX(column) + 5), textY = static_cast<float>(rowY(row) + 5);
            // libharu moves relative to the start of the previous text. The first cell of row 4
            // goes to (25, 605), and the next one moves by 87 - 25 = 62 across and 0 down.
            HPDF_Page_MoveTextPos(page, textX - x, textY - y);
            x = textX;
            y = textY;
            HPDF_Page_ShowText(page, cell.empty() ? "-" : cell.c_str());
        }
    HPDF_Page_EndText(page);
    HPDF_Page_SetLineWidth(page, 0.5f);
    HPDF_Page_SetRGBStroke(page, 0.8627f, 0.8745f, 0.8941f);
    const float right = static_cast<float>(kColumns * kCellWidth + kCellWidth);
    // A row draws only its lower edge. On the first page the title row's edge at 620 is also the
    // upper edge of row 4.
    for (int row = first; row <= last; ++row) {
        HPDF_Page_MoveTo(page, kLeft, static_cast<float>(rowY(row)));
        HPDF_Page_LineTo(page, right, static_cast<float>(rowY(row)));
    }
    // One line more than there are columns, to close the right side.
    for (int column = 0; column <= kColumns; ++column) {
        const float x = column == kColumns ? right : static_cast<float>(cellX(column));
        HPDF_Page_MoveTo(page, x, static_cast<float>(rowY(first) + kRowHeight));
        HPDF_Page_LineTo(page, x, static_cast<float>(rowY(last)));
    }
    HPDF_Page_Stroke(page);
}

void decorate(HPDF_Page page, HPDF_Font regular, HPDF_Font bold, const std::string& title, int number, int total) {
    HPDF_Page_SetWidth(page, kWidth);
    HPDF_Page_SetHeight(page, kHeight);
    // The font has to be set before the title is measured, because HPDF_Page_TextWidth uses the
    // page's current font.
    HPDF_Page_SetFontAndSize(page, bold, 18);
    text(page, bold, 18, (kWidth - HPDF_Page_TextWidth(page, title.c_str())) / 2, kHeight - 150, title);
    HPDF_Page_SetLineWidth(page, 0.5f);
    HPDF_Page_SetRGBStroke(page, 0.8627f, 0.8745f, 0.8941f);
    for (const float y : {720.0f, 100.0f}) {
        HPDF_Page_MoveTo(page, 20, y);
        HPDF_Page_LineTo(page, kWidth - 20, y);
        HPDF_Page_Stroke(page);
    }
    text(page, regular, 12, kWidth - 50, 20, std::to_string(number) + "/" + std::to_string(total));
    const char* footer[] = {"Device details", "Type", "Serial number", "Software version"};
    for (int row = 0; row < 4; ++row) text(page, regular, 12, 25, static_cast<float>(75 - 15 * row), footer[row]);
}

}  // namespace

bool drawTableWithLibharuAlone(const std::vector<std::vector<std::string>>& rows, const std::string& title,
                               const std::string& path) {
    // With no error handler given, libharu records an error in the document and returns, which is
    // why one check before saving is enough.
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    if (!doc) return false;
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    // UTF-8 support has to be switched on before the encoder or a font can be asked for by that
    // name.
    HPDF_UseUTFEncodings(doc);
    HPDF_SetCurrentEncoder(doc, "UTF-8");
    const auto& fonts = korvane::constants::reportResourcePaths(false);
    // Loading returns the name under which HPDF_GetFont finds the font, and HPDF_TRUE embeds it in
    // the file.
    HPDF_Font regular = HPDF_GetFont(doc, HPDF_LoadTTFontFromFile(doc, fonts.regularFont.c_str(), HPDF_TRUE), "UTF-8");
    HPDF_Font bold = HPDF_GetFont(doc, HPDF_LoadTTFontFromFile(doc, fonts.boldFont.c_str(), HPDF_TRUE), "UTF-8");
    // Rows 4 to 27 give 24 on the first page, and rows 2 to 27 give 26 on the later ones.
    const int firstPage = kLastRow - kFirstPageRow + 1;
    const int nextPages = kLastRow - kNextPageRow + 1;
    const int count = static_cast<int>(rows.size());
    // The rows beyond the first page are divided by 26, rounded up. 24 rows need 1 page, 25 need 1
    // + 26 / 26 = 2 and 51 need 1 + 52 / 26 = 3. No rows still give one page.
    const int total = 1 + (std::max(0, count - firstPage) + nextPages - 1) / nextPages;
    const std::vector<std::string> titles = {"Time (UTC)",    "User",           "Sample ID",  "Sensor",
                                             "Serial number", "Measured value", "Temperature"};
    // Holds pointers into the caller's rows, so no cell text is copied.
    std::vector<const std::vector<std::string>*> page;
    int next = 0;
    for (int number = 1; number <= total; ++number) {
        HPDF_Page handle = HPDF_AddPage(doc);
        decorate(handle, regular, bold, title, number, total);
        int row = kNextPageRow;
        if (number == 1) {
            page = {&titles};
            // The titles are drawn on their own, in bold, in row 3 just above the first data row.
            drawRows(handle, bold, page.data(), kFirstPageRow - 1, kFirstPageRow - 1);
            row = kFirstPageRow;
        }
        page.clear();
        // Fills the page until row 27 is taken or the rows run out. The index next carries on from
        // page to page.
        for (; row + static_cast<int>(page.size()) <= kLastRow && next < count; ++next) page.push_back(&rows[next]);
        if (!page.empty()) drawRows(handle, regular, page.data(), row, row + static_cast<int>(page.size()) - 1);
    }
    // An error recorded at any earlier step stops the save.
    const bool saved = HPDF_GetError(doc) == HPDF_OK && HPDF_SaveToFile(doc, path.c_str()) == HPDF_OK;
    // Frees the pages and fonts too, as they belong to the document, and is reached whether or not
    // the save worked.
    HPDF_Free(doc);
    return saved;
}
