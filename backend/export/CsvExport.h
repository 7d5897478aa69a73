#pragma once

#include "export/CSVBuilder.h"
#include "export/ReportData.h"
#include "export/ReportFilePath.h"

#include "korvane_datastructures_o2calibration.pb.h"

#include <functional>
#include <optional>
#include <memory>
#include <string>

namespace korvane::dblayer {
class DbSenorSettingManagement;
}
namespace korvane::systeminfo {
class ISystemInfo;
}

namespace korvane::csvDataExportRowWise::qtApi {

// Fetches the oxygen calibration setting of a version id; false when the call failed.
using O2SettingFetch = std::function<bool(const proto::korvane::ds::common::UniqueID&,
                                          proto::korvane::ds::o2cal::O2CalibrationSettingResponse&)>;

// Fetches the CSV settings in force (separator, decimal point); false when they cannot be read.
using CsvSettingsFetch = std::function<bool(proto::korvane::ds::common::CSVExportSettings&)>;

// One CSV export request: the measurement-result file, one file per measurement log, one per
// calibration kind and the audit-trail file, all named from one destination base.
class CsvExport {
public:
    using ResultsList = proto::korvane::ds::measurement::ResultsList;

    explicit CsvExport(std::shared_ptr<dblayer::DbSenorSettingManagement> sensorSettingStore,
                       O2SettingFetch fetchO2Setting = {}, CsvSettingsFetch fetchCsvSettings = {});

    // True when every file that was due was written.
    bool exportReport(const ResultsList& request, const systeminfo::ISystemInfo* systemInfo,
                      const vex::ReportData& data);

    bool writeCsvFile(const QString& path, const CsvRow& header, const CsvRows& rows);
    bool writeMeasurementLogFile(const QString& path, const CsvRow& infoHeader, const CsvRow& infoRow,
                                 const CsvRow& header, const CsvRows& rows);

private:
    bool run(const ResultsList& request, const systeminfo::ISystemInfo* systemInfo, const vex::ReportData& data);
    CSVBuilder freshBuilder() const;
    bool saveFile(const QString& path, const CSVBuilder& file);
    void useSettingsOf(const proto::korvane::ds::common::CSVExportSettings& settings);
    QString format(const QString& number) const;
    QString temperatureText(double celsius, int decimals) const;
    QString temperatureTextFromString(const std::string& text, int decimals) const;
    QString temperatureUnitText(bool manualCompensation) const;

    // Measurement results.
    bool exportMeasurementResults(const vex::ReportData& data, const QString& base);
    // Safe on several threads at once: reads only the run's settings and the builder it is given.
    void addMeasurementResultRows(const proto::korvane::ds::measurement::MeasurementResults& results,
                                  const CSVBuilder& builder, CsvRows& rows) const;
    struct CalibrationSummary {
        QString quality, firstSpec, secondSpec;
    };
    CalibrationSummary calibrationSummary(const proto::korvane::ds::measurement::Result& result,
                                          const IDecimalFormatter& formatter) const;

    // Calibrations.
    bool exportCalibrationResults(const vex::ReportData& data, const QString& base);
    void addCalibrationRow(const proto::korvane::ds::calibration::CalibrationResult& calibration);
    void addPhCalibrationRow(const proto::korvane::ds::calibration::CalibrationResult& calibration);
    void addO2CalibrationRow(const proto::korvane::ds::calibration::CalibrationResult& calibration);
    void addCondCalibrationRow(const proto::korvane::ds::calibration::CalibrationResult& calibration);
    void addTurbidityCalibrationRow(const proto::korvane::ds::calibration::CalibrationResult& calibration);
    template <typename Settings>
    Settings sensorSettingsOf(const proto::korvane::ds::calibration::CalibrationResult& calibration,
                              bool warnWithoutStore) const;
    template <typename Settings>
    CsvRow commonCells(const proto::korvane::ds::calibration::CalibrationResult& calibration,
                       const Settings& settings, const QString& deviceSerial, const QString& dateTime) const;
    CsvRow phCalibrationHeader(int bufferPoints) const;
    CsvRow condCalibrationHeader() const;
    bool writeCalibrationFile(const QString& path, const CsvRow& header, const CsvRows& rows, const char* failure);

    // Measurement logs.
    bool exportMeasurementLogs(const vex::ReportData& data, const QString& base);
    CsvRow measurementLogHeader(const proto::korvane::ds::measurementlog::MeasurementLogExport& log) const;
    CsvRow measurementLogInfoHeader(const proto::korvane::ds::measurementlog::MeasurementLogExport& log) const;
    CsvRow measurementLogInfoRow(const proto::korvane::ds::measurementlog::MeasurementLogExport& log) const;
    void addMeasurementLogRows(const proto::korvane::ds::measurementlog::MeasurementLogExport& log);

    // Audit trail.
    bool exportAuditTrail(const vex::ReportData& data, const QString& path);
    void addAuditTrailRows(const proto::korvane::ds::audittrail::AuditTrailListResponse& list);

    std::shared_ptr<dblayer::DbSenorSettingManagement> sensorSettingStore;
    O2SettingFetch fetchO2Setting;
    CsvSettingsFetch fetchCsvSettings;
    // The settings in force, read once per export for the entries that carry none (results read
    // back from the database).
    std::optional<proto::korvane::ds::common::CSVExportSettings> settingsInForce;
    bool fahrenheit = false;
    // The unit texts of this run, without and with the manual-compensation mark.
    QString temperatureUnit, manualTemperatureUnit;
    std::shared_ptr<CSVBuilder> currentBuilder;
    // The builder of the settings in force, made once per export.
    std::shared_ptr<CSVBuilder> inForceBuilder;
    CsvRow tableHeader;
    CsvRows tableRows;
    CsvRows phRows;
    int phBufferPoints = 0;
    CsvRow o2Header;
    CsvRows o2Rows;
    CsvRow condHeader;
    CsvRows condRows;
    CsvRows turbidityRows;
    std::string deviceName;
    std::string serialNumber;
    report::ReportStemReservation reservation;
};

// The turbidity standards of a payload: "Factory calibration" for the default calibration,
// else the NTU values joined by " / " and " FNU", after "<n> points: " when asked; each value
// with the file's decimal mark.
QString turbidityStandardsText(const proto::korvane::ds::measurement::vex::TurbidityPayloadData& payload,
                               bool withPointCount, const IDecimalFormatter& formatter);

}  // namespace korvane::csvDataExportRowWise::qtApi
