// Image rows and the logo of the report writer.
#include "report/MeasurementReportPDFDoc.h"

#include "logging/Logger.h"
#include "report/ReportImageExtension.h"
#include "report/ReportTextFit.h"

#include <algorithm>
#include <numeric>

namespace korvane::report {

using korvane::logging::Logger;

// EndTable comes first so that a page break taken here does not repeat the titles of the table
// before. The picture is only stored as a record; its bytes are decoded in DrawImages, so a
// damaged PNG shows up when the report is saved, not here.
void MeasurementReportPDFDoc::AddImageRow(const std::string& png, int blockHeight) {
    GuardedByName("AddImageRow", [&] {
        EndTable();
        if (png.empty() || blockHeight < 1) {
            Logger::instance().error("AddImageRow::no image data or invalid block height !");
            return;
        }
        // The space rows use up the page, which moves currentRow past maxRowIndex and lets
        // CheckPageBreak act. From row 20 a block of 10 gives 30, above 27, so 28 - 20 = 8 space
        // rows are added before the break.
        if (currentRow + blockHeight > maxRowIndex) {
            AddRowSpace(maxRowIndex - currentRow + 1);
            CheckPageBreak("AddImageRow");
        }
        // A block taller than the page offers from here gets the rows that are left.
        const int rows = std::min(blockHeight, maxRowIndex + 1 - currentRow);
        ReportImageItem item;
        item.page = currentPage;
        item.bytes = png;
        item.x = static_cast<float>(leftMargin);
        // y is the lower edge of the block's last row. Ten rows from row 2 give 680 - 20 * 11 =
        // 460, and with the height of 200 the picture's box ends at 660, the upper edge of row 2.
        item.y = static_cast<float>(bodyTop - rowHeight * (currentRow + rows - 1));
        item.width = static_cast<float>(
            std::accumulate(REPORT_COLUMN_WIDTHS.begin(), REPORT_COLUMN_WIDTHS.end(), 0));
        item.height = static_cast<float>(rows * rowHeight);
        imageItems.push_back(std::move(item));
        currentRow += rows;
    });
}

void MeasurementReportPDFDoc::DrawImages() {
    for (const ReportImageItem& item : imageItems) {
        HPDF_Image image = nullptr;
        try {
            image = pdfDocument->loadPngImage(item.bytes);
        } catch (const std::exception&) {
            LogError("DrawImages::cannot load image !");
            continue;
        }
        // The sizes are divisors below. A picture that fails here or in loading is skipped and the
        // others are still drawn.
        if (pdf::Document::imageWidth(image) == 0 || pdf::Document::imageHeight(image) == 0) {
            LogError("DrawImages::image has no size !");
            continue;
        }
        // The smaller ratio keeps the proportions and fits both sides; the rest is split evenly. A
        // 400 by 100 picture in a box of 200 by 100 gets scale 0.5, is drawn 200 by 50 and sits 25
        // above the box's lower edge.
        const float scale = std::min(item.width / pdf::Document::imageWidth(image),
                                     item.height / pdf::Document::imageHeight(image));
        const float width = pdf::Document::imageWidth(image) * scale;
        const float height = pdf::Document::imageHeight(image) * scale;
        item.page.drawImage(image, item.x + (item.width - width) / 2, item.y + (item.height - height) / 2,
                            width, height);
    }
    imageItems.clear();
}

void MeasurementReportPDFDoc::set_logo(pdf::Page page) {
    // The flag stays down, so a report without its logo can still be saved.
    Guarded("Caught exception in setLogo: ", "Unknown error in set_logo", false, [&] {
        std::lock_guard<std::mutex> lock(documentMutex);
        if (logoPath.empty()) {
            Logger::instance().error("Logo not found !");
            return;
        }
        const std::string extension = ImageExtension(logoPath);
        // Loaded once, drawn on every page; a logo that failed is tried again on the next page.
        try {
            if (!logoImage && extension == "png")
                logoImage = pdfDocument->loadPngFile(logoPath);
            else if (!logoImage && (extension == "jpeg" || extension == "jpg"))
                logoImage = pdfDocument->loadJpegFile(logoPath);
        } catch (const std::exception&) {
        }
        // Still null after a failed load and for an extension other than the three above.
        HPDF_Image image = logoImage;
        if (!image) {
            Logger::instance().information("setLogo::Info: cannot load logo image !");
            return;
        }
        // logoBox holds width, height, x and y in that order. In the default box a 300 by 50 logo
        // gets scale 0.5, so it is 150 by 25 and starts at y 730 + 12.5.
        const double scale = std::min(static_cast<double>(logoBox[0]) / pdf::Document::imageWidth(image),
                                      static_cast<double>(logoBox[1]) / pdf::Document::imageHeight(image));
        const double width = pdf::Document::imageWidth(image) * scale;
        const double height = pdf::Document::imageHeight(image) * scale;
        page.drawImage(image, static_cast<float>(logoBox[2] + (logoBox[0] - width) / 2),
                       static_cast<float>(logoBox[3] + (logoBox[1] - height) / 2), static_cast<float>(width),
                       static_cast<float>(height));
    });
}

}  // namespace korvane::report
