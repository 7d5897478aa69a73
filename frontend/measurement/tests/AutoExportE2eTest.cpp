// The automatic export of a logger run on the running stack: korvane-panelui under a private X
// server beside korvane-ledgerd, korvane-probelinkd and korvane-sim (pH on slot A). Before the
// interface starts, the predefined "Data Logger" gets a result-export module (the storage root,
// "E2E-Auto", PDF, CSV and JSON) and a run long enough to be stopped by hand through the
// method-setting service, it is made the active method, and the CSV settings "SEMICOLON" and
// "COMMA" are stored. A run started from the tile and ended by the stop button and its
// confirmation leaves within 30 s the three "E2E-Auto_" files in the storage root, the CSV with
// ";" between fields and "," as the decimal point, and the result screen shows no export error.
#include "LoggerE2eSupport.h"
#include "ReportFiles.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::filesIn;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::kLoggerScreen;
using korvane::frontend::test::settleScreen;
using korvane::frontend::test::tap;
using korvane::frontend::test::wordsIn;
namespace gm = proto::korvane::ds::tessaro::methodsetting;

// The logging screen's stop button and the confirmation's Ok on the 1024 x 600 window.
const QPoint kStopButton(933, 26), kConfirmOk(422, 462);
const QColor kStopButtonColour("#0085AD");
const QRect kStopButtonArea(915, 8, 36, 36);

// The Data Logger exporting itself into the folder under the stem, in the three formats, and
// running ten minutes unless stopped. False with the reason in why.
bool giveDataLoggerAnExport(const QString& target, const QString& folder, const QString& stem, QString& why) {
    return korvane::frontend::test::changeDataLogger(target, 600, [&](gm::GenericMethod& method) {
        gm::GenericMethodModule& exportModule = *method.add_methodmodules();
        exportModule.set_name("Result export");
        exportModule.set_methodmoduletype("resultExport");
        exportModule.set_executionorder(method.methodmodules_size() - 1);
        auto& settings = *exportModule.mutable_tessaro()->mutable_resultexport();
        settings.set_filename(stem.toStdString());
        settings.set_storagelocation("E2E storage");
        settings.set_storagelocationpath(folder.toStdString());
        settings.set_exportpdf(true);
        settings.set_exportcsv(true);
        settings.set_exportjson(true);
    }, why);
}

}  // namespace

class AutoExportE2eTest : public QObject {
    Q_OBJECT

public:
    // Each case reads the screen a dozen times with tesseract.
    AutoExportE2eTest() { korvane::frontend::test::allowTestFunctionsUpTo(570000); }

private:
    QTemporaryDir storage;
    std::unique_ptr<ServiceStack> stackHolder;
    ServiceStack& stack() { return *stackHolder; }
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    korvane::frontend::test::ScreenSteps screen{"e2e-auto-export"};

    // The interface's output so far, kept beside the pictures; the failure message names the file.
    QString paneluiLog() { return korvane::frontend::test::keepPaneluiOutput("e2e-auto-export-panelui.log", panelui.output()); }

private slots:
    void initTestCase() {
        QVERIFY(storage.isValid());
        QString why;
        stackHolder = korvane::frontend::test::startLoggerStack(storage.path(), why);
        QVERIFY2(stackHolder, qPrintable(why));
        QVERIFY2(giveDataLoggerAnExport(stack().ledgerdTarget(), storage.path(), "E2E-Auto", why), qPrintable(why));
        QVERIFY2(korvane::frontend::test::activateDataLogger(stack().ledgerdTarget(), why), qPrintable(why));
        korvane::clients::ApplicationSettingsServiceClient settings(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::common::CSVExportSettings csv;
        csv.set_separator("SEMICOLON");
        csv.set_decimalpoint("COMMA");
        proto::korvane::ds::status::RequestStatus status;
        QVERIFY(settings.UpdateCSVExportSettings(csv, &status));
        QVERIFY2(status.successfull(), status.DebugString().c_str());

        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::awaitHomeScreen(), qPrintable(panelui.output()));
    }

    void cleanupTestCase() {
        panelui.stop();
        paneluiLog();
        stackHolder.reset();
    }

