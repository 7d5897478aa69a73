/*
 * Turns stored measurements and calibrations into report data: rows of labels and values for the
 * PDF, and the packed records for CSV and JSON. printHistoricalMeasurementReport walks a history
 * list and, by the packed type of an entry, goes to a CalibrationReportBuilder, to the
 * logSessionReport callback or to addGeneralMeasurementReport. That last method fills a list of
 * measured values and a list of sensor data, into which the block for the sensor type writes the
 * calibration stored with the result. Date settings, pH decimals and calibration records are
 * fetched from the backend during the build. The two controllers are optional; without them stored
 * times and Celsius values are printed as they are.
 */
#include "frontend/measurement/MeasurementPdfReport.h"

#include "clients/ApplicationSettingsServiceClient.h"
#include "constants/ExportNames.h"
#include "constants/ResultUnits.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/constants/CoreNames.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/services/StoredTime.h"
#include "frontend/measurement/CalibrationReportBuilder.h"
#include "frontend/measurement/ReportRows.h"
#include "frontend/methodeditor/DeviceChannelRegistry.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/settings/PhDecimalPlaces.h"
#include "frontend/sensors/settings/SensorSettingConversions.h"
#include "helpers/ReportedValues.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "logging/Logger.h"
#include "sensors/utils/MeasuringRangeCheck.h"
#include "sensors/utils/SensorUtils.h"
#include "utils/ProtoJsonReader.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace korvane::sensor {

namespace mpb = proto::korvane::ds::measurement;
namespace cal = proto::korvane::ds::calibration;
using namespace reportrows;
using korvane::logging::logError;
using korvane::logging::logWarning;
namespace su = ::utils::SensorUtils;

namespace {

// Gives fixed notation with six decimals, so -58.5 becomes "-58.500000". The largest double needs
// 309 digits before the point; with sign, point, decimals and terminator that is 317 characters,
// so 400 hold any value.
std::string printfText(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The block's calibration message: from the JSON text when there is one, else the record.
// Nothing, logged, for a JSON text that does not read.
template <class Message>
std::optional<Message> blockCalibration(const mpb::Result& result) {
    Message message;
    const auto& calibration = result.calibrationresult();
    // Only the JSON branch can end in nothing. A result without JSON text gives a message in any
    // case, so the callers' test for a missing calibration means "JSON present but unreadable".
    if (calibration.jsoncalibresult().empty()) {
        calibration.calibrationdata().calib_data().UnpackTo(&message);
        return message;
    }
    if (const auto read = korvane::utils::readProtoJson(calibration.jsoncalibresult(), message); !read) {
        logWarning() << "MeasurementPdfReport: the stored calibration of a " << result.sensortype()
                     << " result does not read: " << read.why;
        return std::nullopt;
    }
    return message;
}

// The callers use it in two ways: mode 1 with a percentage and 0 as standard quality, or mode 0
// with a standard quality and 0 as percentage.
std::string qualityText(int mode, int standardQuality, int percent) {
    return utf8(SensorAdapter::calibrationQualityText(mode, standardQuality, percent));
}

// The comment stored in a calibration record's type-specific payload.
std::string storedCalibrationComment(const cal::CalibrationResult& record) {
    const auto& data = record.calib_data();
    // The type field decides which message the payload is unpacked into, so a new calibration type
    // needs its own case here. Without one it falls to the default and its report is built with an
    // empty comment.
    switch (record.calib_type()) {
        case cal::kPh: {
            proto::korvane::ds::phcal::PhCalibrationResultInfo info;
            data.UnpackTo(&info);
            return info.payload().comment();
        }
        // Unlike its neighbours, this record keeps the comment under the calibration details, not
        // under a payload.
        case cal::kLyr: {
            proto::korvane::ds::o2cal::LyrCalibrationResult info;
            data.UnpackTo(&info);
            return info.lyr_calibration_details().comment();
        }
        case cal::kBod: {
            proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
            data.UnpackTo(&info);
            return info.payload().comment();
        }
        case cal::kCond: {
            proto::korvane::ds::condcal::CondCalibrationResultInfo info;
            data.UnpackTo(&info);
            return info.payload().comment();
        }
        case cal::kTurbidity: {
            proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo info;
            data.UnpackTo(&info);
            return info.payload().comment();
        }
        default: return {};
    }
}

proto::korvane::ds::common::UniqueID uniqueId(const std::string& uuid) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}

// Copies the requests and nothing else. A report file name set on the source list is not carried
// over, so the caller has to set the name on the target itself.
void appendAll(const mpb::ResultsList& from, mpb::ResultsList& to) {
    for (const auto& request : from.genericrequest()) *to.add_genericrequest() = request;
}

}  // namespace

