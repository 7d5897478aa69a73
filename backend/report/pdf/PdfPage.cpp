/*
 * Draws on a libhpdf page and measures text, through the library's calls or, for path points, text
 * positions and texts in Type0 fonts, by writing operators straight into the content stream. The
 * direct route repeats what the library does around an operator: the graphics mode is checked
 * first and the positions kept in the page's attributes are updated afterwards. Page passes a text
 * through drawableText both to measure and to show it, so a width fits what is printed. TextRun
 * leads a Page through one text object for many texts, and TextWidths keeps ASCII widths per font.
 */
#include "report/pdf/PdfPage.h"

#include "report/pdf/FontCoverage.h"
#include "report/pdf/PdfLibraryException.h"

#include <hpdf_pages.h>
#include <hpdf_utils.h>

#include <algorithm>
#include <cstdlib>

namespace korvane::report::pdf {

namespace {

// The library's own path and text-position operators clear a 512-byte buffer byte by byte for
// every call, which costs more than the operator itself. These write the same bytes to the
// page's content stream ("x y" and the operator) and keep the page's state as the library does.
HPDF_STATUS writeOperator(HPDF_Page page, HPDF_UINT modes, float x, float y, const char* op) {
    // Checked before the first byte is written, so a call in the wrong mode leaves the content
    // stream as it was.
    HPDF_STATUS status = HPDF_Page_CheckState(page, modes);
    if (status != HPDF_OK) return status;
    const HPDF_Stream stream = static_cast<HPDF_PageAttr>(page->attr)->stream;
    status = HPDF_Stream_WriteReal(stream, x);
    if (status == HPDF_OK) status = HPDF_Stream_WriteChar(stream, ' ');
    if (status == HPDF_OK) status = HPDF_Stream_WriteReal(stream, y);
    if (status == HPDF_OK) status = HPDF_Stream_WriteStr(stream, op);
    return status;
}

// Whether the page's font is a Unicode (Type0) one shown without word or character spacing,
// whose texts writeMeasuredText writes.
bool writesMeasuredText(HPDF_Page page) {
    const HPDF_GState state = static_cast<HPDF_PageAttr>(page->attr)->gstate;
    // A page without a font is turned away here, since writeMeasuredText follows the font pointer
    // unchecked.
    if (!state->font || state->word_space != 0 || state->char_space != 0) return false;
    const HPDF_FontAttr font = static_cast<HPDF_FontAttr>(state->font->attr);
    return (font->type == HPDF_FONT_TYPE0_TT || font->type == HPDF_FONT_TYPE0_CID) &&
           font->writing_mode == HPDF_WMODE_HORIZONTAL;
}

// The text as the library's "Tj" of a Type0 font writes it: its encoding in hex.
HPDF_STATUS writeMeasuredText(HPDF_Page page, const std::string& text) {
    const HPDF_PageAttr attr = static_cast<HPDF_PageAttr>(page->attr);
    const HPDF_Encoder encoder = static_cast<HPDF_FontAttr>(attr->gstate->font->attr)->encoder;
    const HPDF_UINT length = HPDF_StrLen(text.c_str(), HPDF_LIMIT_MAX_STRING_LEN);
    HPDF_STATUS status = HPDF_Stream_WriteStr(attr->stream, "<");
    if (status != HPDF_OK) return status;
    if (encoder->encode_text_fn) {
        HPDF_UINT size = 0;
        // The encoder hands over a buffer it allocated, which is freed below whether or not the
        // write succeeded.
        char* encoded = encoder->encode_text_fn(encoder, text.c_str(), length, &size);
        status = HPDF_Stream_WriteBinary(attr->stream, reinterpret_cast<HPDF_BYTE*>(encoded), size, nullptr);
        std::free(encoded);
    } else {
        status = HPDF_Stream_WriteBinary(attr->stream, reinterpret_cast<const HPDF_BYTE*>(text.c_str()), length,
                                         nullptr);
    }
    if (status == HPDF_OK) status = HPDF_Stream_WriteStr(attr->stream, ">");
    if (status == HPDF_OK) status = HPDF_Stream_WriteStr(attr->stream, " Tj\012");
    return status;
}

}  // namespace

float textWidth(HPDF_Font font, float size, const std::string& text) {
    // drawableText may answer a reference to this string, so it has to live as long as drawn is
    // used.
    std::string scratch;
    const std::string& drawn = drawableText(font, text, scratch);
    const HPDF_TextWidth width = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(drawn.data()),
                                                     static_cast<HPDF_UINT>(drawn.size()));
    // Font widths count thousandths of the size: a sum of 2500 at size 12 gives 2500 * 12 / 1000 =
    // 30 points.
    return static_cast<float>(width.width) * size / 1000.0f;
}

