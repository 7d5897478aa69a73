// The layer over libhpdf, checked on real files read back by poppler-utils.
#include "PdfProbe.h"
#include "constants/ReportLabels.h"
#include "report/pdf/FontCoverage.h"
#include "report/pdf/PdfDocument.h"
#include "report/pdf/PdfLibraryException.h"
#include "report/pdf/PdfPage.h"
#include "report/pdf/StreamDeflate.h"

#include <hpdf_pages.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace korvane::report;
using namespace korvane::report::test;

const korvane::constants::ReportResourcePaths& resources() {
    return korvane::constants::reportResourcePaths(false);
}

// Gives each test a fresh directory under /tmp, removed with everything in it afterwards, and a
// save() that streams the document into layer.pdf there, where the poppler programs can read it.
class PdfLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvane-pdf-layer-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern is a writable array and is
        // copied to directory only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        file = directory + "/layer.pdf";
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    void save(pdf::Document& document) {
        // Local to save(), so the stream is flushed and closed on return and a program started
        // next finds the whole file.
        std::ofstream out(file, std::ios::binary);
        document.save([&](const std::uint8_t* data, std::size_t size) {
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        });
    }

    std::string directory;
    std::string file;
};

TEST_F(PdfLayerTest, PagesAreA4AndCarryUtf8TextInAnEmbeddedFont) {
    pdf::Document document;
    document.useUtf8();
    HPDF_Font font = document.loadTrueTypeFont(resources().regularFont);
    EXPECT_EQ(document.loadTrueTypeFont(resources().regularFont), font);
    for (int n = 0; n < 2; ++n) {
        pdf::Page page = document.addPage();
        EXPECT_FLOAT_EQ(page.width(), 595.276f);
        EXPECT_FLOAT_EQ(page.height(), 841.89f);
        page.setFont(font, 12);
        // The text holds letters of two UTF-8 bytes, so it can be found again only if both the
        // encoder and the font's map back to Unicode work.
        page.writeText(100, 700, "Größe µS/cm");
    }
    save(document);

    EXPECT_NE(pdfinfo(file).find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos)
        << pdfinfo(file);
    const std::vector<PdfWord> words = readWords(file);
    ASSERT_EQ(findWords(words, "Größe", 2).size(), 1u);
    const PdfWord word = findWords(words, "Größe", 1).at(0);
    EXPECT_NEAR(word.xMin, 100, 0.5);
    // The y given to writeText is the baseline of the text, not the top or bottom of the word's
    // box, so the baseline is what has to lie at 700.
    EXPECT_NEAR(baselineOf(word, 12), 700, 0.5);
    const std::string fonts = runProgram("pdffonts", {file}).text;
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("yes yes"), std::string::npos) << fonts;  // embedded, subset
}

// A character the font lacks (emoji, every one past U+FFFF, which the library cannot encode) is
// printed as U+FFFD in its place, one for each, and measured as it is printed; the characters the
// font holds are printed as they are, the zero-width joiner included.
TEST_F(PdfLayerTest, CharactersTheFontLacksArePrintedAsAReplacementEach) {
    pdf::Document document;
    document.useUtf8();
    HPDF_Font font = document.loadTrueTypeFont(resources().regularFont);
    // Four characters past U+FFFF, two on each side of a zero-width joiner. Each takes four bytes
    // in UTF-8 but has to become a single U+FFFD, while the joiner stays where it is.
    const std::string sample = "Probe \U0001F9EA\U0001F469\u200D\U0001F52C\U0001F4A7 Gr\u00F6\u00DFe";
    const std::string drawn = "Probe \uFFFD\uFFFD\u200D\uFFFD\uFFFD Gr\u00F6\u00DFe";
    std::string scratch;
    EXPECT_EQ(pdf::drawableText(font, sample, scratch), drawn);
    const std::string held = "plain 7.01 Gr\u00F6\u00DFe";
    // Equal contents would not tell a copy from the argument itself, so the addresses are
    // compared.
    EXPECT_EQ(&pdf::drawableText(font, held, scratch), &held) << "held whole: no copy";
    pdf::Page page = document.addPage();
    page.setFont(font, 12);
    EXPECT_EQ(page.textWidth(sample), page.textWidth(drawn));
    EXPECT_EQ(pdf::textWidth(font, 12, sample), pdf::textWidth(font, 12, drawn));
    // The shorter text leaves out the replacements and the joiner. At size 12, 30 points are 2500
    // thousandths of the size, so replacements measured as zero would fail here.
    EXPECT_GT(page.textWidth(sample), page.textWidth("Probe  Gr\u00F6\u00DFe") + 30);
    page.writeText(100, 700, sample);
    // The second way of showing a text: writeText ends in the library's own call, while TextRun
    // hands over the width and so reaches writeMeasuredText. The text must therefore be found
    // twice in the file.
    pdf::TextRun run;
    run.show(page, 100, 650, sample, page.textWidth(sample));
    run.close();
    save(document);
    const std::string text = runProgram("pdftotext", {file, "-"}).text;
    const std::size_t first = text.find(drawn);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(drawn, first + 1), std::string::npos) << "both ways of showing a text" << text;
}