// Either controller may be null. The methods here test the pointer before using it and fall back
// to the unconverted value.
MeasurementPdfReport::MeasurementPdfReport(DateTimeController* dateTimeController,
                                           TemperatureController* temperatureController, QObject* parent)
    : QObject(parent), dateTime(dateTimeController), temperature(temperatureController) {}

MeasurementPdfReport::~MeasurementPdfReport() = default;

// The fallback has to agree with formatTemperature: without a controller the value there stays in
// Celsius, so the unit must read °C.
std::string MeasurementPdfReport::temperatureUnitText() const {
    const QString unit = temperature ? temperature->temperatureUnit() : QString();
    return unit.isEmpty() ? std::string("°C") : utf8(unit);
}

// Takes Celsius and converts before rounding, so the decimals apply to the displayed unit. The
// marker for a manually entered temperature goes behind the unit.
std::string MeasurementPdfReport::formatTemperature(double celsius, int decimals, bool manual) const {
    const double value = temperature ? temperature->temperatureValue(celsius) : celsius;
    std::string text = su::formatFixed(decimals, value) + " " + temperatureUnitText();
    if (manual) text += " " + manualMarker;
    return text;
}

std::string MeasurementPdfReport::formatTemperatureText(const std::string& text, int decimals, bool manual) const {
    bool ok = false;
    const double value = QString::fromStdString(text).toDouble(&ok);
    return ok ? formatTemperature(value, decimals, manual) : text;
}

