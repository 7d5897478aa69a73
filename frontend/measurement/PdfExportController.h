#pragma once

#include "frontend/measurement/MeasurementLogChart.h"
#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_measurementlog.pb.h"

#include <QObject>
#include <QString>

class DateTimeController;
class TemperatureController;

// The summary of a log's method settings for its report.
struct MeasurementLogMethodData {
    QString mode;
    QString measuredValue;
    QString channel;
    QString measuringSpeed;
    QString timeUnit;
    QString totalTime;
    QString measuringInterval;
    QString measuringPoints;
    bool isContinuous = true;
    double timeUnitSeconds = 1.0;
};

// The report payloads the generic report builder cannot make: the measurement-log report and
// the audit-trail report, appended to the lists the export controller sends to the backend.
class PdfExportController : public QObject {
    Q_OBJECT

public:
    using ResultsList = proto::korvane::ds::measurement::ResultsList;

    PdfExportController(DateTimeController* dateTime, TemperatureController* temperature, QObject* parent = nullptr);
    ~PdfExportController() override;

    // The whole log session of a history entry: the export into the CSV and JSON lists, its
    // printable page into the PDF list. Nothing is appended when the session cannot be read.
    virtual void AddMeasurementLogReport(const proto::korvane::ds::measurement::MeasurementResults& entry,
                                         ResultsList& pdf, ResultsList& csv, ResultsList& json,
                                         const QString& separator, const QString& decimalPoint);
    MeasurementLogMethodData GetMeasurementLogMethodData(const proto::korvane::ds::measurementlog::MeasurementLogExport& log);

    // The audit trail's printed report in the interface's language: its titles, and each entry's
    // event, item, user and detail names as the screen shows them.
    void addAuditTrailReport(const proto::korvane::ds::audittrail::AuditTrailListResponse& trail, ResultsList& pdf);
    // The same list for the table export: the report's titles, the entries as they are stored.
    void addAuditTrailTable(const proto::korvane::ds::audittrail::AuditTrailListResponse& trail, ResultsList& csv);

private:
    void addAuditTrailList(proto::korvane::ds::audittrail::AuditTrailListResponse printed, ResultsList& results);
    void appendMeasurementLogRows(const proto::korvane::ds::measurementlog::MeasurementLogExport& log,
                                  const proto::korvane::ds::measurement::MeasurementResults& entry,
                                  proto::korvane::ds::measurement::PrintStandardColumnList& page);
    void appendLogSensorRows(const proto::korvane::ds::measurementlog::MeasurementLogExport& log,
                             const proto::korvane::ds::measurement::MeasurementResults& entry,
                             proto::korvane::ds::measurement::PrintStandardColumnList& rows);
    void setReportFooterLabels(proto::korvane::ds::measurement::PrintStandardColumnList& page);

    DateTimeController* dateTime;
    TemperatureController* temperature;
    const QString phType = QStringLiteral("pH");
    const QString lyrType = QStringLiteral("LYR_Oxygen");
    const QString ralvixType = QStringLiteral("Ralvix_Oxygen");
    const QString condType = QStringLiteral("Conductivity");
    const QString turbType = QStringLiteral("Turbidity");
};
