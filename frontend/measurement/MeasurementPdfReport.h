#pragma once

#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_measurement.pb.h"

#include <QObject>
#include <QString>

#include <functional>

class DateTimeController;
class TemperatureController;

namespace korvane::sensor {

// The report builder of stored results: turns measurement results into the PDF, CSV and JSON
// lists the backend's export renders. Measurement-log entries go to the log-session report
// provider. The result and calibration blocks are filled in by the results screen's builder.
class MeasurementPdfReport : public QObject {
    Q_OBJECT

public:
    using Result = proto::korvane::ds::measurement::Result;
    using ResultsList = proto::korvane::ds::measurement::ResultsList;
    using PrintList = proto::korvane::ds::measurement::PrintStandardColumnList;
    // History entry, PDF, CSV and JSON lists, separator, decimal point.
    using LogSessionReport = std::function<void(const proto::korvane::ds::measurement::MeasurementResults&, ResultsList&,
                                                ResultsList&, ResultsList&, const QString&, const QString&)>;

    MeasurementPdfReport(DateTimeController* dateTime, TemperatureController* temperature, QObject* parent = nullptr);
    ~MeasurementPdfReport() override;

    void setLogSessionReport(LogSessionReport provider) { logSessionReport = std::move(provider); }

    // The report of the current free-measurement result.
    virtual void printMeasurementReport(const proto::korvane::ds::measurement::MeasurementResults& results,
                                        ResultsList& pdf, ResultsList& csv, ResultsList& json);
    // The report of history entries; each measurement-log entry through the log-session report.
    virtual void printHistoricalMeasurementReport(const ResultsList& history, ResultsList& pdf, ResultsList& csv,
                                                  ResultsList& json, const QString& separator,
                                                  const QString& decimalPoint);

    // The calibration report of a report type (2 pH, 3 oxygen, 4 conductivity, 7 turbidity).
    virtual void printCalibrationReport(int reportType, const proto::korvane::ds::calibration::CalibrationResult& result,
                                        ResultsList& pdf, ResultsList& csv, const QString& comment);

    // The rows that describe a result's calibration, one block per parameter.
    virtual void printPhCalibrationBlock(const Result& result, PrintList* list);
    virtual void printO2CalibrationBlock(const Result& result, PrintList* list);
    virtual void printRalvixCalibrationBlock(const Result& result, PrintList* list);
    virtual void printCondCalibrationBlock(const Result& result, PrintList* list);
    virtual void printTurbCalibrationBlock(const Result& result, PrintList* list);

protected:
    DateTimeController* dateTimeController() const { return dateTime; }
    TemperatureController* temperatureController() const { return temperature; }
    // Hands one measurement-log entry to the provider; without one the session is skipped.
    void reportLogSession(const proto::korvane::ds::measurement::MeasurementResults& entry, ResultsList& pdf,
                          ResultsList& csv, ResultsList& json, const QString& separator, const QString& decimalPoint);

private:
    const QString reportTitle = QStringLiteral("Report");
    proto::korvane::ds::appsettings::DateTimeSettings dateTimeSettings;
    DateTimeController* dateTime;
    TemperatureController* temperature;
    LogSessionReport logSessionReport;
    const QString phType = QStringLiteral("pH");
    const QString lyrType = QStringLiteral("LYR_Oxygen");
    const QString ralvixType = QStringLiteral("Ralvix_Oxygen");
    const QString condType = QStringLiteral("Conductivity");
    const QString turbType = QStringLiteral("Turbidity");
    const QString orpType = QStringLiteral("ORP");
};

}  // namespace korvane::sensor
