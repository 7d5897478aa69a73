// The real korvane-panelui under a private X server beside korvane-sim (an optical oxygen sensor),
// korvane-probelinkd and korvane-ledgerd: the Methods tab lists the predefined methods; starting
// "OUR and SOUR" names it on the home screen and stores it as the active method; Additional
// functions, Copy, a new name and Save add an OUR/SOUR method; the copy started and then deleted
// leaves "Free_Measurement" active; the OUR/SOUR measurement controller stores a run on the
// oxygen sensor; and an OUR run on its screen, korvane-probelinkd stopped and continued on a ramp
// that serves as a clock, takes only current samples. Taps through xdotool; words read with
// tesseract, records with psql and the backend's results service.
#include "frontend/app/tests/PaneluiUnderTest.h"
#include "ServiceStack.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "frontend/app/tests/ScreenProbe.h"
#include "frontend/app/tests/ScreenSteps.h"
#include "frontend/app/tests/SimulatorControl.h"
#include "frontend/measurement/tests/StoredResults.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/measurement/RidUridMeasurementController.h"
#include "frontend/measurement/RidUridMethodSettingController.h"
#include "frontend/sensors/SensorEventStreamClient.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SensorListService.h"
#include "calculation/OxygenCalculation.h"
#include "testsupport/PgTestDatabase.h"
#include "utils/grpc/ClientChannel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

using korvane::frontend::test::grabScreen;
using korvane::frontend::test::tap;
using korvane::frontend::test::tapAndSettle;
using korvane::frontend::test::wordsIn;
namespace ms = proto::korvane::ds::methodsetting;

// Where the controls lie on the 1024 x 600 window at the X server's origin.
const QPoint kMethodTile(660, 114);
const int kRowStartX = 340, kRowMiddleX = 928, kListTop = 70, kRowHeight = 80;
const QPoint kFooterApply(753, 515), kNameField(300, 130), kDeleteEntry(300, 190), kConfirmOk(422, 466);
const QRect kStartTile(64, 303, 256, 232), kMethodList(300, 70, 724, 420);
const QPoint kHome(47, 576);
// The OUR/SOUR screen, and the notice above its status row.
const QRect kScreen(0, 0, 1024, 552), kOurNotice(8, 410, 1008, 60);

// A ramp of the simulated oxygen partial pressure set at a known time, read back as the DO
// concentration the OUR/SOUR screen samples (25 °C, no salinity).
struct OxygenRamp {
    double startMbar = 0;
    double mbarPerSecond = 0;
    QDateTime setAt;
    double concentrationAt(const QDateTime& at) const {
        const double mbar = startMbar + mbarPerSecond * double(setAt.msecsTo(at)) / 1000.0;
        return korvane::calculation::calcOxygenConcentration(float(mbar), 25.0f, 0.0f);
    }
};

void type(const QString& text) {
    QProcess::execute("xdotool", {"type", "--delay", "60", text});
    QProcess::execute("xdotool", {"key", "Return"});
}

}  // namespace