// Finds the font's table or adds one filled with -1, since 0 can be a real width. The reference
// points into the vector, so it holds only until another font is added.
TextWidths::FontWidths& TextWidths::widthsOf(HPDF_Font font) {
    for (FontWidths& known : fonts)
        if (known.font == font) return known;
    FontWidths& added = fonts.emplace_back();
    added.font = font;
    added.widths.fill(-1);
    return added;
}

float TextWidths::width(HPDF_Font font, float size, const std::string& text) {
    // A byte from 0x80 up is part of a longer UTF-8 character, which has no width byte by byte and
    // would index past the 128 entries. The cast matters where char is signed.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return textWidth(font, size, text);
    FontWidths& known = widthsOf(font);
    // Summed as integers and scaled once, with the same arithmetic as textWidth, so that both
    // answer the identical float.
    HPDF_UINT sum = 0;
    for (const char c : text) {
        int& width = known.widths[static_cast<unsigned char>(c)];
        if (width < 0)
            width = static_cast<int>(HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(&c), 1).width);
        sum += static_cast<HPDF_UINT>(width);
    }
    return static_cast<float>(sum) * size / 1000.0f;
}

float Page::width() const { return HPDF_Page_GetWidth(page); }

float Page::height() const { return HPDF_Page_GetHeight(page); }

void Page::setFont(HPDF_Font font, float size) const {
    if (HPDF_Page_GetCurrentFont(page) == font && HPDF_Page_GetCurrentFontSize(page) == size) return;
    check(doc, HPDF_Page_SetFontAndSize(page, font, size), "HPDF_Page_SetFontAndSize");
}

float Page::textWidth(const std::string& text) const {
    std::string scratch;
    const float width = HPDF_Page_TextWidth(page, drawableText(HPDF_Page_GetCurrentFont(page), text, scratch).c_str());
    // A width of 0 is also the answer for an empty text, so a failure can only be told from the
    // document's error.
    check(doc, HPDF_GetError(doc), "HPDF_Page_TextWidth");
    return width;
}

void Page::setHorizontalScaling(float percent) const {
    check(doc, HPDF_Page_SetHorizontalScalling(page, percent), "HPDF_Page_SetHorizontalScalling");
}

void Page::beginText() const { check(doc, HPDF_Page_BeginText(page), "HPDF_Page_BeginText"); }

void Page::moveTextPos(float x, float y) const {
    check(doc, writeOperator(page, HPDF_GMODE_TEXT_OBJECT, x, y, " Td\012"), "HPDF_Page_MoveTextPos");
    HPDF_PageAttr attr = static_cast<HPDF_PageAttr>(page->attr);
    // Td counts from the start of the line, not from the end of the last text: with an identity
    // matrix, (100, 700), a shown text and then (0, -10) lead to (100, 690). That is why text_pos
    // is set back to the matrix's origin.
    attr->text_matrix.x += x * attr->text_matrix.a + y * attr->text_matrix.c;
    attr->text_matrix.y += y * attr->text_matrix.d + x * attr->text_matrix.b;
    attr->text_pos.x = attr->text_matrix.x;
    attr->text_pos.y = attr->text_matrix.y;
}

void Page::showText(const std::string& text) const {
    std::string scratch;
    check(doc, HPDF_Page_ShowText(page, drawableText(HPDF_Page_GetCurrentFont(page), text, scratch).c_str()),
          "HPDF_Page_ShowText");
}

