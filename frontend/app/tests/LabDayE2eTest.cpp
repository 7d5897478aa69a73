// A laboratory day on the running stack, by taps alone: the real korvane-panelui under a private
// X server beside korvane-ledgerd, korvane-probelinkd and korvane-sysgovd, with korvane-sim's pH
// electrode (-57.5 mV/pH, +3 mV) and a stick below the USB base. User management is switched on
// with its first administrator and the audit trail after it, every text tapped key by key on the
// on-screen keyboard; the administrator logs out, mistypes the password once and logs in; a
// two-buffer pH calibration runs with the electrode set for each buffer; a free measurement by
// AutoRead is stored with a sample id; the results history adds a comment and exports the result
// to the stick as CSV and PDF; the audit trail lists the log-in and the calibration. The backend
// and the stick's files are read back. The screen time, waits for stable readings left aside,
// stays under five minutes.
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "SimulatorControl.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "clients/PhCalibrationServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/tests/AuditRecords.h"
#include "frontend/core/features/user_management/tests/UserRecords.h"
#include "frontend/measurement/tests/StoredResults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using korvane::frontend::test::eventually;
using korvane::frontend::test::grabScreen;
using korvane::frontend::test::pixelsOf;
using korvane::frontend::test::tapKeysInto;
namespace at = proto::korvane::ds::audittrail;
namespace common = proto::korvane::ds::common;
namespace ms = proto::korvane::ds::measurement;

double millivoltsAt(double ph) { return 3.0 - 57.5 * (ph - 7.0); }

// Typed on the on-screen keyboard's letter page.
const QString kAdmin = "labadmin", kPassword = "lab-2024x", kSample = "lab-0815", kComment = "tap water";

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kHome(47, 576), kLogout(145, 576), kSystemTile(471, 113), kMethodTile(660, 114), kHistoryTile(848, 114);
const QPoint kStartTile(192, 419), kUserManagementTile(630, 130), kAuditTrailTile(870, 130);
const QPoint kSwitch(943, 55), kPopupOk(422, 474), kActivationApply(422, 464), kInfoOk(512, 474);
const QPoint kUserNameField(640, 140), kFullNameField(640, 264), kPasswordField(640, 430);
const QPoint kFormApply(753, 515), kBack(933, 515), kCalibrationTab(150, 40);
const QPoint kLoginUserField(512, 190), kLoginPasswordField(512, 320), kLoginApply(933, 515);
// The calibration footer's rightmost button, the report's Back and the result bar's OK.
const QPoint kFooterRight(924, 510), kReportBack(932, 512), kResultBarOk(758, 510);
// The finish bar's buttons: repeat, sample id and comment, export, result, OK.
const QPoint kFinishIdComment(348, 510), kFinishOk(840, 510);
const QPoint kAutoReadInCard(142, 36);
// The history's row check box column, its selection's Comment and Export, the export target's
// location box, the picker's stick check box and its Apply.
const int kRowCheckX = 985, kFieldBelowCaption = 45;
const QPoint kHistoryComment(581, 511), kHistoryExport(757, 511);
const QPoint kMessageOk(512, 462), kTargetBox(824, 157), kStickCheck(968, 47), kPickerApply(752, 396);
const QRect kMessage(162, 90, 700, 420), kScreen(0, 0, 1024, 600), kHeader(0, 0, 1024, 56), kStatusUser(260, 556, 300, 40);
const QRect kLoginApplyArea(860, 495, 140, 40), kPasswordError(177, 352, 670, 26), kFinishButtons(150, 478, 730, 64);
const QColor kText("#595959"), kActive("#0085AD"), kError("#BF0D3E"), kCupGreen(0x6C, 0xC0, 0x4A), kPhCard("#F7EFC9");

bool loginViewShown(const QImage& image) { return pixelsOf(image, kLoginApplyArea, kActive, 30) > 3000; }
bool userShown(const QImage& image) { return pixelsOf(image, kStatusUser, kText, 30) > 30; }
bool finishBarShown(const QImage& image) { return pixelsOf(image, kFinishButtons, kActive, 30) > 8000; }

