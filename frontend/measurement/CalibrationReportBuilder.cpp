/*
 * Turns a stored calibration record into a printable table and a copy of its data, one entry in
 * each of two result lists. An add method unpacks the record's payload, writes the comment into it
 * and packs it back; finishReport then lets the matching build method fill the rows and stores
 * both entries under one file name. The build methods unpack the record again, so the comment must
 * be in it beforehand. Sensor names absent from the record are taken from the sensor settings, and
 * pH and oxygen calibration settings are read from their services by version id.
 */
#include "frontend/measurement/CalibrationReportBuilder.h"

#include "clients/O2CalibrationServiceClient.h"
#include "clients/PhCalibrationServiceClient.h"
#include "constants/ExportNames.h"
#include "constants/ResultUnits.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/measurement/ReportRows.h"
#include "frontend/sensors/SensorAdapter.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "sensors/utils/SensorUtils.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace korvane::sensor {

namespace sspb = proto::korvane::ds::sensorsetting;
namespace vex = proto::korvane::ds::measurement::vex;
using namespace reportrows;
namespace su = ::utils::SensorUtils;

namespace {

// Writes six digits after the point, so 59.16 gives "59.160000". The largest double has 309 digits
// before the point; with sign, point, six decimals and the terminator that makes 318 bytes, so 400
// never cuts a number short.
std::string printfText(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// In the calls below, mode 0 goes with a standard quality and a percent of 0, mode 1 with a
// percent and a standard quality of 0.
std::string qualityText(int mode, int standardQuality, int percent) {
    return utf8(SensorAdapter::calibrationQualityText(mode, standardQuality, percent));
}

// In translate, the T_ string is the lookup key and also what Qt returns when no translation is
// found; the readable word after it is only the disambiguation. The same holds for the T_ labels
// below.
std::string onOff(bool flag) {
    return utf8(flag ? QCoreApplication::translate("CalibrationReportBuilder", "T_on", "on")
                     : QCoreApplication::translate("CalibrationReportBuilder", "T_off", "off"));
}

proto::korvane::ds::common::UniqueID uniqueId(const std::string& uuid) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}

// A number as a standard output stream prints it: 6 significant digits, no trailing zeros.
std::string streamNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// The pointer is only stored here; the methods below dereference it, so it has to stay valid for
// as long as reports are built.
CalibrationReportBuilder::CalibrationReportBuilder(const MeasurementPdfReport* pdfReport) : report(pdfReport) {}

// Shared last step of the add methods. content is called at once, and the device details are added
// to a table that already holds the calibration's own rows. The record is packed as it stands at
// this moment, which is why the callers repack the comment first.
template <class Content>
void CalibrationReportBuilder::finishReport(Record& record, ResultsList& reportList, ResultsList& data,
                                            const std::string& title, Content content,
                                            const std::string& prefix) const {
    PrintList rows;
    rows.set_single_report_title(title);
    content(rows);
    report->addDeviceDetails(&rows);
    reportList.add_genericrequest()->mutable_data()->PackFrom(rows);
    data.add_genericrequest()->mutable_data()->PackFrom(record);
    // Windows file names cannot contain colons, so they are taken out of the timestamp. Both lists
    // get the same stem, and each call replaces the one set before: after several records the last
    // one names the files.
    const std::string stem = prefix + su::removeColons(record.header().createdatts());
    reportList.set_reportfilename(stem);
    data.set_reportfilename(stem);
}

// SensorSettings must be the message type stored for this kind of sensor, because UnpackTo fills
// it only when the packed type matches; otherwise it stays empty, and so do a name and serial
// taken from it.
template <class SensorSettings>
void CalibrationReportBuilder::addSensorInformation(const Record& record, PrintList& rows,
                                                    const std::string& parameter) const {
    addHeading(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Sensor_information",
                                                  "Sensor information"));
    std::string name = record.device_name();
    std::string serial = record.device_serial();
    // The name decides for both fields: without it the serial also comes from the settings, even
    // if the record has one, so the two share one source. With a name, nothing is fetched.
    if (name.empty()) {
        SensorSettings settings;
        report->fetchSensorSettings(record.device_id()).sensor_setting_payload().sensor_setting().UnpackTo(&settings);
        name = settings.sensor_name();
        serial = settings.sensor_setting_info().serial_no();
    }
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Sensor_name_", "Sensor name:"), name);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Serial_number_", "Serial number:"), serial);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Parameter_", "Parameter:"), parameter);
}