// Widths summed from measured characters are the library's own, for either font, at any size,
// for texts measured again and for texts the library must measure whole.
TEST_F(PdfLayerTest, CachedTextWidthsAreTheLibrarysWidths) {
    pdf::Document document;
    document.useUtf8();
    const std::vector<HPDF_Font> fonts = {document.loadTrueTypeFont(resources().regularFont),
                                          document.loadTrueTypeFont(resources().boldFont)};
    // Covers the branches of TextWidths::width: an empty text with sum 0, ASCII texts with
    // repeated characters, a tab, 0x7F as the last entry of the table, and two texts with bytes
    // from 0x80 up that are measured whole. The date stands twice, so the second time its widths
    // all come from the table.
    const std::vector<std::string> texts = {"",        "W",         "2024-01-31 14:25", "river sample 1234567...",
                                            "7.01 pH", "25.0 \u00B0C", "Gr\u00F6\u00DFe",    "a\tb\x7F c",
                                            "Wi Wi W", "2024-01-31 14:25"};
    // One object serves both fonts and both sizes, so a table shared between fonts, or a width
    // kept already scaled to one size, would show as a difference.
    pdf::TextWidths widths;
    for (HPDF_Font font : fonts)
        for (const float size : {7.0f, 12.0f})
            for (const std::string& text : texts)
                EXPECT_EQ(widths.width(font, size, text), pdf::textWidth(font, size, text)) << text << " at " << size;
}

TEST_F(PdfLayerTest, AFailedCallThrowsItsNumbersAndLeavesTheDocumentUsable) {
    int reported = 0;
    // The library takes a plain function pointer, so the lambda captures nothing and reaches the
    // counter through the user data. The counter is declared first and so outlives the document.
    pdf::Document document([](HPDF_STATUS, HPDF_STATUS, void* count) { ++*static_cast<int*>(count); },
                           &reported);
    try {
        document.loadTrueTypeFont(directory + "/missing.ttf");
        FAIL() << "a missing font was loaded";
    } catch (const pdf::PdfLibraryException& e) {
        EXPECT_EQ(e.errorNumber(), static_cast<unsigned long>(HPDF_FILE_OPEN_ERROR));
        EXPECT_EQ(std::string(e.what()), "HPDF_LoadTTFontFromFile failed: error_no=" +
                                             std::to_string(HPDF_FILE_OPEN_ERROR) + ", detail_no=2");
    }
    // The library reports the failure once, and check() must not report it again while reading and
    // clearing the error.
    EXPECT_EQ(reported, 1);
    EXPECT_THROW(document.loadPngImage("not a png"), pdf::PdfLibraryException);
    // The error state was cleared: the document still takes pages and is written.
    document.useUtf8();
    pdf::Page page = document.addPage();
    page.setFont(document.loadTrueTypeFont(resources().regularFont), 10);
    page.writeText(50, 50, "after");
    save(document);
    EXPECT_EQ(findWords(readWords(file), "after").size(), 1u);
}