// The box around the pH card's colour; empty while none shows.
QRect phCardOn(const QImage& image) {
    QRect box;
    for (int y = 0; y < 552; y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (pixelsOf(image, QRect(x, y, 1, 1), kPhCard, 8)) box = box.united(QRect(x, y, 1, 1));
    return box.width() > 200 && box.height() > 150 ? box : QRect();
}

}  // namespace

class LabDayE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};
    korvane::frontend::test::ScreenSteps screen{"e2e-labday", 900};
    QString stick;
    // The time spent waiting for stable readings, which the screen time leaves aside.
    qint64 readingWaitMs = 0;

    ServiceStack& stack() { return *stackHolder; }
    std::string target() { return stack().ledgerdTarget().toStdString(); }
    QString output() { return korvane::frontend::test::keepPaneluiOutput("labday-panelui.log", panelui.output()); }

    QPoint find(const QString& words, const QRect& area, const QString& name, int timeoutMs = 20000) {
        return screen.find(words, area, name, {timeoutMs, 1, Qt::CaseInsensitive, 700});
    }
    bool tapText(const QString& words, const QRect& area, const QString& name, const QPoint& offset = {}) {
        const QPoint at = find(words, area, name);
        if (at.y() < 0) return false;
        screen.tap(at + offset, name + "-tapped", 1500);
        return true;
    }
    // Polls the screen until the picture passes; the wait counts as one for a stable reading.
    bool waitForReading(const std::function<bool(const QImage&)>& done, int timeoutMs, const QString& name) {
        QElapsedTimer clock;
        clock.start();
        const bool passed = eventually([&] { return done(grabScreen()); }, timeoutMs);
        readingWaitMs += clock.elapsed();
        screen.shot(name);
        return passed;
    }
    bool waitForScreen(const std::function<bool(const QImage&)>& done, const QString& name, int timeoutMs = 20000) {
        const bool passed = eventually([&] { return done(grabScreen()); }, timeoutMs);
        screen.shot(name);
        return passed;
    }

    bool managementOn() { return korvane::frontend::test::userManagementOn(target()); }
    bool auditTrailOn() { return korvane::frontend::test::auditTrailOn(target()); }
    std::vector<at::AuditTrail> auditEntries() { return korvane::frontend::test::auditEntries(target()); }
    static QString detail(const at::AuditTrail& entry, const std::string& key) {
        for (const auto& item : entry.detailslist().detailskeyvaluelist())
            if (item.key() == key) return QString::fromStdString(item.value());
        return {};
    }
    std::vector<std::string> phCalibrations() {
        korvane::clients::PhCalibrationServiceClient ph(target());
        common::UniqueIDListResponse ids;
        ph.GetAllPhCalibrationResults(&ids);
        return {ids.uuids().begin(), ids.uuids().end()};
    }
    std::vector<ms::MeasurementResults> storedResults() {
        VexMeasurementResultsServiceClient results(target());
        return korvane::frontend::test::storedMeasurementResults(results);
    }
    void login(const QString& name, const QString& password) {
        QVERIFY(tapKeysInto(kLoginUserField, name));
        QVERIFY(tapKeysInto(kLoginPasswordField, password));
        korvane::frontend::test::tap(kLoginApply);
    }

    // User management on with its first administrator, then the audit trail from its tile.
    void switchUserManagementOn() {
        screen.tap(kSystemTile, "system", 1500);
        screen.tap(kUserManagementTile, "user-management", 1500);
        screen.tap(kSwitch, "enable-confirm");
        screen.tap(kPopupOk, "first-admin-form", 1200);
        QVERIFY(tapKeysInto(kUserNameField, kAdmin));
        QVERIFY(tapKeysInto(kFullNameField, "lab admin"));
        QVERIFY(tapKeysInto(kPasswordField, kPassword));
        screen.shot("first-admin-filled");
        screen.tap(kFormApply, "first-admin-created", 1500);
        QVERIFY2(eventually([this] { return managementOn(); }, 20000), qPrintable(output()));
        QVERIFY(waitForScreen(userShown, "admin-in-status-bar"));
        screen.tap(kBack, "grid", 1200);
        screen.tap(kAuditTrailTile, "audit-activation", 1500);
        screen.tap(kActivationApply, "audit-activated", 1500);
        QVERIFY2(eventually([this] { return auditTrailOn(); }, 20000), qPrintable(output()));
        screen.tap(kInfoOk, "audit-activated-ok", 1200);
    }

    // Log-out, one wrong password with its error under the field, and the right one.
    void logOutAndBackIn() {
        screen.tap(kLogout, "logged-out", 1200);
        QVERIFY(waitForScreen([](const QImage& i) { return loginViewShown(i) && !userShown(i); }, "login-view"));
        login(kAdmin, "wrong-999");
        QVERIFY(waitForScreen([](const QImage& i) { return pixelsOf(i, kPasswordError, kError, 30) > 50; }, "wrong-password"));
        QVERIFY(tapKeysInto(kLoginPasswordField, kPassword));
        korvane::frontend::test::tap(kLoginApply);
        QVERIFY(waitForScreen([](const QImage& i) { return userShown(i) && !loginViewShown(i); }, "logged-in"));
        korvane::frontend::test::awaitStill();
    }

    // The two-buffer calibration from the calibration tab, the electrode set for each buffer;
    // the stored slope and offset those of the electrode.
    void calibrateTwoBuffers() {
        const auto before = phCalibrations();
        screen.tap(kHome, "home-before-calibration", 1200);
        screen.tap(kMethodTile, "methods", 1500);
        screen.tap(kCalibrationTab, "calibration-tab", 2000);
        const QPoint row = find("Default pH-Cal", kScreen, "calibration-methods");
        QVERIFY2(row.y() >= 0, "no Default pH-Cal row");
        // The row's start button lies left of its label.
        screen.tap(QPoint(row.x() - 110, row.y()), "calibration-page", 3000);
        QVERIFY2(find("Calibration", kHeader, "calibration-header").y() >= 0, qPrintable(output()));
        screen.tap(kFooterRight, "calibration-start", 2000);
        QVERIFY2(find("Rinse", kScreen, "first-buffer", 30000).y() >= 0, qPrintable(output()));
        screen.tap(kFooterRight, "first-buffer-next", 1500);
        QVERIFY2(waitForReading([](const QImage& i) { return pixelsOf(i, QRect(0, 40, 620, 340), kCupGreen, 30) > 200; },
                                180000, "first-buffer-stable"),
                 "the first buffer never became stable");
        QCOMPARE(simulatorControl(stack().root(),
                                  "sensor A1 course=constant,value=" + QString::number(millivoltsAt(7.0)) + ",temperature=25"),
                 QString("ok\n"));
        QVERIFY2(find("Rinse", kScreen, "second-buffer", 60000).y() >= 0, qPrintable(output()));
        screen.tap(kFooterRight, "second-buffer-next", 1500);
        QElapsedTimer reading;
        reading.start();
        const bool reported = find("Slope", kScreen, "calibration-report", 180000).y() >= 0;
        readingWaitMs += reading.elapsed();
        QVERIFY2(reported, qPrintable(output()));

        auto after = phCalibrations();
        std::vector<std::string> added;
        for (const auto& id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) added.push_back(id);
        QCOMPARE(int(added.size()), 1);
        korvane::clients::PhCalibrationServiceClient ph(target());
        common::UniqueID id;
        id.set_uuid(added.front());
        common::GenericResponse reply;
        proto::korvane::ds::calibration::CalibrationResult result;
        QVERIFY(ph.GetASpecificCalibrationResult(id, &reply) && reply.data().UnpackTo(&result));
        proto::korvane::ds::phcal::PhCalibrationResultInfo info;
        QVERIFY(result.calib_data().UnpackTo(&info));
        QVERIFY2(std::abs(info.payload().dslope() - -57.5) <= 0.3, qPrintable(QString::number(info.payload().dslope())));
        QVERIFY2(std::abs(info.payload().doffset() - 3.0) <= 1.0, qPrintable(QString::number(info.payload().doffset())));
        QCOMPARE(info.payload().measurements_size(), 2);

        screen.tap(kReportBack, "report-back", 1500);
        QVERIFY(find("Calibration", kHeader, "result-bar").y() >= 0);
        screen.tap(kResultBarOk, "calibration-done", 2000);
    }

    // AutoRead on the pH card until the finish bar; the sample id given there and OK stores it.
    void measureWithSampleId() {
        screen.tap(kHome, "home-before-measurement", 1200);
        screen.tap(kStartTile, "measurement", 2000);
        QRect card;
        QVERIFY2(waitForScreen([&](const QImage& i) { return !(card = phCardOn(i)).isNull(); }, "measurement-card", 60000),
                 qPrintable(output()));
        screen.tap(card.topLeft() + kAutoReadInCard, "autoread", 1000);
        QVERIFY2(waitForReading(finishBarShown, 120000, "finish-bar"), qPrintable(output()));
        screen.tap(kFinishIdComment, "id-comment", 1500);
        const QPoint caption = find("ID", QRect(0, 60, 700, 300), "id-comment-page");
        QVERIFY2(caption.y() >= 0, qPrintable(output()));
        QVERIFY(tapKeysInto({300, caption.y() + kFieldBelowCaption}, kSample));
        screen.shot("id-typed");
        screen.tap(kFormApply, "id-applied", 1500);
        QVERIFY(waitForScreen(finishBarShown, "finish-bar-again"));
        screen.tap(kFinishOk, "measurement-stored", 1500);
        std::vector<ms::MeasurementResults> stored;
        QVERIFY2(eventually([&] { return (stored = storedResults()).size() == 1 && stored[0].sample_id() == kSample.toStdString(); },
                            20000),
                 stored.empty() ? "no result stored" : stored[0].ShortDebugString().c_str());
        QCOMPARE(stored[0].result_size(), 1);
        QCOMPARE(QString::fromStdString(stored[0].result(0).measuredvalue()), QString("7.00"));
        QCOMPARE(QString::fromStdString(stored[0].username()), kAdmin);
    }

    // The result checked in the history takes a comment, then goes to the stick as CSV and PDF.
    void commentAndExportFromTheHistory() {
        screen.tap(kHome, "home-before-history", 1200);
        screen.tap(kHistoryTile, "history", 2500);
        const QPoint row = find(kSample, kScreen, "history-row");
        QVERIFY2(row.y() >= 0, qPrintable(output()));
        screen.tap({kRowCheckX, row.y()}, "history-checked", 1500);
        screen.tap(kHistoryComment, "comment-page", 1500);
        const QPoint caption = find("Comment", QRect(0, 150, 700, 300), "comment-caption");
        QVERIFY2(caption.y() >= 0, qPrintable(output()));
        QVERIFY(tapKeysInto({300, caption.y() + kFieldBelowCaption}, kComment));
        screen.tap(kFormApply, "comment-applied", 1500);
        QVERIFY2(eventually([this] { auto s = storedResults(); return s.size() == 1 && s[0].comment() == kComment.toStdString(); },
                            20000),
                 qPrintable(output()));
        QVERIFY(find("comment was saved", kMessage, "comment-saved").y() >= 0);
        screen.tap(kMessageOk, "comment-saved-ok", 1500);

        screen.tap(kHistoryExport, "export-target", 2000);
        screen.tap(kTargetBox, "export-picker", 1500);
        QVERIFY2(find("stick1", QRect(0, 20, 500, 60), "export-stick").y() >= 0, qPrintable(output()));
        screen.tap(kStickCheck, "export-stick-checked", 1000);
        screen.tap(kPickerApply, "export-stick-chosen", 1500);
        screen.tap(kFormApply, "export-started", 2000);
        QVERIFY2(eventually([this] { return !ServiceStack::filesBelow(stick, ".csv").isEmpty() &&
                                            !ServiceStack::filesBelow(stick, ".pdf").isEmpty(); }, 60000),
                 qPrintable(ServiceStack::filesBelow(stack().root()).join("\n") + "\n" + stack().ledgerd().output().right(3000)));
        screen.shot("exported");
        QFile csv(ServiceStack::filesBelow(stick, ".csv").first());
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Numbers carry a zero-width space after the decimal mark, so spreadsheets keep them as text.
        const QString rows = QString::fromUtf8(csv.readAll()).remove(QChar(0x200B));
        for (const QString& wanted : {QString("7.00"), kSample, kComment}) QVERIFY2(rows.contains(wanted), qPrintable(rows));
        QProcess pdf;
        pdf.start("pdftotext", {ServiceStack::filesBelow(stick, ".pdf").first(), "-"});
        QVERIFY(pdf.waitForFinished(30000));
        const QString printed = QString::fromUtf8(pdf.readAllStandardOutput()).simplified();
        for (const QString& wanted : {QString("7.00"), kSample, kComment}) QVERIFY2(printed.contains(wanted), qPrintable(printed));
        QVERIFY(find("Export successful", kMessage, "export-done").y() >= 0);
        screen.tap(kMessageOk, "export-done-ok", 1200);
    }

    // The trail lists the log-ins and the calibration, on the screen and in the backend.
    void auditTrailShowsTheDay() {
        screen.tap(kHome, "home-before-trail", 1200);
        screen.tap(kSystemTile, "system-again", 1500);
        screen.tap(kAuditTrailTile, "audit-trail", 2500);
        QVERIFY2(find("Calibration", QRect(0, 60, 1024, 480), "trail-calibration").y() >= 0, qPrintable(output()));
        QVERIFY2(find("Login", QRect(0, 60, 1024, 480), "trail-login").y() >= 0, qPrintable(output()));
        int refused = 0, succeeded = 0, calibrations = 0;
        for (const auto& entry : auditEntries()) {
            if (entry.event() == at::kUserLogin) ++(detail(entry, "Status") == "successful" ? succeeded : refused);
            if (entry.item() == "Calibration" && detail(entry, "Status") == "ready") ++calibrations;
        }
        QVERIFY2(succeeded >= 1 && refused >= 1, qPrintable(QString("log-ins %1, refused %2").arg(succeeded).arg(refused)));
        QCOMPARE(calibrations, 1);
    }