// Sets the footer captions only, in the language of the installed translator; the values that
// belong to them are not filled in here.
void MeasurementPdfReport::addDeviceDetails(PrintList* list) const {
    list->set_footer_device_details(utf8(QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Device_details", "Device details")));
    list->set_footer_type(utf8(QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Type", "Type")));
    list->set_footer_serial_number(utf8(QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Serial_number", "Serial number")));
    list->set_footer_software_version(utf8(QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Software_version", "Software version")));
}

// Builds the settings for isoDateTimeToLocalString except for the time itself, which
// localAndUtcTime adds. The object is new on each call, so the caller may write to it.
std::shared_ptr<korvane::utils::DateTime::LocalDateTimeSettings> MeasurementPdfReport::fetchDateTimeSettings() const {
    using Settings = korvane::utils::DateTime::LocalDateTimeSettings;
    auto settings = std::make_shared<Settings>();
    settings->dateFormat = 2;
    settings->timeFormat = 0;
    // A reply of this call only: two export jobs may build reports at once.
    proto::korvane::ds::appsettings::DateTimeSettingsResponse reply;
    korvane::clients::ApplicationSettingsServiceClient client(korvane::utils::grpc::backendTarget());
    client.GetDateTimeSettings(&reply);
    const auto& stored = reply.datetimesettings();
    // std::stoi throws on text that does not start with a number or is out of range. Empty text is
    // caught beforehand and means date format 2 and a 12-hour clock, so an empty reply gives the
    // same formats as the defaults above.
    try {
        const int dateFormat = stored.dateformat().empty() ? 2 : std::stoi(stored.dateformat());
        const int hourFormat = stored.timeformat().empty() ? 12 : std::stoi(stored.timeformat());
        settings->timeZone = stored.timezone();
        settings->daylightSavingTime = stored.daylightsavingtime();
        settings->dateFormat = dateFormat;
        // The stored text is the number of hours, the setting a flag: "12" gives 0, "24" and any
        // other number give 1.
        settings->timeFormat = hourFormat == 12 ? 0 : 1;
    } catch (const std::exception& error) {
        logError() << "MeasurementPdfReport::fetchDateTimeSettings error " << error.what() << "!";
        // A fresh object, so nothing from the reply survives a format that does not parse, the
        // time zone included. The braces fill the fields in declaration order; reordering the
        // struct changes what this line means.
        return std::make_shared<Settings>(Settings{{}, {}, false, 2, 0, false});
    }
    return settings;
}

proto::korvane::ds::sensorsetting::SensorSettingResponse
MeasurementPdfReport::fetchSensorSettings(const std::string& sensorUuid) const {
    proto::korvane::ds::sensorsetting::SensorSettingResponse response;
    SensorSettingsSerivceClient client(korvane::utils::grpc::backendTarget());
    client.GetSettingOfSpecificKnownSensor(uniqueId(sensorUuid), &response);
    return response;
}

// Asks the backend on each call for the sensor's setting. Only 1 and 3 are taken over; any other
// answer, such as 0 or 4, gives 2 decimals.
int MeasurementPdfReport::reportPhDecimals(const std::string& sensorUuid) const {
    SensorSettingsSerivceClient client(korvane::utils::grpc::backendTarget());
    const int decimals = korvane::frontend::sensors::currentSensorPhDecimalPlaces(
        client, QString::fromStdString(sensorUuid), Q_FUNC_INFO);
    return decimals == 1 || decimals == 3 ? decimals : 2;
}

// The first text is local time for the second column of a row, the second is the same instant as
// UTC in brackets. The settings are fetched anew each time, so a result with a readable
// calibration block costs two requests: one from addMeasuredValues, one from addCommonBlockRows.
std::pair<std::string, std::string> MeasurementPdfReport::localAndUtcTime(const std::string& isoTime) const {
    auto settings = fetchDateTimeSettings();
    settings->dateTime = isoTime;
    return {korvane::utils::isoDateTimeToLocalString(settings), "(" + korvane::utils::formatIsoTimestampAsUtc(isoTime) + ")"};
}

// Expects the copy prepared by addGeneralMeasurementReport: the mode is already the display name,
// and start and end are already local time if there is a controller. It appends to both lists, so
// several results follow one another in the same lists.
void MeasurementPdfReport::addMeasuredValues(const mpb::MeasurementResults& results, const Result& result,
                                             PrintList* measured, PrintList* sensorData) const {
    // Empty when the result has no temperature to report. The row is then still printed, with the
    // placeholder text in place of number and unit.
    const auto celsius = korvane::vex::reportedTemperature(result.measuredtemperature());
    addRow(measured, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Measured_value_", "Measured value:"),
           result.measuredvalue() + " " + utf8(korvane::constants::resultUnit(QString::fromStdString(result.measuredmode()), QString::fromStdString(result.measuredunit()))));
    // A row of its own: the label column is wide enough for the label in every language.
    addRow(measured, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Measured_temp_", "Measured temp:"),
           celsius ? formatTemperature(*celsius, 1, result.ismanualtemperaturecomp()) : korvane::vex::NO_REPORTED_VALUE);
    addRow(measured, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Measure_start", "Measure start:"), result.autoreadstarttime());
    addRow(measured, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Measure_end", "Measure end:"), result.autoreadendtime());
    const std::string mode =
        utf8(korvane::frontend::sensors::conversions::translatedModeLabel(QString::fromStdString(result.measuredmode())));
    // The label goes into both lists, so that a reader can match a sensor data block to its
    // measured values when a report covers several channels.
    const std::string channel = utf8(korvane::tessaro::frontend::methodeditor::DeviceChannelRegistry::channelDisplayLabel(
        QString::fromStdString(result.sensorslot())));
    addRow(measured, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Measuring_mode_", "Measuring mode:"), mode);
    addRow(measured, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Used_channel_", "Used channel:"), channel);
    const auto [local, utc] = localAndUtcTime(korvane::vex::measuredAt(results, result));
    addRow(measured, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Time_Date_", "Time/Date:"), local, utc);
    addRow(measured, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_User_", "User:"), results.username());
    // Closes the group of this result. The sensor data rows below get no blank row here, because
    // the type-specific block that follows adds its rows to the same group and closes it.
    addBlank(measured);

    addRow(sensorData, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Used_channel_", "Used channel:"), channel);
    addRow(sensorData, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Sensor_name_", "Sensor name:"), result.sensorname());
    addRow(sensorData, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Serial_number_", "Serial number:"), result.serialnumber());
}

// Adds one measurement to the lists. The method named by ourSourMethod yields a JSON request only;
// the others yield a PDF and a CSV request and leave the JSON list alone.
void MeasurementPdfReport::addGeneralMeasurementReport(const mpb::MeasurementResults& results, ResultsList& pdf,
                                                       ResultsList& csv, ResultsList& json) {
    PrintList report;
    report.set_single_report_title(utf8(QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_General_measurement", "General measurement")));
    // Two side lists, because one pass over the results fills both while the report prints all
    // measured values before the first sensor data.
    PrintList measured;
    PrintList sensorData;
    const bool ourSour = results.methodname() == ourSourMethod;
    // The latest readable end time by instant; unreadable ones take no part.
    QDateTime latest;
    // Stays empty when no end time is readable; the file name then ends with the underscore after
    // the title.
    QString latestText;
    for (const auto& stored : results.result()) {
        // A copy, since times and mode are overwritten with display text below. The CSV and JSON
        // requests are packed from the untouched results and keep the stored values.
        Result result = stored;
        // Must be read before the end time is replaced by its local text further down. Comparing
        // instants instead of texts matters with mixed offsets: 10:00+02:00 is earlier than
        // 09:00Z, although its text sorts later.
        const QDateTime instant = korvane::frontend::storedTimeInstant(QString::fromStdString(result.autoreadendtime()));
        if (instant.isValid() && (!latest.isValid() || instant > latest)) {
            latest = instant;
            latestText = korvane::utils::utcIsoDateTime(instant);
        }
        if (dateTime) {
            result.set_autoreadstarttime(
                utf8(dateTime->isoDateTimeToLocalTime(QString::fromStdString(result.autoreadstarttime()), true, false)));
            result.set_autoreadendtime(
                utf8(dateTime->isoDateTimeToLocalTime(QString::fromStdString(result.autoreadendtime()), true, false)));
        }
        result.set_measuredmode(su::modeDisplayNameFromName(result.measuredmode()));
        // Placed after the search for the latest end time, because the JSON file name needs it
        // too; only the rows are skipped.
        if (ourSour) continue;
        addMeasuredValues(results, result, &measured, &sensorData);
        const std::string& type = result.sensortype();
        // A sensor type outside this chain gets just the channel, name and serial number rows
        // already added.
        if (type == phType) addPhSensorBlock(result, &sensorData);
        else if (type == lyrType) addOxygenSensorBlock(result, &sensorData);
        else if (type == ralvixType) addBodSensorBlock(result, &sensorData);
        else if (type == condType) addConductivitySensorBlock(result, &sensorData);
        else if (type == turbType) addTurbiditySensorBlock(result, &sensorData);
    }
    // Named in every language alike, as the other exports are: the untranslated title.
    const std::string stem = korvane::frontend::constants::GENERAL_MEASUREMENT_TITLE + "_" + su::removeColons(utf8(latestText));

    // Leaves before anything is put into the PDF and CSV lists, so their requests and file names
    // stay as the caller passed them.
    if (ourSour) {
        json.add_genericrequest()->mutable_data()->PackFrom(results);
        json.set_reportfilename(stem);
        return;
    }
    addHeading(&report, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Measurment_results", "Measurement results"));
    addRow(&report, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Sample_ID_", "Sample ID:"), results.sample_id());
    for (const auto& row : measured.standard_columns()) *report.add_standard_columns() = row;
    addRow(&report, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Comment_", "Comment:"), results.comment());
    addBlank(&report);
    addHeading(&report, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Sensor_data", "Sensor data"));
    const int rows = sensorData.standard_columns_size();
    // Copies the sensor rows without the blank one at the very end, since the footer follows. With
    // two pH sensors the blank row after the first block stays as a separator and the one after
    // the second is dropped. With no rows the loop does not run.
    for (int i = 0; i < rows; ++i) {
        const auto& row = sensorData.standard_columns(i);
        if (i == rows - 1 && row.column_one().empty()) break;
        *report.add_standard_columns() = row;
    }
    addDeviceDetails(&report);
    // The two requests carry different messages: the PDF gets the finished rows, the CSV the
    // measurement record itself, with the separators its caller set.
    pdf.add_genericrequest()->mutable_data()->PackFrom(report);
    csv.add_genericrequest()->mutable_data()->PackFrom(results);
    pdf.set_reportfilename(stem);
    csv.set_reportfilename(stem);
}

// Appends the reports for a mixed history to the given lists. The result is false only when a
// calibration record could not be fetched again; an entry of unknown type or a log session without
// a callback is logged and leaves it true.
bool MeasurementPdfReport::printHistoricalMeasurementReport(const ResultsList& history, ResultsList& pdf,
                                                            ResultsList& csv, ResultsList& json,
                                                            const QString& separator, const QString& decimalPoint) {
    VexMeasurementResultsServiceClient results(korvane::utils::grpc::backendTarget());
    SensorSettingsSerivceClient settings(korvane::utils::grpc::backendTarget());
    // The reports are gathered in lists of their own. addGeneralMeasurementReport sets a file name
    // for a single measurement, and that name stays behind on these parts when the requests are
    // appended at the end.
    ResultsList pdfPart;
    ResultsList csvPart;
    ResultsList jsonPart;
    bool complete = true;
    bool lastWasCalibration = false;
    for (const auto& request : history.genericrequest()) {
        const auto& data = request.data();
        if (data.Is<cal::CalibrationResult>()) {
            cal::CalibrationResult entry;
            data.UnpackTo(&entry);
            proto::korvane::ds::common::GenericResponse reply;
            cal::CalibrationResult record;
            // Set before the fetch, so a calibration that is then skipped still counts as the last
            // entry when the file name is chosen.
            lastWasCalibration = true;
            // The order matters: status and data are looked at only once the call itself has
            // succeeded. A failed call, a refusal and a reply with another message type are
            // treated alike.
            if (!settings.GetASpecificCalibrationResult(uniqueId(entry.header().itemuuid()), &reply) ||
                !reply.status().successfull() || !reply.data().UnpackTo(&record)) {
                // Skipped; the other entries are still printed and the caller learns of the gap.
                logError() << "printHistoricalMeasurementReport::GetASpecificCalibrationResult error";
                complete = false;
                continue;
            }
            // The CSV format travels inside the record, so it has to be set before the builder
            // gets it.
            record.mutable_csv_export()->set_separator(utf8(separator));
            record.mutable_csv_export()->set_decimalpoint(utf8(decimalPoint));
            CalibrationReportBuilder builder(this);
            const std::string comment = storedCalibrationComment(record);
            switch (record.calib_type()) {
                case cal::kPh: builder.addPhCalibrationReport(record, pdfPart, csvPart, comment); break;
                case cal::kLyr:
                case cal::kBod: builder.addOxygenCalibrationReport(record, pdfPart, csvPart, comment); break;
                case cal::kCond: builder.addConductivityCalibrationReport(record, pdfPart, csvPart, comment); break;
                case cal::kTurbidity: builder.addTurbidityCalibrationReport(record, pdfPart, csvPart, comment); break;
                default: break;
            }
        } else if (data.Is<mpb::MeasurementResults>()) {
            mpb::MeasurementResults record;
            data.UnpackTo(&record);
            lastWasCalibration = false;
            mpb::MeasurementResultsResponse reply;
            // The entry's own texts stay where the re-read fails or is refused.
            if (results.GetASpecificMeasurementResult(uniqueId(record.header().itemuuid()), &reply) &&
                reply.status().successfull()) {
                // Only sample ID and comment are taken from the fresh copy, so later edits to them
                // show up in the print. The measured values remain those of the history entry.
                record.set_sample_id(reply.measurementresults().sample_id());
                record.set_comment(reply.measurementresults().comment());
            }
            // Tested after the re-read, so the session report sees the refreshed texts too.
            // Separator and decimal point go along as arguments here and are not written into the
            // record.
            if (!record.measurementlogsessionuuid().empty()) {
                reportLogSession(record, pdfPart, csvPart, jsonPart, separator, decimalPoint);
                continue;
            }
            // addGeneralMeasurementReport packs this record as the CSV request, so the format must
            // be in it before the call.
            record.mutable_csv_export()->set_separator(utf8(separator));
            record.mutable_csv_export()->set_decimalpoint(utf8(decimalPoint));
            addGeneralMeasurementReport(record, pdfPart, csvPart, jsonPart);
        } else {
            logWarning() << "MeasurementPdfReport: history entry of unknown type, skipped";
        }
    }
    // Whatever the lists held on entry stays in front; the new requests follow in history order.
    appendAll(pdfPart, pdf);
    appendAll(csvPart, csv);
    appendAll(jsonPart, json);
    // The last calibration or measurement entry decides the prefix: a measurement followed by a
    // calibration gives the calibration name. Entries of unknown type do not count, and an empty
    // history gives the measurement name.
    const std::string stem = korvane::constants::EXPORT_PREFIX_TOTAL +
                             (lastWasCalibration ? korvane::constants::EXPORT_PREFIX_CALIBRATION
                                                 : korvane::constants::EXPORT_PREFIX_MEASUREMENT);
    pdf.set_reportfilename(stem);
    csv.set_reportfilename(stem);
    // No choice is needed here, because the calibration reports are not given a JSON list.
    json.set_reportfilename(korvane::constants::EXPORT_PREFIX_MEASUREMENT);
    return complete;
}

// Hands one log session to the callback set from outside. Without a callback the session is left
// out with a warning and the lists stay unchanged.
void MeasurementPdfReport::reportLogSession(const mpb::MeasurementResults& entry, ResultsList& pdf, ResultsList& csv,
                                            ResultsList& json, const QString& separator, const QString& decimalPoint) {
    if (!logSessionReport) {
        logWarning() << "MeasurementPdfReport: no log-session report, session skipped";
        return;
    }
    // The callback starts with empty lists, so it cannot alter earlier reports, and a file name it
    // sets is not taken over.
    ResultsList pdfPart;
    ResultsList csvPart;
    ResultsList jsonPart;
    logSessionReport(entry, pdfPart, csvPart, jsonPart, separator, decimalPoint);
    appendAll(pdfPart, pdf);
    appendAll(csvPart, csv);
    appendAll(jsonPart, json);
}

// Reports a calibration the caller already holds, so nothing is fetched here and the comment comes
// from the caller, not from the record. The CSV format must already be in the record. A number
// without a case adds nothing to either list.
void MeasurementPdfReport::printCalibrationReport(int reportType, const CalibrationRecord& result, ResultsList& pdf,
                                                  ResultsList& csv, const QString& comment) {
    CalibrationRecord record = result;
    CalibrationReportBuilder builder(this);
    const std::string text = utf8(comment);
    switch (reportType) {
        case 2: builder.addPhCalibrationReport(record, pdf, csv, text); break;
        case 3: builder.addOxygenCalibrationReport(record, pdf, csv, text); break;
        case 4: builder.addConductivityCalibrationReport(record, pdf, csv, text); break;
        case 7: builder.addTurbidityCalibrationReport(record, pdf, csv, text); break;
        default: logWarning() << "MeasurementPdfReport: report type " << reportType << " is no calibration report";
    }
}

// The rows with which a readable block starts, whatever the sensor type. An empty quality text
// stands for a sensor on its default calibration. For a calibration not found in the database,
// "(Other Device)" takes the place of the local time, while the UTC column is still filled.
void MeasurementPdfReport::addCommonBlockRows(PrintList* list, const std::string& quality, bool foundInDb,
                                              const std::string& calibrationTime) const {
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Sensor_quality", "Sensor quality:"), quality);
    const auto [local, utc] = localAndUtcTime(calibrationTime);
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Calibration_", "Calibration:"),
           foundInDb ? local : utf8(QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Other_Device_", "(Other Device)")), utc);
}

// Takes the place of a whole block when its JSON text does not read, showing a mark made from the
// text's length. It ends with a blank row like the regular blocks, so spacing and the trimming of
// the last row work unchanged.
void MeasurementPdfReport::addUnreadableBlock(const Result& result, PrintList* list) const {
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Calibration_", "Calibration:"),
           korvane::utils::unreadableTextMark(result.calibrationresult().jsoncalibresult().size()));
    addBlank(list);
}

void MeasurementPdfReport::addPhSensorBlock(const Result& result, PrintList* list) {
    const auto calibration = blockCalibration<proto::korvane::ds::phcal::PhCalibrationResultInfo>(result);
    if (!calibration) return addUnreadableBlock(result, list);
    const auto& payload = calibration->payload();
    std::string quality;
    // A default calibration has no quality to show. Otherwise the same field is read in two ways:
    // as a percentage when bhmkactive is set, else as a grade that is first mapped to the standard
    // scale.
    if (!payload.bdefault())
        quality = payload.bhmkactive() ? qualityText(1, 0, payload.nquality())
                                       : qualityText(0, su::phQualityToStandardQuality(payload.nquality()), 0);
    addCommonBlockRows(list, quality, payload.foundindb(), payload.completedat());
    // The slope and zero point helpers work on text, so the numbers go in with six decimals and
    // the results are parsed back before rounding for print.
    const std::string slope = printfText(payload.dslope());
    const double percent = QString::fromStdString(su::slopeToPercentOfNernst(slope)).toDouble();
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Slope_", "Slope:"), su::formatFixed(1, payload.dslope()) + " mV/pH",
           su::formatFixed(1, percent) + " %");
    // The dash remains when the calculation throws. The decimals are asked for only after it has
    // succeeded, so a failed one costs no backend request.
    std::string zeroPoint = "-";
    try {
        const double zero = QString::fromStdString(su::calcPhZeroPoint(printfText(payload.doffset()), slope)).toDouble();
        zeroPoint = su::formatFixed(reportPhDecimals(result.sensoruuid()), zero) + " pH";
    } catch (const std::exception&) {
        // A slope or offset beyond single precision has no zero point to print.
    }
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Zero_point_", "Zero point:"), su::formatFixed(1, payload.doffset()) + " mV", zeroPoint);
    // Raised before use, so the first point is labelled "Buffer 1:". The points appear in stored
    // order.
    int number = 0;
    for (const auto& point : payload.measurements())
        addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Buffer_VAR1_", "Buffer %1:").arg(++number),
               "pH " + su::formatFixed(3, point.drefphvalue()));
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_User_", "User:"), payload.username());
    addBlank(list);
}

void MeasurementPdfReport::addOxygenSensorBlock(const Result& result, PrintList* list) {
    // Reads the calibration details directly, whereas storedCalibrationComment unpacks the full
    // result message that contains them. The template argument must match what is stored with a
    // measurement.
    const auto calibration = blockCalibration<proto::korvane::ds::measurement::vex::LyrCalibrationDetails>(result);
    if (!calibration) return addUnreadableBlock(result, list);
    const auto& details = *calibration;
    const std::string quality =
        details.is_default()
            ? std::string()
            : qualityText(0, su::o2QualityToStandardQuality(static_cast<int>(details.quality())), 0);
    addCommonBlockRows(list, quality, details.found_in_db(), details.ts());
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Relative_slope_", "Relative slope:"), su::formatFixed(2, details.slope()));
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_User_", "User:"), details.user_name());
    addBlank(list);
}

void MeasurementPdfReport::addBodSensorBlock(const Result& result, PrintList* list) {
    const auto calibration = blockCalibration<proto::korvane::ds::bodcal::BodCalibrationResultInfo>(result);
    if (!calibration) return addUnreadableBlock(result, list);
    const auto& payload = calibration->payload();
    // This calibration is only valid or not, so the quality is written directly as "+++" or "---"
    // and does not go through qualityText.
    const std::string quality = payload.bdefault() ? std::string() : payload.bvalid() ? "+++" : "---";
    addCommonBlockRows(list, quality, payload.foundindb(), payload.completedat());
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_User_", "User:"), payload.username());
    addBlank(list);
}

void MeasurementPdfReport::addConductivitySensorBlock(const Result& result, PrintList* list) {
    const auto calibration = blockCalibration<proto::korvane::ds::condcal::CondCalibrationResultInfo>(result);
    if (!calibration) return addUnreadableBlock(result, list);
    const auto& payload = calibration->payload();
    const std::string quality =
        payload.bdefault() ? std::string() : qualityText(0, su::condQualityToStandardQuality(payload.bvalid() ? 3 : 0), 0);
    addCommonBlockRows(list, quality, payload.foundindb(), payload.completedat());
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Cell_constant_", "Cell constant:"),
           su::formatFixed(3, payload.cellconstant()) + " " + utf8(korvane::constants::CELL_CONSTANT_UNIT));
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_User_", "User:"), payload.username());
    addBlank(list);
}

void MeasurementPdfReport::addTurbiditySensorBlock(const Result& result, PrintList* list) {
    const auto calibration = blockCalibration<proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo>(result);
    if (!calibration) return addUnreadableBlock(result, list);
    const auto& payload = calibration->payload();
    const std::string quality =
        payload.is_default() ? std::string() : qualityText(0, su::turbQualityToStandardQuality(payload.quality()), 0);
    addCommonBlockRows(list, quality, payload.found_in_db(), payload.completed_at());
    // Three outcomes: the factory text for a default calibration, the list of standards when there
    // are points, and an empty value when there are none. The row is printed in each case.
    std::string standards;
    if (payload.is_default()) {
        standards = utf8(QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Factory_calibration", "Factory calibration"));
    } else if (payload.cal_points_size() > 0) {
        QStringList values;
        // Format 'g' with six digits drops trailing zeros, so points of 0.02, 20 and 1000 print as
        // "0.02 / 20 / 1000 FNU". The stored numbers are printed without conversion; from 1000000
        // on the format changes to exponents.
        for (const auto& point : payload.cal_points()) values << QString::number(point.standard_in_ntu(), 'g', 6);
        standards = utf8(values.join(QStringLiteral(" / "))) + " FNU";
    }
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_Standards_", "Standards:"), standards);
    addRow(list, QCoreApplication::translate("korvane::sensor::MeasurementPdfReport", "T_User_", "User:"), payload.user_name());
    addBlank(list);
}

}  // namespace korvane::sensor
