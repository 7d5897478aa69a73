#include "report/pdf/PdfDocument.h"

#include "report/pdf/PdfLibraryException.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pdfa.h>

#include <algorithm>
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
    return HPDF_INFO_TITLE;
}

}  // namespace

Document::Document(ErrorHandler handler, void* userData) : doc(HPDF_New(handler, userData)) {
    if (!doc) throw PdfLibraryException("HPDF_New", HPDF_FAILD_TO_ALLOC_MEM, 0);
}

Document::~Document() { HPDF_Free(doc); }

void Document::useUtf8() {
    check(doc, HPDF_UseUTFEncodings(doc), "HPDF_UseUTFEncodings");
    check(doc, HPDF_SetCurrentEncoder(doc, "UTF-8"), "HPDF_SetCurrentEncoder");
}

void Document::setInfo(InfoField field, const std::string& text) {
    check(doc, HPDF_SetInfoAttr(doc, infoType(field), text.c_str()), "HPDF_SetInfoAttr");
}

Page Document::addPage() {
    Page page(doc, checked(doc, HPDF_AddPage(doc), "HPDF_AddPage"));
    // Set through the page handle: the library's default is not A4.
    HPDF_Page handle = HPDF_GetCurrentPage(doc);
    check(doc, HPDF_Page_SetWidth(handle, A4_WIDTH), "HPDF_Page_SetWidth");
    check(doc, HPDF_Page_SetHeight(handle, A4_HEIGHT), "HPDF_Page_SetHeight");
    return page;
}

HPDF_Font Document::loadTrueTypeFont(const std::string& path) {
    if (auto known = fonts.find(path); known != fonts.end()) return known->second;
    const char* name = checked(doc, HPDF_LoadTTFontFromFile(doc, path.c_str(), HPDF_TRUE),
                               "HPDF_LoadTTFontFromFile");
    HPDF_Font font = checked(doc, HPDF_GetFont(doc, name, "UTF-8"), "HPDF_GetFont");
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
    return DictStream(doc, checked(doc, HPDF_DictStream_New(doc->mmgr, doc->xref), "HPDF_DictStream_New"));
}

void DictStream::addNumber(const std::string& key, int value) {
    check(doc, HPDF_Dict_AddNumber(dict, key.c_str(), value), "HPDF_Dict_AddNumber");
}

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
}

void Document::save(const std::function<void(const std::uint8_t*, std::size_t)>& sink) {
    check(doc, HPDF_SaveToStream(doc), "HPDF_SaveToStream");
    std::vector<HPDF_BYTE> buffer(64 * 1024);
    // Read no further than the stream's size: reading past its end counts as a library error.
    for (HPDF_UINT32 left = HPDF_GetStreamSize(doc); left > 0;) {
        HPDF_UINT32 size = std::min<HPDF_UINT32>(left, static_cast<HPDF_UINT32>(buffer.size()));
        const HPDF_STATUS status = HPDF_ReadFromStream(doc, buffer.data(), &size);
        if (status != HPDF_STREAM_EOF) check(doc, status, "HPDF_ReadFromStream");
        if (size == 0) break;
        sink(buffer.data(), size);
        left -= size;
    }
}

}  // namespace korvane::report::pdf
