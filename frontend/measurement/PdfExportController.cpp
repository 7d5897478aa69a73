/*
 * Builds the export requests for audit trails and measurement logs. A log export loads session and
 * records from the backend, packs them for CSV and JSON, and then lays out the PDF page as a list
 * of two-column rows; the method data and the sensor rows come from helpers that feed that page.
 * The audit trail takes a shorter path: its entries are rewritten, given translated report texts
 * and packed whole. The controller keeps only two borrowed helper controllers, so each export
 * stands on its own.
 */
#include "frontend/measurement/PdfExportController.h"

#include "frontend/clients/MeasurementLogServiceClient.h"
#include "frontend/core/features/audit_trail/AuditTrailTexts.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/services/StoredTime.h"
#include "frontend/measurement/LogSessionStatus.h"
#include "helpers/MeasurementLogTimeline.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/measurement/MethodTypes.h"
#include "frontend/methodeditor/DeviceChannelRegistry.h"
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"
#include "frontend/sensors/settings/SensorSettingConversions.h"
#include "helpers/MethodModuleForms.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>

using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace mpb = proto::korvane::ds::measurement;
namespace mlog = proto::korvane::ds::measurementlog;
namespace gm = proto::korvane::ds::tessaro::methodsetting;
namespace mods = proto::korvane::ds::tessaro::methodsetting::methodModules;