class MethodsE2eTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ServiceStack> stackHolder;
    ServiceStack& stack() { return *stackHolder; }
    korvane::frontend::test::PaneluiUnderTest panelui{QStringLiteral(KORVANE_PANELUI)};



    // The active records in the backend's order: the rows of the Methods tab.
    QList<ms::MethodSetting> listedMethods() {
        MethodSettingServiceClient client(stack().ledgerdTarget().toStdString());
        ms::MethodSettingListResponse reply;
        QList<ms::MethodSetting> listed;
        if (!client.GetAllMethodSettings(&reply)) return listed;
        for (const auto& record : reply.methodsettings())
            if (record.active()) listed << record;
        return listed;
    }
    int rowOf(const QString& name) {
        const auto listed = listedMethods();
        for (int i = 0; i < listed.size(); ++i)
            if (QString::fromStdString(listed[i].header().name()) == name) return i;
        return -1;
    }
    QString recordId(const QString& name) {
        for (const auto& record : listedMethods())
            if (QString::fromStdString(record.header().name()) == name) return QString::fromStdString(record.header().itemuuid());
        return {};
    }
    static int rowY(int row) { return kListTop + kRowHeight * row + kRowHeight / 2; }

    proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings activeMethod() {
        korvane::clients::TessaroApplicationSettingsServiceClient client(stack().ledgerdTarget().toStdString());
        proto::korvane::ds::tessaro::appsettings::ActiveMethodSettingsResponse reply;
        client.GetActiveMethodSettings(&reply);
        return reply.activemethodsettings();
    }

    QString psql(const QString& sql) {
        const auto pg = korvane::testsupport::PgServer::fromEnvironment();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PGPASSWORD", pg.password);
        process.setProcessEnvironment(environment);
        process.start("psql", {"-h", pg.host, "-p", QString::number(pg.port), "-U", pg.user, "-d", stack().database(),
                               "-At", "-F", "|", "-c", sql});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    void openMethodsTab() {
        tapAndSettle(kMethodTile);
    }

private slots:
    void initTestCase() {
        // One korvane-ledgerd per machine: another test's may still be running.
        QString why;
        stackHolder = ServiceStack::startWhenFree(why, true, SimulatedHardware{"", false, {"A1=oxygen"}});
        QVERIFY2(stackHolder, qPrintable(why));
        QVERIFY2(panelui.start(stack().paneluiEnvironment()), qPrintable(panelui.output()));
        QVERIFY2(korvane::frontend::test::awaitHomeScreen(), qPrintable(panelui.output()));
    }

    void cleanupTestCase() {
        panelui.stop();
        stackHolder.reset();
    }

    // The Methods tab lists the predefined methods; one is started, copied, the copy started and
    // deleted, from the screens, each step read back from the backend.
    void methodsAreStartedCopiedAndDeletedOnTheScreens() {
        listsThePredefinedMethods();
        if (QTest::currentTestFailed()) return;
        startingOurAndSourMakesItActive();
        if (QTest::currentTestFailed()) return;
        copyAddsAnOurSourMethod();
        if (QTest::currentTestFailed()) return;
        deletingTheStartedCopyActivatesTheFreeMeasurement();
    }

    void anOurSourRunIsStoredOnTheOxygenSensor() { measurementControllerStoresARunOnTheOxygenSensor(); }

    // An OUR run of two minutes started on the screens, the oxygen falling on a ramp that serves
    // as a clock, korvane-probelinkd stopped for eight seconds over the sample due at 45 s and
    // continued: the tile marks its value not live, that sample is not taken and the method
    // screen and the result say so; every stored sample is the ramp's at its read time, and the
    // OUR is reckoned over the readings' real times.
    void anOurRunThroughAStalledSensorManagerTakesOnlyCurrentSamples() {
        qputenv("KORVANE_LEDGERD_GRPC_PORT", stack().ledgerdTarget().section(':', 1).toUtf8());
        UserMangementController users(nullptr, nullptr, nullptr, nullptr);
        korvane::frontend::RidUridMethodSettingController settings(&users, nullptr);
        settings.setRidUridMethodDefaultSettings(recordId("OUR_SOUR"));
        QVERIFY(settings.updateRidUridMethodSetting({{"type", 0}, {"dilution_factor", 1}, {"min_time", 1}, {"max_time", 2},
                                                     {"min_beginning_do", 2.0}, {"min_ending_do", 1.0},
                                                     {"solid_weight", 0.0}, {"temp_correction", 0}}));
        OxygenRamp ramp{200, -0.5, {}};
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(simulatorControl(stack().root(), "sensor A1 course=ramp,value=200,slope=-0.5,temperature=25"), QString("ok\n"));
        ramp.setAt = before.addMSecs(before.msecsTo(QDateTime::currentDateTime()) / 2);
        const auto log = [&] { return korvane::frontend::test::keepPaneluiOutput("e2e-methods-our-stall-panelui.log", panelui.output()); };

        tapAndSettle(kHome);
        openMethodsTab();
        QTRY_VERIFY_WITH_TIMEOUT(wordsIn(grabScreen("e2e-our-stall-methods"), kMethodList).contains("SOUR"), 20000);
        korvane::frontend::test::awaitStill();
        // The stored settings put the record elsewhere in the backend's order: its row as shown.
        const QPoint row = korvane::frontend::test::lineWith("OUR and SOUR", grabScreen(), kMethodList);
        QVERIFY(row.y() >= 0);
        tap({kRowStartX, row.y()});
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(activeMethod().active_method_uuid()), recordId("OUR_SOUR"), 20000);
        tapAndSettle(kHome);
        QTRY_VERIFY_WITH_TIMEOUT(wordsIn(grabScreen("e2e-our-stall-home"), kStartTile).contains("SOUR"), 20000);
        tap(kStartTile.center());
        QString words;
        const auto says = [&](const QString& text, const QString& name) { return (words = wordsIn(grabScreen(name), kScreen)).contains(text); };
        QVERIFY2(korvane::frontend::test::eventually([&] { return says("Min Time not reached", "e2e-our-stall-measuring"); }, 30000),
                 qPrintable(words + "\n" + log()));
        QElapsedTimer measuring;
        measuring.start();

        QTest::qWait(int(37000 - measuring.elapsed()));
        StackProcess& manager = stack().probelinkd();
        manager.signal(SIGSTOP);
        QElapsedTimer stalled;
        stalled.start();
        const auto resume = qScopeGuard([&] { manager.signal(SIGCONT); });
        QVERIFY2(korvane::frontend::test::eventually([&] { return says("Not live", "e2e-our-stall-not-live"); }, 3500),
                 qPrintable(words + "\n" + log()));
        QTest::qWait(int(std::max<qint64>(0, 8000 - stalled.elapsed())));
        manager.signal(SIGCONT);
        QVERIFY2(korvane::frontend::test::eventually(
                     [&] { return (words = wordsIn(grabScreen("e2e-our-stall-refused"), kOurNotice, "7")).contains("were not taken"); }, 15000),
                 qPrintable(words + "\n" + log()));
        QVERIFY2(korvane::frontend::test::eventually([&] { return !says("Not live", "e2e-our-stall-live-again"); }, 10000),
                 qPrintable(words));
        // The maximum time ends the run.
        QVERIFY2(korvane::frontend::test::eventually([&] { return says("Results screen", "e2e-our-stall-result"); }, 120000),
                 qPrintable(words + "\n" + log()));
        korvane::frontend::test::settleScreen();
        QVERIFY2(says("were not taken", "e2e-our-stall-result-notice"), qPrintable(words));

        VexMeasurementResultsServiceClient results(stack().ledgerdTarget().toStdString());
        std::vector<proto::korvane::ds::measurement::MeasurementResults> runs;
        QVERIFY(korvane::frontend::test::eventually(
            [&] {
                runs = korvane::frontend::test::storedMeasurementResults(results, [](const auto& result) {
                    return result.methodname() == "Our and Sour" && result.comment() == "Tmax was reached";
                });
                return runs.size() == 1;
            },
            20000));
        QCOMPARE(runs[0].result_size(), 1);
        const auto& block = runs[0].result(0).riduridresult();
        const int refused = int(panelui.output().count(QRegularExpression("takeSample - the values of sensor .* is not taken")));
        QVERIFY2(refused >= 1, qPrintable(log()));
        // A sample at 0 s and one every 15 s up to the maximum of 120 s.
        QCOMPARE(block.measurementvalues_size() + refused, 9);
        QDateTime first, last;
        for (const auto& sample : block.measurementvalues()) {
            // Read within the second the stored time names.
            const QDateTime readAt = QDateTime::fromString(QString::fromStdString(sample.time()), Qt::ISODate);
            const double highest = ramp.concentrationAt(readAt), lowest = ramp.concentrationAt(readAt.addSecs(1));
            QVERIFY2(readAt.isValid() && sample.do_value() >= lowest - 0.01 && sample.do_value() <= highest + 0.01,
                     qPrintable(QString("%1 mg/l read at %2, the ramp gives %3 to %4")
                                    .arg(sample.do_value()).arg(QString::fromStdString(sample.time())).arg(lowest).arg(highest)));
            if (!first.isValid()) first = readAt;
            last = readAt;
        }
        // Over the real time from the first to the last reading: the ramp's fall per hour.
        const double our = QString::fromStdString(block.riduridvalue()).toDouble();
        const double expected = (ramp.concentrationAt(first) - ramp.concentrationAt(last)) / (double(first.secsTo(last)) / 3600.0);
        QVERIFY2(std::abs(our - expected) <= 0.03 * expected,
                 qPrintable(QString("OUR %1, the ramp's %2 over %3 s").arg(our).arg(expected).arg(first.secsTo(last))));
    }

