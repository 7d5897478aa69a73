/*
 * Puts the prefix "PDF Report Error: " before the text given, so "no pages" becomes "PDF Report
 * Error: no pages".
 */
#pragma once

#include "TrelliumException.h"

namespace korvane::utils {

class PdfReportException : public TrelliumException {
public:
    explicit PdfReportException(const std::string& message)
        : TrelliumException("PDF Report Error: " + message) {}
    explicit PdfReportException(const char* message) : PdfReportException(std::string(message)) {}
};

}  // namespace korvane::utils
