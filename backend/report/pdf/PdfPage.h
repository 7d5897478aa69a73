#pragma once

#include <hpdf.h>

#include <array>
#include <string>
#include <vector>

namespace korvane::report::pdf {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// One page of a Document: text, lines, rectangles and images. A value type over the library's
// handle; the Document owns the page itself. Every failed call throws PdfLibraryException.
class Page {
public:
    Page() = default;
    Page(HPDF_Doc doc, HPDF_Page page) : doc(doc), page(page) {}

    explicit operator bool() const { return page != nullptr; }
    bool operator==(const Page& other) const { return page == other.page; }
    bool operator!=(const Page& other) const { return page != other.page; }

    float width() const;
    float height() const;

    // The font, line width and stroke colour are written only when they differ from the
    // page's current ones.
    void setFont(HPDF_Font font, float size) const;
    // Width of the text in the page's current font and size. Texts are measured and shown as
    // drawableText gives them: a character the font lacks as U+FFFD.
    float textWidth(const std::string& text) const;
    // Horizontal scaling of the text drawn afterwards, in percent (100 is none).
    void setHorizontalScaling(float percent) const;
    void beginText() const;
    void moveTextPos(float x, float y) const;
    void showText(const std::string& text) const;
    // The same for a text whose width in the current font and size is known (textWidth's answer),
    // which the library would measure again.
    void showText(const std::string& text, float width) const;
    void endText() const;
    // All four steps above, at (x, y).
    void writeText(float x, float y, const std::string& text) const;

    void setLineWidth(float width) const;
    void setStrokeColour(Rgb colour) const;
    void setFillColour(Rgb colour) const;
    void moveTo(float x, float y) const;
    void lineTo(float x, float y) const;
    void stroke() const;
    void rectangle(float x, float y, float width, float height) const;
    void fill() const;

    void drawImage(HPDF_Image image, float x, float y, float width, float height) const;

private:
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
};

// Texts shown in one text object of a page, each at its own position: the object opens with
// the first text and must be closed before anything but text is drawn on the page.
class TextRun {
public:
    // Closes the object of another page first. The width is the text's in the page's current
    // font and size.
    void show(const Page& page, float x, float y, const std::string& text, float width);
    void close();

private:
    Page page;
    float x = 0, y = 0;
};

// Width of the text drawn in the font at the size, without a page.
float textWidth(HPDF_Font font, float size, const std::string& text);

// textWidth for the many texts of one document: a text of ASCII characters is summed from its
// characters' widths, each asked of the library once per font (so that the library still
// marks every character the texts use); any other text is measured whole.
class TextWidths {
public:
    float width(HPDF_Font font, float size, const std::string& text);

private:
    struct FontWidths {
        HPDF_Font font = nullptr;
        std::array<int, 128> widths;  // -1 until measured
    };
    FontWidths& widthsOf(HPDF_Font font);
    std::vector<FontWidths> fonts;
};

}  // namespace korvane::report::pdf