// The saved bytes of the document, which is freed.
std::string savedBytes(HPDF_Doc doc) {
    HPDF_SaveToStream(doc);
    // The size is known only once the document has been written to the library's memory stream.
    // The size variable then goes in as the room in the buffer and comes back as the number of
    // bytes read.
    std::string bytes(HPDF_GetStreamSize(doc), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    HPDF_Free(doc);
    return bytes;
}

// The bytes of an uncompressed document with one page drawn by draw.
std::string drawnBytes(const std::function<void(HPDF_Doc, HPDF_Page)>& draw) {
    // Compression is off in a new document, so the operators stand as plain text in the saved
    // bytes and a test can search for them.
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    HPDF_Page page = HPDF_AddPage(doc);
    draw(doc, page);
    return savedBytes(doc);
}

// Text positions and path points written by the layer are the library's own bytes, and they
// leave the page in the state the library's calls leave it; a call in the wrong mode fails as
// the library's does.
TEST_F(PdfLayerTest, PositionsAndPathPointsAreWrittenAsTheLibraryWritesThem) {
    // Values whose formatting could differ: whole numbers, a fraction, a negative, one close to
    // zero and one just below a whole number.
    const std::vector<std::array<float, 2>> points = {{20, 680}, {574.276f, 0.5f}, {-3.25f, 1e-4f}, {82, 659.999f}};
    std::vector<std::string> states[2];
    // Notes the graphics mode, the current point and the text position after a call. Side 0 is the
    // library's and side 1 the layer's, and the two lists are compared entry by entry.
    const auto state = [&](int side, HPDF_Page page) {
        const HPDF_Point at = HPDF_Page_GetCurrentPos(page), text = HPDF_Page_GetCurrentTextPos(page);
        states[side].push_back(std::to_string(HPDF_Page_GetGMode(page)) + " " + std::to_string(at.x) + " " +
                               std::to_string(at.y) + " " + std::to_string(text.x) + " " + std::to_string(text.y));
    };
    const std::string byLibrary = drawnBytes([&](HPDF_Doc, HPDF_Page page) {
        for (const auto& [x, y] : points) {
            HPDF_Page_MoveTo(page, x, y);
            state(0, page);
            // The swapped coordinates end each line away from its start, (20, 680) to (680, 20),
            // so a current point that lineTo failed to move would show in the states.
            HPDF_Page_LineTo(page, y, x);
            state(0, page);
        }
        HPDF_Page_Stroke(page);
        HPDF_Page_BeginText(page);
        // Each move adds to the one before: (20, 680) and then (574.276, 0.5) lead to (594.276,
        // 680.5). A text matrix that was not carried along would differ from the second point on.
        for (const auto& [x, y] : points) {
            HPDF_Page_MoveTextPos(page, x, y);
            state(0, page);
        }
        HPDF_Page_EndText(page);
    });
    const std::string byLayer = drawnBytes([&](HPDF_Doc doc, HPDF_Page handle) {
        const pdf::Page page(doc, handle);
        for (const auto& [x, y] : points) {
            page.moveTo(x, y);
            state(1, handle);
            page.lineTo(y, x);
            state(1, handle);
        }
        page.stroke();
        page.beginText();
        for (const auto& [x, y] : points) {
            page.moveTextPos(x, y);
            state(1, handle);
        }
        page.endText();
    });
    EXPECT_EQ(byLayer, byLibrary);
    EXPECT_EQ(states[1], states[0]);
    // Equality alone would also hold for two empty pages, so the second point is looked for as a
    // written moveTo.
    EXPECT_NE(byLayer.find("574.276 0.5 m\012"), std::string::npos);

    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    const pdf::Page page(doc, HPDF_AddPage(doc));
    // A new page is in page description mode, where neither a text position nor a line is allowed:
    // the one needs an open text object, the other a path begun by moveTo.
    for (const auto& misplaced : std::vector<std::function<void()>>{[&] { page.moveTextPos(1, 2); },
                                                                    [&] { page.lineTo(1, 2); }}) {
        try {
            misplaced();
            ADD_FAILURE() << "a call in the wrong mode was taken";
        } catch (const pdf::PdfLibraryException& e) {
            EXPECT_EQ(e.errorNumber(), static_cast<unsigned long>(HPDF_PAGE_INVALID_GMODE));
        }
        HPDF_ResetError(doc);
    }
    HPDF_Free(doc);
}

// Texts shown with their widths are the library's own bytes, in a Unicode font and in a
// standard one, and move the text position as the library's calls move it.
TEST_F(PdfLayerTest, TextsShownWithTheirWidthsAreWrittenAsTheLibraryWritesThem) {
    const std::vector<std::string> texts = {"Gr\u00F6\u00DFe \u00B5S/cm", "7.01 pH", "-", " ", "a\tb", "river sample 12"};
    std::vector<std::string> positions[2];
    const auto drawn = [&](int side) {
        return drawnBytes([&](HPDF_Doc doc, HPDF_Page handle) {
            HPDF_UseUTFEncodings(doc);
            HPDF_SetCurrentEncoder(doc, "UTF-8");
            const char* name = HPDF_LoadTTFontFromFile(doc, resources().regularFont.c_str(), HPDF_TRUE);
            const pdf::Page page(doc, handle);
            // The TrueType font with the UTF-8 encoder is a Type0 font and takes the direct route
            // of showText. Helvetica is not, so writesMeasuredText sends it back to the library's
            // call even when the width is given.
            for (HPDF_Font font : {HPDF_GetFont(doc, name, "UTF-8"), HPDF_GetFont(doc, "Helvetica", nullptr)}) {
                page.beginText();
                page.setFont(font, 7);
                for (const std::string& text : texts) {
                    if (side == 0)
                        page.showText(text);
                    else
                        page.showText(text, pdf::textWidth(font, 7, text));
                    // The text object starts at (0, 0) and the move below counts from the start of
                    // the line, so each recorded x is the advance of one text alone, while y goes
                    // 0, -10, -20 and on.
                    const HPDF_Point at = HPDF_Page_GetCurrentTextPos(handle);
                    positions[side].push_back(std::to_string(at.x) + " " + std::to_string(at.y));
                    page.moveTextPos(0, -10);
                }
                page.endText();
            }
        });
    };
    const std::string byLibrary = drawn(0);
    EXPECT_EQ(drawn(1), byLibrary);
    EXPECT_EQ(positions[1], positions[0]);
    // A Type0 text is written in hex between angle brackets, so this ending shows that the Unicode
    // font was really in use.
    EXPECT_NE(byLibrary.find("> Tj\012"), std::string::npos);
}

// The bytes of a compressed document with an embedded font, an image, pages of several of the
// library's stream buffers and an empty page; deflated ahead first when asked.
std::string compressedBytes(const std::string& png, bool ahead, HPDF_Dict* firstContents) {
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(doc);
    HPDF_Font font = HPDF_GetFont(doc, HPDF_LoadTTFontFromFile(doc, resources().regularFont.c_str(), HPDF_TRUE), "UTF-8");
    HPDF_Image image = HPDF_LoadPngImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(png.data()),
                                                static_cast<HPDF_UINT>(png.size()));
    for (int n = 0; n < 3; ++n) {
        HPDF_Page page = HPDF_AddPage(doc);
        if (n == 0) *firstContents = static_cast<HPDF_PageAttr>(page->attr)->contents;
        // The image is one stream that all three pages refer to. streamsToDeflate finds it through
        // the cross-reference table, and the pages' contents through the page list.
        HPDF_Page_DrawImage(page, image, 20, 600, 400, 100);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 9);
        for (int line = 0; line < 400; ++line) {
            // The number differs in every line of every page, as n = 1 and line = 5 give 1005, so
            // a page saved with the deflated bytes of another one would change the result.
            HPDF_Page_TextOut(page, 20 + line % 7, 20 + line, ("Größe " + std::to_string(n * 1000 + line) + " µS/cm").c_str());
        }
        HPDF_Page_EndText(page);
    }
    // Nothing is drawn on this page. deflatedAtSave passes over a stream without bytes and leaves
    // it to the library's save.
    HPDF_AddPage(doc);
    // Has to follow the last drawing call: holdDeflated replaces the bytes of a stream, and an
    // operator written later would land behind deflated data.
    if (ahead) pdf::deflateStreamsAhead(doc);
    return savedBytes(doc);
}

