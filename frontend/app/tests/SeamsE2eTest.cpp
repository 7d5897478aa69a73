// The real korvane-panelui under a private X server beside korvane-ledgerd, korvane-probelinkd and
// korvane-sim (an optical oxygen sensor), with a stick below the USB base: the temperature unit set
// to °F on the miscellaneous settings page shows on the sensor's home tile and stays after a
// restart; an OUR/SOUR run started from the Methods tab is stopped on its screen and stored; the
// audit trail, filtered by a search, is exported as PDF and CSV to the stick chosen of two, each
// listed under its own name, which stays chosen when tapped again. Taps through
// xdotool, the screen read by tesseract, the records from the backend and the stick.
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "TrailOnStack.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/measurement/tests/StoredResults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::tap;
using korvane::frontend::test::typeInto;
namespace at = proto::korvane::ds::audittrail;

// Where the controls lie on the 1024 x 600 window at the X server's origin. The menus keep their
// tabs left of x 300 and show their pages right of it.
const QPoint kHome(47, 576), kSystemTile(471, 114), kDeviceSettingsTile(150, 130), kAuditTrailTile(870, 130);
const QPoint kMethodTile(660, 114), kStartTileCentre(192, 419), kFooterApply(753, 515);
const QPoint kFirstBox(810, 105), kPopupApply(741, 551);
const QRect kScreen(0, 0, 1024, 552), kTabs(0, 40, 300, 500);
const QRect kPopupList(0, 60, 1024, 380), kHomeTiles(0, 40, 1024, 520);
// The Methods tab's rows: their start area, the list's top and a row's height.
const int kRowStartX = 340, kListTop = 70, kRowHeight = 80;
// The OUR/SOUR screen's stop button, the Ok beside a Cancel and the audit trail's search field
// and export button.
const QPoint kStopButton(932, 26), kOkBesideCancel(422, 474), kSearchField(330, 35), kExportButton(796, 35);
// The export target page's location box and the words it shows, the picker's rows, the x of their
// check boxes and the picker's Apply.
const QPoint kTargetBox(824, 157), kPickerApply(752, 396);
const QRect kTargetBoxText(500, 130, 500, 55), kPickerRows(0, 20, 700, 300);
const int kPickerCheckX = 968;
// The administrator the test logs in as once the trail is on.
const char* const kOperator = "anna";
const char* const kOperatorPassword = "secret-1";
const QRect kOurSourStatus(600, 480, 424, 72);
const QString kSearch = "Pump";

}  // namespace

class SeamsE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    korvane::frontend::test::ScreenSteps screen{"e2e-seams"};
    QString stick;

    ServiceStack& stack() { return *stackHolder; }
    std::string target() { return stack().ledgerdTarget().toStdString(); }

    QPoint find(const QString& words, const QRect& area, const QString& name, int timeoutMs = 15000) {
        QElapsedTimer clock;
        clock.start();
        do {
            const QPoint at = korvane::frontend::test::lineWith(words, screen.shot(name), area, 1, Qt::CaseInsensitive);
            if (at.y() >= 0) return at;
            QTest::qWait(700);
        } while (clock.elapsed() < timeoutMs);
        return {-1, -1};
    }
    bool tapText(const QString& words, const QRect& area, const QString& name) {
        const QPoint at = find(words, area, name);
        if (at.y() < 0) return false;
        screen.tap(at, name + "-tapped");
        return true;
    }
    QString output() { return panelui.output().right(4000); }

    QString storedTemperatureUnit() {
        korvane::clients::TessaroApplicationSettingsServiceClient settings(target());
        korvane::clients::TessaroApplicationSettingsServiceClient::MiscSettingsResponse reply;
        if (!settings.GetMiscSettings(&reply)) return {};
        return QString::fromStdString(reply.misc_settings().measurement_unit());
    }
    // The active method records in the backend's order: the rows of the Methods tab.
    int methodRow(const std::string& name) {
        MethodSettingServiceClient client(target());
        proto::korvane::ds::methodsetting::MethodSettingListResponse reply;
        if (!client.GetAllMethodSettings(&reply)) return -1;
        int row = 0;
        for (const auto& record : reply.methodsettings()) {
            if (!record.active()) continue;
            if (record.header().name() == name) return row;
            ++row;
        }
        return -1;
    }
    // The stored results of the OUR/SOUR method.
    std::vector<proto::korvane::ds::measurement::MeasurementResults> storedRuns() {
        VexMeasurementResultsServiceClient results(target());
        return korvane::frontend::test::storedMeasurementResults(
            results, [](const auto& result) { return result.methodname() == "Our and Sour"; });
    }
    QStringList filesOnStick(const QString& suffix) const { return ServiceStack::filesBelow(stick, suffix); }
    bool restartPanelui() {
        panelui.stop();
        return panelui.start(stack().paneluiEnvironment()) &&
               korvane::frontend::test::logInByTaps(kOperator, kOperatorPassword);
    }
    // From the home screen itself the button changes nothing: a short wait for a change.
    void goHome() { screen.tap(kHome, "home", 2000); }
    // A sensor tile's temperature, e.g. "25.0 °C", read as number and unit letter.
    QString homeTemperatureUnit(const QString& name) {
        static const QRegularExpression temperature("\\d+[.,]\\d\\s*[°o]?\\s*([CF])\\b");
        QElapsedTimer clock;
        clock.start();
        do {
            const QString words = korvane::frontend::test::wordsIn(screen.shot(name), kHomeTiles);
            const QRegularExpressionMatch match = temperature.match(words);
            if (match.hasMatch()) return match.captured(1);
            QTest::qWait(1000);
        } while (clock.elapsed() < 30000);
        return {};
    }

