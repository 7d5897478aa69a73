#include "frontend/measurement/MeasurementPdfReport.h"

#include "logging/Logger.h"

namespace korvane::sensor {

namespace mpb = proto::korvane::ds::measurement;

MeasurementPdfReport::MeasurementPdfReport(DateTimeController* dateTimeController,
                                           TemperatureController* temperatureController, QObject* parent)
    : QObject(parent), dateTime(dateTimeController), temperature(temperatureController) {}

MeasurementPdfReport::~MeasurementPdfReport() = default;

void MeasurementPdfReport::printMeasurementReport(const mpb::MeasurementResults&, ResultsList&, ResultsList&,
                                                  ResultsList&) {}

void MeasurementPdfReport::printHistoricalMeasurementReport(const ResultsList& history, ResultsList& pdf,
                                                            ResultsList& csv, ResultsList& json,
                                                            const QString& separator, const QString& decimalPoint) {
    for (const auto& request : history.genericrequest()) {
        mpb::MeasurementResults entry;
        if (!request.data().UnpackTo(&entry) || entry.measurementlogsessionuuid().empty()) continue;
        reportLogSession(entry, pdf, csv, json, separator, decimalPoint);
    }
}

void MeasurementPdfReport::reportLogSession(const mpb::MeasurementResults& entry, ResultsList& pdf, ResultsList& csv,
                                            ResultsList& json, const QString& separator, const QString& decimalPoint) {
    if (!logSessionReport) {
        korvane::logging::logWarning() << "MeasurementPdfReport: no log-session report, session skipped";
        return;
    }
    ResultsList pdfPart;
    ResultsList csvPart;
    ResultsList jsonPart;
    logSessionReport(entry, pdfPart, csvPart, jsonPart, separator, decimalPoint);
    for (const auto& request : pdfPart.genericrequest()) *pdf.add_genericrequest() = request;
    for (const auto& request : csvPart.genericrequest()) *csv.add_genericrequest() = request;
    for (const auto& request : jsonPart.genericrequest()) *json.add_genericrequest() = request;
}

void MeasurementPdfReport::printCalibrationReport(int, const proto::korvane::ds::calibration::CalibrationResult&,
                                                  ResultsList&, ResultsList&, const QString&) {}

void MeasurementPdfReport::printPhCalibrationBlock(const Result&, PrintList*) {}
void MeasurementPdfReport::printO2CalibrationBlock(const Result&, PrintList*) {}
void MeasurementPdfReport::printRalvixCalibrationBlock(const Result&, PrintList*) {}
void MeasurementPdfReport::printCondCalibrationBlock(const Result&, PrintList*) {}
void MeasurementPdfReport::printTurbCalibrationBlock(const Result&, PrintList*) {}

}  // namespace korvane::sensor
