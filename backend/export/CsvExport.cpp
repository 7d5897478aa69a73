/*
 * Runs one CSV export: it fixes the device names, the temperature unit and the destination, then
 * writes measurement results, logs, calibrations and the audit trail in that order. useSettingsOf
 * picks the current builder from the settings of the data being handled, freshBuilder starts each
 * file with that builder's separator and formatter, and saveFile stores it. Rows, headers and the
 * current builder are members shared by these steps, so one object can serve only one export at a
 * time.
 */
#include "export/CsvExport.h"

#include "constants/ReportLabels.h"
#include "constants/ReportTemperatureUnit.h"
#include "datastructures/SettingsTables.h"
#include "logging/Logger.h"
#include "report/ReportFileWriter.h"
#include "systeminfo/ISystemInfo.h"

#include <exception>

namespace korvane::csvDataExportRowWise::qtApi {

namespace {
const QChar TAB = QChar(u'\t');
}

CsvExport::CsvExport(std::shared_ptr<dblayer::DbSenorSettingManagement> store, O2SettingFetch fetch,
                     CsvSettingsFetch fetchCsv)
    : sensorSettingStore(std::move(store)), fetchO2Setting(std::move(fetch)), fetchCsvSettings(std::move(fetchCsv)) {}

// Turns an exception from any step into false, after passing its message to the log and to
// noteWriteFailure. Files finished before that point stay.
bool CsvExport::exportReport(const ResultsList& request, const systeminfo::ISystemInfo* systemInfo,
                             const vex::ReportData& data) {
    try {
        return run(request, systemInfo, data);
    } catch (const std::exception& e) {
        logging::logError() << "CsvExport: Error: " << e.what();
        report::noteWriteFailure(e.what());
        return false;
    }
}

bool CsvExport::run(const ResultsList& request, const systeminfo::ISystemInfo* systemInfo,
                    const vex::ReportData& data) {
    deviceName = systemInfo ? systemInfo->getDeviceName().value_or("") : "";
    serialNumber = systemInfo ? systemInfo->getSerialNumber().value_or("") : "";
    // Read once here, so that headers and values in all files of this run use the same unit.
    fahrenheit = constants::ReportTemperatureUnit();
    temperatureUnit = QString::fromStdString(constants::reportTemperatureUnitText(fahrenheit));
    manualTemperatureUnit = temperatureUnit + QChar(u' ') + constants::MANUAL_TEMPERATURE_MARK;
    const std::string basePath = report::buildReportFilePath(request.resultsavepath().path(), request.reportfilename(),
                                                             deviceName, serialNumber,
                                                             report::ReportKind::Csv, reservation);
    if (basePath.empty()) {
        logging::logError() << "CsvExport: Failed to prepare destination path";
        return false;
    }
    const QString base = QString::fromStdString(basePath);
    const QString extension = QString::fromStdString(constants::REPORT_FILE_EXTENSION_CSV);
    // The stored results are taken as they are read; a failed read writes no file at all. When
    // they gave no rows their read has ended already.
    const bool withResults = data.hasMeasurementResults();
    // Waits until the read has ended. Without stored results there is nothing to wait for and no
    // failure.
    const auto readFailed = [&data] {
        return data.storedMeasurementResults && !data.storedMeasurementResults->wait().successfull();
    };
    if (!withResults && readFailed()) return false;
    // Beside a measurement-result file the audit trail gets a name of its own.
    const QString auditTrailPath =
        !withResults ? base + extension
                     : base + QString::fromStdString(constants::CSV_AUDIT_TRAIL_FILE_SUFFIX) + extension;

    bool result = true;
    // Tells an export without data apart from one whose files failed; only the former logs the
    // warning below.
    bool anything = false;
    if (withResults) {
        result = exportMeasurementResults(data, base);
        anything = true;
        // Asked only now, because exportMeasurementResults takes the rows while the read is still
        // going on.
        if (readFailed()) return false;
    }
    if (!data.measurementLogExports.empty()) {
        anything = true;
        // A failure is noted without returning, so the remaining files are still attempted.
        if (!exportMeasurementLogs(data, base)) result = false;
    }
    if (!data.calibrationResults.empty()) {
        if (!exportCalibrationResults(data, base)) result = false;
        if (!data.auditTrailLists.empty() && !exportAuditTrail(data, auditTrailPath)) result = false;
    } else if (!data.auditTrailLists.empty()) {
        if (!exportAuditTrail(data, auditTrailPath)) result = false;
    } else if (!anything) {
        logging::logWarning() << "CsvExport: No data to export";
        result = false;
    }
    return result;
}

// Must run before format is used on an item's values. Settings with at least one of the two fields
// filled are used as given; only when both are empty do the settings in force apply, and their
// builder is kept for the next such item.
void CsvExport::useSettingsOf(const proto::korvane::ds::common::CSVExportSettings& given) {
    const bool carriesNone = given.separator().empty() && given.decimalpoint().empty();
    if (carriesNone && !settingsInForce) {
        // Filled before the fetch, so that a failed fetch is not repeated for every further entry.
        settingsInForce.emplace();
        if (!fetchCsvSettings || !fetchCsvSettings(*settingsInForce)) {
            logging::logWarning() << "CsvExport: the CSV settings in force cannot be read; entries without settings "
                                     "use a tab and '.'";
            settingsInForce->set_decimalpoint(".");
        }
        // Stored settings name their characters ("TABULATOR", "DOT", ...).
        settingsInForce->set_separator(datastructures::csvCharacterOfName(settingsInForce->separator()));
        settingsInForce->set_decimalpoint(datastructures::csvCharacterOfName(settingsInForce->decimalpoint()));
    }
    if (carriesNone && inForceBuilder) {
        currentBuilder = inForceBuilder;
        return;
    }
    const auto& settings = carriesNone ? *settingsInForce : given;
    currentBuilder = std::make_shared<CSVBuilder>(getSeperatorFromString(settings.separator()),
                                                  decimalFormatterOrDot(settings.decimalpoint()));
    if (carriesNone) inForceBuilder = currentBuilder;
}

// Needs a current builder, so useSettingsOf has to come first; freshBuilder is the one that copes
// without.
QString CsvExport::format(const QString& number) const { return currentBuilder->formatter()->format(number); }

// QString::number writes a full stop whatever the locale; callers pass the text through format to
// get the file's decimal mark.
QString CsvExport::temperatureText(double celsius, int decimals) const {
    return QString::number(constants::toReportTemperature(fahrenheit, celsius), 'f', decimals);
}

QString CsvExport::temperatureTextFromString(const std::string& text, int decimals) const {
    const QString decoded = QString::fromStdString(text);
    bool ok = false;
    const double value = decoded.toDouble(&ok);
    return ok ? temperatureText(value, decimals) : decoded;
}

QString CsvExport::temperatureUnitText(bool manualCompensation) const {
    return manualCompensation ? manualTemperatureUnit : temperatureUnit;
}

// A builder keeps collecting text, so each file needs a new one; the formatter is shared. A tab
// and a full stop apply when no settings were chosen yet.
CSVBuilder CsvExport::freshBuilder() const {
    if (!currentBuilder) return CSVBuilder(TAB, std::make_shared<DotDecimalFormatter>());
    return CSVBuilder(currentBuilder->separator(), currentBuilder->formatter());
}

bool CsvExport::saveFile(const QString& path, const CSVBuilder& file) {
    if (writeTextFile(path, file.toText(), true)) return true;
    logging::logError() << "CsvExport: Failed to write CSV file: " << path.toStdString();
    return false;
}

// An empty table counts as a failure and creates no file, so callers check for rows first where
// having none is normal.
bool CsvExport::writeCsvFile(const QString& path, const CsvRow& header, const CsvRows& rows) {
    if (header.isEmpty() || rows.isEmpty()) {
        logging::logWarning() << "CsvExport: No data to write";
        return false;
    }
    CSVBuilder file = freshBuilder();
    file.addTable(header, rows);
    return saveFile(path, file);
}

bool CsvExport::writeMeasurementLogFile(const QString& path, const CsvRow& infoHeader, const CsvRow& infoRow,
                                        const CsvRow& header, const CsvRows& rows) {
    // Only the main table has to hold data; the info lines are not checked.
    if (header.isEmpty() || rows.isEmpty()) {
        logging::logWarning() << "CsvExport: No measurement log data to write";
        return false;
    }
    CSVBuilder file = freshBuilder();
    // The empty second row becomes a blank line, so the file reads: info header, info row, blank
    // line, header, rows.
    file.addTable(infoHeader, {infoRow, CsvRow{}});
    file.addTable(header, rows);
    return saveFile(path, file);
}

}  // namespace korvane::csvDataExportRowWise::qtApi
