#pragma once

#include <hpdf.h>

#include <stdexcept>
#include <string>

namespace korvane::report::pdf {

// A call into libhpdf that failed, with the library's error and detail numbers.
class PdfLibraryException : public std::runtime_error {
public:
    PdfLibraryException(const std::string& call, unsigned long errorNumber, unsigned long detailNumber);

    unsigned long errorNumber() const { return error; }
    unsigned long detailNumber() const { return detail; }

private:
    unsigned long error;
    unsigned long detail;
};

// Throws for a failed status; the document's error state is cleared first, so that the next
// call of the same document is not refused because of this one.
void check(HPDF_Doc doc, HPDF_STATUS status, const char* call);

// Answers the handle, or throws as check() does when the library gave none.
template <typename Handle>
Handle checked(HPDF_Doc doc, Handle handle, const char* call) {
    if (!handle) check(doc, HPDF_GetError(doc) ? HPDF_GetError(doc) : HPDF_FAILD_TO_ALLOC_MEM, call);
    return handle;
}

}  // namespace korvane::report::pdf
