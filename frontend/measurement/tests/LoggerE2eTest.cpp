// The measurement logger on the running stack: korvane-panelui under a private X server beside
// korvane-ledgerd, korvane-probelinkd and korvane-sim (pH on slot A). The predefined "Data Logger"
// (ten seconds, a sample every two) is made active through the settings service; the start tile,
// a sample id typed on the X keyboard and Apply run it until the result screen shows. The backend
// then holds the completed session with its records and the history result; that result's log
// report, sent through the real export RPCs, is written as PDF, CSV and JSON into a temporary
// storage root; the run, opened again from the history, goes back to the list from its chart.
// Taps through xdotool; words read with tesseract. A run of twenty seconds during which
// korvane-ledgerd is killed and started again stores only what was measured and says it was cut,
// on its result and when opened again from the history; so does one during which
// korvane-probelinkd is stopped and continued, on a ramp that serves as a clock. A run whose stop
// finds no backend is entered in the history once the backend is back, and says so until then.
#include "LoggerE2eSupport.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/app/tests/SimulatorControl.h"
#include "frontend/clients/MeasurementLogServiceClient.h"
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"

#include <grpcpp/grpcpp.h>

#include <QDateTime>
#include <QDirIterator>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUuid>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::kLoggerScreen;
using korvane::frontend::test::settleScreen;
using korvane::frontend::test::tap;
using korvane::frontend::test::wordsIn;
namespace ms = proto::korvane::ds::measurement;
namespace mlog = proto::korvane::ds::measurementlog;
namespace gm = proto::korvane::ds::tessaro::methodsetting;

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

// The Data Logger running for the seconds given, a sample every two. False with the reason in why.
bool setDataLoggerTotalTime(const QString& target, double seconds, QString& why) {
    return korvane::frontend::test::changeDataLogger(target, seconds, [](gm::GenericMethod&) {}, why);
}

// A ramp of the simulated millivolts set at a known time: a clock read from the logged pH.
struct MillivoltRamp {
    double startMv = 0;
    double mvPerSecond = 0;
    QDateTime setAt;
    // The pH of an uncalibrated sensor (the ideal slope) at 25 °C when the ramp stands at the time.
    double phAt(const QDateTime& at) const {
        const double mv = startMv + mvPerSecond * double(setAt.msecsTo(at)) / 1000.0;
        return 7.0 - mv / 59.16;
    }
};