void CalibrationReportBuilder::addClosingRows(PrintList& rows, const std::string& time, const std::string& user,
                                              const std::string& comment) const {
    const auto [local, utc] = report->localAndUtcTime(time);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Date_and_Time_", "Date and Time:"), local,
           utc);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_User_", "User:"), user);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Comment_", "Comment:"), comment);
}

// pH

void CalibrationReportBuilder::addPhCalibrationReport(Record& record, ResultsList& reportList, ResultsList& data,
                                                      const std::string& comment) {
    // calib_data has to hold a PhCalibrationResultInfo, since the repacked message takes its
    // place. The comment replaces whatever the payload carried, even when it is empty, and after
    // the repacking it reaches both the printed rows and the exported record.
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    record.calib_data().UnpackTo(&info);
    info.mutable_payload()->set_comment(comment);
    record.mutable_calib_data()->PackFrom(info);
    // The lambda holds record by reference, which works because finishReport calls it before
    // returning. The file prefix depends on whether HMK was active in the calibration result, not
    // on the hmk flag of the setting.
    finishReport(record, reportList, data,
                 utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_pH_Calibration", "pH Calibration")),
                 [&](PrintList& rows) { buildPhContent(record, rows); },
                 info.payload().bhmkactive() ? korvane::constants::EXPORT_PREFIX_CAL_PH_HMK
                                             : korvane::constants::EXPORT_PREFIX_CAL_PH);
}

