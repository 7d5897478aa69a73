/*
 * Wraps one libharu document from creation to output, passing library results through check or
 * checked together with the name of the call. Fonts, images, pages and dictionary streams are
 * created in that document and remain its property. useUtf8 has to come before loadTrueTypeFont,
 * which asks for its fonts under the "UTF-8" encoder. save comes last: it builds the finished file
 * in the library's memory and hands it to the sink in pieces.
 */
#include "report/pdf/PdfDocument.h"

#include "report/pdf/PdfLibraryException.h"
#include "report/pdf/StreamDeflate.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pdfa.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace korvane::report::pdf {

namespace {

HPDF_InfoType infoType(InfoField field) {
    switch (field) {
    case InfoField::Title: return HPDF_INFO_TITLE;
    case InfoField::Author: return HPDF_INFO_AUTHOR;
    case InfoField::Subject: return HPDF_INFO_SUBJECT;
    case InfoField::Keywords: return HPDF_INFO_KEYWORDS;
    case InfoField::Creator: return HPDF_INFO_CREATOR;
    }
    // Reached only by a value that is none of the enumerators.
    return HPDF_INFO_TITLE;
}

}  // namespace

Document::Document(ErrorHandler handler, void* userData) : doc(HPDF_New(handler, userData)) {
    // Without a document there is no error state to read, so the code is given by hand.
    if (!doc) throw PdfLibraryException("HPDF_New", HPDF_FAILD_TO_ALLOC_MEM, 0);
    // Page contents, images and embedded fonts deflated; set before any of them exists.
    check(doc, HPDF_SetCompressionMode(doc, HPDF_COMP_ALL), "HPDF_SetCompressionMode");
}

// Frees the library's objects as well, so no page, font, image or DictStream obtained from this
// document may be used afterwards.
Document::~Document() { HPDF_Free(doc); }

// The first call makes the encoder known to the document, the second can then select it by name.
void Document::useUtf8() {
    check(doc, HPDF_UseUTFEncodings(doc), "HPDF_UseUTFEncodings");
    check(doc, HPDF_SetCurrentEncoder(doc, "UTF-8"), "HPDF_SetCurrentEncoder");
}

void Document::setInfo(InfoField field, const std::string& text) {
    check(doc, HPDF_SetInfoAttr(doc, infoType(field), text.c_str()), "HPDF_SetInfoAttr");
}

Page Document::addPage() {
    // Adding a page makes it the library's current one, which is how its raw handle is obtained
    // below.
    Page page(doc, checked(doc, HPDF_AddPage(doc), "HPDF_AddPage"));
    // Set through the page handle: the library's default is not A4.
    HPDF_Page handle = HPDF_GetCurrentPage(doc);
    check(doc, HPDF_Page_SetWidth(handle, A4_WIDTH), "HPDF_Page_SetWidth");
    check(doc, HPDF_Page_SetHeight(handle, A4_HEIGHT), "HPDF_Page_SetHeight");
    return page;
}

HPDF_Font Document::loadTrueTypeFont(const std::string& path) {
    // One load per path: the library refuses to register the same font a second time, so later
    // requests must get the handle already made.
    if (auto known = fonts.find(path); known != fonts.end()) return known->second;
    // HPDF_TRUE embeds the font in the file. The name answered is the library's own, and
    // HPDF_GetFont finds the font by it.
    const char* name = checked(doc, HPDF_LoadTTFontFromFile(doc, path.c_str(), HPDF_TRUE),
                               "HPDF_LoadTTFontFromFile");
    HPDF_Font font = checked(doc, HPDF_GetFont(doc, name, "UTF-8"), "HPDF_GetFont");
    writeToUnicodeMap(font);
    fonts.emplace(path, font);
    return font;
}

HPDF_Image Document::loadPngImage(const std::string& bytes) {
    return checked(doc,
                   HPDF_LoadPngImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                                            static_cast<HPDF_UINT>(bytes.size())),
                   "HPDF_LoadPngImageFromMem");
}

HPDF_Image Document::loadPngFile(const std::string& path) {
    return checked(doc, HPDF_LoadPngImageFromFile(doc, path.c_str()), "HPDF_LoadPngImageFromFile");
}

HPDF_Image Document::loadJpegFile(const std::string& path) {
    return checked(doc, HPDF_LoadJpegImageFromFile(doc, path.c_str()), "HPDF_LoadJpegImageFromFile");
}

DictStream Document::newDictStream() {
    HPDF_Dict dict = checked(doc, HPDF_DictStream_New(doc->mmgr, doc->xref), "HPDF_DictStream_New");
    // Only marks the stream for deflating on output; DictStream::write still takes plain bytes.
    dict->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    return DictStream(doc, dict);
}

void DictStream::addNumber(const std::string& key, int value) {
    check(doc, HPDF_Dict_AddNumber(dict, key.c_str(), value), "HPDF_Dict_AddNumber");
}

