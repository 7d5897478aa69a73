/*
 * Turns a failed libhpdf status into an exception whose message names the call and carries both of
 * the library's numbers.
 */
#include "report/pdf/PdfLibraryException.h"

namespace korvane::report::pdf {

PdfLibraryException::PdfLibraryException(const std::string& call, unsigned long errorNumber,
                                         unsigned long detailNumber)
    : std::runtime_error(call + " failed: error_no=" + std::to_string(errorNumber) +
                         ", detail_no=" + std::to_string(detailNumber)),
      error(errorNumber), detail(detailNumber) {}

void check(HPDF_Doc doc, HPDF_STATUS status, const char* call) {
    if (status == HPDF_OK) return;
    // The document's own error outranks the returned status, and both numbers are read before the
    // reset clears them.
    const unsigned long error = doc && HPDF_GetError(doc) ? HPDF_GetError(doc) : status;
    const unsigned long detail = doc ? HPDF_GetErrorDetail(doc) : 0;
    if (doc) HPDF_ResetError(doc);
    throw PdfLibraryException(call, error, detail);
}

}  // namespace korvane::report::pdf
