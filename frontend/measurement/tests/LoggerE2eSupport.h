#pragma once

// What the measurement logger's end-to-end tests share: the stack beside korvane-panelui with
// korvane-ledgerd writing exports below a storage root, the predefined Data Logger made active,
// the run started from the home screen's tile, the words on the screen (tesseract) and the stored
// runs.
#include "ServiceStack.h"
#include "StoredResults.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "frontend/app/tests/ScreenSteps.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/constants/ItemDefaults.h"
#include "frontend/measurement/IMeasurementResultSelection.h"
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/measurement/PdfExportController.h"
#include "frontend/measurement/MethodTypes.h"
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

namespace korvane::frontend::test {

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kLoggerStartTile(192, 419), kSampleIdField(512, 211), kFooterApply(753, 515);
const QRect kLoggerStartTileArea(64, 303, 256, 232), kLoggerScreen(0, 0, 1024, 552);

// The stack with korvane-ledgerd's storage root, pH on the instrument's slot A (the adapter's
// second sub-slot); while another test's instance holds the machine's lock, tries again for up to
// four minutes. Null with the reason in why.
inline std::unique_ptr<ServiceStack> startLoggerStack(const QString& storageRoot, QString& why) {
    return ServiceStack::startWhenFree(why, true, SimulatedHardware{"", false, {"A2=ph"}}, [&](ServiceStack& stack) {
        stack.addLedgerdEnvironment("KORVANE_STORAGE_ROOT", storageRoot);
    });
}

// The stored Data Logger changed by edit, its measured values running for the seconds given.
// False with the reason in why.
inline bool changeDataLogger(const QString& target, double totalSeconds,
                             const std::function<void(proto::korvane::ds::tessaro::methodsetting::GenericMethod&)>& edit,
                             QString& why) {
    namespace gm = proto::korvane::ds::tessaro::methodsetting;
    korvane::tessaro::frontend::methodeditor::TessaroGenericMethodServiceClientDbAdapter methods(target.toStdString());
    gm::GetGenericMethodRequest get;
    get.mutable_uniqueid()->set_uuid(korvane::frontend::constants::DATA_LOGGER_METHOD_UUID);
    gm::GetGenericMethodResponse stored;
    if (!methods.GetGenericMethod(get, &stored) || !stored.status().successfull()) {
        why = QString::fromStdString("the Data Logger could not be read: " + stored.DebugString());
        return false;
    }
    gm::GenericMethod method = stored.methodsetting();
    for (auto& module : *method.mutable_methodmodules())
        if (module.has_tessaro() && module.tessaro().has_measurement())
            for (auto& value : *module.mutable_tessaro()->mutable_measurement()->mutable_measuredvalues())
                value.set_totaltime(totalSeconds);
    edit(method);
    gm::UpdateGenericMethodRequest update;
    *update.mutable_methodsetting() = method;
    gm::UpdateGenericMethodResponse updated;
    if (!methods.UpdateGenericMethod(update, &updated) || !updated.updateresponse().status().successfull()) {
        why = QString::fromStdString("the Data Logger was not updated: " + updated.DebugString());
        return false;
    }
    return true;
}

// The stored Data Logger sampling every `seconds` for `totalSeconds`; the interval it had before in
// *previous when given. False with the reason in why.
inline bool changeDataLoggerInterval(const QString& target, double seconds, double totalSeconds, QString& why,
                                     double* previous = nullptr) {
    return changeDataLogger(target, totalSeconds, [&](proto::korvane::ds::tessaro::methodsetting::GenericMethod& method) {
        for (auto& module : *method.mutable_methodmodules())
            if (module.has_tessaro() && module.tessaro().has_measurement())
                for (auto& value : *module.mutable_tessaro()->mutable_measurement()->mutable_measuredvalues()) {
                    if (previous) *previous = value.measuringinterval();
                    value.set_measuringinterval(seconds);
                }
    }, why);
}

// The predefined Data Logger as the active method, before the interface reads it.
inline bool activateDataLogger(const QString& target, QString& why) {
    korvane::clients::TessaroApplicationSettingsServiceClient settings(target.toStdString());
    proto::korvane::ds::tessaro::appsettings::ActiveMethodSettingsResponse current;
    if (!settings.GetActiveMethodSettings(&current)) {
        why = "the active method could not be read";
        return false;
    }
    auto active = current.activemethodsettings();
    active.set_active_method(korvane::frontend::methods::GENERIC.toStdString());
    active.set_active_method_uuid(korvane::frontend::constants::DATA_LOGGER_METHOD_UUID);
    proto::korvane::ds::status::RequestStatus status;
    if (!settings.UpdateActiveMethodSettings(active, &status) || !status.successfull()) {
        why = QString::fromStdString("the active method was not stored: " + status.DebugString());
        return false;
    }
    return true;
}

// The stored results that point to a log session.
inline std::vector<proto::korvane::ds::measurement::MeasurementResults> loggedResults(const QString& target) {
    VexMeasurementResultsServiceClient client(target.toStdString());
    return storedMeasurementResults(client, [](const auto& result) { return !result.measurementlogsessionuuid().empty(); });
}

// The history screen's selection holding one stored result.
class OneResultSelection : public korvane::sensor::IMeasurementResultSelection {
public:
    explicit OneResultSelection(const proto::korvane::ds::measurement::MeasurementResults& result) {
        list.add_genericrequest()->mutable_data()->PackFrom(result);
    }
    std::optional<korvane::sensor::SelectedMeasurement> measurementAt(int) const override { return std::nullopt; }
    proto::korvane::ds::measurement::ResultsList selectedResults() const override { return list; }

private:
    proto::korvane::ds::measurement::ResultsList list;
};

// The history's export of one stored log run, as its screen makes it: the log report through
// korvane-ledgerd's export RPCs, its CSV with the separator and decimal point given. Made and used
// on the test's thread.
class LogReportExport {
public:
    LogReportExport(const QString& ledgerdTarget, const proto::korvane::ds::measurement::MeasurementResults& result,
                    const QString& separator, const QString& decimalPoint)
        : selection(result) {
        // The PDF part calls korvane-ledgerd on the port of the environment.
        qputenv("KORVANE_LEDGERD_GRPC_PORT", ledgerdTarget.section(':', 1).toUtf8());
        pdfExport = std::make_unique<PdfExportController>(nullptr, nullptr);
        auto report = std::make_shared<korvane::sensor::MeasurementPdfReport>(nullptr, nullptr);
        report->setLogSessionReport([pdf = pdfExport.get()](const auto& entry, auto& pdfList, auto& csv, auto& json,
                                                            const QString& separator, const QString& decimalPoint) {
            pdf->AddMeasurementLogReport(entry, pdfList, csv, json, separator, decimalPoint);
        });
        korvane::sensor::MeasurementExportDependencies deps;
        deps.resultSelection = &selection;
        deps.report = report;
        deps.currentUserName = [] { return QString("e2e"); };
        deps.csvFormat = [separator, decimalPoint] { return qMakePair(separator, decimalPoint); };
        exporter = std::make_unique<korvane::sensor::MeasurementExportController>(std::move(deps));
        done = std::make_unique<QSignalSpy>(exporter.get(), &korvane::sensor::MeasurementExportController::exportFinished);
    }

