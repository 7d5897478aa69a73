// Error conventions of the report writer: ThrowError, LogError and the library's callback.
#include "report/MeasurementReportPDFDoc.h"

#include "logging/Logger.h"
#include "utils/PdfReportException.h"

namespace korvane::report {

using korvane::logging::Logger;

void MeasurementReportPDFDoc::ThrowError(const std::string& operation, const std::string& message) {
    const std::string line = operation + "::Error: " + message + " !";
    LogError(line);
    throw utils::PdfReportException(line);
}

void MeasurementReportPDFDoc::LogError(const std::string& text) { ReportFailure(text, true); }

void MeasurementReportPDFDoc::ReportFailure(const std::string& line, bool raiseFlag) {
    Logger::instance().error(line);
    if (raiseFlag) errorFlag = true;
}

void MeasurementReportPDFDoc::error_handler(HPDF_STATUS errorNumber, HPDF_STATUS detailNumber, void*) {
    try {
        Logger::instance().error("ERROR: error_no=" + std::to_string(errorNumber) +
                                 ", detail_no=" + std::to_string(detailNumber) + " !");
    } catch (const std::exception& e) {
        Logger::instance().error(std::string("error_handler::exception: ") + e.what());
    } catch (...) {
        Logger::instance().error("error_handler::unknown error");
    }
}

}  // namespace korvane::report
