#pragma once

#include "report/pdf/PdfPage.h"

#include <hpdf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace korvane::report::pdf {

// Width and height of an A4 page in points. The library's own default page is 595 x 841.
inline constexpr float A4_WIDTH = 595.276f;
inline constexpr float A4_HEIGHT = 841.89f;

// A stream object with a dictionary, such as an ICC profile.
class DictStream {
public:
    DictStream(HPDF_Doc doc, HPDF_Dict dict) : doc(doc), dict(dict) {}
    void addNumber(const std::string& key, int value);
    void write(const std::string& bytes);
    HPDF_Dict handle() const { return dict; }

private:
    void writeToUnicodeMap(HPDF_Font font);

    HPDF_Doc doc;
    HPDF_Dict dict;
};

enum class InfoField { Title, Author, Subject, Keywords, Creator };

// One PDF document of libhpdf: owns the library document and releases it when destroyed.
// Every failed library call throws PdfLibraryException and clears the library's error state.
class Document {
public:
    using ErrorHandler = HPDF_Error_Handler;

    // The handler is called by the library for each error, before the call returns.
    explicit Document(ErrorHandler handler = nullptr, void* userData = nullptr);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Switches on the UTF encodings and makes "UTF-8" the current encoder.
    void useUtf8();
    void setInfo(InfoField field, const std::string& text);

    // A new A4 portrait page.
    Page addPage();

    // The TrueType font at the path, embedded, with the "UTF-8" encoder and a map back to
    // Unicode that readers accept. A path already loaded
    // answers its font without reading the file again.
    HPDF_Font loadTrueTypeFont(const std::string& path);

    HPDF_Image loadPngImage(const std::string& bytes);
    HPDF_Image loadPngFile(const std::string& path);
    HPDF_Image loadJpegFile(const std::string& path);
    static unsigned imageWidth(HPDF_Image image) { return HPDF_Image_GetWidth(image); }
    static unsigned imageHeight(HPDF_Image image) { return HPDF_Image_GetHeight(image); }

    // A new stream object with its own dictionary, owned by the document.
    DictStream newDictStream();
    // Makes the stream (an ICC profile) the document's output intent under the identifier.
    void appendOutputIntent(const std::string& identifier, const DictStream& profile);
    // Declares PDF/A-1b conformance with its XMP metadata; the document information must be set.
    void setPdfA1b();

    // Writes the finished document in pieces to the sink.
    void save(const std::function<void(const std::uint8_t*, std::size_t)>& sink);

private:
    void writeToUnicodeMap(HPDF_Font font);

    HPDF_Doc doc;
    std::map<std::string, HPDF_Font> fonts;
};

}  // namespace korvane::report::pdf
