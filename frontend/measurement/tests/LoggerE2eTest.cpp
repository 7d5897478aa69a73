// The measurement logger on the running stack: korvane-panelui under a private X server beside
// korvane-ledgerd, korvane-probelinkd and korvane-sim (pH on slot A). The predefined "Data Logger"
// (ten seconds, a sample every two) is made active through the settings service; the start tile,
// a sample id typed on the X keyboard and Apply run it until the result screen shows. The backend
// then holds the completed session with its records and the history result; that result's log
// report, sent through the real export RPCs, is written as PDF, CSV and JSON into a temporary
// storage root; the run, opened again from the history, goes back to the list from its chart.
// Taps through xdotool; words read with tesseract.
#include "LoggerE2eSupport.h"
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/clients/MeasurementLogServiceClient.h"
#include "frontend/measurement/IMeasurementResultSelection.h"
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/measurement/PdfExportController.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUuid>
#include <QtTest>

#include <cmath>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::kLoggerScreen;
using korvane::frontend::test::settleScreen;
using korvane::frontend::test::tap;
using korvane::frontend::test::wordsIn;
namespace ms = proto::korvane::ds::measurement;
namespace mlog = proto::korvane::ds::measurementlog;

// Where the result's chart page lies on the 1024 x 600 window; the chart area runs from just
// below the legend to the time axis, so a line at the top of its range is inside it.
const QPoint kResultChartDot(55, 512), kLoggerChartDot(526, 512);
// The result screen's Back and the home screen's History tile.
const QPoint kResultBack(932, 512), kHistoryTile(848, 114);
const QRect kScreen = kLoggerScreen, kChartArea(30, 132, 985, 290);
// The line colour of a pH sensor's chart.
const QColor kPhColour("#EFDF94");
// The chart's tick labels and axis titles.
const QColor kAxisText("#666666");

// The history screen's selection holding one stored result.
class OneResultSelection : public korvane::sensor::IMeasurementResultSelection {
public:
    explicit OneResultSelection(const ms::MeasurementResults& result) { list.add_genericrequest()->mutable_data()->PackFrom(result); }
    std::optional<korvane::sensor::SelectedMeasurement> measurementAt(int) const override { return std::nullopt; }
    ms::ResultsList selectedResults() const override { return list; }

private:
    ms::ResultsList list;
};

}  // namespace

class LoggerE2eTest : public QObject {
    Q_OBJECT

    QTemporaryDir storage;
    std::unique_ptr<ServiceStack> stackHolder;
    ServiceStack& stack() { return *stackHolder; }
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    // The report's words, as the interface has them.
    QTranslator english;
    korvane::frontend::test::ScreenSteps screen{"e2e-logger"};

