// A day in German on the running stack, by taps alone: the real korvane-panelui under a private
// X server beside korvane-ledgerd, korvane-probelinkd and korvane-sysgovd, dates written with the
// month's name and the audit trail on. The English home screen, German chosen on the language
// page, then the home screen, a
// two-buffer pH calibration with its report, a free measurement with its result screen, the
// results history with the calibration's report and a PDF export to a stick, and the audit trail with its PDF export: every
// screen read through tesseract and both PDFs through pdftotext hold German month names and none
// of the English texts a German user used to meet.
#include "InstrumentClock.h"
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "SimulatorControl.h"
#include "TrailOnStack.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "frontend/measurement/tests/StoredResults.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::pixelsOf;
namespace ms = proto::korvane::ds::measurement;

double millivoltsAt(double ph) { return 3.0 - 57.5 * (ph - 7.0); }

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kHome(47, 576), kSystemTile(471, 113), kMethodTile(660, 114), kHistoryTile(848, 114);
const QPoint kStartTile(192, 419), kDeviceSettingsTile(150, 130), kAuditTrailTile(870, 130), kCalibrationTab(150, 40);
const QPoint kFooterRight(924, 510), kReportBack(932, 512), kResultBarOk(758, 510), kFinishOk(840, 510);
const QPoint kAutoReadInCard(142, 36), kFormApply(753, 515), kMeasurementHistoryTab(104, 50), kCalibrationHistoryTab(280, 50);
const QPoint kHistoryExport(757, 511), kTrailExport(741, 35);
const QPoint kMessageOk(512, 462), kTargetBox(824, 157), kStickCheck(968, 47), kPickerApply(752, 396);
const int kRowCheckX = 985, kRowStartX = 342;
const QRect kScreen(0, 0, 1024, 600), kHeader(0, 0, 1024, 56), kMessage(162, 90, 700, 420), kReportTitle(0, 0, 600, 50);
const QRect kFinishButtons(150, 478, 730, 64);
// The home tiles' label strips, read apart: over the whole screen the tiles' frames swallow them.
const QRect kTileLabels[] = {QRect(64, 500, 256, 28), QRect(400, 150, 520, 24), QRect(400, 294, 520, 24),
                             QRect(400, 438, 520, 24)};
const QColor kActive("#0085AD"), kCupGreen(0x6C, 0xC0, 0x4A), kPhCard("#F7EFC9");

bool finishBarShown(const QImage& image) { return pixelsOf(image, kFinishButtons, kActive, 30) > 8000; }

QRect phCardOn(const QImage& image) {
    QRect box;
    for (int y = 0; y < 552; y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (pixelsOf(image, QRect(x, y, 1, 1), kPhCard, 8)) box = box.united(QRect(x, y, 1, 1));
    return box.width() > 200 && box.height() > 150 ? box : QRect();
}

// The English month abbreviations that German writes otherwise, and the English texts German screens
// and reports used to show.
const QRegularExpression kEnglish(QStringLiteral("\\b(Mar|May|Jun|Jul|Oct|Dec|Conc|auto Cal|"
                                                 "OUR and SOUR|Data Logger|general measurement|pH Calibration|"
                                                 "Cond Calibration|O2 Calibration|Buffer|Measured|Audit Trail|"
                                                 "Sorted By|Date Interval|Full text search|Device details|"
                                                 "Calibration Started|Calibration Finished|Device started|System User|"
                                                 "Conductivity|Oxygen|seconds|first|second|attempts|"
                                                 "No Rating|Sensor quality|Measuring mode|Used channel|"
                                                 "CHANNEL_\\d_VEX)\\b"));

// Today's month as a date in the language shows it ("Dez." in German), read without its dot.
QString monthIn(const char* language) { return QLocale(QString::fromLatin1(language)).toString(korvane::frontend::test::instrumentToday(), "MMM").remove('.'); }
QString germanMonth() { return monthIn("de_DE"); }

}  // namespace

