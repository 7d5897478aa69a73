// The real korvane-panelui under a private X server beside korvane-ledgerd, korvane-probelinkd
// and korvane-sim with a pH sensor: three measurement results and a pH calibration of that
// sensor are stored through the backend's services; the history drawer lists the three, a row
// opens its result screen, a checked row takes a comment that the backend stores, stays checked
// when the history opens again and its result screen shows the comment, and the calibration
// list shows the calibration with the sensor's serial number, whose row opens the report. Taps
// through xdotool, the screen read by OCR.
#include "ServiceStack.h"
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/PhCalibrationServiceClient.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "utils/DateTimeUtils.h"

#include <google/protobuf/util/json_util.h>

#include <QElapsedTimer>
#include <QMap>
#include <QtTest>

#include <ctime>

namespace {

using korvane::frontend::test::lineWith;
using korvane::frontend::test::tapAndSettle;
namespace ds = proto::korvane::ds;

const QRect kScreen(0, 0, 1024, 600);
const QStringList kSamples{"River-A1", "River-B2", "River-C3"};
const std::string kSerial = "PH-E2E-7";
// The home screen's History tile and the history's "Calibration" type button.
const QPoint kHistoryTile(848, 114), kCalibrationType(281, 50), kResultBack(932, 517);
// A row's check box (the list's right-hand column), the text field below its caption, and the
// selection's Comment and the comment page's Apply (OCR does not read the footer buttons).
const int kRowCheckX = 985, kFieldBelowCaption = 45;
const QPoint kCommentButton(581, 511), kFooterApply(753, 515);
// The OK of a message popup; the status bar's Home.
const QPoint kPopupOk(512, 468), kHome(47, 576);
const QString kComment = "Filtered twice";
// A sample identifier that Qt would read as markup.
const QString kMarkupSample = "<b>Bold-X9</b>";

}  // namespace

class ResultsHistoryE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    std::unique_ptr<korvane::frontend::test::PaneluiUnderTest> panelui;
    korvane::frontend::test::ScreenSteps screen{"e2e-results"};
    std::string sensorSerial;
    QMap<QString, std::string> resultIds;  // sample id -> stored result's id
    QMap<QString, QString> resultTimes;    // sample id -> stored result's creation time

    ServiceStack& stack() { return *stackHolder; }

    // The centre of the first OCR line holding the words inside the area, read again whenever the
    // screen changed and stood still (or 1.5 s passed); (-1, -1) when it never shows within the
    // attempts.
    QPoint find(const QString& words, const QRect& area, const QString& what, int attempts = 6) {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const QImage image = screen.shot(what);
            const QPoint at = lineWith(words, image, area, 1);
            if (at.y() >= 0) return at;
            korvane::frontend::test::awaitChangeAndStill(image, 1500);
        }
        return {-1, -1};
    }
    bool tapText(const QString& words, const QRect& area, const QString& what) {
        const QPoint at = find(words, area, what);
        if (at.y() < 0) return false;
        tapAndSettle(at);
        return true;
    }
    // A measurement result of that sample with the value 7.0<digit>, as a client stores it.
    void storeResult(const QString& sample, int digit) {
        VexMeasurementResultsServiceClient results(stack().ledgerdTarget().toStdString());
        ds::measurement::AddMeasurementResults add;
        auto* record = add.mutable_measurementresults();
        record->set_sample_id(sample.toStdString());
        record->set_username("anna");
        record->set_methodname("general measurement");
        auto* value = record->add_result();
        value->set_measuredvalue(QString("7.0%1").arg(digit).toStdString());
        value->set_measuredunit("pH");
        value->set_measuredmode("pH");
        value->set_measuredtemperature("24.8");
        value->set_sensorname("pH probe");
        value->set_sensorslot("A");
        ds::measurement::MeasurementResultsResponse reply;
        QVERIFY(results.AddNewMeasurementResult(add, &reply));
        QVERIFY2(reply.status().successfull(), reply.ShortDebugString().c_str());
        resultIds[sample] = reply.measurementresults().header().itemuuid();
        resultTimes[sample] = QString::fromStdString(reply.measurementresults().header().createdatts());
    }
    void storeResults() {
        for (int index = 0; index < kSamples.size(); ++index) storeResult(kSamples[index], index + 1);
    }
    // The stored comment of a result, as the backend answers it.
    std::string storedComment(const QString& sample) {
        VexMeasurementResultsServiceClient results(stack().ledgerdTarget().toStdString());
        ds::common::UniqueID id;
        id.set_uuid(resultIds.value(sample));
        ds::measurement::MeasurementResultsResponse reply;
        if (!results.GetASpecificMeasurementResult(id, &reply) || !reply.status().successfull()) return {};
        return reply.measurementresults().comment();
    }
    // The simulated pH sensor once the backend knows it, then a calibration of it.
    void storeCalibration() {
        SensorSettingsSerivceClient sensors(stack().ledgerdTarget().toStdString());
        std::string sensorId;
        QElapsedTimer waiting;
        waiting.start();
        while (sensorId.empty() && waiting.elapsed() < 90000) {
            ds::common::UniqueIDListResponse known;
            if (sensors.GetAllKnownSensors(&known) && known.uuids_size() > 0) sensorId = known.uuids(0);
            else QTest::qWait(1000);
        }
        QVERIFY2(!sensorId.empty(), "the backend never knew the simulated sensor");
        // Its stored settings, with a serial number of the test's own, through the settings service.
        ds::sensorsetting::SensorSettingsPayload payload;
        payload.set_sensor_type(ds::sensorsmessages::TYPE_PH);
        ds::sensorsetting::SensorSettingsPh stored;
        stored.set_sensor_name("e2e probe");
        stored.set_decimal_point(2);
        stored.mutable_sensor_setting_info()->set_unique_id(sensorId);
        stored.mutable_sensor_setting_info()->set_serial_no(kSerial);
        stored.mutable_sensor_setting_info()->set_model("pH 1");
        payload.mutable_sensor_setting()->PackFrom(stored);
        std::string json;
        QVERIFY(google::protobuf::util::MessageToJsonString(payload, &json).ok());
        payload.set_resultjsonstd(json);
        ds::common::CreateUpateResponse updated;
        QVERIFY(sensors.UpdateSensorSetting(payload, &updated));
        QVERIFY2(updated.status().successfull(), updated.ShortDebugString().c_str());
        ds::common::UniqueID id;
        id.set_uuid(sensorId);
        ds::sensorsetting::SensorSettingResponse setting;
        while (sensorSerial.empty() && waiting.elapsed() < 150000) {
            setting.Clear();
            sensors.GetASpecificKnownSensor(id, &setting);
            ds::sensorsetting::SensorSettingsPh ph;
            setting.sensor_setting_payload().sensor_setting().UnpackTo(&ph);
            sensorSerial = ph.sensor_setting_info().serial_no();
            if (sensorSerial.empty()) QTest::qWait(1000);
        }
        QVERIFY2(!sensorSerial.empty(), setting.ShortDebugString().c_str());
        korvane::clients::PhCalibrationServiceClient calibrations(stack().ledgerdTarget().toStdString());
        ds::phcal::AddPhCalibrationResult add;
        add.set_sensor_uniqueid(sensorId);
        add.set_username("anna");
        add.set_resultjsonstd(R"({"payload":{"dSlope":-58.1,"dOffset":1.2,"nQuality":3,"bValid":true,"comment":"e2e"}})");
        ds::phcal::PhCalibrationResultResponse reply;
        QVERIFY(calibrations.AddNewPhCalibrationResult(add, &reply));
        QVERIFY2(reply.status().successfull(), reply.ShortDebugString().c_str());
    }

    // Each case runs in a process of its own, so each opens the history from the home screen.
    void openHistory() {
        tapAndSettle(kHistoryTile);
    }