// Streams deflated ahead on several threads are saved as the library saves them itself. (The
// layer's own documents, whose font maps hold a filter entry, are read back by the tests above.)
TEST_F(PdfLayerTest, StreamsDeflatedAheadAreSavedAsTheLibrarySavesThem) {
    const std::string png = makePng(400, 100);
    HPDF_Dict contents = nullptr;
    const std::string library = compressedBytes(png, false, &contents);
    EXPECT_EQ(contents->filter, static_cast<HPDF_UINT>(HPDF_STREAM_FILTER_FLATE_DECODE));
    const std::string ahead = compressedBytes(png, true, &contents);
    // The page's bytes were deflated before the save, which only copied them.
    EXPECT_EQ(contents->filter, static_cast<HPDF_UINT>(HPDF_STREAM_FILTER_NONE));
    // Two nearly empty files would be equal as well, so a least size makes sure that there was
    // something to deflate.
    EXPECT_GT(library.size(), 20000u);
    // Compared inside EXPECT_TRUE, so that a failure prints the two sizes and not two binary
    // documents.
    EXPECT_TRUE(library == ahead) << "sizes " << library.size() << " and " << ahead.size();
}

TEST_F(PdfLayerTest, PngAndJpegImagesKeepTheirSize) {
    writeJpeg(directory + "/logo.jpeg", 300, 100);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // loadPngFile reads it.
    std::ofstream(directory + "/chart.png", std::ios::binary) << makePng(400, 100);
    pdf::Document document;
    pdf::Page page = document.addPage();
    HPDF_Image chart = document.loadPngImage(makePng(400, 100));
    EXPECT_EQ(pdf::Document::imageWidth(chart), 400u);
    EXPECT_EQ(pdf::Document::imageHeight(chart), 100u);
    page.drawImage(chart, 20, 300, 400, 100);
    page.drawImage(document.loadPngFile(directory + "/chart.png"), 20, 100, 200, 50);
    page.drawImage(document.loadJpegFile(directory + "/logo.jpeg"), 420, 730, 150, 50);
    save(document);
    const std::string list = pdfimagesList(file);
    // The list gives the pixels stored in the file, not the size on the page: the JPEG of 300 x
    // 100 is drawn at 150 x 50 and must still be listed with all its pixels.
    EXPECT_NE(list.find("400   100  rgb"), std::string::npos) << list;
    EXPECT_NE(list.find("300   100  rgb"), std::string::npos) << list;
    EXPECT_NE(list.find("jpeg"), std::string::npos) << list;
}

TEST_F(PdfLayerTest, OutputIntentAndPdfA1bConformance) {
    pdf::Document document;
    document.useUtf8();
    document.setInfo(pdf::InfoField::Title, "Intent");
    document.addPage();
    std::ifstream in(resources().iccProfile, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string profile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pdf::DictStream stream = document.newDictStream();
    // An ICC profile stream states its number of colour components under N, which is 3 for an RGB
    // profile.
    stream.addNumber("N", 3);
    stream.write(profile);
    document.appendOutputIntent("sRGB", stream);
    document.setPdfA1b();
    save(document);
    const std::string meta = pdfinfo(file, true);
    EXPECT_NE(meta.find("pdfaid:part='1' pdfaid:conformance='B'"), std::string::npos) << meta;
    std::ifstream pdfFile(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(pdfFile)), std::istreambuf_iterator<char>());
    // Looked for in the raw bytes, since dictionary keys and the identifier stand outside the
    // streams and stay readable as they are.
    EXPECT_NE(bytes.find("/OutputIntents"), std::string::npos);
    EXPECT_NE(bytes.find("(sRGB)"), std::string::npos);
}

}  // namespace
