#pragma once

#include <hpdf.h>

namespace korvane::report::pdf {

// Deflates the pages' contents and the images of the document on several threads before its
// save, instead of the library deflating them one after another while it saves. Each stream is
// left holding its deflated bytes and writing the same /Filter entry, so the saved document has
// the bytes the library would have written itself. Streams of fonts, which the fonts' own hooks
// change while the document is saved, are left to the library, and so is a document that
// encrypts. Called on the document's thread, right before the save.
void deflateStreamsAhead(HPDF_Doc doc);

}  // namespace korvane::report::pdf