    // The interface's output so far, kept beside the pictures; the failure message names the file.
    QString paneluiLog() { return korvane::frontend::test::keepPaneluiOutput("e2e-logger-panelui.log", panelui.output()); }

private slots:
    void initTestCase() {
        QVERIFY(storage.isValid());
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
        QString why;
        stackHolder = korvane::frontend::test::startLoggerStack(storage.path(), why);
        QVERIFY2(stackHolder, qPrintable(why));
        QVERIFY2(korvane::frontend::test::activateDataLogger(stack().ledgerdTarget(), why), qPrintable(why));

        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::awaitHomeScreen(), qPrintable(panelui.output()));
    }

    void cleanupTestCase() {
        panelui.stop();
        paneluiLog();
        stackHolder.reset();
    }

    void aRunOnTheScreensIsStoredAndExportedAsALogReport() {
        // The start tile names the method; it asks for the sample id first. Ten seconds of
        // logging, then the result screen.
        QElapsedTimer run;
        const QString failed =
            korvane::frontend::test::startLoggerRun("E2E-1", screen, &run);
        QVERIFY2(failed.isEmpty(), qPrintable(failed + "\n" + paneluiLog()));
        QString words = wordsIn(screen.shot("running"), kScreen);
        QVERIFY2(words.contains("Data Logger") && words.contains("E2E-1"), qPrintable(words));
        // The live chart, a few samples in: axes and the line so far.
        tap(kLoggerChartDot);
        QImage live;
        // The run lasts ten seconds: the chart must show its line before the result screen comes.
        QVERIFY(eventually([&] { return korvane::frontend::test::pixelsOf(live = screen.shot("running-chart"), kChartArea, kPhColour, 30) > 150; }, 9000));
        QVERIFY2(korvane::frontend::test::pixelsOf(live, kChartArea, kAxisText, 40) > 150, "no axes on the live chart");
        QVERIFY2(eventually([&] { return (words = wordsIn(grabScreen(), kScreen)).contains("Results screen"); }, 60000),
                 qPrintable(words + "\n" + paneluiLog()));
        QVERIFY2(run.elapsed() >= 10000, qPrintable(QString::number(run.elapsed())));
        settleScreen();
        words = wordsIn(screen.shot("result"), kScreen);
        QVERIFY2(words.contains("Results screen 1 / 2") && words.contains("Data Logger"), qPrintable(words));
        QVERIFY2(words.contains("Start measured value 1") && words.contains("End temperature 1"), qPrintable(words));
        // Its second page is the chart of the run.
        korvane::frontend::test::tapAndSettle(kResultChartDot);
        const QImage chart = screen.shot("result-chart");
        words = wordsIn(chart, kScreen);
        QVERIFY2(words.contains("Results screen 2 / 2"), qPrintable(words));
        QVERIFY2(korvane::frontend::test::pixelsOf(chart, kChartArea, kPhColour, 30) > 1000, "no line on the chart");

        // The history result, its completed session and the records.
        std::vector<ms::MeasurementResults> stored;
        QVERIFY(eventually(
            [&] { return (stored = korvane::frontend::test::loggedResults(stack().ledgerdTarget())).size() == 1; },
            20000));
        const ms::MeasurementResults& result = stored[0];
        QCOMPARE(result.sample_id(), std::string("E2E-1"));
        QCOMPARE(result.methodname(), std::string("Data Logger"));
        QCOMPARE(result.result_size(), 1);
        QCOMPARE(result.result(0).sensorslot(), std::string("CHANNEL_1_VEX"));
        QCOMPARE(result.result(0).sensortype(), std::string("pH"));
        QVERIFY(!result.result(0).measuredvalue().empty());
        MeasurementLogServiceClient logs(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(result.measurementlogsessionuuid());
        mlog::MeasurementLogSessionResponse session;
        QVERIFY(logs.GetLogSession(id, &session) && session.status().successfull());
        QCOMPARE(session.session().status(), std::string("COMPLETED"));
        // The backend answers uuids in their braced form.
        QCOMPARE(QUuid::fromString(QString::fromStdString(session.session().methodsettinguuid())),
                 QUuid::fromString(QString::fromStdString(korvane::frontend::constants::DATA_LOGGER_METHOD_UUID)));
        QVERIFY(!session.session().data().finishedatts().empty());
        QCOMPARE(session.session().data().measureintervalseconds(), 2);
        mlog::MeasurementLogRecordListResponse records;
        QVERIFY(logs.GetLogRecords(id, &records) && records.status().successfull());
        // A sample every two seconds, the first after two: five by the end of the tenth second.
        QVERIFY2(records.records_size() >= 4 && records.records_size() <= 6, qPrintable(QString::number(records.records_size())));
        QStringList values;
        for (const auto& record : records.records()) {
            QCOMPARE(record.data().values_size(), 1);
            const auto& value = record.data().values(0);
            QCOMPARE(value.channel(), std::string("CHANNEL_1_VEX"));
            QVERIFY(std::isfinite(value.value()));
            values << QString::number(value.value(), 'f', 3);
        }
        QCOMPARE(QString::fromStdString(result.result(0).measuredvalue()), values.last());

        // Its log report through the export RPCs into the storage root.
        qputenv("KORVANE_LEDGERD_GRPC_PORT", stack().ledgerdTarget().section(':', 1).toUtf8());
        PdfExportController pdfExport(nullptr, nullptr);
        auto report = std::make_shared<korvane::sensor::MeasurementPdfReport>(nullptr, nullptr);
        report->setLogSessionReport([&pdfExport](const ms::MeasurementResults& entry, ms::ResultsList& pdf,
                                                 ms::ResultsList& csv, ms::ResultsList& json, const QString& separator,
                                                 const QString& decimalPoint) {
            pdfExport.AddMeasurementLogReport(entry, pdf, csv, json, separator, decimalPoint);
        });
        OneResultSelection selection(result);
        korvane::sensor::MeasurementExportDependencies deps;
        deps.resultSelection = &selection;
        deps.report = report;
        deps.currentUserName = [] { return QString("e2e"); };
        deps.csvFormat = [] { return qMakePair(QString(","), QString(".")); };
        korvane::sensor::MeasurementExportController exporter(std::move(deps));
        QSignalSpy finished(&exporter, &korvane::sensor::MeasurementExportController::exportFinished);
        exporter.exportToLocations({storage.path()},
                                   korvane::sensor::MeasurementExportController::ReportType::Historical_Measurement_Type);
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.last().at(0).toMap(), (QVariantMap{{"status", true}}));

        QMap<QString, QString> written;
        for (QDirIterator it(storage.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            written[QFileInfo(path).suffix()] = path;
        }
        QVERIFY2(written.contains("pdf") && written.contains("csv") && written.contains("json"),
                 qPrintable(QStringList(written.values()).join('\n')));
        // Kept beside the pictures.
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath());
        for (const QString& suffix : written.keys()) {
            QFile::remove(artifacts + "/e2e-logger-report." + suffix);
            QFile::copy(written[suffix], artifacts + "/e2e-logger-report." + suffix);
        }
        QFile pdf(written["pdf"]);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QProcess pdfText;
        pdfText.start("pdftotext", {written["pdf"], "-"});
        QVERIFY(pdfText.waitForFinished(60000));
        const QString printed = QString::fromUtf8(pdfText.readAllStandardOutput()).simplified();
        for (const char* text : {"Data Logger", "Method data", "Sample ID: E2E-1", "Used channel: Slot A",
                                 "Serial number: SIMA2", "Total time: 10", "Measurement interval: 2"})
            QVERIFY2(printed.contains(text), qPrintable(QString(text) + " missing in\n" + printed));
        QFile csv(written["csv"]);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Numbers carry a zero-width space after the decimal point, so spreadsheets keep them as text.
        const QString csvText = QString::fromUtf8(csv.readAll()).remove(QChar(0x200B));
        QVERIFY2(csvText.contains("E2E-1"), qPrintable(csvText));
        int at = 0;
        for (const QString& value : values) {
            at = csvText.indexOf(value, at);
            QVERIFY2(at >= 0, qPrintable(value + " missing in\n" + csvText));
        }
        QFile json(written["json"]);
        QVERIFY(json.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json.readAll(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY2(document.toJson().contains("E2E-1"), document.toJson().constData());

        aPulledStickIsNotFoundAndNotMadeAgain(exporter, finished);
        if (QTest::currentTestFailed()) return;
        storedRunGoesBackFromItsChartToTheHistory();
    }

private:
    // Two sticks listed, one pulled before the export: the backend refuses it and makes nothing
    // in its place; the answer says "not found" in English and in German. Next (the pulled one
    // excluded) writes the other.
    void aPulledStickIsNotFoundAndNotMadeAgain(korvane::sensor::MeasurementExportController& exporter,
                                               QSignalSpy& finished) {
        const QString kept = storage.path() + "/STICK1", pulled = storage.path() + "/STICK2";
        QVERIFY(QDir().mkpath(kept) && QDir().mkpath(pulled));
        QVERIFY(QDir(pulled).removeRecursively());
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        for (const auto& [translator, reason] : {std::pair<QTranslator*, QString>{nullptr, "Not found"},
                                                 std::pair<QTranslator*, QString>{&german, "nicht gefunden"}}) {
            if (translator) QCoreApplication::installTranslator(translator);
            exporter.exportToLocations({pulled, kept},
                                       korvane::sensor::MeasurementExportController::ReportType::Historical_Measurement_Type);
            QVERIFY(finished.wait(60000));
            const QVariantMap failed = finished.last().at(0).toMap();
            if (translator) QCoreApplication::removeTranslator(translator);
            QCOMPARE(failed.value("status"), QVariant(false));
            QCOMPARE(failed.value("mountPath").toString(), pulled);
            QCOMPARE(failed.value("reason").toString(), reason);
            QVERIFY2(!QFileInfo::exists(pulled), qPrintable(pulled + " was made again"));
        }
        exporter.excludeMountPath(pulled);
        exporter.exportToLocations({pulled, kept},
                                   korvane::sensor::MeasurementExportController::ReportType::Historical_Measurement_Type);
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.last().at(0).toMap(), (QVariantMap{{"status", true}}));
        QStringList written;
        for (QDirIterator it(kept, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) written << it.next();
        QCOMPARE(written.size(), 3);
        QVERIFY(!QFileInfo::exists(pulled));
    }

    // The stored run, opened from the history: Back from its chart page goes back to the list.
    void storedRunGoesBackFromItsChartToTheHistory() {
        korvane::frontend::test::tapAndSettle(kResultBack);
        QVERIFY2(screen.tap(kHistoryTile, "history"), qPrintable(paneluiLog()));
        QVERIFY2(screen.tapText("E2E-1", kScreen, "history-row"), qPrintable(paneluiLog()));
        QVERIFY2(screen.shows("Results screen 1 / 2", kScreen, "stored-result"), qPrintable(paneluiLog()));
        screen.tap(kResultChartDot, "stored-result-chart");
        QVERIFY(screen.shows("Results screen 2 / 2", kScreen, "stored-result-chart"));
        screen.tap(kResultBack, "stored-result-back");
        QVERIFY2(screen.shows("E2E-1", kScreen, "history-again"), qPrintable(paneluiLog()));
        QVERIFY(!wordsIn(grabScreen(), kScreen).contains("Results screen"));
    }
};

QTEST_MAIN(LoggerE2eTest)
#include "LoggerE2eTest.moc"
