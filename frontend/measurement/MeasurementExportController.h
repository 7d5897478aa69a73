#pragma once

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_status.pb.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

class VexMeasurementResultsServiceClient;

namespace korvane::sensor {

class FreeMeasurementController;
class IMeasurementResultSelection;
class MeasurementPdfReport;

class MeasurementExportController;

// The reason the backend gave for a report it did not write, for the target's error: a location
// that is not there (a stick pulled after the page listed it) is "Not found", one that is there
// but cannot be written (a write-protected stick) "Cannot be written".
QString exportFailureReason(const proto::korvane::ds::status::RequestStatus& status);

// What the measurement export is built from; every provider may be empty.
struct MeasurementExportDependencies {
    FreeMeasurementController* freeMeasurement = nullptr;
    IMeasurementResultSelection* resultSelection = nullptr;
    std::shared_ptr<MeasurementPdfReport> report;
    std::function<QString()> currentUserName;
    // CSV field separator and decimal point.
    std::function<QPair<QString, QString>()> csvFormat;
    // The connection name of the network share mounted at a path; empty for any other location.
    std::function<QString(const QString&)> connectionName;
    std::shared_ptr<VexMeasurementResultsServiceClient> resultsClient;
    // A report type it does not build itself: prepared on the GUI thread when the export starts
    // (what it reads of the screens taken there), the answered job runs in the background.
    using OtherReportJob = std::function<QVariantMap(const QStringList&)>;
    std::function<OtherReportJob(int)> exportOtherReport;
    // Fills the calibration result and its comment of a calibration report type; false when none.
    std::function<bool(int, proto::korvane::ds::calibration::CalibrationResult*, QString*)> calibrationReport;
};

// Reports of the current free measurement, of selected history results and of the calibration
// just finished, written by the backend to each chosen storage location in the background.
class MeasurementExportController : public QObject {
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

    explicit MeasurementExportController(MeasurementExportDependencies dependencies, QObject* parent = nullptr);
    ~MeasurementExportController() override;

    // The report type is a ReportType value; QML hands it over as a number.
    Q_INVOKABLE void exportToLocations(const QStringList& paths, int reportType);
    void exportToLocations(const QStringList& paths, ReportType reportType) {
        exportToLocations(paths, static_cast<int>(reportType));
    }
    Q_INVOKABLE void cancelExport();
    Q_INVOKABLE void excludeMountPath(const QString& mountPath);
    Q_INVOKABLE void clearExcludedMountPaths();

    QStringList excludedMountPaths() const { return excluded; }

signals:
    void exportFinished(QVariantMap qmlRet);

private:
    // One report list as the backend answered it.
    struct Sent {
        bool delivered = false;
        proto::korvane::ds::status::RequestStatus status;
    };
    using ExportCall = bool (VexMeasurementResultsServiceClient::*)(const proto::korvane::ds::measurement::ResultsList&,
                                                                    proto::korvane::ds::status::RequestStatus*);

    bool buildsItself(int type) const;
    // Sends a list that has something to write to savePath on a thread and client of its own;
    // no future when the list is empty.
    std::future<Sent> sendBeside(proto::korvane::ds::measurement::ResultsList& list, ExportCall call,
                                 const std::string& savePath) const;
    static Sent sendOn(VexMeasurementResultsServiceClient& client, const proto::korvane::ds::measurement::ResultsList& list,
                       ExportCall call);
    QVariantMap runExport(const QStringList& paths, int type, const proto::korvane::ds::measurement::ResultsList& history,
                          const MeasurementExportDependencies::OtherReportJob& otherReport);
    // The failure of one target; the backend's reason (a full drive) is carried into the text.
    QVariantMap targetErrorResult(const QString& mountPath, const QString& reason = QString()) const;
    void onExportFinished();

    MeasurementExportDependencies deps;
    QFutureWatcher<QVariantMap> watcher;
    std::atomic<bool> cancelled{false};
    QStringList excluded;
};

}  // namespace korvane::sensor