    korvane::sensor::MeasurementExportController& controller() { return *exporter; }
    QSignalSpy& finished() { return *done; }

    // The answer of an export to the locations; empty when none came within a minute.
    QVariantMap exportTo(const QStringList& locations) {
        exporter->exportToLocations(locations, korvane::sensor::MeasurementExportController::ReportType::Historical_Measurement_Type);
        return done->wait(60000) ? done->last().at(0).toMap() : QVariantMap();
    }

    // The files below the folder by suffix, each kept beside the pictures as <name>.<suffix>.
    static QMap<QString, QString> writtenBelow(const QString& folder, const QString& name) {
        QMap<QString, QString> written;
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath());
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next(), kept = artifacts + "/" + name + "." + QFileInfo(path).suffix();
            written[QFileInfo(path).suffix()] = path;
            QFile::remove(kept);
            QFile::copy(path, kept);
        }
        return written;
    }

private:
    OneResultSelection selection;
    std::unique_ptr<PdfExportController> pdfExport;
    std::unique_ptr<korvane::sensor::MeasurementExportController> exporter;
    std::unique_ptr<QSignalSpy> done;
};

// Words of the sample id page and the logging screen in the interface's language.
struct LoggerRunWords {
    QString samplePage = "sample ID";
    QString logging = "Logging";
};

// From the home screen: the start tile naming the logger, the sample id typed on its page and
// Apply, until the logging screen shows. An empty text, or what failed with the words last read.
// The steps keep the numbered pictures; sinceApply, when given, is started at the Apply tap.
inline QString startLoggerRun(const QString& sampleId, ScreenSteps& steps, QElapsedTimer* sinceApply = nullptr,
                              const LoggerRunWords& says = {}) {
    QString words;
    // "Data Logger", "Datenlogger".
    if (!eventually([&] { return (words = wordsIn(steps.shot("home"), kLoggerStartTileArea)).contains("logger", Qt::CaseInsensitive); }, 30000))
        return "no logger tile: " + words;
    tapAndSettle(kLoggerStartTile);
    if (!eventually([&] { return (words = wordsIn(steps.shot("sample-id"), kLoggerScreen)).contains(says.samplePage); }, 30000))
        return "no sample ID page: " + words;
    if (!typeInto(kSampleIdField, sampleId)) return "the sample ID's text page did not open";
    steps.shot("sample-id-typed");
    tap(kFooterApply);
    if (sinceApply) sinceApply->start();
    if (!eventually([&] { return (words = wordsIn(grabScreen(), kLoggerScreen)).contains(says.logging); }, 10000))
        return "not logging: " + words;
    return {};
}

}  // namespace korvane::frontend::test