// Builds the table from the top down: sensor, settings, measured buffers, then results. The
// measured figures come from the payload, while the settings block needs the service; if that read
// fails, the block shows dashes and the other blocks are still filled.
void CalibrationReportBuilder::buildPhContent(const Record& record, PrintList& rows) const {
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    record.calib_data().UnpackTo(&info);
    const auto& payload = info.payload();
    addSensorInformation<sspb::SensorSettingsPh>(record, rows, "pH");
    addBlank(&rows);

    korvane::clients::PhCalibrationServiceClient client(korvane::utils::grpc::backendTarget());
    proto::korvane::ds::phcal::PhCalibrationSettingResponse setting;
    // Reads the setting by the version id in the record, so the report shows the version this
    // calibration names. Both the call and the status in the reply must succeed; && leaves the
    // status unread when the call fails.
    const bool settingRead =
        client.GetASpecificVersionOfPhCalibrationSetting(uniqueId(record.calib_setting_version_id()), &setting) &&
        setting.status().successfull();
    const auto& phSetting = setting.phcalibrationsetting();
    std::string bufferSet = "-";
    std::string calibrationType = "-";
    // A default calibration keeps both dashes, though its AutoCal and HMK rows are still filled if
    // the setting was read. Otherwise a calibration type of "2" becomes the %1 of the points text,
    // and a failed buffer set lookup leaves only the buffer set as a dash.
    if (!payload.bdefault() && settingRead) {
        proto::korvane::ds::common::ItemVersionUuidPair version;
        version.set_versionuuid(phSetting.buffersetuuid().versionuuid());
        proto::korvane::ds::phcal::PhBufferSetResponse buffers;
        if (client.GetASpecificVersionOfASpecificPhBufferset(version, &buffers) && buffers.status().successfull())
            bufferSet = buffers.bufferset().header().name();
        calibrationType = utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_VAR1_points", "%1 points")
                                   .arg(QString::fromStdString(phSetting.calibrationtype())));
    }
    addHeading(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Settings", "Settings"));
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_AutoCal_", "AutoCal:"),
           settingRead ? onOff(phSetting.autocal()) : "-");
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_HMK_", "HMK:"),
           settingRead ? onOff(phSetting.hmk()) : "-");
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Bufferset_", "Bufferset:"), bufferSet);
    addRow(&rows,
           QCoreApplication::translate("CalibrationReportBuilder", "T_Type_of_calibration_", "Type of calibration:"),
           calibrationType);
    addBlank(&rows);

    addHeading(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Measured_values", "Measured values"));
    int number = 0;
    // The buffer's value at its nominal temperature, as the calibration's info screen shows it.
    const auto nominal = [&](const auto& point) {
        // A reference temperature within 1e-6 of zero is taken as not given and prints as NA; 25.0
        // goes through formatTemperature. The NA text is looked up in the info controller's
        // translation context, so both places share one translation.
        const std::string at = std::fabs(point.dreftemperature()) < 1e-6
                                   ? utf8(QCoreApplication::translate("SensorCalibrationInfoController", "T_NA", "NA"))
                                   : report->formatTemperature(point.dreftemperature(), 1, false);
        return su::formatFixed(3, point.drefphvalue()) + " / " + at;
    };
    for (const auto& point : payload.measurements())
        addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_pH_buffer_VAR1", "pH buffer %1").arg(++number),
               nominal(point),
               su::formatFixed(1, point.drawvalue()) + " mV",
               report->formatTemperature(point.dtemperature(), 1, payload.ismanualtemperaturecomp()));
    addBlank(&rows);

    addHeading(&rows,
               QCoreApplication::translate("CalibrationReportBuilder", "T_Calibration_data_", "Calibration data:"));
    const std::string slope = printfText(payload.dslope());
    const double percent = QString::fromStdString(su::slopeToPercentOfNernst(slope)).toDouble();
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Slope_", "Slope:"),
           su::formatFixed(1, payload.dslope()) + " mV/pH", su::formatFixed(1, percent) + " %");
    std::string zeroPoint = "-";
    // calcPhZeroPoint can throw; the catch keeps the dash, so the offset row still shows its
    // millivolts and the report goes on.
    try {
        const double zero =
            QString::fromStdString(su::calcPhZeroPoint(printfText(payload.doffset()), slope)).toDouble();
        zeroPoint = su::formatFixed(report->reportPhDecimals(record.device_id()), zero) + " pH";
    } catch (const std::exception&) {
        // A slope or offset beyond single precision has no zero point to print.
    }
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Offset_", "Offset:"),
           su::formatFixed(1, payload.doffset()) + " mV", zeroPoint);
    // A default calibration leaves the quality empty. With HMK active, nquality is passed on as a
    // percentage; otherwise it is first mapped to a standard quality.
    std::string quality;
    if (!payload.bdefault())
        quality = payload.bhmkactive() ? qualityText(1, 0, payload.nquality())
                                       : qualityText(0, su::phQualityToStandardQuality(payload.nquality()), 0);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Quality_", "Quality:"), quality);
    addClosingRows(rows, record.header().createdatts(), record.username(), payload.comment());
}

// Oxygen and BOD probe

void CalibrationReportBuilder::addOxygenCalibrationReport(Record& record, ResultsList& reportList, ResultsList& data,
                                                          const std::string& comment) {
    // The BOD probe shares this entry and the O2 file prefix but stores another payload type. It
    // has to be told apart by calib_type before anything is unpacked, and the return keeps its
    // record from being repacked as an oxygen result below.
    if (record.calib_type() == proto::korvane::ds::calibration::kBod) {
        proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
        record.calib_data().UnpackTo(&info);
        info.mutable_payload()->set_comment(comment);
        record.mutable_calib_data()->PackFrom(info);
        finishReport(
            record, reportList, data,
            utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_BOD_Calibration", "BOD Calibration")),
            [&](PrintList& rows) { buildBodContent(record, rows); }, korvane::constants::EXPORT_PREFIX_CAL_O2);
        return;
    }
    proto::korvane::ds::o2cal::LyrCalibrationResult info;
    record.calib_data().UnpackTo(&info);
    info.mutable_lyr_calibration_details()->set_comment(comment);
    record.mutable_calib_data()->PackFrom(info);
    finishReport(record, reportList, data,
                 utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_O2_Calibration", "O2 Calibration")),
                 [&](PrintList& rows) { buildOxygenContent(record, rows); }, korvane::constants::EXPORT_PREFIX_CAL_O2);
}