private slots:
    void initTestCase() {
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        QString why;
        const SimulatedHardware electrode{QString(), false, {"A1=ph:" + QString::number(millivoltsAt(4.01)) + ":25"}};
        stackHolder = ServiceStack::startWhenFree(why, true, electrode, [&](ServiceStack& fresh) { stick = fresh.addStick(); });
        QVERIFY2(stackHolder, qPrintable(why));
        QVERIFY(!managementOn());
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::awaitHomeScreen(), qPrintable(output()));
    }

    void cleanupTestCase() {
        output();
        panelui.stop();
        stackHolder.reset();
    }

    void aLaboratoryDayByTaps() {
        QElapsedTimer day;
        day.start();
        for (const auto step : {&LabDayE2eTest::switchUserManagementOn, &LabDayE2eTest::logOutAndBackIn,
                                &LabDayE2eTest::calibrateTwoBuffers, &LabDayE2eTest::measureWithSampleId,
                                &LabDayE2eTest::commentAndExportFromTheHistory, &LabDayE2eTest::auditTrailShowsTheDay}) {
            (this->*step)();
            if (QTest::currentTestFailed()) return;
        }
        const qint64 screenTime = day.elapsed() - readingWaitMs;
        qInfo("screen time %lld s, waits for stable readings %lld s", screenTime / 1000, readingWaitMs / 1000);
        QVERIFY2(screenTime < 300000, qPrintable(QString("the day took %1 s on the screen").arg(screenTime / 1000)));
        QVERIFY2(!panelui.output().contains("qrc:/"), qPrintable(output()));
    }
};

QTEST_MAIN(LabDayE2eTest)
#include "LabDayE2eTest.moc"
