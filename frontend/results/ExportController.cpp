/*
 * Exports reports to storage locations by having the backend write PDF, CSV and JSON files. An
 * automatic measurement export and an audit trail export both take the user, separators and audit
 * trail on the controller's thread and then go through the same routine, target by target. The
 * automatic export runs on a worker thread, one at a time, and ends in a signal; the audit trail
 * export is handed out as a job or run at once. Outcomes travel as a map with a status and, for a
 * failure, its details.
 */
#include "frontend/results/ExportController.h"

#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/measurement/PdfExportController.h"
#include "frontend/results/IAuditTrailExportSource.h"
#include "frontend/results/ResultsController.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>
#include <QThread>
#include <QtConcurrent>

namespace korvane::frontend {

namespace mpb = proto::korvane::ds::measurement;
using korvane::logging::logWarning;

namespace {

const QString STATUS = QStringLiteral("status");

// Protobuf string fields hold UTF-8, so texts are converted here before they enter a request.
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

// The two raw pointers are borrowed and may be null, in which case guiContext() uses defaults. The
// shared pointers are held because jobs use them later.
ExportController::ExportController(QObject* parent, UserMangementController* userManagementController,
                                   ResultsController* resultsController,
                                   std::shared_ptr<IAuditTrailExportSource> auditTrailSource,
                                   std::shared_ptr<PdfExportController> pdfExportController,
                                   std::shared_ptr<korvane::sensor::MeasurementPdfReport> measurementReport,
                                   ShareNameResolver connectionNameForMountPath)
    : QObject(parent),
      resultsClient(std::make_unique<VexMeasurementResultsServiceClient>(korvane::utils::grpc::backendTarget())),
      shareNames(std::move(connectionNameForMountPath)),
      userManagement(userManagementController),
      results(resultsController),
      auditTrail(std::move(auditTrailSource)),
      pdfExport(std::move(pdfExportController)),
      report(std::move(measurementReport)) {
    // The watcher lives in this object, so finished arrives on the controller's thread and
    // onJobFinished() can change the running flag without a lock.
    connect(&watcher, &QFutureWatcher<QVariantMap>::finished, this, &ExportController::onJobFinished);
}

// The worker uses this object's members, so they must not go away under it. Waiting here cannot
// deadlock, as the job took what it needs from this thread before it started.
ExportController::~ExportController() { watcher.waitForFinished(); }

// The result says whether an export was started, not whether files were written; that comes later
// with autoExportFinished. A refused start emits no signal.
bool ExportController::autoExportMeasurementLog(const mpb::MeasurementResults& stored,
                                                const QString& storageLocationPath, const QString& fileName,
                                                bool exportPdf, bool exportCsv, bool exportJson) {
    if (storageLocationPath.isEmpty()) {
        qWarning() << "Automatic export skipped: the method names no storage location";
        return false;
    }
    if (!exportPdf && !exportCsv && !exportJson) {
        qWarning() << "Automatic export skipped: the method selects no file format";
        return false;
    }
    // The worker can be done while its finished signal still waits in the event loop. The flag
    // covers that gap: setting a new future then would lose the first result.
    if (running || watcher.isRunning()) {
        qWarning() << "Automatic export skipped: another export is still running";
        return false;
    }
    pending = AutoExport{stored, fileName, exportPdf, exportCsv, exportJson};
    running = true;
    // Has to be read here and not in the job, because it asks objects that belong to this thread.
    const ExportContext context = guiContext(ReportType::Measurement_Log_Auto_Type);
    const QStringList paths{storageLocationPath};
    // Paths, context and options are captured as copies, so the worker does not read the pending
    // member.
    watcher.setFuture(QtConcurrent::run([this, paths, context, options = pending] {
        return exportToTargets(paths, ReportType::Measurement_Log_Auto_Type, context, options);
    }));
    return true;
}

void ExportController::onJobFinished() {
    // Cleared before the signal, so that a slot connected directly can start the next export at
    // once.
    running = false;
    emit autoExportFinished(watcher.result());
}

// Splits the export in two: this part must run on the controller's thread, while the returned job
// may run on another. An unsuited type still gives a callable job, one that reports status false,
// so the caller need not test for an empty function.
ExportController::ProductReportJob ExportController::prepareProductReport(ReportType type) {
    if (type != ReportType::Audit_Trail_Export_Type) {
        korvane::logging::logWarning() << "ExportController: report type " << static_cast<int>(type)
                                       << " is not a product report";
        return [](const QStringList&) { return QVariantMap{{STATUS, false}}; };
    }
    // Taken here, so that the job never waits for this thread: a thread waiting for the job
    // (a destructor at shutdown) cannot block it.
    const ExportContext context = guiContext(type);
    // The job keeps a bare pointer to this controller, and the destructor waits for automatic
    // exports alone, so whoever holds the job must not run it after the controller is gone.
    return [this, type, context](const QStringList& paths) {
        return exportToTargets(paths, type, context, AutoExport());
    };
}

QVariantMap ExportController::exportProductReport(const QStringList& paths, ReportType type) {
    // Preparing reads the settings and the audit trail, which belong to the controller's thread. A
    // call from another thread is refused with status false. On the right thread the call blocks
    // until the backend has answered.
    if (QThread::currentThread() != thread()) {
        korvane::logging::logWarning() << "ExportController: a product report is prepared on the controller's thread";
        return {{STATUS, false}};
    }
    return prepareProductReport(type)(paths);
}

// Copies the settings into plain values. Without a results controller the ids COMMA and DOT are
// used, and without user management the name is empty.
ExportController::ExportContext ExportController::guiContext(ReportType type) const {
    ExportContext context;
    context.separator = utf8(ResultsController::csvCharacterForId(results ? results->csvSeperator() : QString("COMMA")));
    context.decimalPoint =
        utf8(ResultsController::csvCharacterForId(results ? results->csvDecimalPoint() : QString("DOT")));
    context.userName = userManagement ? utf8(userManagement->currentUser()) : std::string();
    // The list is fetched just for the audit trail export. The flag tells "no source" apart from a
    // source with an empty list, and exportToTargets() fails on the first.
    if (type == ReportType::Audit_Trail_Export_Type && auditTrail) {
        context.hasAuditTrail = true;
        context.auditTrail = auditTrail->auditTrailListForExport();
    }
    return context;
}

QString ExportController::connectionNameForMountPath(const QString& mountPath) const {
    // Also reached from the worker through locationFailure(), so the resolver must be able to run
    // off the controller's thread. Without a resolver the name is empty.
    return shareNames ? shareNames(mountPath) : QString();
}

QVariantMap ExportController::locationFailure(const QString& path, const QString& reason) const {
    const QString connection = connectionNameForMountPath(path);
    // A connection "USB 1" with the reason "disk full" gives "Error at Target USB 1(disk full)" in
    // the default text. The two texts are filled in by one arg() call, so a "%2" inside the
    // connection name is not replaced in turn.
    const QString message =
        reason.isEmpty()
            ? QCoreApplication::translate("ExportController", "T_Error_at_Target_VAR1_", "Error at Target %1").arg(connection)
            : QCoreApplication::translate("ExportController", "T_Error_at_Target_VAR1_VAR2_", "Error at Target %1(%2)")
                  .arg(connection, reason);
    QVariantMap failure{{STATUS, false},
                        {QStringLiteral("mountPath"), path},
                        {QStringLiteral("connName"), connection},
                        {QStringLiteral("errorMsg"), message}};
    // The key is left out when there is no reason, so its presence tells that the backend gave
    // one.
    if (!reason.isEmpty()) failure.insert(QStringLiteral("reason"), reason);
    return failure;
}

// Runs after the report has filled the three lists. Clearing one takes its requests away, and
// exportToTargets() sends no call for a list without requests, which is how an unselected format
// is skipped.
void ExportController::applyAutoExportOptions(const AutoExport& options, mpb::ResultsList* pdf, mpb::ResultsList* csv,
                                              mpb::ResultsList* json) {
    if (!options.pdf) pdf->Clear();
    if (!options.csv) csv->Clear();
    if (!options.json) json->Clear();
    if (options.fileName.isEmpty()) return;
    std::string stem = utf8(options.fileName);
    // The stem ends in exactly one added underscore at most: "Result" becomes "Result_", while
    // "Run_" stays. back() needs a non-empty string, which the return above ensures.
    if (stem.back() != '_') stem += '_';
    for (mpb::ResultsList* list : {pdf, csv, json}) list->set_reportfilename(stem);
}

// Handles the targets in order and stops at the first failure: if the second of three paths fails,
// the first keeps its files and the third is not tried. May run on a worker thread, so settings
// come from the context and not from the controllers.
QVariantMap ExportController::exportToTargets(const QStringList& paths, ReportType type, const ExportContext& context,
                                              const AutoExport& autoExport) {
    QVariantMap map;
    for (const QString& path : paths) {
        if (path.isEmpty()) {
            map.insert(STATUS, false);
            map.insert(QStringLiteral("mountPath"), path);
            map.insert(QStringLiteral("connName"), connectionNameForMountPath(path));
            return map;
        }
        // New lists for each path, so that nothing from the previous target, such as its save
        // path, is carried along.
        mpb::ResultsList pdf, csv, json;
        pdf.set_generated_by_user(context.userName);
        if (type == ReportType::Audit_Trail_Export_Type) {
            if (!context.hasAuditTrail || !pdfExport) {
                logWarning() << "ExportController: no audit trail to export";
                return {{STATUS, false}};
            }
            // A copy, because the context is const and the separators have to be set in the list
            // itself.
            auto trail = context.auditTrail;
            trail.mutable_csv_export()->set_separator(context.separator);
            trail.mutable_csv_export()->set_decimalpoint(context.decimalPoint);
            pdfExport->addAuditTrailReport(trail, pdf);
            // The same list as a table, in the separators of the CSV settings.
            pdfExport->addAuditTrailTable(trail, csv);
        } else if (type == ReportType::Measurement_Log_Auto_Type) {
            mpb::ResultsList source;
            // The run is packed as the one request of a list, the form in which the report printer
            // takes a measurement. The printer then fills the three output lists from it.
            source.add_genericrequest()->mutable_data()->PackFrom(autoExport.run);
            if (report && !report->printHistoricalMeasurementReport(source, pdf, csv, json,
                                                                    QString::fromStdString(context.separator),
                                                                    QString::fromStdString(context.decimalPoint)))
                return locationFailure(path);
            applyAutoExportOptions(autoExport, &pdf, &csv, &json);
        } else {
            return map;
        }

        const std::string savePath = utf8(path);
        if (pdf.genericrequest_size() > 0) {
            pdf.mutable_resultsavepath()->set_path(savePath);
            proto::korvane::ds::status::RequestStatus reply;
            // False means that the call did not get through, and the map then has a general text
            // without the location. A reply that is not successful means the backend answered but
            // could not write, which is reported for this path with its reason.
            if (!resultsClient->ExportReportPDF(pdf, &reply)) {
                map.insert(STATUS, false);
                map.insert(QStringLiteral("errorMsg"),
                           QCoreApplication::translate("ExportController", "T_ExportReportPDF_grpc_response_failed_",
                                                       "ExportReportPDF grpc response failed !"));
                return map;
            }
            if (!reply.successfull()) {
                qWarning() << "PDF Report Creation failed ! mountPath:" << path;
                return locationFailure(path, korvane::sensor::exportFailureReason(reply));
            }
            map.insert(STATUS, true);
        }
        // Every format the export holds must be written: a file missing is the location's failure.
        QString reason;
        // Sends one list through the client method passed in, so CSV and JSON follow the same
        // rules. An empty list counts as done. The reason is set just when the backend refuses;
        // after a failed call it stays empty and locationFailure() uses the shorter message.
        const auto exportList = [&](mpb::ResultsList& list,
                                    bool (VexMeasurementResultsServiceClient::*call)(
                                        const mpb::ResultsList&, proto::korvane::ds::status::RequestStatus*),
                                    const char* name) {
            if (list.genericrequest_size() == 0) return true;
            list.mutable_resultsavepath()->set_path(savePath);
            proto::korvane::ds::status::RequestStatus reply;
            if (!((*resultsClient).*call)(list, &reply)) {
                qWarning() << name << "export gRPC call failed for path:" << path;
                return false;
            }
            if (!reply.successfull()) {
                qWarning() << name << "Report Creation was not successful for path:" << path;
                reason = korvane::sensor::exportFailureReason(reply);
                return false;
            }
            map.insert(STATUS, true);
            return true;
        };
        // The || stops at the first failure, so JSON is not sent once CSV has failed. A PDF
        // written before that stays at the target, although the location is reported as failed.
        if (!exportList(csv, &VexMeasurementResultsServiceClient::ExportReportCSV, "CSV") ||
            !exportList(json, &VexMeasurementResultsServiceClient::ExportReportJSON, "JSON"))
            return locationFailure(path, reason);
    }
    return map;
}

}  // namespace korvane::frontend