class GermanDayE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    korvane::frontend::test::ScreenSteps screen{"e2e-germanday", 900};
    QString stick;

    ServiceStack& stack() { return *stackHolder; }
    std::string target() { return stack().ledgerdTarget().toStdString(); }
    QString output() { return korvane::frontend::test::keepPaneluiOutput("germanday-panelui.log", panelui.output()); }

    QString words(const QString& name, const QRect& area = kScreen) {
        return korvane::frontend::test::wordsIn(screen.shot(name), area, "11", 2);
    }
    // Twice the size: the home tiles' small labels read too.
    QPoint find(const QString& text, const QRect& area, const QString& name, int timeoutMs = 20000) {
        return screen.find(text, area, name, {timeoutMs, 2, Qt::CaseInsensitive, 700});
    }
    // The home screen's words with its tiles' labels, read until they hold the label and the
    // month (about 20 s).
    QString homeWords(const QString& name, const QString& label, const QString& month) {
        QString text;
        eventually([&] {
            const QImage image = screen.shot(name);
            text = korvane::frontend::test::wordsIn(image, kScreen, "11", 2);
            for (const QRect& strip : kTileLabels) text += " " + korvane::frontend::test::wordsIn(image, strip, "11", 3);
            return text.contains(label) && text.contains(month);
        }, 20000);
        return text;
    }
    // The screen's words hold a German month name and no English text of the list.
    void germanOnly(const QString& name, bool withDate) { germanOnlyIn(name, words(name), withDate); }
    void germanOnlyIn(const QString& name, const QString& text, bool withDate) {
        if (withDate) QVERIFY2(text.contains(germanMonth()), qPrintable(name + ": no " + germanMonth() + " in " + text));
        const auto english = kEnglish.match(text);
        QVERIFY2(!english.hasMatch(), qPrintable(name + ": " + english.captured() + " in " + text));
    }
    static QString pdfText(const QString& file) {
        QProcess pdf;
        pdf.start("pdftotext", {"-layout", file, "-"});
        pdf.waitForFinished(30000);
        return QString::fromUtf8(pdf.readAllStandardOutput());
    }
    // Export to the stick from a page whose Export button was tapped: the newest PDF's text.
    QString exportToStick(const QString& name, const QStringList& before) {
        screen.tap(kTargetBox, name + "-picker", 1500);
        // Each stick is listed under its own name.
        if (find(QFileInfo(stick).fileName(), QRect(0, 20, 500, 60), name + "-stick").y() < 0) return {};
        // The picker keeps the last export's choice: the stick is checked once only.
        const QRect box(kStickCheck.x() - 11, kStickCheck.y() - 11, 22, 22);
        if (pixelsOf(screen.shot(name + "-stick-state"), box, QColor(0x40, 0x40, 0x40), 50) < 10)
            screen.tap(kStickCheck, name + "-stick-checked", 1000);
        screen.tap(kPickerApply, name + "-stick-chosen", 1500);
        screen.tap(kFormApply, name + "-started", 2000);
        QStringList added;
        eventually([&] {
            added = ServiceStack::filesBelow(stick, ".pdf");
            for (const QString& old : before) added.removeAll(old);
            return !added.isEmpty();
        }, 60000);
        screen.shot(name + "-exported");
        if (find("Export erfolgreich", kMessage, name + "-done").y() >= 0) screen.tap(kMessageOk, name + "-done-ok", 1200);
        return added.isEmpty() ? QString() : pdfText(added.first());
    }

    // The English home screen names the month in English; German is chosen on the language page.
    void switchToGermanByTaps() {
        const QString english = homeWords("home-english", "Free Measurement", monthIn("en_US"));
        QVERIFY2(english.contains("Free Measurement"), qPrintable(english + "\n" + output()));
        QVERIFY2(english.contains(monthIn("en_US")), qPrintable("no " + monthIn("en_US") + " in " + english));
        screen.tap(kSystemTile, "system-english", 1500);
        screen.tap(kDeviceSettingsTile, "device-settings", 1500);
        const QPoint language = find("Language", kScreen, "device-settings-menu");
        QVERIFY2(language.y() >= 0, qPrintable(output()));
        screen.tap(language, "language-page", 1500);
        const QPoint german = find("German", kScreen, "language-rows");
        QVERIFY2(german.y() >= 0, qPrintable(output()));
        screen.tap(german, "german-marked", 1000);
        screen.tap(kFormApply, "german-applied", 2500);
        screen.tap(kHome, "home-german", 1500);
        const QString home = homeWords("home", "Freie Messung", germanMonth());
        QVERIFY2(home.contains("Freie Messung"), qPrintable(home + "\n" + output()));
        germanOnlyIn("home", home, true);
    }

    void calibrateTwoBuffers() {
        screen.tap(kHome, "home-before-calibration", 1200);
        screen.tap(kMethodTile, "methods", 1500);
        screen.tap(kCalibrationTab, "calibration-tab", 2000);
        const QPoint row = find("Standard-pH-Kal", kScreen, "calibration-methods");
        QVERIFY2(row.y() >= 0, "no Standard-pH-Kal row");
        // The row's start button at the list's left edge.
        screen.tap(QPoint(kRowStartX, row.y()), "calibration-page", 3000);
        QVERIFY2(find("Kalibrierung", kHeader, "calibration-header").y() >= 0, qPrintable(output()));
        germanOnly("calibration-start-page", false);
        screen.tap(kFooterRight, "calibration-start", 2000);
        QVERIFY2(find("halten", kScreen, "first-buffer", 30000).y() >= 0, qPrintable(output()));
        screen.tap(kFooterRight, "first-buffer-next", 1500);
        QVERIFY2(eventually([] { return pixelsOf(grabScreen(), QRect(0, 40, 620, 340), kCupGreen, 30) > 200; }, 180000),
                 "the first buffer never became stable");
        QCOMPARE(simulatorControl(stack().root(),
                                  "sensor A1 course=constant,value=" + QString::number(millivoltsAt(7.0)) + ",temperature=25"),
                 QString("ok\n"));
        QVERIFY2(find("halten", kScreen, "second-buffer", 60000).y() >= 0, qPrintable(output()));
        screen.tap(kFooterRight, "second-buffer-next", 1500);
        QVERIFY2(find("Steilheit", kScreen, "calibration-report", 180000).y() >= 0, qPrintable(output()));
        germanOnly("calibration-report-read", true);
        screen.tap(kReportBack, "report-back", 1500);
        screen.tap(kResultBarOk, "calibration-done", 2000);
    }

    void measureAndShowTheResult() {
        screen.tap(kHome, "home-before-measurement", 1200);
        screen.tap(kStartTile, "measurement", 2000);
        QRect card;
        QVERIFY2(eventually([&] { return !(card = phCardOn(grabScreen())).isNull(); }, 60000), qPrintable(output()));
        screen.tap(card.topLeft() + kAutoReadInCard, "autoread", 1000);
        QVERIFY2(eventually([] { return finishBarShown(grabScreen()); }, 120000), qPrintable(output()));
        screen.tap(kFinishOk, "measurement-stored", 1500);
        VexMeasurementResultsServiceClient results(target());
        QVERIFY2(eventually([&] { return korvane::frontend::test::storedMeasurementResults(results).size() == 1; }, 20000),
                 qPrintable(output()));
    }

    void historyAndItsPdf() {
        screen.tap(kHome, "home-before-history", 1200);
        screen.tap(kHistoryTile, "history", 2500);
        QVERIFY2(find("Allgemeine Messung", kScreen, "history-rows").y() >= 0, qPrintable(output()));
        germanOnly("history-read", true);
        screen.tap(kCalibrationHistoryTab, "history-calibrations", 2500);
        const QPoint calibration = find("pH-Kalibrierung", kScreen, "history-calibration");
        QVERIFY2(calibration.y() >= 0, qPrintable(output()));
        germanOnly("history-calibration-read", true);
        // The calibration's report: its German title over its rows.
        screen.tap(calibration, "history-calibration-report", 2500);
        QVERIFY2(find("Steilheit", kScreen, "history-report-rows").y() >= 0, qPrintable(output()));
        QVERIFY2(find("pH-Kalibrierung", kReportTitle, "history-report-title").y() >= 0, qPrintable(output()));
        germanOnly("history-report-read", false);
        screen.tap(kReportBack, "history-report-closed", 1500);
        screen.tap(kMeasurementHistoryTab, "history-measurements", 2500);
        const QPoint row = find("Allgemeine Messung", kScreen, "history-row");
        screen.tap(row, "result-screen", 2500);
        // The mode and quality lines under their German names.
        const QString result = words("result-screen-read");
        for (const QString& wanted : {QString("Modus"), QString("Sensorqualit")})
            QVERIFY2(result.contains(wanted), qPrintable(wanted + " not in " + result));
        germanOnlyIn("result-screen-read", result, true);
        screen.tap(kHome, "home-after-result", 1200);
        screen.tap(kHistoryTile, "history-again", 2500);
        screen.tap({kRowCheckX, find("Allgemeine Messung", kScreen, "history-row-again").y()}, "history-checked", 1500);
        screen.tap(kHistoryExport, "history-export", 2000);
        const QString pdf = exportToStick("history-export", {});
        for (const QString& wanted : {QString("Puffer 1:"), QString("Gemessene Temperatur:"), germanMonth()})
            QVERIFY2(pdf.contains(wanted), qPrintable(wanted + " not in " + pdf));
        const auto english = kEnglish.match(pdf);
        QVERIFY2(!english.hasMatch(), qPrintable(english.captured() + " in " + pdf));
    }

    void auditTrailAndItsPdf() {
        screen.tap(kHome, "home-before-trail", 1200);
        screen.tap(kSystemTile, "system", 1500);
        screen.tap(kAuditTrailTile, "audit-trail", 2500);
        QVERIFY2(find("Audit-Trail", kHeader, "trail-rows").y() >= 0, qPrintable(output()));
        // The calibration's end under its German event text, wrapped onto the cell's second line.
        QVERIFY2(find("abgeschlossen", kScreen, "trail-calibration").y() >= 0, qPrintable(output()));
        germanOnly("trail-read", true);
        const QStringList before = ServiceStack::filesBelow(stick, ".pdf");
        screen.tap(kTrailExport, "trail-export", 2000);
        const QString pdf = exportToStick("trail-export", before);
        for (const QString& wanted : {QString("Audit-Trail"), QString("Sortiert nach Spalte:"), QString("Gerätedetails"),
                                     QString("abgeschlossen"), QString("Systembenutzer")})
            QVERIFY2(pdf.contains(wanted), qPrintable(wanted + " not in " + pdf));
        const auto english = kEnglish.match(pdf);
        QVERIFY2(!english.hasMatch(), qPrintable(english.captured() + " in " + pdf));
    }

