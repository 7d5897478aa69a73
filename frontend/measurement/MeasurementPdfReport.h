#pragma once

#include "constants/ExportNames.h"
#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "utils/DateTimeUtils.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class DateTimeController;
class TemperatureController;

namespace korvane::sensor {

// The report builder of stored results: turns measurement results and calibration records into
// the PDF, CSV and JSON lists the backend's export renders (PDF: packed PrintStandardColumnList
// tables, CSV and JSON: the records). Measurement-log entries go to the log-session report
// provider. All operations run in the caller's thread and keep no state between calls.
class MeasurementPdfReport : public QObject {
    Q_OBJECT

public:
    using Result = proto::korvane::ds::measurement::Result;
    using ResultsList = proto::korvane::ds::measurement::ResultsList;
    using PrintList = proto::korvane::ds::measurement::PrintStandardColumnList;
    using CalibrationRecord = proto::korvane::ds::calibration::CalibrationResult;
    // History entry, PDF, CSV and JSON lists, separator, decimal point.
    using LogSessionReport = std::function<void(const proto::korvane::ds::measurement::MeasurementResults&, ResultsList&,
                                                ResultsList&, ResultsList&, const QString&, const QString&)>;

    MeasurementPdfReport(DateTimeController* dateTime, TemperatureController* temperature, QObject* parent = nullptr);
    ~MeasurementPdfReport() override;

    void setLogSessionReport(LogSessionReport provider) { logSessionReport = std::move(provider); }

    // The "General measurement" report of one stored measurement; an "Our and Sour" run goes to
    // the JSON list only.
    virtual void addGeneralMeasurementReport(const proto::korvane::ds::measurement::MeasurementResults& results,
                                             ResultsList& pdf, ResultsList& csv, ResultsList& json);
    // The report of history entries, each re-read from the backend first. False when a
    // calibration record could not be read: it is skipped, the other entries are printed.
    virtual bool printHistoricalMeasurementReport(const ResultsList& history, ResultsList& pdf, ResultsList& csv,
                                                  ResultsList& json, const QString& separator,
                                                  const QString& decimalPoint);

    // The calibration report of a report type (2 pH, 3 oxygen, 4 conductivity, 7 turbidity).
    virtual void printCalibrationReport(int reportType, const CalibrationRecord& result, ResultsList& pdf,
                                        ResultsList& csv, const QString& comment);

    // The rows that describe a result's calibration, one block per sensor type, each ending
    // with a blank row.
    virtual void addPhSensorBlock(const Result& result, PrintList* list);
    virtual void addOxygenSensorBlock(const Result& result, PrintList* list);
    virtual void addBodSensorBlock(const Result& result, PrintList* list);
    virtual void addConductivitySensorBlock(const Result& result, PrintList* list);
    virtual void addTurbiditySensorBlock(const Result& result, PrintList* list);

    // Shared by the report builders.
    std::string temperatureUnitText() const;
    std::string formatTemperature(double celsius, int decimals, bool manual) const;
    // A text that is no number comes back unchanged.
    std::string formatTemperatureText(const std::string& text, int decimals, bool manual) const;
    void addDeviceDetails(PrintList* list) const;
    // The device's date/time display settings, read through a client of this call; the
    // defaults (date format 2, 12-hour clock) where they cannot be read.
    std::shared_ptr<korvane::utils::DateTime::LocalDateTimeSettings> fetchDateTimeSettings() const;
    proto::korvane::ds::sensorsetting::SensorSettingResponse fetchSensorSettings(const std::string& sensorUuid) const;
    // The pH decimals a report shows for a sensor: 1 or 3 as stored, 2 otherwise.
    int reportPhDecimals(const std::string& sensorUuid) const;
    // The local time of a stored time in the device's settings, and "(<UTC time>)".
    std::pair<std::string, std::string> localAndUtcTime(const std::string& isoTime) const;
    void addMeasuredValues(const proto::korvane::ds::measurement::MeasurementResults& results, const Result& result,
                           PrintList* measured, PrintList* sensorData) const;

protected:
    DateTimeController* dateTimeController() const { return dateTime; }
    TemperatureController* temperatureController() const { return temperature; }
    // Hands one measurement-log entry to the provider; without one the session is skipped.
    void reportLogSession(const proto::korvane::ds::measurement::MeasurementResults& entry, ResultsList& pdf,
                          ResultsList& csv, ResultsList& json, const QString& separator, const QString& decimalPoint);

private:
    // The calibration time and quality rows every block starts with.
    void addCommonBlockRows(PrintList* list, const std::string& quality, bool foundInDb,
                            const std::string& calibrationTime) const;
    // The block of a calibration whose stored text does not read: its mark in place of the values.
    void addUnreadableBlock(const Result& result, PrintList* list) const;

    const std::string manualMarker = "(m)";
    DateTimeController* dateTime;
    TemperatureController* temperature;
    LogSessionReport logSessionReport;
    const std::string phType = "pH";
    const std::string lyrType = "LYR_Oxygen";
    const std::string ralvixType = "Ralvix_Oxygen";
    const std::string condType = "Conductivity";
    const std::string turbType = "Turbidity";
    const std::string& ourSourMethod = korvane::constants::OXYGEN_UPTAKE_METHOD_NAME;
};

}  // namespace korvane::sensor