namespace {

// The oxygen calibration setting the record names; false when it cannot be read.
bool readO2Setting(const std::string& versionId, proto::korvane::ds::o2cal::O2CalibrationSetting* setting) {
    korvane::clients::O2CalibrationServiceClient client(korvane::utils::grpc::backendTarget());
    proto::korvane::ds::o2cal::O2CalibrationSettingResponse response;
    const bool read = client.GetASpecificVersionOfO2CalibrationSetting(uniqueId(versionId), &response) &&
                      response.status().successfull();
    *setting = response.o2calibrationsetting();
    return read;
}

}  // namespace

// Writes the sensor block itself instead of using addSensorInformation, because the cap number
// stands between the serial number and the parameter. Name and serial follow the same rule as
// there: no name means both come from the settings.
void CalibrationReportBuilder::buildOxygenContent(const Record& record, PrintList& rows) const {
    proto::korvane::ds::o2cal::LyrCalibrationResult info;
    record.calib_data().UnpackTo(&info);
    const auto& details = info.lyr_calibration_details();
    addHeading(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Sensor_information",
                                                  "Sensor information"));
    std::string name = record.device_name();
    std::string serial = record.device_serial();
    if (name.empty()) {
        sspb::SensorSettingsLyr settings;
        report->fetchSensorSettings(record.device_id()).sensor_setting_payload().sensor_setting().UnpackTo(&settings);
        name = settings.sensor_name();
        serial = settings.sensor_setting_info().serial_no();
    }
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Sensor_name_", "Sensor name:"), name);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Serial_number_", "Serial number:"), serial);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Cap_number_", "Cap number:"),
           details.sensor_cap_serial());
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Parameter_", "Parameter:"), "O2");
    addBlank(&rows);

    proto::korvane::ds::o2cal::O2CalibrationSetting setting;
    readO2Setting(record.calib_setting_version_id(), &setting);
    addHeading(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Settings", "Settings"));
    // Two procedures have a name; any other value prints as a dash. The reference value row below
    // appears only for the adjust procedure.
    const auto procedure = setting.calibprocedure();
    addRow(&rows,
           QCoreApplication::translate("CalibrationReportBuilder", "T_Calibration_procedure_", "Calibration procedure:"),
           procedure == proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_DOSAT    ? "DO Sat"
           : procedure == proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_ADJUST ? "DO Adjust"
                                                                                : "-");
    if (procedure == proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_ADJUST)
        addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Reference_value_", "Reference value:"),
               su::formatFixed(1, setting.referencevalue()));
    addBlank(&rows);

    addHeading(&rows,
               QCoreApplication::translate("CalibrationReportBuilder", "T_Calibration_data", "Calibration data:"));
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Slope_", "Slope:"),
           su::formatFixed(2, details.slope()));
    // The temperature is the first mode of the second parameter of the first measurement. The
    // three size tests run from the outside in, because indexing a repeated field past its end is
    // not allowed; if one of them fails, 0.0 is formatted instead.
    std::string temperature = "0.0";
    if (details.measurements_size() > 0 && details.measurements(0).parameters_size() > 1 &&
        details.measurements(0).parameters(1).parameter_modes_size() > 0)
        temperature = su::formatFixed(3, details.measurements(0).parameters(1).parameter_modes(0).value());
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Temp_", "Temp:"),
           report->formatTemperature(QString::fromStdString(temperature).toDouble(), 1, false));
    const std::string quality =
        details.is_default() ? std::string()
                             : qualityText(0, su::o2QualityToStandardQuality(static_cast<int>(info.quality())), 0);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Quality_", "Quality:"), quality);
    addClosingRows(rows, record.header().createdatts(), record.username(), details.comment());
}