    void aStoppedRunExportsItselfToItsMethodsLocation() {
        const QString failed =
            korvane::frontend::test::startLoggerRun("E2E-A1", screen);
        QVERIFY2(failed.isEmpty(), qPrintable(failed + "\n" + paneluiLog()));
        // A few samples, then the stop button and its confirmation.
        const QRegularExpression someSeconds("00:(0[4-9]|[1-5][0-9])");
        QVERIFY2(eventually([&] { return wordsIn(grabScreen(), kLoggerScreen).contains(someSeconds); }, 60000),
                 qPrintable(paneluiLog()));
        QVERIFY2(korvane::frontend::test::pixelsOf(screen.shot("running"), kStopButtonArea, kStopButtonColour, 30) > 800,
                 "no stop button");
        QVERIFY(filesIn(storage.path(), "*").isEmpty());
        korvane::frontend::test::tapAndSettle(kStopButton);
        QString words;
        QVERIFY2(eventually([&] { return (words = wordsIn(screen.shot("stop"), kLoggerScreen)).contains("Stop and Store"); },
                            30000),
                 qPrintable(words + "\n" + paneluiLog()));
        tap(kConfirmOk);
        QElapsedTimer sinceStop;
        sinceStop.start();

        // The three files under the method's stem, within 30 s.
        QStringList pdfs, csvs, jsons;
        const bool written = eventually(
            [&] {
                pdfs = filesIn(storage.path(), "E2E-Auto_*.pdf");
                csvs = filesIn(storage.path(), "E2E-Auto_*.csv");
                jsons = filesIn(storage.path(), "E2E-Auto_*.json");
                return !pdfs.isEmpty() && !csvs.isEmpty() && !jsons.isEmpty();
            },
            30000);
        QVERIFY2(written && sinceStop.elapsed() <= 30000,
                 qPrintable(filesIn(storage.path(), "*").join('\n') + "\n" + paneluiLog()));
        QCOMPARE(pdfs.size(), 1);
        QCOMPARE(csvs.size(), 1);
        QCOMPARE(jsons.size(), 1);
        QVERIFY2(eventually([&] { return (words = wordsIn(grabScreen(), kLoggerScreen)).contains("Results screen"); },
                            30000),
                 qPrintable(words + "\n" + paneluiLog()));

        // Kept beside the pictures.
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS", QDir::tempPath());
        for (const QString& file : {pdfs.first(), csvs.first(), jsons.first()}) {
            const QString copy = artifacts + "/e2e-auto-export." + QFileInfo(file).suffix();
            QFile::remove(copy);
            QFile::copy(file, copy);
        }
        const QString printed = korvane::frontend::test::programOutput("pdftotext", {pdfs.first(), "-"}).simplified();
        for (const char* text : {"Data Logger", "Sample ID: E2E-A1", "Used channel: Slot A"})
            QVERIFY2(printed.contains(text), qPrintable(QString(text) + " missing in\n" + printed));
        QFile csv(csvs.first());
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Numbers carry a zero-width space after the decimal mark, so spreadsheets keep them as text.
        const QString csvText = QString::fromUtf8(csv.readAll()).remove(QChar(0x200B));
        QVERIFY2(csvText.contains("E2E-A1;") || csvText.contains(";E2E-A1"), qPrintable(csvText));
        // The pH values of the run, "7,00" and the like, with the decimal comma.
        QVERIFY2(QRegularExpression(";\"?[0-9]+,[0-9]+\"?(;|\\r?\\n)").match(csvText).hasMatch(), qPrintable(csvText));
        QFile json(jsons.first());
        QVERIFY(json.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json.readAll(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY2(document.toJson().contains("E2E-A1"), document.toJson().constData());

        // The result screen stays without an export error.
        QVERIFY2(panelui.waitFor("automatic export of the finished run completed", 30000), qPrintable(paneluiLog()));
        // An export error would show within this time.
        settleScreen(1000);
        words = wordsIn(screen.shot("result"), kLoggerScreen);
        QVERIFY2(words.contains("Results screen") && !words.contains("exported"), qPrintable(words));
        QVERIFY2(!panelui.output().contains("automatic export of the finished run failed"), qPrintable(paneluiLog()));
    }
};

QTEST_MAIN(AutoExportE2eTest)
#include "AutoExportE2eTest.moc"
