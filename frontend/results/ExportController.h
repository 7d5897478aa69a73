#pragma once

#include "frontend/measurement/IAutomaticExport.h"
#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_measurement.pb.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <string>

class PdfExportController;
class ResultsController;
class UserMangementController;
class VexMeasurementResultsServiceClient;

namespace korvane::sensor {
class MeasurementPdfReport;
}

namespace korvane::frontend {

class IAuditTrailExportSource;

// Writes report files of finished work to storage locations through the backend's export: the
// automatic export at the end of a measurement-log run (a background job, announced by
// autoExportFinished) and the audit-trail export as the one product report. The outcome is the
// export status map: "status", and for a failed location "mountPath", "connName", "errorMsg".
class ExportController : public QObject, public korvane::sensor::IAutomaticExport {
    Q_OBJECT

public:
    enum class ReportType {
        Measurement_Type = 0,
        Historical_Measurement_Type = 1,
        PH_Calibration_Type = 2,
        O2_Calibration_Type = 3,
        COND_Calibration_Type = 4,
        Audit_Trail_Export_Type = 5,
        Measurement_Log_Auto_Type = 6,
        TURB_Calibration_Type = 7,
    };
    Q_ENUM(ReportType)

    // The connection name of the network share mounted at a path, or an empty text.
    using ShareNameResolver = std::function<QString(const QString& mountPath)>;

    // Without an audit source the audit-trail export warns and fails.
    ExportController(QObject* parent, UserMangementController* userManagement, ResultsController* results,
                     std::shared_ptr<IAuditTrailExportSource> auditTrail, std::shared_ptr<PdfExportController> pdfExport,
                     std::shared_ptr<korvane::sensor::MeasurementPdfReport> report,
                     ShareNameResolver connectionNameForMountPath);
    // Waits for a running job.
    ~ExportController() override;

    // True when the background job started; refused (and logged) without a location, without a
    // format, or while another automatic export runs.
    bool autoExportMeasurementLog(const proto::korvane::ds::measurement::MeasurementResults& results,
                                  const QString& storageLocationPath, const QString& fileName, bool exportPdf,
                                  bool exportCsv, bool exportJson);
    // A product report's export to a list of locations; it may run in any thread while this
    // controller lives.
    using ProductReportJob = std::function<QVariantMap(const QStringList& paths)>;
    // On this controller's thread: takes what the report reads of the screens' controllers (the
    // CSV characters, the user, the audit list) and answers the export that writes it. Only the
    // audit-trail export is a product report; another type's job answers {"status": false}.
    ProductReportJob prepareProductReport(ReportType type);
    // Synchronous, on this controller's thread; from another thread it is refused.
    QVariantMap exportProductReport(const QStringList& paths, ReportType type);

    bool autoExportResult(const proto::korvane::ds::measurement::MeasurementResults& stored, const QString& path,
                          const QString& fileName, bool pdf, bool csv, bool json) override {
        return autoExportMeasurementLog(stored, path, fileName, pdf, csv, json);
    }
    QObject* autoExportNotifier() override { return this; }

    bool isRunning() const { return running; }

signals:
    void autoExportFinished(QVariantMap qmlRet);

private:
    // What an export reads of the GUI thread's controllers, taken there when it starts.
    struct ExportContext {
        std::string separator;
        std::string decimalPoint;
        std::string userName;
        bool hasAuditTrail = false;
        proto::korvane::ds::audittrail::AuditTrailListResponse auditTrail;
    };
    // The automatic export's run, stem and formats.
    struct AutoExport {
        proto::korvane::ds::measurement::MeasurementResults run;
        QString fileName;
        bool pdf = true;
        bool csv = true;
        bool json = true;
    };

    ExportContext guiContext(ReportType type) const;
    QVariantMap exportToTargets(const QStringList& paths, ReportType type, const ExportContext& context,
                                const AutoExport& autoExport);
    // The failure of one location; the backend's reason (a full drive) is carried into the text.
    QVariantMap locationFailure(const QString& path, const QString& reason = QString()) const;
    QString connectionNameForMountPath(const QString& mountPath) const;
    static void applyAutoExportOptions(const AutoExport& options, proto::korvane::ds::measurement::ResultsList* pdf,
                                       proto::korvane::ds::measurement::ResultsList* csv,
                                       proto::korvane::ds::measurement::ResultsList* json);
    void onJobFinished();

    std::unique_ptr<VexMeasurementResultsServiceClient> resultsClient;
    ShareNameResolver shareNames;
    UserMangementController* userManagement;
    ResultsController* results;
    std::shared_ptr<IAuditTrailExportSource> auditTrail;
    std::shared_ptr<PdfExportController> pdfExport;
    std::shared_ptr<korvane::sensor::MeasurementPdfReport> report;
    AutoExport pending;
    QFutureWatcher<QVariantMap> watcher;
    bool running = false;
};

}  // namespace korvane::frontend