void CalibrationReportBuilder::buildBodContent(const Record& record, PrintList& rows) const {
    proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
    record.calib_data().UnpackTo(&info);
    const auto& payload = info.payload();
    addSensorInformation<sspb::SensorSettingsBod>(record, rows, "O2");
    addBlank(&rows);

    proto::korvane::ds::o2cal::O2CalibrationSetting setting;
    // The procedure row is a fixed text, so the setting serves only as a fallback for zero
    // calibration. has_zero_cal tells an explicit false from a missing value: a result that says
    // false prints as off even if the setting says true. A missing value takes the setting's flag,
    // or a dash if the setting was not read.
    const bool settingRead = readO2Setting(record.calib_setting_version_id(), &setting);
    addHeading(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Settings", "Settings"));
    addRow(&rows,
           QCoreApplication::translate("CalibrationReportBuilder", "T_Calibration_procedure_", "Calibration procedure:"),
           "DO Sat");
    // The point the result names, else the one its setting asked for.
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Zero_Calibration_", "Zero Calibration:"),
           payload.has_zero_cal() ? onOff(payload.zero_cal()) : settingRead ? onOff(setting.zero_cal()) : "-");
    addBlank(&rows);

    addHeading(&rows,
               QCoreApplication::translate("CalibrationReportBuilder", "T_Calibration_data", "Calibration data:"));
    // The probe's factory calibration counts as valid.
    const std::string quality = payload.bdefault() || payload.bvalid() ? "+++" : "---";
    // The payload says only valid or not valid, so the text is one of two fixed marks and
    // qualityText is not used.
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Quality_", "Quality:"), quality);
    addClosingRows(rows, record.header().createdatts(), record.username(), payload.comment());
}

// Conductivity and turbidity

void CalibrationReportBuilder::addConductivityCalibrationReport(Record& record, ResultsList& reportList,
                                                                ResultsList& data, const std::string& comment) {
    // The same order as for pH: unpack, set the comment, repack, and only then finishReport, since
    // buildConductivityContent reads the comment from the record and not from this info.
    proto::korvane::ds::condcal::CondCalibrationResultInfo info;
    record.calib_data().UnpackTo(&info);
    info.mutable_payload()->set_comment(comment);
    record.mutable_calib_data()->PackFrom(info);
    finishReport(record, reportList, data,
                 utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_Conductivity_Calibration",
                                                  "Conductivity Calibration")),
                 [&](PrintList& rows) { buildConductivityContent(record, rows); },
                 korvane::constants::EXPORT_PREFIX_CAL_COND);
}

void CalibrationReportBuilder::buildConductivityContent(const Record& record, PrintList& rows) const {
    proto::korvane::ds::condcal::CondCalibrationResultInfo info;
    record.calib_data().UnpackTo(&info);
    const auto& payload = info.payload();
    // For a default calibration the settings and the measured row become dashes and the quality
    // stays empty; the cell constant is still printed with its number.
    const bool byDefault = payload.bdefault();
    // Format 'g' with six digits drops trailing zeros: 1413.0 becomes "1413", 0.0841 stays as it
    // is, and 1234567 would turn into "1.23457e+06". The unit follows after a space.
    const std::string standard =
        utf8(QString::number(payload.calibstandard(), 'g', 6)) + " " + payload.calibstandardunit();
    const std::string cellConstant = su::formatFixed(3, payload.cellconstant());
    addSensorInformation<sspb::SensorSettingsConductivity>(
        record, rows, utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_Conductivity", "Conductivity")));
    addBlank(&rows);

    addHeading(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Settings", "Settings"));
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Auto_Cal_", "Auto Cal:"),
           byDefault ? "-" : onOff(payload.bautocal()));
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Standard_", "Standard:"),
           byDefault ? "-" : standard);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Reference_temp_", "Reference temp:"),
           byDefault ? "-" : report->formatTemperatureText(payload.reftemperature(), 1, false));
    // The names are matched exactly, case included. "None" prints as the translated off, and a
    // name not listed here leaves the value empty instead of a dash, which stands for a default
    // calibration.
    std::string compensation;
    if (byDefault) compensation = "-";
    else if (payload.temperaturecompensation() == "Linear")
        compensation = utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_Lin", "Lin"));
    else if (payload.temperaturecompensation() == "None") compensation = onOff(false);
    else if (payload.temperaturecompensation() == "Non-linear")
        compensation = utf8(QCoreApplication::translate("CalibrationReportBuilder", "nLF", "nLF"));
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Temperature_comp_", "Temperature comp:"),
           compensation);
    addBlank(&rows);

    addHeading(&rows,
               QCoreApplication::translate("CalibrationReportBuilder", "T_Measured_values_", "Measured values:"));
    if (byDefault)
        addRow(&rows, std::string("-"));
    else
        addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Standard_", "Standard:"), standard,
               cellConstant, report->formatTemperature(payload.calibstandardtemp(), 1, false));
    addBlank(&rows);

    addHeading(&rows,
               QCoreApplication::translate("CalibrationReportBuilder", "T_Calibration_data_", "Calibration data:"));
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Cell_constant_", "Cell constant:"),
           cellConstant + " " + utf8(korvane::constants::CELL_CONSTANT_UNIT));
    // The payload says only valid or not, while the mapping takes a number, so valid goes in as 3
    // and not valid as 0.
    const std::string quality =
        byDefault ? std::string() : qualityText(0, su::condQualityToStandardQuality(payload.bvalid() ? 3 : 0), 0);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Quality_", "Quality:"), quality);
    addClosingRows(rows, record.header().createdatts(), record.username(), payload.comment());
}