private slots:
    void initTestCase() {
        // Every process east of UTC, as on a desktop in Germany: the stored times carry +01:00 or +02:00.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        QString why;
        stackHolder = ServiceStack::startWhenFree(why);
        QVERIFY2(stackHolder, qPrintable(why));
        storeResults();
        storeCalibration();
        panelui = std::make_unique<korvane::frontend::test::PaneluiUnderTest>(QStringLiteral(KORVANE_PANELUI));
        QVERIFY2(panelui->start(stack().paneluiEnvironment()), qPrintable(panelui->output()));
        QVERIFY(korvane::frontend::test::awaitHomeScreen());
    }

    void historyListsTheStoredResults() {
        openHistory();
        for (const QString& sample : kSamples) QVERIFY2(find(sample, kScreen, "history").y() >= 0, qPrintable(sample));
        // Each row tells its stored instant on the clock of the zone setting.
        ds::appsettings::DateTimeSettingsResponse clock;
        QVERIFY(korvane::clients::ApplicationSettingsServiceClient(stack().ledgerdTarget().toStdString())
                    .GetDateTimeSettings(&clock));
        for (const QString& sample : kSamples) {
            const QDateTime stored = QDateTime::fromString(resultTimes.value(sample), Qt::ISODate);
            const QString shown = korvane::utils::dateTimeInTimeZone(stored, QString::fromStdString(clock.datetimesettings().timezone()),
                                                                     clock.datetimesettings().daylightsavingtime())
                                      .toString("HH:mm:ss");
            QVERIFY2(stored.isValid() && find(shown, kScreen, "history-times").y() >= 0,
                     qPrintable(sample + " stored " + resultTimes.value(sample) + ", expected " + shown));
        }
    }

    void rowOpensItsResultScreen() {
        openHistory();
        QVERIFY(tapText("River-B2", kScreen, "history-row"));
        QVERIFY2(find("Results screen", kScreen, "result-screen").y() >= 0, qPrintable(panelui->output().right(3000)));
        QVERIFY(find("River-B2", kScreen, "result-sample").y() >= 0);
        QVERIFY(find("7.02", kScreen, "result-value").y() >= 0);
        tapAndSettle(kResultBack);
        QVERIFY(find("River-A1", kScreen, "history-again").y() >= 0);
    }

    void checkedRowTakesAComment() {
        openHistory();
        const QPoint row = find("River-C3", kScreen, "comment-history");
        QVERIFY2(row.y() >= 0, "River-C3");
        tapAndSettle(QPoint(kRowCheckX, row.y()));
        screen.shot("comment-selected");
        tapAndSettle(kCommentButton);
        const QPoint caption = find("Comment", QRect(0, 150, 700, 300), "comment-page");
        QVERIFY2(caption.y() >= 0, qPrintable(panelui->output().right(3000)));
        QVERIFY(korvane::frontend::test::typeInto({300, caption.y() + kFieldBelowCaption}, kComment));
        screen.shot("comment-typed");
        korvane::frontend::test::tap(kFooterApply);
        QElapsedTimer waiting;
        waiting.start();
        while (storedComment("River-C3") != kComment.toStdString() && waiting.elapsed() < 30000) QTest::qWait(1000);
        QCOMPARE(QString::fromStdString(storedComment("River-C3")), kComment);
        // The stored comment is confirmed; its popup's OK closes it.
        QVERIFY2(find("comment was saved", kScreen, "comment-saved").y() >= 0, qPrintable(panelui->output().right(3000)));
        const QPoint ok = find("Ok", QRect(300, 400, 424, 120), "comment-saved-ok", 2);
        tapAndSettle(ok.y() >= 0 ? ok : kPopupOk);
        // Home and the history again: the row still shows ticked, so its box unchecks it and
        // the row opens its result screen, which shows the comment.
        tapAndSettle(kHome);
        openHistory();
        QVERIFY(find("River-C3", kScreen, "comment-history-again").y() >= 0);
        screen.shot("comment-still-selected");
        tapAndSettle(QPoint(kRowCheckX, row.y()));
        QVERIFY(tapText("River-C3", kScreen, "comment-row"));
        korvane::frontend::test::flickToEnd({500, 420}, {500, 150}, QRect(0, 90, 1000, 380));  // the comment's line
        QVERIFY2(find(kComment, kScreen, "comment-result").y() >= 0, qPrintable(panelui->output().right(3000)));
        tapAndSettle(kResultBack);
    }

    void calibrationListShowsTheSensorsSerial() {
        openHistory();
        tapAndSettle(kCalibrationType);
        const QString serial = QString::fromStdString(sensorSerial);
        const QPoint row = find(serial, QRect(0, 100, 1024, 440), "calibration-list");
        QVERIFY2(row.y() >= 0, qPrintable(serial));
        tapAndSettle(QPoint(300, row.y()));
        QVERIFY(find(serial, kScreen, "calibration-report").y() >= 0);
    }

    // A sample identifier a client stored as markup lists as written, and its result screen
    // shows it so.
    void storedMarkupListsAsWritten() {
        storeResult(kMarkupSample, 4);
        openHistory();
        QVERIFY2(tapText(kMarkupSample, kScreen, "history-markup"), qPrintable(panelui->output().right(3000)));
        QVERIFY2(find("Results screen", kScreen, "result-markup").y() >= 0, qPrintable(panelui->output().right(3000)));
        QVERIFY(find(kMarkupSample, kScreen, "result-markup-sample").y() >= 0);
        tapAndSettle(kResultBack);
    }

    // The history opened while korvane-ledgerd is down says that it could not read the results,
    // and lists them once the backend is back.
    void historyWithoutTheBackendSaysSo() {
        stack().stopLedgerd();
        openHistory();
        QVERIFY2(find("could not be read", kScreen, "history-unread").y() >= 0, qPrintable(panelui->output().right(3000)));
        tapAndSettle(kHome);
        QString why;
        QVERIFY2(stack().restartLedgerd(why), qPrintable(why));
        // The interface's channel may still wait out its reconnection pause: opened again until
        // the rows show.
        QElapsedTimer waiting;
        waiting.start();
        bool listed = false;
        while (!listed && waiting.elapsed() < 60000) {
            openHistory();
            listed = find("River-A1", kScreen, "history-back", 2).y() >= 0;
            if (!listed) tapAndSettle(kHome);
        }
        QVERIFY2(listed, qPrintable(panelui->output().right(3000)));
        QCOMPARE(find("could not be read", kScreen, "history-read", 1).y(), -1);
    }

    void cleanupTestCase() {
        if (panelui) panelui->stop();
        panelui.reset();
        stackHolder.reset();
    }
};

QTEST_MAIN(ResultsHistoryE2eTest)
#include "ResultsHistoryE2eTest.moc"
