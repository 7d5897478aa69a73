// The measurement-log files: the session's information block, then one line per record.
#include "export/CsvCells.h"
#include "export/CsvExport.h"

#include "constants/ReportLabels.h"
#include "helpers/MeasurementLogTimeline.h"
#include "constants/ReportTemperatureUnit.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"

#include <QDateTime>

#include <map>

namespace korvane::csvDataExportRowWise::qtApi {

namespace {

namespace logpb = proto::korvane::ds::measurementlog;

// An absent time gives an empty cell instead of going through utcTimeText.
QString optionalTime(const std::string& isoDateTime) {
    return isoDateTime.empty() ? QString() : utcTimeText(isoDateTime);
}

}  // namespace

// Each log becomes a file of its own, and one that fails only turns the result false: the loop
// goes on, so the other logs are still tried. Header and rows are built in the shared tableHeader
// and tableRows, which is why they are emptied before each log and again at the end.
bool CsvExport::exportMeasurementLogs(const vex::ReportData& data, const QString& base) {
    bool result = true;
    int position = 0;
    for (const auto& log : data.measurementLogExports) {
        // Counted before the sensor check, so a skipped log keeps its number: of three logs whose
        // second has no sensors, the files written end in no number and in _3.
        ++position;
        tableHeader.clear();
        tableRows.clear();
        if (log.session().data().sensors().empty()) {
            logging::logWarning() << "CsvExport: Measurement log session has no sensors";
            result = false;
            continue;
        }
        tableHeader = measurementLogHeader(log);
        addMeasurementLogRows(log);
        QString path = base + utf8(constants::CSV_MEASUREMENT_LOG_FILE_SUFFIX);
        if (position >= 2) path += QChar(u'_') + QString::number(position);
        path += utf8(constants::REPORT_FILE_EXTENSION_CSV);
        if (!writeMeasurementLogFile(path, measurementLogInfoHeader(log), measurementLogInfoRow(log), tableHeader,
                                     tableRows)) {
            logging::logError() << "CsvExport: Failed to write measurement log CSV for session "
                                << log.session().sessionuuid();
            result = false;
        }
    }
    tableHeader.clear();
    tableRows.clear();
    return result;
}

// The time column, then a value and a temperature column per sensor in the session's order.
// addMeasurementLogRows walks the same sensor list, and the two must stay in step or cells land
// under the wrong title.
CsvRow CsvExport::measurementLogHeader(const logpb::MeasurementLogExport& log) const {
    CsvRow header{constants::CSV_HEADER_LOG_TIME};
    const QString temperatureUnit = utf8(constants::reportTemperatureUnitText(fahrenheit));
    int k = 0;
    for (const auto& sensor : log.session().data().sensors()) {
        ++k;
        // The first sensor's titles carry no number; the second gets " 2", the third " 3".
        const QString number = k == 1 ? QString() : QChar(u' ') + QString::number(k);
        const QString unit = sensor.unit().empty() ? utf8(sensor.parametertype()) : utf8(sensor.unit());
        header << constants::CSV_HEADER_LOG_VALUE.arg(number, unit)
               << constants::CSV_HEADER_LOG_TEMPERATURE.arg(number, temperatureUnit);
    }
    return header;
}

// A cut run's block has one more cell: what the run lacks, in the words the request brings.
CsvRow CsvExport::measurementLogInfoHeader(const logpb::MeasurementLogExport& log) const {
    CsvRow header = constants::CSV_HEADER_MEASUREMENT_LOG;
    if (!log.report_texts().cut_notice().empty()) header << constants::CSV_HEADER_LOG_CUT_NOTICE;
    return header;
}

CsvRow CsvExport::measurementLogInfoRow(const logpb::MeasurementLogExport& log) const {
    const auto& data = log.session().data();
    std::string end = data.finishedatts();
    // A run without a finish time ends at its last record; with no records either, the cell stays
    // empty.
    if (end.empty() && !log.records().empty()) end = log.records().rbegin()->recordedatts();
    CsvRow row{utf8(serialNumber),       utf8(log.methodname()), utf8(data.methodversion()),
               utf8(data.username()),    utf8(log.sampleid()),   utf8(log.comment()),
               optionalTime(data.startedatts()), optionalTime(end)};
    // The same condition as in measurementLogInfoHeader, so that title and cell appear together.
    if (!log.report_texts().cut_notice().empty()) row << utf8(log.report_texts().cut_notice());
    return row;
}

void CsvExport::addMeasurementLogRows(const logpb::MeasurementLogExport& log) {
    useSettingsOf(log.csv_export());
    // On the run's own time, in the order taken, whatever the clock was set to during it.
    const std::vector<double> seconds = vex::logTimeline(log.session(), log.records()).seconds;
    // The timeline is read by record index, so it must hold an entry for each record.
    for (int j = 0; j < log.records_size(); ++j) {
        std::map<int, logpb::MeasurementLogValue> values;
        // If a record holds the same value number twice, the later one wins.
        for (const auto& value : log.records(j).data().values()) values[value.measuredvaluenumber()] = value;
        CsvRow row{format(QString::number(seconds[std::size_t(j)], 'f', 1))};
        for (const auto& sensor : log.session().data().sensors()) {
            const auto found = values.find(sensor.measuredvaluenumber());
            if (found == values.end()) {
                // Two empty cells hold the place of a sensor this record has no value for, which
                // keeps later sensors under their own titles.
                row << QString() << QString();
                continue;
            }
            row << format(QString::number(found->second.value(), 'f', 3))
                << format(temperatureText(found->second.temperature(), 2));
        }
        tableRows << row;
    }
}

}  // namespace korvane::csvDataExportRowWise::qtApi
