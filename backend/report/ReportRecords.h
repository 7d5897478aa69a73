#pragma once

#include "report/pdf/PdfPage.h"

#include <hpdf.h>

#include <array>
#include <string>
#include <vector>

namespace korvane::report {

// A text of the body, header or footer at its position; table cells also carry borders and
// shading, and (x, y) is then the cell's lower left corner. A wrapped table cell spans `rows`
// rows of the grid and draws its lines from the top.
struct ReportCell {
    pdf::Page page;
    int x = 0;
    int y = 0;
    bool bottomBorder = false;
    bool topBorder = false;
    bool leftBorder = false;
    bool rightBorder = false;
    bool shaded = false;
    std::string text;
    HPDF_Font font = nullptr;
    int rows = 1;
    int width = 0;  // of a table cell
    std::vector<std::string> lines;

    bool isTableCell() const { return bottomBorder || topBorder || leftBorder || rightBorder; }
};

// One column of a header or footer row; only text [column] is filled.
struct ReportRowEntry {
    int row = 0;
    int x = 0;
    int y = 0;
    std::array<std::string, 4> texts;
    HPDF_Font font = nullptr;
};

// A PNG picture waiting to be drawn into its box.
struct ReportImageItem {
    pdf::Page page;
    std::string bytes;
    float x = 0, y = 0, width = 0, height = 0;
};

}  // namespace korvane::report