private:
    void listsThePredefinedMethods() {
        openMethodsTab();
        QString words;
        QTRY_VERIFY_WITH_TIMEOUT((words = wordsIn(grabScreen("e2e-methods-list"), kMethodList)).contains("SOUR"), 20000);
        for (const char* word : {"Free", "Measurement", "LYR", "Check", "OUR", "Data", "Logger"})
            QVERIFY2(words.contains(word), qPrintable(words));
    }

    void startingOurAndSourMakesItActive() {
        const int row = rowOf("OUR_SOUR");
        QVERIFY(row >= 0);
        tap({kRowStartX, rowY(row)});
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(activeMethod().active_method_uuid()), recordId("OUR_SOUR"), 20000);
        QCOMPARE(activeMethod().active_method(), std::string("OUR_SOUR"));
        QString words;
        QTRY_VERIFY_WITH_TIMEOUT((words = wordsIn(grabScreen("e2e-methods-home"), kStartTile)).contains("SOUR"), 20000);
        QVERIFY2(words.contains("OUR and SOUR"), qPrintable(words));
    }

    void copyAddsAnOurSourMethod() {
        openMethodsTab();
        const int row = rowOf("OUR_SOUR");
        tapAndSettle({kRowMiddleX, rowY(row)});
        grabScreen("e2e-methods-functions");
        tapAndSettle(kFooterApply);
        tapAndSettle(kNameField);
        type("Tank7");
        korvane::frontend::test::settleScreen();
        grabScreen("e2e-methods-copy");
        tap(kFooterApply);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf("Tank7") >= 0, 20000);
        const QString stored = psql("SELECT v.active, v.method_setting_data FROM t_MethodSetting m JOIN t_MethodSetting_version v "
                                    "ON v.MethodSetting_version_id = m.current_version_id WHERE m.method_name = 'Tank7'");
        QVERIFY2(stored.startsWith("t|"), qPrintable(stored));
        for (const char* field : {"\"method_type\": \"OUR\"", "\"dilution_factor\": 1", "\"max_time\": 15", "\"temp_correction\": \"20\""})
            QVERIFY2(stored.contains(field), qPrintable(stored));
    }

    void deletingTheStartedCopyActivatesTheFreeMeasurement() {
        const QString copyId = recordId("Tank7");
        QVERIFY(!copyId.isEmpty());
        // The drawer's list follows the copy; start it.
        QTRY_VERIFY_WITH_TIMEOUT(wordsIn(grabScreen(), kMethodList).contains("Tank"), 20000);
        korvane::frontend::test::awaitStill();
        int row = rowOf("Tank7");
        tap({kRowStartX, rowY(row)});
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(activeMethod().active_method_uuid()), copyId, 20000);
        openMethodsTab();
        row = rowOf("Tank7");
        tapAndSettle({kRowMiddleX, rowY(row)});
        tapAndSettle(kDeleteEntry);
        tapAndSettle(kFooterApply);
        grabScreen("e2e-methods-delete");
        tap(kConfirmOk);
        QTRY_COMPARE_WITH_TIMEOUT(activeMethod().active_method(), std::string("Free_Measurement"), 20000);
        QCOMPARE(QString::fromStdString(activeMethod().active_method_uuid()), recordId("Free_Measurement"));
        const QString stored = psql("SELECT v.active FROM t_MethodSetting m JOIN t_MethodSetting_version v "
                                    "ON v.MethodSetting_version_id = m.current_version_id WHERE m.method_name = 'Tank7'");
        QCOMPARE(stored, QString("f"));
    }

    void measurementControllerStoresARunOnTheOxygenSensor() {
        qputenv("KORVANE_LEDGERD_GRPC_PORT", stack().ledgerdTarget().section(':', 1).toUtf8());
        // The oxygen sensor as the backend streams it, on the connected list the controller reads.
        korvane::frontend::sensors::SensorEventStreamClient stream(
            korvane::utils::grpc::makeClientChannel(stack().ledgerdTarget().toStdString()), {});
        QSignalSpy events(&stream, &korvane::frontend::sensors::SensorEventStreamClient::eventReceived);
        stream.start();
        QString oxygen;
        QElapsedTimer clock;
        clock.start();
        while (oxygen.isEmpty() && clock.elapsed() < 60000) {
            if (events.isEmpty() && !events.wait(500)) continue;
            const auto event = events.takeFirst().at(0).value<proto::korvane::ds::sensorevents::SensorEvent>();
            for (const auto& sensor : event.sensors())
                if (QString::fromStdString(sensor.uuid()).startsWith("7001-")) oxygen = QString::fromStdString(sensor.uuid());
        }
        stream.stop();
        QVERIFY2(!oxygen.isEmpty(), "no oxygen sensor streamed");

        korvane::frontend::sensors::SensorListService service;
        korvane::frontend::sensors::SensorListController list(&service, 4,
                                                             korvane::frontend::sensors::SensorListController::defaultHandler,
                                                             nullptr);
        auto adapter = std::make_shared<SensorAdapter>();
        proto::korvane::ds::sensorsmessages::MeasureInfo info;
        info.mutable_sensor_info()->set_unique_id(oxygen.toStdString());
        info.mutable_sensor_info()->set_type("LYR_Oxygen");
        info.set_slot("A");
        info.set_channel_type(proto::korvane::ds::sensorsmessages::CHANNEL_TYPE(1));
        adapter->updateMeasureInfo(info);
        adapter->setSensorConnected(true);
        list.connectedSensorModel()->addOrUpdateSensor(adapter);

        UserMangementController users(nullptr, nullptr, nullptr, nullptr);
        korvane::frontend::RidUridMethodSettingController settings(&users, nullptr);
        settings.setRidUridMethodDefaultSettings(recordId("OUR_SOUR"));
        QCOMPARE(settings.currentMethodId(), recordId("OUR_SOUR"));
        korvane::frontend::RidUridMeasurementController controller(&users, nullptr, &list, &settings);
        // A free measurement's AutoRead ended on the sensor before the run.
        const QString earlier = QDateTime::currentDateTime().addSecs(-480).toString(Qt::ISODate).left(19);
        adapter->setAutoReadEndTime(earlier);
        controller.startMeasurement(oxygen);
        controller.addMeasurementValue(8.0, 20.0, 1000);
        controller.addMeasurementValue(7.5, 20.0, 16000);
        QCOMPARE(controller.ourValue(), 120.0);
        QVERIFY(controller.stopMeasurement(oxygen, "15", "900", "e2e"));
        const QDateTime stoppedAt = QDateTime::currentDateTime();

        const QString stored = psql("SELECT results_value FROM t_MeasurementResults_version WHERE method_name = 'Our and Sour'");
        // The OUR/SOUR block is stored as JSON text inside the record, its quotes escaped.
        const QRegularExpressionMatch value =
            QRegularExpression("\\\\?\"ridUridValue\\\\?\"\\s*:\\s*\\\\?\"([^\"\\\\]*)").match(stored);
        QVERIFY2(value.hasMatch(), qPrintable(stored));
        QCOMPARE(value.captured(1), QString("120"));
        QVERIFY2(stored.contains(oxygen), qPrintable(stored));
        // Stored with the run's own start and end, not the earlier AutoRead's end.
        const auto storedTime = [&](const char* key) {
            const QRegularExpressionMatch match =
                QRegularExpression(QString("\\\\?\"%1\\\\?\"\\s*:\\s*\\\\?\"([^\"\\\\]*)").arg(key)).match(stored);
            return QDateTime::fromString(match.captured(1), Qt::ISODate);
        };
        const QDateTime start = storedTime("autoReadStartTime"), end = storedTime("autoReadEndTime");
        QVERIFY2(start.isValid() && end.isValid(), qPrintable(stored));
        QVERIFY2(end >= start && std::abs(end.secsTo(stoppedAt)) <= 2, qPrintable(stored));
        QCOMPARE(storedTime("autoReadEndDateTime"), end);
    }
};

QTEST_MAIN(MethodsE2eTest)
#include "MethodsE2eTest.moc"