// The stored time texts of the interface (UTC with "Z") and of the backend (with its offset), as
// local times of this machine to the second.
QDateTime localTimeOf(const std::string& text) {
    const QDateTime at = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs).toLocalTime();
    return at.addMSecs(-at.time().msec());
}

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

    // The interface started again in the language given (it takes the stored one when it starts);
    // an empty text, or what failed.
    QString restartInLanguage(const QString& language) {
        korvane::clients::ApplicationSettingsServiceClient settings(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::appsettings::LanguageSettingsResponse current;
        if (!settings.GetLanguageSettings(&current)) return "the language settings could not be read";
        auto chosen = current.languagesettings();
        chosen.set_active_language(language.toStdString());
        proto::korvane::ds::status::RequestStatus status;
        if (!settings.UpdateLanguageSettings(chosen, &status) || !status.successfull())
            return QString::fromStdString(status.DebugString());
        panelui.stop();
        if (!panelui.start(stack().paneluiEnvironment()) || !korvane::frontend::test::awaitHomeScreen())
            return panelui.output();
        return {};
    }

    // korvane-ledgerd started again on the address the interface calls; a start that got only
    // part of it (the port taken on 127.0.0.1 meanwhile) is made again. An empty text, or what failed.
    QString restartBackendOn(const QString& target) {
        QString why;
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!stack().restartLedgerd(why)) return why;
            if (stack().ledgerdTarget() == target &&
                grpc::CreateChannel(target.toStdString(), grpc::InsecureChannelCredentials())
                    ->WaitForConnected(std::chrono::system_clock::now() + std::chrono::seconds(2)))
                return {};
        }
        return "korvane-ledgerd did not come back on " + target;
    }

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

        // Its log report through the export RPCs into the storage root, kept beside the pictures.
        korvane::frontend::test::LogReportExport logExport(stack().ledgerdTarget(), result, ",", ".");
        QCOMPARE(logExport.exportTo({storage.path()}), (QVariantMap{{"status", true}}));
        const QMap<QString, QString> written =
            korvane::frontend::test::LogReportExport::writtenBelow(storage.path(), "e2e-logger-report");
        QVERIFY2(written.contains("pdf") && written.contains("csv") && written.contains("json"),
                 qPrintable(QStringList(written.values()).join('\n')));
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

        aPulledStickIsNotFoundAndNotMadeAgain(logExport.controller(), logExport.finished());
        if (QTest::currentTestFailed()) return;
        storedRunGoesBackFromItsChartToTheHistory();
    }

    // korvane-probelinkd stopped five seconds into a run of twenty seconds and continued seven
    // seconds later, while the millivolts fall on a ramp that serves as a clock: every stored
    // value is the ramp's at its stored read time, and was read within the limit before the
    // backend took its record; the samples of the stop are missing, the run is closed incomplete
    // and the screens say that the sensors' values were not current. The card marks its value as
    // not live within the first seconds of the stop, and is live again after it.
    void aRunThroughAStalledSensorManagerStoresOnlyCurrentValues() {
        const auto stallLog = [&] {
            return korvane::frontend::test::keepPaneluiOutput("e2e-logger-stall-panelui.log", panelui.output());
        };
        QString why;
        QVERIFY2(setDataLoggerTotalTime(stack().ledgerdTarget(), 20, why), qPrintable(why));
        MillivoltRamp ramp{150, -5, {}};
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(simulatorControl(stack().root(), "sensor A2 course=ramp,value=150,slope=-5,temperature=25"), QString("ok\n"));
        ramp.setAt = before.addMSecs(before.msecsTo(QDateTime::currentDateTime()) / 2);

        QElapsedTimer run;
        const QString failed = korvane::frontend::test::startLoggerRun("E2E-STALL", screen, &run);
        QVERIFY2(failed.isEmpty(), qPrintable(failed + "\n" + stallLog()));
        QTest::qWait(int(std::max<qint64>(0, 5000 - run.elapsed())));
        StackProcess& manager = stack().probelinkd();
        manager.signal(SIGSTOP);
        QElapsedTimer stalled;
        stalled.start();
        const auto resume = qScopeGuard([&] { manager.signal(SIGCONT); });
        QString words;
        // Before the list counts as lost (four seconds without current values).
        QVERIFY2(eventually([&] { return (words = wordsIn(screen.shot("stall-not-live"), kScreen)).contains("Not live"); }, 3500),
                 qPrintable(words + "\n" + stallLog()));
        QVERIFY2(stalled.elapsed() < 4000, qPrintable(QString::number(stalled.elapsed())));
        QTest::qWait(int(std::max<qint64>(0, 7000 - stalled.elapsed())));
        manager.signal(SIGCONT);
        QVERIFY2(eventually([&] { return !(words = wordsIn(screen.shot("stall-live-again"), kScreen)).contains("Not live"); }, 10000),
                 qPrintable(words));
        QVERIFY2(eventually([&] { return (words = wordsIn(screen.shot("stall-cut"), kScreen)).contains("values were not current"); }, 15000),
                 qPrintable(words + "\n" + stallLog()));
        QVERIFY2(eventually([&] { return (words = wordsIn(grabScreen(), kScreen)).contains("Results screen"); }, 60000),
                 qPrintable(words + "\n" + stallLog()));
        settleScreen();

        const QRegularExpressionMatch counted =
            QRegularExpression("stopMeasurement - (\\d+) of (\\d+) samples are missing").match(panelui.output());
        QVERIFY2(counted.hasMatch(), qPrintable(stallLog()));
        const int missed = counted.captured(1).toInt(), taken = counted.captured(2).toInt();
        words = wordsIn(screen.shot("stall-result"), kScreen);
        QVERIFY2(words.contains("values were not current") &&
                     words.contains(QString("%1 of %2 samples are missing").arg(missed).arg(taken)),
                 qPrintable(words));
        QVERIFY2(taken >= 9 && taken <= 11, qPrintable(QString::number(taken)));
        // At least the samples due two seconds into the stop and later, up to its end.
        QVERIFY2(missed >= 3 && missed < taken, qPrintable(QString::number(missed)));

        std::vector<ms::MeasurementResults> stored;
        QVERIFY(eventually(
            [&] {
                stored = korvane::frontend::test::loggedResults(stack().ledgerdTarget());
                return std::any_of(stored.begin(), stored.end(), [](const auto& r) { return r.sample_id() == "E2E-STALL"; });
            },
            20000));
        const auto entry = *std::find_if(stored.begin(), stored.end(), [](const auto& r) { return r.sample_id() == "E2E-STALL"; });
        MeasurementLogServiceClient logs(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(entry.measurementlogsessionuuid());
        mlog::MeasurementLogSessionResponse session;
        QVERIFY(logs.GetLogSession(id, &session) && session.status().successfull());
        QCOMPARE(session.session().status(), std::string("INCOMPLETE"));
        mlog::MeasurementLogRecordListResponse records;
        QVERIFY(logs.GetLogRecords(id, &records) && records.status().successfull());
        QCOMPARE(records.records_size() + missed, taken);
        for (const auto& record : records.records()) {
            QCOMPARE(record.data().values_size(), 1);
            const auto& value = record.data().values(0);
            QCOMPARE(value.errorcode(), 0);
            // Read within the second the stored time names.
            const QDateTime readAt = localTimeOf(value.measuredatts());
            const double earliest = ramp.phAt(readAt), latest = ramp.phAt(readAt.addSecs(1));
            const QString what = QString("%1 read at %2, the ramp gives %3 to %4, taken at %5")
                                     .arg(value.value(), 0, 'f', 4).arg(readAt.toString(Qt::ISODate))
                                     .arg(earliest, 0, 'f', 4).arg(latest, 0, 'f', 4)
                                     .arg(QString::fromStdString(record.recordedatts()));
            QVERIFY2(value.value() >= earliest - 0.03 && value.value() <= latest + 0.03, qPrintable(what));
            // Not older than the limit when taken: two seconds, the second dropped from each
            // stored time and the way to the backend.
            QVERIFY2(readAt.secsTo(localTimeOf(record.recordedatts())) <= 4, qPrintable(what));
        }
    }

    // korvane-ledgerd killed five seconds into a run of twenty seconds and started again five
    // seconds later, while the reading rises: every stored value was measured (none repeats the
    // one before), each sample is stored or counted missing, the session is closed as incomplete
    // and both the logging and the result screen say the run was cut, in English and in German.
    void aRunAcrossABackendKillStoresOnlyWhatWasMeasured_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("samplePage");
        QTest::addColumn<QString>("logging");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("storedCut");
        QTest::newRow("en") << "en_US" << "sample ID" << "Logging" << "Results screen" << "log was cut"
                            << "%1 of %2 samples are missing" << "log was cut: it holds %1 of %2 samples";
        QTest::newRow("de") << "de_DE" << "Proben-ID" << "Aufzeichnung" << "Ergebnisse"
                            << "Aufzeichnung wurde unterbrochen" << "%1 von %2 Messpunkten fehlen"
                            // The reader drops the umlaut of "enthält".
                            << "%1 von %2 Messpunkten.";
    }
    void aRunAcrossABackendKillStoresOnlyWhatWasMeasured() {
        QFETCH(QString, language);
        QFETCH(QString, samplePage);
        QFETCH(QString, logging);
        QFETCH(QString, result);
        QFETCH(QString, cut);
        QFETCH(QString, missing);
        QFETCH(QString, storedCut);
        const auto cutLog = [&] {
            return korvane::frontend::test::keepPaneluiOutput("e2e-logger-cut-" + language + "-panelui.log", panelui.output());
        };
        QString why;
        // Read when the run is started.
        QVERIFY2(setDataLoggerTotalTime(stack().ledgerdTarget(), 20, why), qPrintable(why));
        if (language != "en_US") {
            const QString failed = restartInLanguage(language);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }
        const QString sample = "E2E-CUT-" + language.left(2).toUpper();
        // Falling millivolts: a rising pH, a new value at every sample.
        QCOMPARE(simulatorControl(stack().root(), "sensor A2 course=ramp,value=150,slope=-5"), QString("ok\n"));

        QElapsedTimer run;
        const QString failed = korvane::frontend::test::startLoggerRun(sample, screen, &run, {samplePage, logging});
        QVERIFY2(failed.isEmpty(), qPrintable(failed + "\n" + cutLog()));
        QTest::qWait(int(std::max<qint64>(0, 5000 - run.elapsed())));
        stack().ledgerd().signal(SIGKILL);
        QVERIFY(stack().ledgerd().waitForEnd(10000));
        // Two sampling intervals and more.
        QTest::qWait(5000);
        screen.shot("cut-backend-lost");
        const QString target = stack().ledgerdTarget();
        why = restartBackendOn(target);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QString words;
        QVERIFY2(eventually([&] { return (words = wordsIn(screen.shot("cut-running"), kScreen)).contains(cut); }, 15000),
                 qPrintable(words + "\n" + cutLog()));
        QVERIFY2(eventually([&] { return (words = wordsIn(grabScreen(), kScreen)).contains(result); }, 60000),
                 qPrintable(words + "\n" + cutLog()));
        settleScreen();

        // The count the run closed with, as the interface logged it, and as the screen says it.
        const QRegularExpressionMatch counted =
            QRegularExpression("stopMeasurement - (\\d+) of (\\d+) samples are missing").match(panelui.output());
        QVERIFY2(counted.hasMatch(), qPrintable(cutLog()));
        const int missed = counted.captured(1).toInt(), taken = counted.captured(2).toInt();
        // One missing sample is said in the singular.
        const QString missingSaid = missed != 1 ? missing
                                    : language == "en_US" ? QString("1 of %2 samples is missing").arg(taken)
                                                          : QString("1 von %2 Messpunkten fehlt").arg(taken);
        words = wordsIn(screen.shot("cut-result"), kScreen);
        QVERIFY2(words.contains(cut) && words.contains(missingSaid.arg(missed).arg(taken)), qPrintable(words));
        // A sample every two seconds, the first after two: ten by the end of the twentieth second.
        QVERIFY2(taken >= 9 && taken <= 11, qPrintable(QString::number(taken)));
        QVERIFY2(missed >= 1 && missed < taken, qPrintable(QString::number(missed)));

        std::vector<ms::MeasurementResults> stored;
        QVERIFY(eventually(
            [&] {
                stored = korvane::frontend::test::loggedResults(stack().ledgerdTarget());
                return std::any_of(stored.begin(), stored.end(), [&](const auto& r) { return r.sample_id() == sample.toStdString(); });
            },
            20000));
        const auto entry = *std::find_if(stored.begin(), stored.end(), [&](const auto& r) { return r.sample_id() == sample.toStdString(); });
        MeasurementLogServiceClient logs(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(entry.measurementlogsessionuuid());
        mlog::MeasurementLogSessionResponse session;
        // A close the backend did not take at the stop lands a moment after the history result.
        QVERIFY2(eventually([&] { return logs.GetLogSession(id, &session) && session.session().status() != "RUNNING"; },
                            20000),
                 qPrintable(QString::fromStdString(session.DebugString()) + cutLog()));
        QCOMPARE(session.session().status(), std::string("INCOMPLETE"));
        QVERIFY(!session.session().data().finishedatts().empty());
        QCOMPARE(session.session().data().plannedsamples(), taken);
        mlog::MeasurementLogRecordListResponse records;
        QVERIFY(logs.GetLogRecords(id, &records) && records.status().successfull());
        QCOMPARE(records.records_size() + missed, taken);
        QStringList values;
        double previous = -1;
        for (const auto& record : records.records()) {
            QCOMPARE(record.data().values_size(), 1);
            const auto& value = record.data().values(0);
            QCOMPARE(value.errorcode(), 0);
            QVERIFY(std::isfinite(value.value()));
            values << QString::number(value.value(), 'f', 3);
            QVERIFY2(value.value() > previous, qPrintable(values.join(", ")));
            previous = value.value();
        }
        QCOMPARE(QString::fromStdString(entry.result(0).measuredvalue()), values.last());

        // Opened again from the history, the stored run still says it was cut.
        korvane::frontend::test::tapAndSettle(kResultBack);
        QVERIFY2(screen.tap(kHistoryTile, "cut-history"), qPrintable(cutLog()));
        QVERIFY2(screen.tapText(sample, kScreen, "cut-history-row"), qPrintable(cutLog()));
        const QString storedSaid = storedCut.arg(records.records_size()).arg(taken);
        QVERIFY2(screen.shows(storedSaid, kScreen, "cut-stored-result"),
                 qPrintable(storedSaid + " not shown\n" + wordsIn(grabScreen(), kScreen)));
        QVERIFY(!wordsIn(grabScreen(), kScreen).contains(cut == "log was cut" ? "samples are missing" : "fehl"));
        korvane::frontend::test::tapAndSettle(kResultBack);
    }

    // korvane-ledgerd killed three seconds before the end of a run of ten seconds and started
    // again once the result screen shows: the result screen says the run is not in the history
    // yet until the backend took it; then the history holds the run once, its result naming the
    // last record stored, its session closed as incomplete, its row and the run opened again
    // marked as cut; in English and in German.
    void aRunWhoseStopFindsNoBackendIsEnteredOnceItIsBack_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("samplePage");
        QTest::addColumn<QString>("logging");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("notInHistory");
        QTest::addColumn<QString>("rowCut");
        QTest::addColumn<QString>("storedCut");
        QTest::newRow("en") << "en_US" << "sample ID" << "Logging" << "Results screen" << "not in the history yet"
                            << "(cut)" << "log was cut: it holds %1 of %2 samples";
        QTest::newRow("de") << "de_DE" << "Proben-ID" << "Aufzeichnung" << "Ergebnisse" << "noch nicht in der Historie"
                            << "(unterbrochen)" << "%1 von %2 Messpunkten.";
    }
    void aRunWhoseStopFindsNoBackendIsEnteredOnceItIsBack() {
        QFETCH(QString, language);
        QFETCH(QString, samplePage);
        QFETCH(QString, logging);
        QFETCH(QString, result);
        QFETCH(QString, notInHistory);
        QFETCH(QString, rowCut);
        QFETCH(QString, storedCut);
        const auto lostLog = [&] {
            return korvane::frontend::test::keepPaneluiOutput("e2e-logger-stop-lost-" + language + "-panelui.log",
                                                              panelui.output());
        };
        QString why;
        QVERIFY2(setDataLoggerTotalTime(stack().ledgerdTarget(), 10, why), qPrintable(why));
        if (language != "en_US") {
            const QString failed = restartInLanguage(language);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }
        const QString sample = "E2E-LOST-" + language.left(2).toUpper();
        QCOMPARE(simulatorControl(stack().root(), "sensor A2 course=ramp,value=150,slope=-5"), QString("ok\n"));

        QElapsedTimer run;
        const QString failed = korvane::frontend::test::startLoggerRun(sample, screen, &run, {samplePage, logging});
        QVERIFY2(failed.isEmpty(), qPrintable(failed + "\n" + lostLog()));
        // Between the samples of the seventh and the ninth second; the stop comes at the eleventh.
        QTest::qWait(int(std::max<qint64>(0, 7500 - run.elapsed())));
        const QString target = stack().ledgerdTarget();
        stack().ledgerd().signal(SIGKILL);
        QVERIFY(stack().ledgerd().waitForEnd(10000));
        QString words;
        QVERIFY2(eventually([&] { return (words = wordsIn(grabScreen(), kScreen)).contains(result); }, 30000),
                 qPrintable(words + "\n" + lostLog()));
        settleScreen();
        QVERIFY2((words = wordsIn(screen.shot("stop-lost-result"), kScreen)).contains(notInHistory),
                 qPrintable(words + "\n" + lostLog()));

        why = restartBackendOn(target);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // Within the channel's reconnection back-off and one resend.
        QVERIFY2(eventually([&] { return !(words = wordsIn(grabScreen(), kScreen)).contains(notInHistory); }, 40000),
                 qPrintable(words + "\n" + lostLog()));
        screen.shot("stop-lost-entered");

        const QRegularExpressionMatch counted =
            QRegularExpression("stopMeasurement - (\\d+) of (\\d+) samples are missing").match(panelui.output());
        QVERIFY2(counted.hasMatch(), qPrintable(lostLog()));
        const int missed = counted.captured(1).toInt(), taken = counted.captured(2).toInt();
        QVERIFY2(taken >= 4 && taken <= 6 && missed >= 1 && missed < taken,
                 qPrintable(QString("%1 of %2").arg(missed).arg(taken)));
        std::vector<ms::MeasurementResults> stored;
        const auto ofRun = [&](const ms::MeasurementResults& r) { return r.sample_id() == sample.toStdString(); };
        MeasurementLogServiceClient logs(target.toStdString());
        proto::korvane::ds::common::UniqueID id;
        mlog::MeasurementLogSessionResponse session;
        // The close may land a moment after the history result.
        QVERIFY2(eventually(
                     [&] {
                         stored = korvane::frontend::test::loggedResults(target);
                         if (std::count_if(stored.begin(), stored.end(), ofRun) != 1) return false;
                         id.set_uuid(std::find_if(stored.begin(), stored.end(), ofRun)->measurementlogsessionuuid());
                         return logs.GetLogSession(id, &session) && session.session().status() == "INCOMPLETE";
                     },
                     20000),
                 qPrintable(QString::fromStdString(session.DebugString()) + lostLog()));
        const ms::MeasurementResults entry = *std::find_if(stored.begin(), stored.end(), ofRun);
        QCOMPARE(session.session().data().plannedsamples(), taken);
        mlog::MeasurementLogRecordListResponse records;
        QVERIFY(logs.GetLogRecords(id, &records) && records.status().successfull());
        QCOMPARE(records.records_size() + missed, taken);
        QVERIFY(records.records_size() > 0);
        const auto& last = records.records(records.records_size() - 1).data().values(0);
        QCOMPARE(QString::fromStdString(entry.result(0).measuredvalue()), QString::number(last.value(), 'f', 3));

        // The history marks the row, and the run opened again says it was cut.
        korvane::frontend::test::tapAndSettle(kResultBack);
        QVERIFY2(screen.tap(kHistoryTile, "stop-lost-history"), qPrintable(lostLog()));
        QVERIFY2(screen.shows(rowCut, kScreen, "stop-lost-history-row"), qPrintable(wordsIn(grabScreen(), kScreen)));
        QVERIFY2(screen.tapText(sample, kScreen, "stop-lost-history-open"), qPrintable(lostLog()));
        const QString storedSaid = storedCut.arg(records.records_size()).arg(taken);
        QVERIFY2(screen.shows(storedSaid, kScreen, "stop-lost-stored-result"),
                 qPrintable(storedSaid + " not shown\n" + wordsIn(grabScreen(), kScreen)));
        korvane::frontend::test::tapAndSettle(kResultBack);
    }

    // A run at the smallest interval, one second, on a healthy stack stores every sample, each a
    // reading made after the previous sample's and a new value of the ramp, whatever the phase of
    // the logger's ticks against the backend's rhythm.
    void aRunAtOneSecondStoresEverySample() {
        const auto runLog = [&] {
            return korvane::frontend::test::keepPaneluiOutput("e2e-logger-1s-panelui.log", panelui.output());
        };
        QString why;
        double before = 0;
        QVERIFY2(korvane::frontend::test::changeDataLoggerInterval(stack().ledgerdTarget(), 1, 40, why, &before), qPrintable(why));
        const auto restore = qScopeGuard([&] { korvane::frontend::test::changeDataLoggerInterval(stack().ledgerdTarget(), before, 20, why); });
        QCOMPARE(simulatorControl(stack().root(), "sensor A2 course=ramp,value=150,slope=-5,temperature=25"), QString("ok\n"));
        const QString sample = "E2E-1S";
        const QString failed = korvane::frontend::test::startLoggerRun(sample, screen);
        QVERIFY2(failed.isEmpty(), qPrintable(failed + "\n" + runLog()));
        QString words;
        QVERIFY2(eventually([&] { return (words = wordsIn(grabScreen(), kScreen)).contains("Results screen"); }, 90000),
                 qPrintable(words + "\n" + runLog()));
        settleScreen();
        screen.shot("1s-result");
        QVERIFY2(!panelui.output().contains("is left out") && !panelui.output().contains("samples are missing"),
                 qPrintable(runLog()));

        std::vector<ms::MeasurementResults> stored;
        QVERIFY(eventually(
            [&] {
                stored = korvane::frontend::test::loggedResults(stack().ledgerdTarget());
                return std::any_of(stored.begin(), stored.end(), [&](const auto& r) { return r.sample_id() == sample.toStdString(); });
            },
            20000));
        const auto entry = *std::find_if(stored.begin(), stored.end(), [&](const auto& r) { return r.sample_id() == sample.toStdString(); });
        MeasurementLogServiceClient logs(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(entry.measurementlogsessionuuid());
        mlog::MeasurementLogSessionResponse session;
        QVERIFY(logs.GetLogSession(id, &session) && session.status().successfull());
        QCOMPARE(session.session().status(), std::string("COMPLETED"));
        const int taken = session.session().data().plannedsamples();
        QVERIFY2(taken >= 39 && taken <= 42, qPrintable(QString::number(taken)));
        mlog::MeasurementLogRecordListResponse records;
        QVERIFY(logs.GetLogRecords(id, &records) && records.status().successfull());
        QCOMPARE(records.records_size(), taken);
        double previous = -1;
        QDateTime previousAt;
        for (const auto& record : records.records()) {
            const auto& value = record.data().values(0);
            QVERIFY2(value.value() > previous, qPrintable(QString::number(value.value(), 'f', 4)));
            previous = value.value();
            const QDateTime at = localTimeOf(value.measuredatts());
            QVERIFY(at.isValid());
            if (previousAt.isValid()) QVERIFY(previousAt <= at);
            previousAt = at;
        }
        korvane::frontend::test::tapAndSettle(kResultBack);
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

    // The stored run, opened from the history, says nothing of a cut; Back from its chart page goes
    // back to the list.
    void storedRunGoesBackFromItsChartToTheHistory() {
        korvane::frontend::test::tapAndSettle(kResultBack);
        QVERIFY2(screen.tap(kHistoryTile, "history"), qPrintable(paneluiLog()));
        QVERIFY2(screen.tapText("E2E-1", kScreen, "history-row"), qPrintable(paneluiLog()));
        QVERIFY2(screen.shows("Results screen 1 / 2", kScreen, "stored-result"), qPrintable(paneluiLog()));
        // A complete run says nothing of a cut.
        QVERIFY(!wordsIn(grabScreen(), kScreen).contains("was cut"));
        screen.tap(kResultChartDot, "stored-result-chart");
        QVERIFY(screen.shows("Results screen 2 / 2", kScreen, "stored-result-chart"));
        screen.tap(kResultBack, "stored-result-back");
        QVERIFY2(screen.shows("E2E-1", kScreen, "history-again"), qPrintable(paneluiLog()));
        QVERIFY(!wordsIn(grabScreen(), kScreen).contains("Results screen"));
    }
};

QTEST_MAIN(LoggerE2eTest)
#include "LoggerE2eTest.moc"