// Appends, so several calls build up one content. The size is passed along, so zero bytes are
// written like any other.
void DictStream::write(const std::string& bytes) {
    check(doc, HPDF_Stream_Write(dict->stream, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                                 static_cast<HPDF_UINT>(bytes.size())),
          "HPDF_Stream_Write");
}

void Document::appendOutputIntent(const std::string& identifier, const DictStream& profile) {
    check(doc, HPDF_PDFA_AppendOutputIntents(doc, identifier.c_str(), profile.handle()),
          "HPDF_PDFA_AppendOutputIntents");
}

void Document::setPdfA1b() {
    check(doc, HPDF_PDFA_SetPDFAConformance(doc, HPDF_PDFA_1B), "HPDF_PDFA_SetPDFAConformance");
    // The library names the metadata's subtype "SubType"; the key is "Subtype". The metadata
    // stays unfiltered, as PDF/A-1 asks.
    HPDF_Dict metadata = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(doc->catalog, "Metadata", HPDF_OCLASS_DICT));
    // The corrections below need the metadata dictionary, so its absence counts as a failure of
    // the conformance call.
    if (!metadata) throw PdfLibraryException("HPDF_PDFA_SetPDFAConformance", HPDF_INVALID_OBJECT, 0);
    // Clears whatever the lookup left in the document's error state, so that it is not carried
    // into the calls that follow.
    HPDF_Error_Reset(&doc->error);
    // Removing a key that is not there is an error to the library, hence the lookup first.
    if (HPDF_Dict_GetItem(metadata, "SubType", HPDF_OCLASS_NAME))
        check(doc, HPDF_Dict_RemoveElement(metadata, "SubType"), "HPDF_Dict_RemoveElement");
    HPDF_Error_Reset(&doc->error);
    check(doc, HPDF_Dict_AddName(metadata, "Subtype", "XML"), "HPDF_Dict_AddName");
    metadata->filter = HPDF_STREAM_FILTER_NONE;
}

// The library's own map of a UTF-8 font is a CID range that readers refuse. The codes it
// writes for a UTF-8 text are the characters' UTF-16 code units, so the map is the identity
// from each two-byte code to the same Unicode value, in ranges that keep their first byte.
void Document::writeToUnicodeMap(HPDF_Font font) {
    HPDF_Dict map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
    HPDF_Error_Reset(&doc->error);
    // A font without such a map is left as it is.
    if (!map || !map->stream) return;
    std::string text =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Leaving out D8 to DF keeps 248 of the 256 first bytes.
    std::vector<int> highBytes;
    for (int high = 0; high <= 0xFF; ++high)
        if (high < 0xD8 || high > 0xDF) highBytes.push_back(high);  // no lone surrogates
    char line[64];
    // A CMap block may hold at most 100 ranges, so the 248 are written in blocks of 100, 100 and
    // 48.
    for (std::size_t first = 0; first < highBytes.size(); first += 100) {
        const std::size_t count = std::min<std::size_t>(100, highBytes.size() - first);
        text += std::to_string(count) + " beginbfrange\n";
        for (std::size_t n = first; n < first + count; ++n) {
            // First byte 04 gives "<0400> <04FF> <0400>", by which code 0416 maps to U+0416. A
            // line takes 21 characters, well within the buffer.
            std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", highBytes[n], highBytes[n], highBytes[n]);
            text += line;
        }
        text += "endbfrange\n";
    }
    text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    // Writing appends to the stream, so the library's own map has to go first or it would stay in
    // front of the new one.
    HPDF_MemStream_FreeData(map->stream);
    check(doc, HPDF_Stream_Write(map->stream, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                                 static_cast<HPDF_UINT>(text.size())),
          "HPDF_Stream_Write");
    map->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
}

void Document::save(const std::function<void(const std::uint8_t*, std::size_t)>& sink) {
    // Has to run before HPDF_SaveToStream, which writes the streams out.
    deflateStreamsAhead(doc);
    check(doc, HPDF_SaveToStream(doc), "HPDF_SaveToStream");
    std::vector<HPDF_BYTE> buffer(64 * 1024);
    // Read no further than the stream's size: reading past its end counts as a library error.
    for (HPDF_UINT32 left = HPDF_GetStreamSize(doc); left > 0;) {
        // A file of 150000 bytes reaches the sink as 65536, 65536 and 18928 bytes. The call below
        // replaces size with the count actually read, and that count is what is passed on and
        // subtracted.
        HPDF_UINT32 size = std::min<HPDF_UINT32>(left, static_cast<HPDF_UINT32>(buffer.size()));
        const HPDF_STATUS status = HPDF_ReadFromStream(doc, buffer.data(), &size);
        // The end-of-stream status may accompany the last bytes, so it is not treated as a
        // failure.
        if (status != HPDF_STREAM_EOF) check(doc, status, "HPDF_ReadFromStream");
        if (size == 0) break;
        sink(buffer.data(), size);
        left -= size;
    }
}

}  // namespace korvane::report::pdf
