// The calibration files: one per kind, one line per calibration.
#include "export/CsvCells.h"
#include "export/CsvExport.h"

#include "constants/ReportLabels.h"
#include "constants/ReportTemperatureUnit.h"
#include "dblayer/DbSenorSettingManagement.h"
#include "logging/Logger.h"
#include "sensors/utils/SensorUtils.h"

#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"

#include <algorithm>
#include <string>

namespace korvane::csvDataExportRowWise::qtApi {

namespace {

namespace su = ::utils::SensorUtils;
namespace calpb = proto::korvane::ds::calibration;
namespace settingpb = proto::korvane::ds::sensorsetting;
namespace o2pb = proto::korvane::ds::o2cal;

// A payload of another type leaves the message at its defaults, so the row functions then see
// empty texts and zeros instead of an error.
template <typename Message>
Message payloadOf(const calpb::CalibrationResult& calibration) {
    Message message;
    (void)calibration.calib_data().UnpackTo(&message);
    return message;
}

// A "%f" text read back as a number.
double reread(const std::string& text) { return std::stod(text); }

QString withUnit(const QString& pattern, const QString& unit) { return QString(pattern).arg(unit); }

// Fills short rows with empty cells up to the width; a row that is already as wide or wider is
// left alone.
void padTo(CsvRows& rows, int width) {
    for (CsvRow& row : rows)
        while (row.size() < width) row << QString();
}

}  // namespace

// The format 'g' with 6 digits drops trailing zeros, so points of 0.02, 10 and 1000 give "0.02",
// "10" and "1000" before the decimal mark is set. A default calibration returns before its points
// are looked at.
QString turbidityStandardsText(const proto::korvane::ds::measurement::vex::TurbidityPayloadData& p,
                               bool withPointCount, const IDecimalFormatter& formatter) {
    if (p.is_default()) return constants::CSV_TURB_FACTORY_CALIBRATION;
    QStringList standards;
    for (const auto& point : p.cal_points())
        standards << formatter.format(QString::number(point.standard_in_ntu(), 'g', 6));
    const QString text = standards.join(constants::CSV_TURB_STANDARDS_SEPARATOR) + constants::CSV_TURB_UNIT;
    return withPointCount ? QString::number(p.cal_points_size()) + constants::CSV_TURB_POINTS + text : text;
}

// Sorts all calibrations into one row list per kind, then writes one file for each list that has
// rows. A kind without rows writes nothing and does not count as a failure, which matters because
// writeCsvFile returns false for an empty table.
bool CsvExport::exportCalibrationResults(const vex::ReportData& data, const QString& base) {
    phRows.clear();
    // Without this reset an earlier export with more buffer points would widen the header of this
    // one.
    phBufferPoints = 0;
    o2Header.clear();
    o2Rows.clear();
    condHeader.clear();
    condRows.clear();
    turbidityRows.clear();
    // Each call also replaces the current builder. The numbers in a row follow the settings of
    // their own calibration, while the files written below take the separator of the last one
    // added.
    for (const auto& calibration : data.calibrationResults) addCalibrationRow(calibration);

    const QString extension = utf8(constants::REPORT_FILE_EXTENSION_CSV);
    // Results are combined with &=, so a file that fails does not keep the later kinds from being
    // written.
    bool result = true;
    if (!phRows.isEmpty()) {
        // The width is known only after every pH row has been gathered. With calibrations of two
        // and five points the header covers at least five, and padTo ends the shorter row in empty
        // cells so that all lines have the same columns.
        const CsvRow header = phCalibrationHeader(std::max(phBufferPoints, constants::CSV_PH_MIN_BUFFER_POINTS));
        padTo(phRows, header.size());
        result &= writeCalibrationFile(base + utf8(constants::CSV_PH_CALIBRATION_FILE_SUFFIX) + extension, header,
                                       phRows, "CsvExport: Failed to write pH calibration CSV");
    }
    if (!o2Rows.isEmpty())
        result &= writeCalibrationFile(base + utf8(constants::CSV_O2_CALIBRATION_FILE_SUFFIX) + extension, o2Header,
                                       o2Rows, "CsvExport: Failed to write O2 calibration CSV");
    if (!condRows.isEmpty())
        result &= writeCalibrationFile(base + utf8(constants::CSV_COND_CALIBRATION_FILE_SUFFIX) + extension,
                                       condHeader, condRows, "CsvExport: Failed to write Cond calibration CSV");
    if (!turbidityRows.isEmpty())
        result &= writeCalibrationFile(base + utf8(constants::CSV_TURB_CALIBRATION_FILE_SUFFIX) + extension,
                                       constants::CSV_HEADER_TURB_CALIBRATION, turbidityRows,
                                       "CsvExport: Failed to write turbidity calibration CSV");
    phRows.clear();
    o2Header.clear();
    o2Rows.clear();
    condHeader.clear();
    condRows.clear();
    turbidityRows.clear();
    return result;
}

// Names the calibration kind in the log, in addition to what writeCsvFile has logged about the
// cause.
bool CsvExport::writeCalibrationFile(const QString& path, const CsvRow& header, const CsvRows& rows,
                                     const char* failure) {
    if (writeCsvFile(path, header, rows)) return true;
    logging::logError() << failure;
    return false;
}

// The settings must be chosen before the row is built, because the row functions format their
// numbers through the current builder. A calibration of any other type adds no row and is no
// error.
void CsvExport::addCalibrationRow(const calpb::CalibrationResult& calibration) {
    useSettingsOf(calibration.csv_export());
    switch (calibration.calib_type()) {
    case calpb::kPh: addPhCalibrationRow(calibration); break;
    case calpb::kLyr: addO2CalibrationRow(calibration); break;
    case calpb::kCond: addCondCalibrationRow(calibration); break;
    case calpb::kTurbidity: addTurbidityCalibrationRow(calibration); break;
    default: break;
    }
}

// Looks up the stored settings of the calibrated device by its id. Without a store, or when the
// answer holds no settings of the wanted type, the result is a default message, and the cells
// taken from it come out empty.
template <typename Settings>
Settings CsvExport::sensorSettingsOf(const calpb::CalibrationResult& calibration, bool warnWithoutStore) const {
    Settings settings;
    if (!sensorSettingStore) {
        if (warnWithoutStore)
            logging::logWarning() << "CsvExport: db sensor setting interface is null; skipping sensor setting lookup";
        return settings;
    }
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(calibration.device_id());
    settingpb::SensorSettingResponse response;
    sensorSettingStore->GetSettingOfSpecificKnownSensor(id, &response);
    (void)response.sensor_setting_payload().sensor_setting().UnpackTo(&settings);
    return settings;
}

// These six cells open the rows of all four kinds, so a change of their order moves columns in all
// four files.
template <typename Settings>
CsvRow CsvExport::commonCells(const calpb::CalibrationResult& c, const Settings& s, const QString& deviceSerial,
                              const QString& dateTime) const {
    // Name and serial number are chosen together, so that both describe the same sensor: if the
    // calibration has a name but no serial number, the serial cell stays empty and is not filled
    // from the settings.
    const bool named = !c.device_name().empty();
    return {deviceSerial,
            named ? utf8(c.device_name()) : utf8(s.sensor_name()),
            utf8(s.sensor_setting_info().model()),
            named ? utf8(c.device_serial()) : utf8(s.sensor_setting_info().serial_no()),
            dateTime,
            utf8(c.username())};
}

CsvRow CsvExport::phCalibrationHeader(int bufferPoints) const {
    CsvRow header = constants::CSV_HEADER_PH_CALIBRATION;
    const QString unit = utf8(constants::reportTemperatureUnitText(fahrenheit));
    // Chained arg calls fill the lowest-numbered marker first, so the point number goes into the
    // lower marker and the unit into the next one.
    for (int n = 1; n <= bufferPoints; ++n)
        for (const QString& cell : constants::CSV_HEADER_PH_BUFFER_POINT) header << QString(cell).arg(n).arg(unit);
    return header;
}

// The header names the unit that addCondCalibrationRow converts to; both read the same fahrenheit
// flag, which run sets.
CsvRow CsvExport::condCalibrationHeader() const {
    CsvRow header = constants::CSV_HEADER_COND_CALIBRATION;
    const QString unit = utf8(constants::reportTemperatureUnitText(fahrenheit));
    for (const QString& cell : constants::CSV_HEADER_COND_TEMPERATURES) header << withUnit(cell, unit);
    return header;
}

void CsvExport::addPhCalibrationRow(const calpb::CalibrationResult& c) {
    const auto p = payloadOf<proto::korvane::ds::phcal::PhCalibrationResultInfo>(c).payload();
    const auto s = sensorSettingsOf<settingpb::SensorSettingsPh>(c, true);
    // Stays empty for a default calibration. Otherwise bhmkactive decides whether the quality
    // number is rated directly or first mapped to a standard quality.
    QString quality;
    if (!p.bdefault())
        quality = p.bhmkactive() ? numberRatingText(p.nquality())
                                 : standardRatingText(su::phQualityToStandardQuality(p.nquality()));
    // The helpers take and return text, so the values pass through six decimals (58.2 goes in as
    // "58.200000") and are rounded again for the cell. std::stod throws on text that does not
    // begin with a number, and exportReport turns that into a failed export.
    const double slopePercent = reread(su::slopeToPercentOfNernst(std::to_string(p.dslope())));
    const double zeroPoint = reread(su::calcPhZeroPoint(std::to_string(p.doffset()), std::to_string(p.dslope())));
    CsvRow row = commonCells(c, s, utf8(p.device().serial_no()), utcTimeText(c.header().createdatts()));
    row << quality << utf8(p.comment()) << format(fixedText(1, slopePercent)) << format(fixedText(1, p.dslope()))
        << format(fixedText(2, zeroPoint)) << format(fixedText(1, p.doffset()))
        << (p.bhmkcal() ? constants::CSV_HMK_ON : constants::CSV_HMK_OFF);
    // Each measurement adds three cells, in the order in which phCalibrationHeader repeats its
    // point columns.
    for (const auto& m : p.measurements()) {
        // The mark is added after formatting, so that the formatter sees the number alone.
        QString temperature = format(temperatureText(m.dtemperature(), 1));
        if (p.ismanualtemperaturecomp()) temperature += QChar(u' ') + constants::MANUAL_TEMPERATURE_MARK;
        row << format(QString::number(m.drefphvalue(), 'f', 3)) << format(QString::number(m.drawvalue(), 'f', 1))
            << temperature;
    }
    // Keeps the largest point count of all pH rows, from which the shared header is sized later.
    phBufferPoints = std::max(phBufferPoints, p.measurements_size());
    phRows << row;
}

void CsvExport::addO2CalibrationRow(const calpb::CalibrationResult& c) {
    const auto r = payloadOf<o2pb::LyrCalibrationResult>(c);
    const auto& d = r.lyr_calibration_details();
    const auto s = sensorSettingsOf<settingpb::SensorSettingsLyr>(c, true);
    o2Header = constants::CSV_HEADER_O2_CALIBRATION;

    proto::korvane::ds::common::UniqueID version;
    version.set_uuid(c.calib_setting_version_id());
    o2pb::O2CalibrationSettingResponse setting;
    // The dash stays when the setting cannot be fetched or names neither of the two procedures
    // below.
    QString procedure = QStringLiteral("-");
    QString reference;
    // An empty std::function throws when called, so it is tested first. The reference value is
    // filled in for the adjust procedure only.
    if (fetchO2Setting && fetchO2Setting(version, setting)) {
        const auto& o2Setting = setting.o2calibrationsetting();
        if (o2Setting.calibprocedure() == o2pb::O2CALIB_PROCEDURE_DOSAT) procedure = constants::CSV_O2_PROCEDURE_DOSAT;
        if (o2Setting.calibprocedure() == o2pb::O2CALIB_PROCEDURE_ADJUST) {
            procedure = constants::CSV_O2_PROCEDURE_ADJUST;
            reference = format(QString::number(o2Setting.referencevalue(), 'f', 2));
        }
    } else {
        logging::logWarning() << "CsvExport: Could not fetch O2 calibration setting for procedure info";
    }
    CsvRow row = commonCells(c, s, utf8(d.calib_device_info().serial_no()), utcTimeText(c.header().createdatts()));
    row << (d.is_default() ? QString() : standardRatingText(su::o2QualityToStandardQuality(r.quality())))
        << utf8(d.comment()) << utf8(d.sensor_cap_serial()) << format(fixedText(2, d.slope())) << procedure
        << reference;
    o2Rows << row;
}

void CsvExport::addCondCalibrationRow(const calpb::CalibrationResult& c) {
    const auto p = payloadOf<proto::korvane::ds::condcal::CondCalibrationResultInfo>(c).payload();
    const auto s = sensorSettingsOf<settingpb::SensorSettingsConductivity>(c, true);
    condHeader = condCalibrationHeader();
    CsvRow row = commonCells(c, s, utf8(p.device().serial_no()), utcTimeText(c.header().createdatts()));
    // A default calibration leaves the rating, the reference temperature and the compensation
    // empty; its cell constant and standard temperature are still written.
    row << validityRatingText(p.bdefault(), p.bvalid())
        << utf8(p.comment()) << format(QString::number(p.cellconstant(), 'f', 3))
        << format(temperatureText(p.calibstandardtemp(), 1))
        << (p.bdefault() ? QString() : format(temperatureTextFromString(p.reftemperature(), 1)))
        << (p.bdefault() ? QString() : utf8(p.temperaturecompensation()));
    condRows << row;
}

// Unlike the other kinds, the first cell holds the serial number of the exporting device, which
// run has stored, and a missing settings store is not logged.
void CsvExport::addTurbidityCalibrationRow(const calpb::CalibrationResult& c) {
    const auto p = payloadOf<proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo>(c).payload();
    const auto s = sensorSettingsOf<settingpb::SensorSettingsTurbidity>(c, false);
    // Falls back to the creation time when no completion time is given. The reference stays valid
    // because p and c both outlive it.
    const std::string& time = p.completed_at().empty() ? c.header().createdatts() : p.completed_at();
    CsvRow row = commonCells(c, s, utf8(serialNumber), utcTimeText(time));
    // The point count has a cell of its own here, so the standards text is asked for without it.
    row << (p.is_default() ? QString() : standardRatingText(su::turbQualityToStandardQuality(p.quality())))
        << utf8(p.comment()) << QString::number(p.cal_points_size())
        << turbidityStandardsText(p, false, *currentBuilder->formatter());
    turbidityRows << row;
}

}  // namespace korvane::csvDataExportRowWise::qtApi