namespace {

std::string text(const QString& value) { return value.toStdString(); }
QString text(const std::string& value) { return QString::fromStdString(value); }

// A stored channel key as the screens name it ("Slot A"); any other text as stored.
QString shownChannel(const std::string& key) {
    return korvane::tessaro::frontend::methodeditor::DeviceChannelRegistry::channelDisplayLabel(text(key));
}

// Adds one row to the end of the page, as the other row helpers do, so the order of calls is the
// order of the rows.
void labelRow(mpb::PrintStandardColumnList& page, const QString& label, const QString& value) {
    auto* row = page.add_standard_columns();
    row->set_column_one(text(label));
    row->set_column_two(text(value));
}
void headingRow(mpb::PrintStandardColumnList& page, const QString& heading) {
    auto* row = page.add_standard_columns();
    row->set_column_one(text(heading));
    row->set_bold_text(true);
}
void blankRow(mpb::PrintStandardColumnList& page) { page.add_standard_columns(); }

// A heading longer than a row holds (about 75 characters in bold), as heading rows broken at
// its blanks.
void headingRows(mpb::PrintStandardColumnList& page, const QString& heading) {
    constexpr int kRowCharacters = 75;
    QString line;
    // Skipping empty parts folds several blanks into one, and a heading of blanks alone adds no
    // row.
    for (const QString& word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 counts the joining blank: a line of 70 takes a word of 4 (75) but not one of 5
        // (76). A word longer than 75 is not split and gets a row of its own.
        if (!line.isEmpty() && line.size() + 1 + word.size() > kRowCharacters) {
            headingRow(page, line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) headingRow(page, line);
}

// The quantity in the report's language, with its unit.
QString withUnit(const std::string& value, const std::string& unit) {
    const QString quantity = korvane::frontend::sensors::conversions::translatedQuantityName(text(value));
    // Gives "quantity [unit]", or the bare quantity so that no empty brackets appear. Passing both
    // texts to one arg call keeps a percent sign in the first from being taken as a place marker.
    return unit.empty() ? quantity : QStringLiteral("%1 [%2]").arg(quantity, text(unit));
}

QDateTime parseIso(const std::string& value) { return korvane::frontend::storedTimeInstant(text(value)); }

// A time of the method data: one decimal, a point as separator.
QString timeText(double value) { return QString::number(value, 'f', 1); }

QString speedText(mods::MeasurementSettings::MeasuringSpeed speed) {
    switch (speed) {
        case mods::MeasurementSettings::kFast: return QCoreApplication::translate("PdfExportController", "T_Fast", "Fast");
        case mods::MeasurementSettings::kFixedWaitingTime:
            return QCoreApplication::translate("PdfExportController", "T_Fixed_waiting_time", "Fixed waiting time");
        case mods::MeasurementSettings::kAutoRead:
            return QCoreApplication::translate("PdfExportController", "T_AutoRead", "AutoRead");
        case mods::MeasurementSettings::kIndividual:
            return QCoreApplication::translate("PdfExportController", "T_Individual", "Individual");
        // Covers the normal speed and any value this switch does not name.
        default: return QCoreApplication::translate("PdfExportController", "T_Normal", "Normal");
    }
}

// Pads with zeros to two places and never cuts: 7 gives "07", 123 gives "123".
QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

// Both controllers are borrowed and must outlive this object. The page layout checks dateTime for
// null and then formats the end time itself.
PdfExportController::PdfExportController(DateTimeController* dateTimeController,
                                         TemperatureController* temperatureController, QObject* parent)
    : QObject(parent), dateTime(dateTimeController), temperature(temperatureController) {}

PdfExportController::~PdfExportController() = default;

void PdfExportController::addAuditTrailReport(const proto::korvane::ds::audittrail::AuditTrailListResponse& trail,
                                              ResultsList& pdf) {
    // Works on a copy, since the caller's trail must keep its stored entries.
    auto printed = trail;
    for (auto& entry : *printed.mutable_audittrail()) entry = korvane::frontend::audit_trail::shownEntry(entry);
    addAuditTrailList(std::move(printed), pdf);
}

// Shares addAuditTrailList with the PDF, so both carry the same titles and file name prefix; only
// the entries differ.
void PdfExportController::addAuditTrailTable(const proto::korvane::ds::audittrail::AuditTrailListResponse& trail,
                                             ResultsList& csv) {
    // As stored, but for the user cell, which names the user as the screen and the PDF do, and the
    // description, which names the approvers as the PDF does.
    auto table = trail;
    for (auto& entry : *table.mutable_audittrail()) entry = korvane::frontend::audit_trail::storedEntry(entry);
    addAuditTrailList(std::move(table), csv);
}

// Takes the trail by value so that callers can move their edited copy in. It sets the titles and
// labels, then packs the whole trail as one request.
void PdfExportController::addAuditTrailList(proto::korvane::ds::audittrail::AuditTrailListResponse printed,
                                            ResultsList& pdf) {
    // Hides the file's text overloads within this method and converts only from QString.
    const auto text = [](const QString& translated) { return translated.toStdString(); };
    auto& texts = *printed.mutable_report_texts();
    texts.set_title(text(QCoreApplication::translate("PdfExportController", "T_Audit_Trail", "Audit Trail")));
    texts.set_sorted_by_label(text(QCoreApplication::translate("PdfExportController", "T_Sorted_By_Column_", "Sorted By Column:")));
    texts.set_date_interval_label(text(QCoreApplication::translate("PdfExportController", "T_Date_Interval_", "Date Interval:")));
    texts.set_text_search_label(text(QCoreApplication::translate("PdfExportController", "T_Full_text_search_", "Full text search:")));
    // The titles carry no key, so only their order ties them to the columns. Clearing first keeps
    // titles already in the trail from pushing these out of place, and a new column needs its
    // title at the matching spot.
    texts.clear_column_titles();
    texts.add_column_titles(text(QCoreApplication::translate("PdfExportController", "T_ID", "ID")));
    texts.add_column_titles(text(QCoreApplication::translate("PdfExportController", "T_Date_Time", "Date / Time")));
    texts.add_column_titles(" " + text(QCoreApplication::translate("PdfExportController", "T_User", "User")));
    texts.add_column_titles(text(QCoreApplication::translate("PdfExportController", "T_Item", "Item")));
    texts.add_column_titles(text(QCoreApplication::translate("PdfExportController", "T_Event", "Event")));
    texts.add_column_titles(text(QCoreApplication::translate("PdfExportController", "T_Description", "Description")));
    texts.add_column_titles(text(QCoreApplication::translate("PdfExportController", "T_Comment", "Comment")));
    texts.set_footer_device_details(text(QCoreApplication::translate("PdfExportController", "T_Device_details", "Device details")));
    texts.set_footer_type(text(QCoreApplication::translate("PdfExportController", "T_Type", "Type")));
    texts.set_footer_serial_number(text(QCoreApplication::translate("PdfExportController", "T_Serial_number", "Serial number")));
    texts.set_footer_software_version(text(QCoreApplication::translate("PdfExportController", "T_Software_version", "Software version")));
    pdf.add_genericrequest()->mutable_data()->PackFrom(printed);
    pdf.set_reportfilename("AuditTrail-export_");
}

// Loads everything before adding anything: on a failed read or a log without records all three
// lists stay as they were, and otherwise each gets exactly one request. The method returns
// nothing, so the log message is the only sign of a skipped entry.
void PdfExportController::AddMeasurementLogReport(const mpb::MeasurementResults& entry, ResultsList& pdf,
                                                  ResultsList& csv, ResultsList& json, const QString& separator,
                                                  const QString& decimalPoint) {
    MeasurementLogServiceClient client(korvane::utils::grpc::backendTarget());
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(entry.measurementlogsessionuuid());
    mlog::MeasurementLogSessionResponse session;
    if (!client.GetLogSession(id, &session) || !session.status().successfull()) {
        logError() << "AddMeasurementLogReport: failed to load log session " << id.uuid();
        return;
    }
    mlog::MeasurementLogRecordListResponse records;
    if (!client.GetLogRecords(id, &records) || !records.status().successfull()) {
        logError() << "AddMeasurementLogReport: failed to load records of log session " << id.uuid();
        return;
    }
    if (records.records_size() == 0) {
        logWarning() << "AddMeasurementLogReport: log session " << id.uuid() << " has no records";
        return;
    }
    // One message serves all three outputs. Packing serialises its current state, so changes made
    // after a PackFrom do not reach the request already packed.
    mlog::MeasurementLogExport log;
    *log.mutable_session() = session.session();
    *log.mutable_records() = records.records();
    log.mutable_csv_export()->set_separator(text(separator));
    log.mutable_csv_export()->set_decimalpoint(text(decimalPoint));
    log.set_sampleid(entry.sample_id());
    log.set_comment(entry.comment());
    // The CSV file's information block names the method as the screens do and says what a cut run
    // lacks, in the interface's language; the JSON keeps the stored name and names the status.
    log.set_methodname(
        korvane::frontend::methods::shownMethodName(text(entry.methodname())).toUtf8().toStdString());
    const QString cutNotice = korvane::frontend::logsession::cutNotice(log.session(), log.records());
    if (!cutNotice.isEmpty()) log.mutable_report_texts()->set_cut_notice(text(cutNotice));
    csv.add_genericrequest()->mutable_data()->PackFrom(log);
    // From here on the message is in stored form. Doing this before the CSV is packed would give
    // the CSV the stored name and lose its notice.
    log.set_methodname(entry.methodname());
    log.clear_report_texts();
    json.add_genericrequest()->mutable_data()->PackFrom(log);

    mpb::PrintStandardColumnList page;
    appendMeasurementLogRows(log, entry, page);
    pdf.add_genericrequest()->mutable_data()->PackFrom(page);
}

// Works in two layers. The session's own data fills the fields first, and the method's settings
// then replace them, but only if the method loads, still has the version of the run and contains a
// measurement module with a value. Each early return hands back the session layer alone.
MeasurementLogMethodData PdfExportController::GetMeasurementLogMethodData(const mlog::MeasurementLogExport& log) {
    const mlog::MeasurementLogSessionData& data = log.session().data();
    MeasurementLogMethodData method;
    // A log session counts as continuous unless the method says otherwise.
    method.mode = QCoreApplication::translate("PdfExportController", "T_Continuous", "Continuous");
    method.isContinuous = true;
    method.timeUnit = QCoreApplication::translate("PdfExportController", "T_Seconds", "Seconds");
    method.timeUnitSeconds = 1.0;
    // Only the first sensor is described; without sensors, this layer leaves value and channel
    // unset.
    if (data.sensors_size() > 0) {
        method.measuredValue = withUnit(data.sensors(0).parametertype(), data.sensors(0).unit());
        method.channel = shownChannel(data.sensors(0).channel());
    }
    // In the form of the method's values; the speed where the session kept it.
    method.totalTime = timeText(data.totaltimeminutes() * 60.0);
    // Already in seconds, unlike the total, which is stored in minutes: 1.5 minutes appear as
    // "90.0".
    method.measuringInterval = timeText(data.measureintervalseconds());
    // Counts the records actually kept; the method layer below replaces it with the number set in
    // the method.
    method.measuringPoints = QString::number(log.records_size());
    if (!data.measuringspeed().empty())
        method.measuringSpeed = speedText(korvane::tessaro::measuringSpeedFromText(data.measuringspeed()));

    korvane::tessaro::frontend::methodeditor::TessaroGenericMethodServiceClientDbAdapter adapter(
        korvane::utils::grpc::backendTarget());
    gm::GetGenericMethodRequest request;
    request.mutable_uniqueid()->set_uuid(log.session().methodsettinguuid());
    gm::GetGenericMethodResponse reply;
    // Asks the backend once per report. A failure costs only the method layer, not the report.
    if (!adapter.GetGenericMethod(request, &reply) || !reply.status().successfull()) {
        logWarning() << "GetMeasurementLogMethodData: method " << log.session().methodsettinguuid()
                     << " of log session " << log.session().sessionuuid()
                     << " could not be loaded, reporting the session data alone";
        return method;
    }
    // A method edited since the run no longer holds the settings the run was made with.
    const std::string& madeWith = data.methodversion();
    const std::string& current = reply.methodsetting().header().version();
    // Plain text comparison: a session without a version matches only a method without one.
    if (madeWith != current) {
        logInformation() << "GetMeasurementLogMethodData: log session " << log.session().sessionuuid()
                         << " was made with version " << madeWith << " of method "
                         << log.session().methodsettinguuid() << ", which is now at version " << current
                         << ", reporting the session data alone";
        return method;
    }
    // Points into reply, so it is valid only while reply lives.
    const mods::MeasurementSettings* settings = nullptr;
    for (const auto& module : reply.methodsetting().methodmodules()) {
        if (module.has_tessaro() && module.tessaro().has_measurement()) {
            settings = &module.tessaro().measurement();
            break;
        }
    }
    if (!settings || settings->measuredvalues_size() == 0) return method;
    const auto& value = settings->measuredvalues(0);
    method.isContinuous = settings->mode() == mods::MeasurementSettings::kContinuous;
    method.mode = method.isContinuous ? QCoreApplication::translate("PdfExportController", "T_Continuous", "Continuous") : QCoreApplication::translate("PdfExportController", "T_Single", "Single");
    // Empty method fields leave the session's value in place.
    if (!value.measurementmodeid().empty())
        method.measuredValue = withUnit(value.measurementmodeid(), value.measurementunit());
    if (!value.displaylabel().empty()) method.channel = shownChannel(value.displaylabel());
    method.measuringSpeed = speedText(value.measuringspeed());
    // The unit name and its length in seconds must change together, as the chart uses both.
    // Seconds is the fallback for every other value.
    if (value.unit() == mods::MeasurementSettings::kMinutes) {
        method.timeUnit = QCoreApplication::translate("PdfExportController", "T_Minutes", "Minutes");
        method.timeUnitSeconds = 60.0;
    } else if (value.unit() == mods::MeasurementSettings::kHours) {
        method.timeUnit = QCoreApplication::translate("PdfExportController", "T_Hours", "Hours");
        method.timeUnitSeconds = 3600.0;
    } else {
        method.timeUnit = QCoreApplication::translate("PdfExportController", "T_Seconds", "Seconds");
        method.timeUnitSeconds = 1.0;
    }
    // The method's numbers are already in its own unit, so 2 with minutes prints as "2.0" beside
    // "Minutes" and is not multiplied.
    method.totalTime = timeText(value.totaltime());
    method.measuringInterval = timeText(value.measuringinterval());
    method.measuringPoints = QString::number(value.measuringpoints());
    return method;
}

// Fills the page from top to bottom: notice, method data, chart, sensor data, results, comment,
// footer labels. Expects session, records, sample id, comment and stored method name to be set in
// the log.
void PdfExportController::appendMeasurementLogRows(const mlog::MeasurementLogExport& log,
                                                   const mpb::MeasurementResults& entry,
                                                   mpb::PrintStandardColumnList& page) {
    const mlog::MeasurementLogSessionData& data = log.session().data();
    page.set_single_report_title(korvane::frontend::methods::shownMethodName(text(log.methodname())).toUtf8().toStdString());
    std::string end = data.finishedatts();
    // Without a stored end, the last record's time stands in, which relies on the records being in
    // time order.
    if (end.empty() && log.records_size() > 0) end = log.records(log.records_size() - 1).recordedatts();

    const QDateTime endAt = parseIso(end);
    QString endDate;
    QString endTime;
    // With a date-time controller the texts follow its format; otherwise fixed year-first and
    // 24-hour forms are used, and an unreadable time leaves both empty.
    if (dateTime) {
        QString withDate = dateTime->isoDateTimeToLocalTime(text(end), true, false);
        const QString timeOnly = dateTime->isoDateTimeToLocalTime(text(end), false, false);
        // The date alone comes from cutting the time off the combined text: for the time "13:45"
        // the last 6 characters go, blank included. A text with another ending stays whole.
        const QString tail = QLatin1Char(' ') + timeOnly;
        if (withDate.endsWith(tail)) withDate.chop(tail.size());
        endDate = withDate;
        endTime = timeOnly.trimmed();
    } else if (endAt.isValid()) {
        endDate = endAt.toString(QStringLiteral("yyyy-MM-dd"));
        endTime = endAt.toString(QStringLiteral("HH:mm:ss"));
    }

    // On the run's own time, whatever the clock was set to during it.
    const auto span = korvane::vex::logTimeline(log.session(), log.records()).spanSeconds;
    // Stays in the report when the timeline yields no span.
    QString duration = QStringLiteral("-");
    if (span) {
        // Rounds before splitting, so 59.6 seconds become 60 and print as "00:01:00" instead of
        // showing 60 in the seconds place.
        const qint64 seconds = qRound64(*span);
        // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds left, so "01:02:05". Hours
        // run on past 24: 90000 seconds print as "25:00:00".
        duration = QStringLiteral("%1:%2:%3").arg(twoDigits(seconds / 3600), twoDigits((seconds % 3600) / 60),
                                                  twoDigits(seconds % 60));
    }
    const MeasurementLogMethodData method = GetMeasurementLogMethodData(log);

    // A cut run, or one during which the clock was set, says so before anything else.
    const QString cutNotice = korvane::frontend::logsession::cutNotice(log.session(), log.records());
    // Worked out anew for the page because the message's report texts have been cleared for the
    // JSON.
    if (!cutNotice.isEmpty()) {
        headingRows(page, cutNotice);
        blankRow(page);
    }
    headingRow(page, QCoreApplication::translate("PdfExportController", "T_Method_data", "Method data"));
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_Measurement_duration_", "Measurement duration:"), duration);
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_End_date_", "End date:"), endDate);
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_End_time_", "End time:"), endTime);
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_Sample_ID_", "Sample ID:"), text(log.sampleid()));
    blankRow(page);

    // Axis titles and time factor come from the same method data as the printed rows, so chart and
    // text agree on the unit.
    korvane::sensor::LogChartOptions options;
    options.xAxisTitle = QCoreApplication::translate("PdfExportController", "T_Time_VAR1_", "Time [%1]").arg(method.timeUnit);
    options.yAxisTitle = method.measuredValue;
    options.timeFactor = method.timeUnitSeconds;
    const QByteArray png = korvane::sensor::renderMeasurementLogChart(log, options);
    // An empty image means no chart; the page then goes on without a gap.
    if (!png.isEmpty()) {
        auto* chart = page.add_standard_columns()->mutable_chart();
        chart->set_png(png.constData(), static_cast<std::size_t>(png.size()));
        chart->set_height_rows(8);
        blankRow(page);
    }

    // Collected on a separate list first, so the heading appears only if a sensor has rows to
    // show.
    mpb::PrintStandardColumnList sensorRows;
    appendLogSensorRows(log, entry, sensorRows);
    if (sensorRows.standard_columns_size() > 0) {
        headingRow(page, QCoreApplication::translate("PdfExportController", "T_Sensor_data", "Sensor data"));
        for (const auto& row : sensorRows.standard_columns()) *page.add_standard_columns() = row;
    }

    headingRow(page, QCoreApplication::translate("PdfExportController", "T_Measurment_results", "Measurement results"));
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_Modus_", "Modus:"), method.mode);
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_Measurement_value_1_", "Measurement value 1:"), method.measuredValue);
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_Channel_", "Channel:"), method.channel);
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_Measurement_speed_", "Measurement speed:"), method.measuringSpeed);
    // A single measurement has no time course, so these four rows are left out.
    if (method.isContinuous) {
        labelRow(page, QCoreApplication::translate("PdfExportController", "T_Time_unit_", "Time unit:"), method.timeUnit);
        labelRow(page, QCoreApplication::translate("PdfExportController", "T_Total_time_", "Total time:"), method.totalTime);
        labelRow(page, QCoreApplication::translate("PdfExportController", "T_Measurement_interval_", "Measurement interval:"), method.measuringInterval);
        labelRow(page, QCoreApplication::translate("PdfExportController", "T_Measurement_points_", "Measurement points:"), method.measuringPoints);
    }
    blankRow(page);
    labelRow(page, QCoreApplication::translate("PdfExportController", "T_Comment_", "Comment:"), text(log.comment()));
    setReportFooterLabels(page);
}

// Writes a block for each distinct sensor of the session: channel, name and serial number, then
// calibration rows if the result carries calibration data of a known type. Name and serial number
// from the measurement entry take precedence over the session's copy.
void PdfExportController::appendLogSensorRows(const mlog::MeasurementLogExport& log,
                                              const mpb::MeasurementResults& entry,
                                              mpb::PrintStandardColumnList& rows) {
    korvane::sensor::MeasurementPdfReport report(dateTime, temperature);
    QSet<QString> seen;
    for (const auto& sensor : log.session().data().sensors()) {
        const int number = sensor.measuredvaluenumber();
        // The value number counts from 1: with 3 results, number 2 picks result(1), while 0 or 4
        // finds none and the session's data is used.
        const mpb::Result* result =
            number >= 1 && number <= entry.result_size() ? &entry.result(number - 1) : nullptr;
        const QString name = result && !result->sensorname().empty() ? text(result->sensorname())
                                                                     : text(sensor.sensortype());
        const QString serial = result && !result->serialnumber().empty() ? text(result->serialnumber())
                                                                         : text(sensor.serialnumber());
        // With neither name nor serial number there is nothing to identify the sensor by, so it
        // gets no block.
        if (name.isEmpty() && serial.isEmpty()) continue;
        // A sensor that measures several values would otherwise be printed once per value; channel
        // and serial number identify it, and the first one wins. The line break keeps pairs such
        // as "A1" with "2" and "A" with "12" apart.
        const QString key = text(sensor.channel()) + QLatin1Char('\n') + serial;
        if (seen.contains(key)) continue;
        seen.insert(key);
        labelRow(rows, QCoreApplication::translate("PdfExportController", "T_Used_channel_", "Used channel:"), shownChannel(sensor.channel()));
        labelRow(rows, QCoreApplication::translate("PdfExportController", "T_Sensor_name_", "Sensor name:"), name);
        labelRow(rows, QCoreApplication::translate("PdfExportController", "T_Serial_number_", "Serial number:"), serial);
        // Without a result, or with neither form of calibration data in it, the block ends here.
        if (!result || (result->calibrationresult().jsoncalibresult().empty() &&
                        !result->calibrationresult().has_calibrationdata())) {
            blankRow(rows);
            continue;
        }
        // The stored type key picks the layout. A type without one still gets a blank row to set
        // it off from the next block.
        const QString type = text(result->sensortype());
        if (type == phType) report.addPhSensorBlock(*result, &rows);
        else if (type == lyrType) report.addOxygenSensorBlock(*result, &rows);
        else if (type == ralvixType) report.addBodSensorBlock(*result, &rows);
        else if (type == condType) report.addConductivitySensorBlock(*result, &rows);
        else if (type == turbType) report.addTurbiditySensorBlock(*result, &rows);
        else blankRow(rows);
    }
}

// Sets translated captions only; the device's own values are not filled in here.
void PdfExportController::setReportFooterLabels(mpb::PrintStandardColumnList& page) {
    page.set_footer_device_details(text(QCoreApplication::translate("PdfExportController", "T_Device_details", "Device details")));
    page.set_footer_type(text(QCoreApplication::translate("PdfExportController", "T_Type", "Type")));
    page.set_footer_serial_number(text(QCoreApplication::translate("PdfExportController", "T_Serial_number", "Serial number")));
    page.set_footer_software_version(text(QCoreApplication::translate("PdfExportController", "T_Software_version", "Software version")));
}