private slots:
    void initTestCase() {
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        QString why;
        const SimulatedHardware electrode{QString(), false, {"A1=ph:" + QString::number(millivoltsAt(4.01)) + ":25"}};
        stackHolder = ServiceStack::startWhenFree(why, true, electrode, [&](ServiceStack& fresh) { stick = fresh.addStick(); });
        QVERIFY2(stackHolder, qPrintable(why));
        korvane::clients::ApplicationSettingsServiceClient settings(target());
        proto::korvane::ds::status::RequestStatus status;
        korvane::clients::ApplicationSettingsServiceClient::DateTimeSettingsResponse clock;
        QVERIFY(settings.GetDateTimeSettings(&clock));
        clock.mutable_datetimesettings()->set_dateformat("3");
        QVERIFY(settings.UpdateDateTimeSettings(clock.datetimesettings(), &status) && status.successfull());
        QVERIFY(korvane::frontend::test::switchTrailOnWithAdministrator(target(), "labor1", "secret-1"));
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::logInByTaps("labor1", "secret-1"), qPrintable(output()));
    }

    void cleanupTestCase() {
        output();
        panelui.stop();
        stackHolder.reset();
    }

    void aGermanDayByTaps() {
        for (const auto step : {&GermanDayE2eTest::switchToGermanByTaps, &GermanDayE2eTest::calibrateTwoBuffers, &GermanDayE2eTest::measureAndShowTheResult,
                                &GermanDayE2eTest::historyAndItsPdf, &GermanDayE2eTest::auditTrailAndItsPdf}) {
            (this->*step)();
            if (QTest::currentTestFailed()) return;
        }
    }
};

QTEST_MAIN(GermanDayE2eTest)
#include "GermanDayE2eTest.moc"
