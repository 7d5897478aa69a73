/*
 * Has the backend write measurement and calibration reports as PDF, CSV and JSON to a list of
 * locations. exportToLocations gathers the selection and the paths on the caller's thread, then
 * hands copies to runExport on a pool thread. runExport fills the report lists for each path,
 * sends them and stops at the first failure. The watcher brings the result map back to
 * onExportFinished, which emits it unless the cancel flag, shared by both threads, is set.
 */
#include "frontend/measurement/MeasurementExportController.h"

#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/measurement/FreeMeasurementController.h"
#include "frontend/measurement/IMeasurementResultSelection.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "logging/Logger.h"
#include "korvane_datastructures_common.pb.h"
#include "utils/StorageRoots.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>
#include <QtConcurrent>

#include <future>
#include <optional>
#include <tuple>

using korvane::logging::logWarning;

namespace korvane::sensor {

namespace mpb = proto::korvane::ds::measurement;

namespace {

// The types whose report is built from a calibration result; buildsItself takes them only when a
// calibrationReport callback is there.
bool isCalibrationType(int type) { return type == 2 || type == 3 || type == 4 || type == 7; }

// The texts of the table the backend prints results chosen by a filter as, in the screen's language.
mpb::StoredResultsTable storedResultsTable() {
    const auto utf8 = [](const QString& text) { return text.toStdString(); };
    mpb::StoredResultsTable table;
    table.set_title(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Measurment_results", "Measurement results")));
    // The repeated field keeps the order of these calls, so they fix the order of the titles, from
    // time to temperature.
    table.add_column_titles(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Time_UTC_", "Time (UTC)")));
    table.add_column_titles(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_User", "User")));
    table.add_column_titles(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Sample_ID", "Sample ID")));
    table.add_column_titles(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Sensor_name", "Sensor name")));
    table.add_column_titles(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Serial_number", "Serial number")));
    table.add_column_titles(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Measured_value", "Measured value")));
    table.add_column_titles(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Temperature", "Temperature")));
    table.set_footer_device_details(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Device_details", "Device details")));
    table.set_footer_type(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Type", "Type")));
    table.set_footer_serial_number(utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Serial_number", "Serial number")));
    table.set_footer_software_version(
        utf8(QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Software_version", "Software version")));
    return table;
}

// "Not found", the reason of a target that is not there.
QString notFoundText() {
    return QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Not_found", "Not found");
}

}  // namespace

// Any code other than the location error passes the backend's own text on unchanged; an empty text
// makes targetErrorResult leave the reason out.
QString exportFailureReason(const proto::korvane::ds::status::RequestStatus& status) {
    if (status.error().code() == proto::korvane::ds::common::kNoFileLocaionAccess) {
        // A location that is there but refuses the files (a write-protected stick) is told apart.
        if (status.error().text() == korvane::utils::STORAGE_LOCATION_NOT_WRITABLE)
            return QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Cannot_be_written",
                                               "Cannot be written");
        return notFoundText();
    }
    return QString::fromStdString(status.error().text());
}

MeasurementExportController::MeasurementExportController(MeasurementExportDependencies dependencies, QObject* parent)
    : QObject(parent), deps(std::move(dependencies)) {
    // A client handed in is kept; otherwise one is made for the backend's usual target, so the
    // export code can use it without a null check.
    if (!deps.resultsClient)
        deps.resultsClient = std::make_shared<VexMeasurementResultsServiceClient>(korvane::utils::grpc::backendTarget());
    connect(&watcher, &QFutureWatcher<QVariantMap>::finished, this, &MeasurementExportController::onExportFinished);
}

// The pool job uses this object, so destruction has to wait until it has ended.
MeasurementExportController::~MeasurementExportController() { watcher.waitForFinished(); }

void MeasurementExportController::exportToLocations(const QStringList& paths, int reportType) {
    mpb::ResultsList history;
    // Only the historical report needs the selection; it is read before the job starts, so a later
    // change on the screen does not reach this export.
    if (reportType == static_cast<int>(ReportType::Historical_Measurement_Type) && deps.resultSelection)
        history = deps.resultSelection->selectedResults();
    // Cleared before the job starts, or an earlier cancel would silence this export too.
    cancelled = false;
    QStringList kept;
    // Exclusions are applied here, so one added later counts from the next export on.
    for (const QString& path : paths)
        if (!excluded.contains(path)) kept << path;
    const int type = reportType;
    MeasurementExportDependencies::OtherReportJob otherReport;
    // The callback is asked for its job on the caller's thread; only the job it returns runs on
    // the pool thread.
    if (!buildsItself(type) && deps.exportOtherReport) otherReport = deps.exportOtherReport(type);
    watcher.setFuture(QtConcurrent::run(
        [this, kept, type, history, otherReport] { return runExport(kept, type, history, otherReport); }));
}

// Only raises a flag: the job runs on, a failing send then returns the map gathered so far instead
// of an error, and no result is emitted.
void MeasurementExportController::cancelExport() { cancelled = true; }

// Each path is kept once, and stays excluded until the list is cleared.
void MeasurementExportController::excludeMountPath(const QString& mountPath) {
    if (!excluded.contains(mountPath)) excluded << mountPath;
}

void MeasurementExportController::clearExcludedMountPaths() { excluded.clear(); }

void MeasurementExportController::onExportFinished() {
    if (cancelled) return;
    emit exportFinished(watcher.result());
}

// For a connection "USB 1" and the reason "Not found" the message reads "Error at Target USB 1(Not
// found)". Without a connectionName callback the name stays empty.
QVariantMap MeasurementExportController::targetErrorResult(const QString& mountPath, const QString& reason) const {
    const QString connection = deps.connectionName ? deps.connectionName(mountPath) : QString();
    const QString message =
        reason.isEmpty()
            ? QCoreApplication::translate("korvane::sensor::MeasurementExportController", "T_Error_at_Target_VAR1_",
                                          "Error at Target %1")
                  .arg(connection)
            : QCoreApplication::translate("korvane::sensor::MeasurementExportController",
                                          "T_Error_at_Target_VAR1_VAR2_", "Error at Target %1(%2)")
                  .arg(connection, reason);
    QVariantMap failure{{QStringLiteral("status"), false},
                        {QStringLiteral("mountPath"), mountPath},
                        {QStringLiteral("connName"), connection},
                        {QStringLiteral("errorMsg"), message}};
    // The key exists only when there is a reason, so a receiver can test for its presence.
    if (!reason.isEmpty()) failure.insert(QStringLiteral("reason"), reason);
    return failure;
}

// Asked twice per export, when the other report's job is fetched and again in runExport; both must
// agree, or a type would end up with neither path.
bool MeasurementExportController::buildsItself(int type) const {
    return type == 0 || type == 1 || (isCalibrationType(type) && deps.calibrationReport);
}

std::future<MeasurementExportController::Sent> MeasurementExportController::sendBeside(mpb::ResultsList& list, ExportCall call,
                                                                                   const std::string& savePath) const {
    // A list with nothing to send gives a future without state, which outcomeOf later reads as no
    // report.
    if (list.genericrequest_size() == 0 && !list.has_stored_results()) return {};
    // The path has to be set before the lambda copies the list. The sibling client is also made
    // here, before the new thread starts.
    list.mutable_resultsavepath()->set_path(savePath);
    return std::async(std::launch::async,
                      [client = deps.resultsClient->sibling(), list, call] { return sendOn(*client, list, call); });
}

// Keeps two outcomes apart: delivered tells whether the call went through, status what the backend
// made of it. The member pointer lets CSV and JSON share this code.
MeasurementExportController::Sent MeasurementExportController::sendOn(VexMeasurementResultsServiceClient& client,
                                                                      const mpb::ResultsList& list, ExportCall call) {
    Sent sent;
    sent.delivered = (client.*call)(list, &sent.status);
    return sent;
}

QVariantMap MeasurementExportController::runExport(const QStringList& paths, int type, const mpb::ResultsList& history,
                                                   const MeasurementExportDependencies::OtherReportJob& otherReport) {
    if (!buildsItself(type)) {
        if (otherReport) return otherReport(paths);
        logWarning() << "MeasurementExportController: report type " << type << " is not supported";
        return {{QStringLiteral("status"), false}};
    }
    // Read once for all locations; without the callback, fields are split by a comma and decimals
    // by a point.
    const QPair<QString, QString> format =
        deps.csvFormat ? deps.csvFormat() : qMakePair(QStringLiteral(","), QStringLiteral("."));
    QVariantMap result;
    for (const QString& path : paths) {
        // An empty path ends the whole export, so the paths after it are not tried.
        if (path.isEmpty()) return targetErrorResult(path, notFoundText());
        // Fresh for every path, so neither entries nor the save path of one location carry over to
        // the next.
        mpb::ResultsList pdf, csv, json;
        pdf.set_generated_by_user(deps.currentUserName ? deps.currentUserName().toStdString() : std::string());
        if (type == 0) {
            mpb::MeasurementResults record =
                deps.freeMeasurement ? deps.freeMeasurement->currentMeasurementResults() : mpb::MeasurementResults();
            // The separators travel inside the record, so they are set before the report reads it.
            record.mutable_csv_export()->set_separator(format.first.toStdString());
            record.mutable_csv_export()->set_decimalpoint(format.second.toStdString());
            if (deps.report) deps.report->addGeneralMeasurementReport(record, pdf, csv, json);
        } else if (type == 1) {
            // A record that could not be read leaves the export incomplete at this location.
            if (deps.report &&
                !deps.report->printHistoricalMeasurementReport(history, pdf, csv, json, format.first, format.second))
                return targetErrorResult(path);
            // Results chosen by the history's filter are read and written by the backend.
            if (history.has_stored_results()) {
                *pdf.mutable_stored_results() = history.stored_results();
                *pdf.mutable_stored_results_table() = storedResultsTable();
                *csv.mutable_stored_results() = history.stored_results();
                *json.mutable_stored_results() = history.stored_results();
            }
        } else {
            proto::korvane::ds::calibration::CalibrationResult calibration;
            QString comment;
            // Without a calibration to print the export ends with a false status and no message.
            if (!deps.calibrationReport(type, &calibration, &comment)) return {{QStringLiteral("status"), false}};
            calibration.mutable_csv_export()->set_separator(format.first.toStdString());
            calibration.mutable_csv_export()->set_decimalpoint(format.second.toStdString());
            if (deps.report) deps.report->printCalibrationReport(type, calibration, pdf, csv, comment);
        }

        const std::string savePath = path.toUtf8().toStdString();
        // Results chosen by a filter: the three reports are written side by side, each on a
        // client of its own, so that the backend reads the rows once for them. Their outcomes
        // are taken in the order PDF, CSV, JSON.
        const bool together = history.has_stored_results() && type == 1;
        // Declared outside the branch to live until this location is done. A future from
        // std::async waits in its destructor, so an early return below still lets both sends
        // finish.
        std::future<Sent> csvSent, jsonSent;
        if (together) {
            csvSent = sendBeside(csv, &VexMeasurementResultsServiceClient::ExportReportCSV, savePath);
            jsonSent = sendBeside(json, &VexMeasurementResultsServiceClient::ExportReportJSON, savePath);
        }
        // Runs on this thread; with a filter's results the CSV and JSON sends are already under
        // way beside it.
        if (pdf.genericrequest_size() > 0 || pdf.has_stored_results()) {
            pdf.mutable_resultsavepath()->set_path(savePath);
            proto::korvane::ds::status::RequestStatus reply;
            if (!deps.resultsClient->ExportReportPDF(pdf, &reply)) {
                // A call that did not go through gives a general message without the location,
                // unlike a refusal by the backend below.
                if (cancelled) return result;
                return {{QStringLiteral("status"), false},
                        {QStringLiteral("errorMsg"),
                         QCoreApplication::translate("korvane::sensor::MeasurementExportController",
                                                     "T_ExportReportPDF_grpc_response_failed_",
                                                     "ExportReportPDF grpc response failed !")}};
            }
            if (!reply.successfull())
                return cancelled ? result : targetErrorResult(path, exportFailureReason(reply));
            result.insert(QStringLiteral("status"), true);
        }
        // A list that fails leaves a report missing at that target, whatever else was written.
        const auto outcomeOf = [&](std::future<Sent>& sent, mpb::ResultsList& list, ExportCall call) {
            // get blocks until that send has ended and may be called once per future. In the other
            // mode nothing has been sent yet, so the list goes out now on the shared client.
            if (together) return sent.valid() ? std::optional<Sent>(sent.get()) : std::nullopt;
            if (list.genericrequest_size() == 0 && !list.has_stored_results()) return std::optional<Sent>();
            list.mutable_resultsavepath()->set_path(savePath);
            return std::optional<Sent>(sendOn(*deps.resultsClient, list, call));
        };
        // The tuples hold pointers because an initializer list copies its elements and a future
        // cannot be copied. The ExportCall casts give both tuples the same type.
        for (auto [sent, list, call, name] :
             {std::tuple{&csvSent, &csv, ExportCall(&VexMeasurementResultsServiceClient::ExportReportCSV), "CSV"},
              std::tuple{&jsonSent, &json, ExportCall(&VexMeasurementResultsServiceClient::ExportReportJSON), "JSON"}}) {
            const std::optional<Sent> sentNow = outcomeOf(*sent, *list, call);
            // An empty list counts neither as success nor as failure.
            if (!sentNow) continue;
            const Sent& outcome = *sentNow;
            if (outcome.delivered && outcome.status.successfull()) {
                result.insert(QStringLiteral("status"), true);
                continue;
            }
            logWarning() << "MeasurementExportController: " << name << " export failed for " << path.toStdString();
            // The error map replaces the result, so a PDF already written here or at an earlier
            // location no longer shows as success, and later locations are not tried.
            return cancelled ? result : targetErrorResult(path, exportFailureReason(outcome.status));
        }
    }
    // Stays empty, without a status, when there was no path or no list had anything to send.
    return result;
}

}  // namespace korvane::sensor