void CalibrationReportBuilder::addTurbidityCalibrationReport(Record& record, ResultsList& reportList,
                                                             ResultsList& data, const std::string& comment) {
    vex::TurbidityCalibrationResultInfo info;
    record.calib_data().UnpackTo(&info);
    info.mutable_payload()->set_comment(comment);
    record.mutable_calib_data()->PackFrom(info);
    finishReport(record, reportList, data,
                 utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_Turbidity_Calibration",
                                                  "Turbidity Calibration")),
                 [&](PrintList& rows) { buildTurbidityContent(record, rows); },
                 korvane::constants::EXPORT_PREFIX_CAL_TURB);
}

void CalibrationReportBuilder::buildTurbidityContent(const Record& record, PrintList& rows) const {
    vex::TurbidityCalibrationResultInfo info;
    record.calib_data().UnpackTo(&info);
    const auto& payload = info.payload();
    addHeading(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Sensor_information",
                                                  "Sensor information"));
    // Fetched even when the record names the device, since the model row is taken from the
    // settings in both cases.
    sspb::SensorSettingsTurbidity settings;
    report->fetchSensorSettings(record.device_id()).sensor_setting_payload().sensor_setting().UnpackTo(&settings);
    // One test on the name picks the source of both name and serial, so a record with a name but
    // no serial prints an empty serial.
    const bool fromSettings = record.device_name().empty();
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Sensor_name_", "Sensor name:"),
           fromSettings ? settings.sensor_name() : record.device_name());
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Sensor_model_", "Sensor model:"),
           settings.sensor_setting_info().model());
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Serial_number_", "Serial number:"),
           fromSettings ? settings.sensor_setting_info().serial_no() : record.device_serial());
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Parameter_", "Parameter:"),
           utf8(QCoreApplication::translate("CalibrationReportBuilder", "T_Turbidity", "Turbidity")));
    addBlank(&rows);

    addHeading(&rows,
               QCoreApplication::translate("CalibrationReportBuilder", "T_Calibration_data_", "Calibration data:"));
    // The factory line comes in addition to the rows below: a default calibration without points
    // prints it and then a count of 0.
    if (payload.is_default())
        addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Factory_calibration",
                                                  "Factory calibration"));
    // The label uses the point's own cal_point, not its position in the list. With a cal_point of
    // 2 and a standard of 100.0, the %1 becomes 2 and the value prints as "100 FNU".
    for (const auto& point : payload.cal_points())
        addRow(&rows,
               QCoreApplication::translate("CalibrationReportBuilder", "T_Standard_VAR1_", "Standard %1:")
                   .arg(point.cal_point()),
               streamNumber(point.standard_in_ntu()) + " FNU");
    addRow(&rows,
           QCoreApplication::translate("CalibrationReportBuilder", "T_Calibration_points_", "Calibration points:"),
           std::to_string(payload.cal_points_size()));
    const std::string quality =
        payload.is_default() ? std::string() : qualityText(0, su::turbQualityToStandardQuality(payload.quality()), 0);
    addRow(&rows, QCoreApplication::translate("CalibrationReportBuilder", "T_Quality_", "Quality:"), quality);
    // The two fallbacks run in opposite directions: the time prefers the payload's completed_at
    // over the record's creation time, while the user name prefers the record over the payload.
    // The file name is still built from the creation time, so it can differ from the time printed
    // here.
    addClosingRows(rows, payload.completed_at().empty() ? record.header().createdatts() : payload.completed_at(),
                   record.username().empty() ? payload.user_name() : record.username(), payload.comment());
}

}  // namespace korvane::sensor