private slots:
    void initTestCase() {
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        QString why;
        stackHolder = ServiceStack::startWhenFree(why, true, SimulatedHardware{"", false, {"A1=oxygen"}},
                                                  [&](ServiceStack& fresh) { stick = fresh.addStick(); });
        QVERIFY2(stackHolder, qPrintable(why));
        // The audit trail on after user management, with entries of the test's own.
        QVERIFY(korvane::frontend::test::switchTrailOnWithAdministrator(target(), kOperator, kOperatorPassword));
        AuditTrailManagementServiceClient audit(target());
        for (const char* item : {"Pump A serviced", "Pump B serviced", "Filter replaced"}) {
            at::AuditTrail entry;
            entry.set_item(item);
            entry.set_event(at::kDateTimeSettingsUpdated);
            entry.set_comments("seams check");
            entry.set_user_name("anna");
            proto::korvane::ds::status::RequestStatus logged;
            QVERIFY(audit.LogAuditTrail(entry, &logged));
            QVERIFY2(logged.successfull(), logged.ShortDebugString().c_str());
        }
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY(korvane::frontend::test::logInByTaps(kOperator, kOperatorPassword));
    }

    void cleanupTestCase() {
        korvane::frontend::test::keepPaneluiOutput("seams-panelui.log", panelui.output());
        panelui.stop();
        stackHolder.reset();
    }

    // °F chosen on the page and applied: stored, on the home tile at once and after a restart.
    void fahrenheitShowsOnTheHomeTileAndStays() {
        QCOMPARE(homeTemperatureUnit("home-celsius"), QString("C"));
        screen.tap(kSystemTile, "system");
        screen.tap(kDeviceSettingsTile, "device-settings");
        QVERIFY2(tapText("Miscellaneous", kTabs, "misc-tab"), qPrintable(output()));
        screen.tap(kFirstBox, "unit-list");
        QVERIFY(tapText("°F", kPopupList, "unit-fahrenheit") || tapText("F", kPopupList, "unit-fahrenheit-letter"));
        // The list mostly closes on the choice: then its Apply is gone and the tap changes nothing.
        screen.tap(kPopupApply, "unit-chosen", 2000);
        screen.tap(kFooterApply, "misc-applied");
        QVERIFY2(eventually([this] { return storedTemperatureUnit() == "FARANHEIT"; }, 20000), qPrintable(output()));
        goHome();
        QCOMPARE(homeTemperatureUnit("home-fahrenheit"), QString("F"));
        QVERIFY2(restartPanelui(), qPrintable(panelui.output()));
        QCOMPARE(homeTemperatureUnit("home-restarted"), QString("F"));
    }

    // The Methods tab starts OUR and SOUR; the start tile opens its screen on the oxygen sensor,
    // whose stop button stores the run once the minimum time has passed.
    void ourSourRunStartsOnItsScreenAndIsStored() {
        goHome();
        screen.tap(kMethodTile, "methods");
        const int row = methodRow("OUR_SOUR");
        QVERIFY(row >= 0);
        screen.tap({kRowStartX, kListTop + kRowHeight * row + kRowHeight / 2}, "our-sour-started");
        goHome();
        screen.tap(kStartTileCentre, "our-sour-screen");
        QVERIFY2(find("OUR and SOUR", QRect(0, 0, 1024, 70), "our-sour-title").y() >= 0, qPrintable(output()));
        QVERIFY2(find("Min Time not reached", kScreen, "our-sour-measuring", 30000).y() >= 0, qPrintable(output()));
        // The default minimum time is one minute.
        QString status;
        QVERIFY2(eventually([&] {
                     status = korvane::frontend::test::wordsIn(korvane::frontend::test::grabScreen(), kOurSourStatus);
                     return status.contains("Measuring") && !status.contains("not reached");
                 }, 100000),
                 qPrintable(status));
        screen.shot("our-sour-minimum-passed");
        screen.tap(kStopButton, "our-sour-stop-question");
        screen.tap(kOkBesideCancel, "our-sour-stored");
        QVERIFY2(find("Results screen", kScreen, "our-sour-result").y() >= 0, qPrintable(output()));
        QVERIFY2(eventually([this] { return storedRuns().size() == 1; }, 20000), qPrintable(output()));
        // Stored on the simulated oxygen sensor.
        const auto run = storedRuns().front();
        QVERIFY2(run.result_size() >= 1 && QString::fromStdString(run.ShortDebugString()).contains("7001-SIMA1"),
                 run.ShortDebugString().c_str());
    }

    // A search narrows the list; its export writes that list to the stick as PDF and CSV.
    void filteredAuditTrailIsExportedToTheStick() {
        goHome();
        screen.tap(kSystemTile, "system-again");
        screen.tap(kAuditTrailTile, "audit-trail");
        QVERIFY2(find("Filter replaced", kScreen, "audit-trail-list").y() >= 0, qPrintable(output()));
        QVERIFY(typeInto(kSearchField, kSearch));
        QVERIFY(find("Pump B", kScreen, "audit-trail-filtered").y() >= 0);
        QVERIFY(find("Filter replaced", kScreen, "audit-trail-filtered-check", 3000).y() < 0);
        // A second stick comes in while the page is open.
        const QString second = QFileInfo(stick).absolutePath() + "/stick2";
        QVERIFY(QDir().mkpath(second));
        screen.tap(kExportButton, "export-target");
        screen.tap(kTargetBox, "export-picker");
        const QPoint first = find("stick1", kPickerRows, "export-sticks");
        const QPoint other = find("stick2", kPickerRows, "export-sticks-second");
        QVERIFY2(first.y() >= 0 && other.y() >= 0 && qAbs(first.y() - other.y()) > 40, qPrintable(output()));
        screen.tap({kPickerCheckX, first.y()}, "export-stick-checked");
        screen.tap(kPickerApply, "export-stick-chosen");
        QVERIFY2(find("stick1", kTargetBoxText, "export-stick-named").y() >= 0, qPrintable(output()));
        // A tap on the remembered stick keeps it chosen.
        screen.tap(kTargetBox, "export-picker-again");
        QVERIFY(find("stick1", kPickerRows, "export-sticks-again").y() >= 0);
        screen.tap({kPickerCheckX, first.y()}, "export-stick-tapped-again");
        screen.tap(kPickerApply, "export-stick-kept");
        QVERIFY2(find("stick1", kTargetBoxText, "export-stick-still-named").y() >= 0, qPrintable(output()));
        screen.tap(kFooterApply, "export-started");
        QVERIFY2(eventually([this] { return !filesOnStick(".pdf").isEmpty() && !filesOnStick(".csv").isEmpty(); }, 60000),
                 qPrintable(ServiceStack::filesBelow(stack().root()).join("\n") + "\n" + stack().ledgerd().output().right(3000)));
        QVERIFY2(ServiceStack::filesBelow(second, "").isEmpty(), qPrintable(ServiceStack::filesBelow(second, "").join("\n")));
        QFile csv(filesOnStick(".csv").first());
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString rows = QString::fromUtf8(csv.readAll());
        QVERIFY2(rows.contains("Pump A serviced") && rows.contains("Pump B serviced"), qPrintable(rows));
        QVERIFY2(!rows.contains("Filter replaced"), qPrintable(rows));
        QProcess pdf;
        pdf.start("pdftotext", {filesOnStick(".pdf").first(), "-"});
        QVERIFY(pdf.waitForFinished(30000));
        const QString printed = QString::fromUtf8(pdf.readAllStandardOutput()).simplified();
        QVERIFY2(printed.contains("Pump A serviced") && !printed.contains("Filter replaced"), qPrintable(printed));
    }
};

QTEST_MAIN(SeamsE2eTest)
#include "SeamsE2eTest.moc"