void Page::showText(const std::string& text, float width) const {
    // Comes first because writeMeasuredText checks no mode and the return for a zero width would
    // let a misplaced call pass.
    check(doc, HPDF_Page_CheckState(page, HPDF_GMODE_TEXT_OBJECT), "HPDF_Page_ShowText");
    if (text.empty() || !writesMeasuredText(page)) return showText(text);
    if (width == 0) return;  // the library shows nothing of a text without width
    std::string scratch;
    check(doc, writeMeasuredText(page, drawableText(HPDF_Page_GetCurrentFont(page), text, scratch)),
          "HPDF_Page_ShowText");
    HPDF_PageAttr attr = static_cast<HPDF_PageAttr>(page->attr);
    attr->text_pos.x += width * attr->text_matrix.a;
    attr->text_pos.y += width * attr->text_matrix.b;
}

void Page::endText() const { check(doc, HPDF_Page_EndText(page), "HPDF_Page_EndText"); }

void Page::writeText(float x, float y, const std::string& text) const {
    beginText();
    moveTextPos(x, y);
    showText(text);
    endText();
}

void Page::setLineWidth(float width) const {
    if (HPDF_Page_GetLineWidth(page) == width) return;
    check(doc, HPDF_Page_SetLineWidth(page, width), "HPDF_Page_SetLineWidth");
}

void Page::setStrokeColour(Rgb colour) const {
    // A page whose stroke colour is in another colour space gets the operator even for equal
    // numbers, as the RGB value is not the colour in force there.
    if (HPDF_Page_GetStrokingColorSpace(page) == HPDF_CS_DEVICE_RGB) {
        const HPDF_RGBColor current = HPDF_Page_GetRGBStroke(page);
        if (current.r == colour.r && current.g == colour.g && current.b == colour.b) return;
    }
    check(doc, HPDF_Page_SetRGBStroke(page, colour.r, colour.g, colour.b), "HPDF_Page_SetRGBStroke");
}

void Page::setFillColour(Rgb colour) const {
    check(doc, HPDF_Page_SetRGBFill(page, colour.r, colour.g, colour.b), "HPDF_Page_SetRGBFill");
}

void Page::moveTo(float x, float y) const {
    check(doc, writeOperator(page, HPDF_GMODE_PAGE_DESCRIPTION | HPDF_GMODE_PATH_OBJECT, x, y, " m\012"),
          "HPDF_Page_MoveTo");
    HPDF_PageAttr attr = static_cast<HPDF_PageAttr>(page->attr);
    // A new subpath starts here, so its start and the current point are the same, and the page
    // enters the mode that lineTo demands.
    attr->cur_pos = {x, y};
    attr->str_pos = attr->cur_pos;
    attr->gmode = HPDF_GMODE_PATH_OBJECT;
}

void Page::lineTo(float x, float y) const {
    check(doc, writeOperator(page, HPDF_GMODE_PATH_OBJECT, x, y, " l\012"), "HPDF_Page_LineTo");
    static_cast<HPDF_PageAttr>(page->attr)->cur_pos = {x, y};
}

void Page::stroke() const { check(doc, HPDF_Page_Stroke(page), "HPDF_Page_Stroke"); }

void Page::rectangle(float x, float y, float width, float height) const {
    check(doc, HPDF_Page_Rectangle(page, x, y, width, height), "HPDF_Page_Rectangle");
}

void Page::fill() const { check(doc, HPDF_Page_Fill(page), "HPDF_Page_Fill"); }

void Page::drawImage(HPDF_Image image, float x, float y, float width, float height) const {
    check(doc, HPDF_Page_DrawImage(page, image, x, y, width, height), "HPDF_Page_DrawImage");
}

void TextRun::show(const Page& on, float atX, float atY, const std::string& text, float width) {
    if (page && page != on) close();
    if (!page) {
        on.beginText();
        on.moveTextPos(atX, atY);
        page = on;
    } else {
        // Inside one text object a position is given from the start of the previous one.
        on.moveTextPos(atX - x, atY - y);
    }
    // Kept as absolute positions for the next difference: after (100, 700), a text at (100, 650)
    // is moved by (0, -50).
    x = atX;
    y = atY;
    on.showText(text, width);
}

void TextRun::close() {
    if (!page) return;
    const Page open = page;
    // Emptied before endText, so that the run counts as closed even when endText throws.
    page = Page();
    open.endText();
}

}  // namespace korvane::report::pdf
