// The execution controllers as the start-up wires them, beside korvane-ledgerd and
// korvane-probelinkd on korvane-sim: a two-point pH calibration of a simulated electrode, a
// manual conductivity calibration, korvane-ledgerd ended in a step and started again, and the
// runs an interface that went away left open ended at its next start. What the runs stored is
// read back through gRPC.
#include "frontend/app/tests/SimulatorControl.h"
#include "frontend/app/tests/ServiceStack.h"
#include "frontend/calibration/execution/CalibrationCutNotice.h"
#include "frontend/calibration/execution/CondCalibrationExecutionController.h"
#include "frontend/calibration/execution/TurbCalibrationExecutionController.h"
#include "frontend/calibration/settings/TurbCalibrationSettingController.h"
#include "frontend/results/ICalibrationHistoryComments.h"
#include "frontend/calibration/execution/O2CalibrationExecutionController.h"
#include "frontend/calibration/execution/PhCalibrationExecutionController.h"
#include "frontend/calibration/execution/tests/SettledCall.h"
#include "frontend/calibration/settings/CondCalibrationSettingController.h"
#include "frontend/calibration/settings/O2CalibrationSettingController.h"
#include "frontend/calibration/settings/PhCalibrationSettingController.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/CondCalibrationServiceClient.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListService.h"
#include "clients/PhCalibrationServiceClient.h"

#include <QElapsedTimer>
#include <csignal>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QLocalSocket>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace korvane::frontend;
using korvane::frontend::testing::settled;
namespace sensors = korvane::frontend::sensors;
namespace phcal = proto::korvane::ds::phcal;

namespace {

// No results history here: each comment is the one its execution controller holds.
class ControllerCalibrationComments : public korvane::sensor::ICalibrationHistoryComments {
public:
    std::function<QString()> o2Comment;
    std::function<QString()> condComment;

    QString o2CalibrationComment() const override { return o2Comment ? o2Comment() : QString(); }
    QString condCalibrationComment() const override { return condComment ? condComment() : QString(); }
};

}  // namespace
namespace condcal = proto::korvane::ds::condcal;
namespace calibration = proto::korvane::ds::calibration;
namespace common = proto::korvane::ds::common;

namespace {

// The simulated electrode: 3 mV at pH 7, -57.5 mV per pH.
double millivoltsAt(double ph) { return 3.0 - 57.5 * (ph - 7.0); }

bool eventually(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (condition()) return true;
        QTest::qWait(100);
    }
    return condition();
}

}  // namespace

class CalibrationExecutionE2eTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServiceStack> stack;
    std::unique_ptr<sensors::SensorListService> service;
    std::unique_ptr<sensors::SensorListController> list;
    std::unique_ptr<TemperatureController> temperature;
    std::unique_ptr<UserMangementController> users;
    std::shared_ptr<AuditTrailManagementServiceClient> audit;
    std::shared_ptr<PhCalibrationSettingController> phSetting;
    std::shared_ptr<CondCalibrationSettingController> condSetting;
    std::shared_ptr<O2CalibrationSettingController> o2Setting;
    ControllerCalibrationComments comments;
    std::unique_ptr<PhCalibrationExecutionController> ph;
    std::unique_ptr<CondCalibrationExecutionController> cond;
    std::unique_ptr<O2CalibrationExecutionController> o2;
    QTranslator english;
    QNetworkAccessManager http;

    // The oxygen sensor's runtime settings document (its record in "payload") as korvane-probelinkd
    // answers it; empty when it does not.
    QJsonObject runtimeSettings(const QString& sensor) {
        QNetworkRequest request(QUrl(stack->sensorManagerUrl() + "/api/v1/sensors/" + sensor + "/lyr/runtimeSettings"));
        return answerOf(http.get(request));
    }
    bool setRuntimeSettings(const QString& sensor, const QJsonObject& settings) {
        QNetworkRequest request(QUrl(stack->sensorManagerUrl() + "/api/v1/sensors/" + sensor + "/lyr/runtimeSettings"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = http.post(request, QJsonDocument(settings).toJson(QJsonDocument::Compact));
        answerOf(reply);
        return lastHttpOk;
    }
    QJsonObject answerOf(QNetworkReply* reply) {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) loop.exec();
        lastHttpOk = reply->isFinished() && reply->error() == QNetworkReply::NoError;
        const QJsonObject body = lastHttpOk ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
        reply->deleteLater();
        return body;
    }
    bool lastHttpOk = false;
    // The state of the calibration the turbidity sensor has open ("IDLE", "CALPOINT_DONE", ...).
    QString turbidityCalibrationState(const QString& sensor) {
        QNetworkRequest request(
            QUrl(stack->sensorManagerUrl() + "/api/v1/sensors/" + sensor + "/turbidity/calibration/status"));
        return answerOf(http.get(request)).value("payload").toObject().value("state").toString();
    }
    static bool settingsAre(const QJsonObject& document, double slopeAdjust, double t90) {
        const QJsonObject settings = document.value("payload").toObject();
        return !settings.isEmpty() && std::abs(settings.value("slopeAdjust").toDouble() - slopeAdjust) < 1e-4 &&
               std::abs(settings.value("t90").toDouble() - t90) < 1e-6;
    }

    QString control(const QString& line) { return simulatorControl(stack->root(), line); }
    // What the Start tap asks before a run: the sensor made a known device, to which the result is linked.
    bool prepareRun(const QString& sensor) const {
        proto::korvane::ds::sensorsetting::PrepareSensorCalibrationRequest request;
        request.set_unique_id(sensor.toStdString());
        proto::korvane::ds::sensorsetting::SensorSettingsWriteReply reply;
        SensorSettingsSerivceClient client(stack->ledgerdTarget().toStdString());
        return client.PrepareSensorCalibration(request, &reply) && reply.status().successfull();
    }
    QString sensorOfType(const QString& type) const {
        for (const auto& sensor : list->connectedSensors())
            if (sensor->sensorType() == type) return sensor->sensorUuid();
        return {};
    }
    // Polls as the controller's timer does until the state is reached.
    bool reaches(CalibrationExecutionController& controller, const QString& state, int timeoutMs = 120000) {
        return eventually(
            [&] {
                controller.fetchBackendData(false);
                return controller.state() == state;
            },
            timeoutMs);
    }
    // The latest stored version of a result.
    calibration::CalibrationResult stored(const std::string& itemUuid, bool phKind) {
        common::UniqueID id;
        id.set_uuid(itemUuid);
        common::GenericResponse reply;
        calibration::CalibrationResult result;
        if (phKind) {
            korvane::clients::PhCalibrationServiceClient client(stack->ledgerdTarget().toStdString());
            if (client.GetASpecificCalibrationResult(id, &reply)) reply.data().UnpackTo(&result);
        } else {
            CondCalibrationServiceClient client(stack->ledgerdTarget().toStdString());
            if (client.GetASpecificCalibrationResult(id, &reply)) reply.data().UnpackTo(&result);
        }
        return result;
    }

    // The sensor's own relative slope and t90, set before a run.
    void giveOxygenSettings(const QString& sensor, double slope, double t90) {
        QJsonObject document = runtimeSettings(sensor);
        QJsonObject settings = document.value("payload").toObject();
        QVERIFY2(!settings.isEmpty(), qPrintable(QJsonDocument(document).toJson()));
        settings["slopeAdjust"] = slope;
        settings["t90"] = t90;
        document["payload"] = settings;
        QVERIFY(setRuntimeSettings(sensor, document));
        QVERIFY(settingsAre(runtimeSettings(sensor), slope, t90));
    }

    // An oxygen run started and in its step, the sensor on the step's t90.
    void startOxygenStep(const QString& sensor) {
        QVERIFY(settled(o2.get(), [&] { return o2->resetController(); }));
        QVERIFY(prepareRun(sensor));
        QVERIFY2(settled(o2.get(), [&] { return o2->initializeCalibration(sensor); }), qPrintable(o2->errorMessage()));
        QVERIFY(reaches(*o2, "STATE_INITIALIZED", 10000));
        QVERIFY(settled(o2.get(), [&] { return o2->executeNextCalibrationStep(); }));
        QVERIFY(reaches(*o2, "STATE_STEP_IN_PROGRESS", 10000));
        QVERIFY(eventually([&] { return runtimeSettings(sensor).value("payload").toObject().value("t90").toDouble() == 180.0; },
                           30000));
    }

    // A manual conductivity run of the sensor carried through its step, the cell constant moved
    // by the given number of up-arrows.
    void runManualConductivityStep(const QString& sensor, int upArrows) {
        QVERIFY(prepareRun(sensor));
        QVERIFY2(settled(cond.get(), [&] { return cond->initializeCalibration(sensor); }), qPrintable(cond->errorMessage()));
        QVERIFY(reaches(*cond, "STATE_INITIALIZED", 10000));
        for (int i = 0; i < upArrows; ++i) cond->manualCalibrationUpArrow();
        cond->setCalibratedSensorUnit(QString::fromUtf8("µS/cm"));
        SensorAdapter* adapter = nullptr;
        for (const auto& connected : list->connectedSensors())
            if (connected->sensorUuid() == sensor) adapter = connected.get();
        QVERIFY(adapter);
        QVERIFY(eventually([&] { return cond->prepareManualCalibrationResult(adapter); }, 10000));
        QVERIFY(settled(cond.get(), [&] { return cond->executeNextCalibrationStep(); }));
    }

private slots:
    void initTestCase() {
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
        QString why;
        stack = ServiceStack::startWhenFree(
            why, true, SimulatedHardware{QString(), false, {"A1=ph:" + QString::number(millivoltsAt(4.01)) + ":25",
                                                            "A2=cond:1413:25", "B1=oxygen:200:25",
                                                            "B2=turbidity:0.5:25"}});
        QVERIFY2(stack, qPrintable(why));
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(stack->ledgerdTarget().section(':', 1).toInt()));
        service = std::make_unique<sensors::SensorListService>();
        list = std::make_unique<sensors::SensorListController>(service.get(), 4,
                                                               sensors::SensorListController::defaultHandler, nullptr);
        service->start();
        QVERIFY2(eventually([&] { return !sensorOfType("pH").isEmpty() && !sensorOfType("Conductivity").isEmpty() &&
                                         !sensorOfType("LYR_Oxygen").isEmpty() && !sensorOfType("Turbidity").isEmpty(); },
                            90000),
                 qPrintable(stack->ledgerd().output()));
        temperature = std::make_unique<TemperatureController>(nullptr, [] { return TemperatureController::kCelsius; });
        // Nobody logged in: user management is off on the test database.
        users = std::make_unique<UserMangementController>(nullptr, nullptr, nullptr, nullptr);
        audit = std::make_shared<AuditTrailManagementServiceClient>(stack->ledgerdTarget().toStdString());
        phSetting = std::make_shared<PhCalibrationSettingController>(nullptr, users.get(), audit);
        phSetting->onLanguageChanged();
        condSetting = std::make_shared<CondCalibrationSettingController>(nullptr, users.get(), audit);
        const auto identity = [] { return qMakePair(QString("Bench"), QString("SN-E2E")); };
        ph = std::make_unique<PhCalibrationExecutionController>(phSetting, users.get(), nullptr, audit, identity,
                                                                list.get(), temperature.get());
        cond = std::make_unique<CondCalibrationExecutionController>(condSetting.get(), users.get(), nullptr, audit,
                                                                    identity, &comments, list.get());
        o2Setting = std::make_shared<O2CalibrationSettingController>(nullptr, users.get(), audit);
        o2 = std::make_unique<O2CalibrationExecutionController>(o2Setting.get(), users.get(), nullptr, audit, identity,
                                                                &comments, list.get());
    }

    void cleanupTestCase() {
        ph.reset();
        cond.reset();
        o2.reset();
        if (service) service->stop();
        list.reset();
        service.reset();
        stack.reset();
    }

    // 4.01 and 7.00 on a -57.5 mV/pH, +3 mV electrode: the stored result and its comment.
    void twoPointPhCalibrationIsStored() {
        const QString sensor = sensorOfType("pH");
        QVERIFY(settled(ph.get(), [&] { return ph->resetController(); }));
        ph->setCalibratedSensorSerial("PH1");
        ph->setCalibratedSensorName("pH electrode");
        QVERIFY(prepareRun(sensor));
        QVERIFY2(settled(ph.get(), [&] { return ph->initializeCalibration(sensor); }), qPrintable(ph->errorMessage()));
        QVERIFY(reaches(*ph, "STATE_INITIALIZED", 10000));
        QVERIFY(settled(ph.get(), [&] { return ph->executeNextCalibrationStep(); }));
        QVERIFY2(reaches(*ph, "STATE_STEP_COMPLETED"), qPrintable(ph->state() + " " + ph->errorMessage()));
        QCOMPARE(control("sensor A1 course=constant,value=" + QString::number(millivoltsAt(7.0)) + ",temperature=25"),
                 QString("ok\n"));
        QVERIFY(settled(ph.get(), [&] { return ph->executeNextCalibrationStep(); }));
        QVERIFY2(reaches(*ph, "STATE_SUCCEEDED"), qPrintable(ph->state() + " " + ph->errorMessage()));
        QVERIFY2(settled(ph.get(), [&] { return ph->finalizeAndGenerateResults(); }), qPrintable(ph->errorMessage()));

        const std::string version = ph->currentCalibratedSensorCaliVerId().toStdString();
        const std::string item = ph->calibrationResult().header().itemuuid();
        const calibration::CalibrationResult result = stored(item, true);
        QCOMPARE(result.header().itemversionuuid(), version);
        phcal::PhCalibrationResultInfo info;
        QVERIFY(result.calib_data().UnpackTo(&info));
        QVERIFY2(std::abs(info.payload().dslope() - -57.5) <= 0.3, qPrintable(QString::number(info.payload().dslope())));
        QVERIFY2(std::abs(info.payload().doffset() - 3.0) <= 1.0, qPrintable(QString::number(info.payload().doffset())));
        QCOMPARE(info.payload().measurements_size(), 2);
        QCOMPARE(result.calib_setting_version_id(),
                 phSetting->settingResponse(false).phcalibrationsetting().header().itemversionuuid());

        ph->setPhCalibrationComment("two buffers, 25 °C");
        QSignalSpy commentAnswers(ph.get(), &CalibrationExecutionController::commentUpdateReturn);
        QVERIFY(ph->updatePhCalibrationResultWithComment());
        QVERIFY(commentAnswers.wait(10000));
        const QVariantMap answer = commentAnswers.first().first().toMap();
        QCOMPARE(answer.value("status"), QVariant(true));
        const std::string commented = ph->currentCalibratedSensorCaliVerId().toStdString();
        QVERIFY(!commented.empty());
        QVERIFY(commented != version);
        const calibration::CalibrationResult latest = stored(item, true);
        QCOMPARE(latest.header().itemversionuuid(), commented);
        phcal::PhCalibrationResultInfo updated;
        QVERIFY(latest.calib_data().UnpackTo(&updated));
        QCOMPARE(updated.payload().comment(), std::string("two buffers, 25 °C"));

        // An interface that went away once this run's result had reached the sensor: its next start
        // says, from the history, that the result is stored; of a run begun after it, cut before its
        // transfer, that it was ended with the sensor as before; cut in its transfer with nothing kept
        // by the backend since it began, that nothing reached the sensor either.
        const auto saidAtStart = [&](const QDateTime& startedAt, bool transfer) {
            QTemporaryDir dir;
            const auto notes = std::make_shared<CalibrationRunNotes>(dir.filePath("calibration-runs"));
            notes->beginRun("pH", sensor, startedAt);
            if (transfer) notes->markTransfer("pH");
            CalibrationCutNotice notice({{"pH", ph.get()}}, notes);
            QSignalSpy checked(&notice, &CalibrationCutNotice::checked);
            notice.check();
            const QString said = checked.wait(20000) ? notice.message() : QString("(no answer)");
            ph->setRunNotes(nullptr, QString());
            return said;
        };
        // The run above took well under five minutes.
        QString said = saidAtStart(QDateTime::currentDateTimeUtc().addSecs(-300), true);
        QVERIFY2(said.contains("The sensor had taken its result: it is stored in the calibration history and in force."),
                 qPrintable(said));
        said = saidAtStart(QDateTime::currentDateTimeUtc().addSecs(5), false);
        QVERIFY2(said.contains("It has been ended, and the sensor keeps the settings it had before it."), qPrintable(said));
        said = saidAtStart(QDateTime::currentDateTimeUtc().addSecs(5), true);
        QVERIFY2(said.contains("It has been ended, and the sensor keeps the settings it had before it."), qPrintable(said));
    }

    // A manual conductivity calibration stores the cell constant three up-arrows gave.
    void manualConductivityCalibrationStoresTheCellConstant() {
        QVERIFY(condSetting->updateCondCalibrationSetting(CondCalibrationSettingController::COND_CALIB_MANUAL));
        const QString sensor = sensorOfType("Conductivity");
        QVERIFY(settled(cond.get(), [&] { return cond->resetController(); }));
        QVERIFY(settled(cond.get(), [&] { return cond->fetchCondSensorSettings(sensor); }));
        const double before = cond->currentCellConstant();
        QVERIFY(before > 0);
        runManualConductivityStep(sensor, 3);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(reaches(*cond, "STATE_SUCCEEDED"), qPrintable(cond->state() + " " + cond->errorMessage()));
        QVERIFY2(settled(cond.get(), [&] { return cond->finalizeAndGenerateResults(); }), qPrintable(cond->errorMessage()));
        condcal::CondCalibrationResultInfo info;
        QVERIFY(stored(cond->calibrationResult().header().itemuuid(), false).calib_data().UnpackTo(&info));
        QVERIFY2(std::abs(info.payload().cellconstant() - (before + 0.003)) < 1e-6,
                 qPrintable(QString::number(info.payload().cellconstant(), 'f', 6)));
    }

    // The sensor manager held while the result is written, past the page's deadline of its
    // transfer but inside the backend's wait: the page keeps following the backend, says no
    // internal error and ends on the stored result, which the history holds once.
    void conductivityTransferSlowerThanItsDeadlineIsStoredOnce() {
        QVERIFY(condSetting->updateCondCalibrationSetting(CondCalibrationSettingController::COND_CALIB_MANUAL));
        const QString sensor = sensorOfType("Conductivity");
        CondCalibrationServiceClient backend(stack->ledgerdTarget().toStdString());
        const auto rows = [&] {
            common::UniqueIDListResponse list;
            return backend.GetAllCondCalibrationResults(&list) ? list.uuids_size() : -1;
        };
        QVERIFY(settled(cond.get(), [&] { return cond->resetController(); }));
        QVERIFY(settled(cond.get(), [&] { return cond->fetchCondSensorSettings(sensor); }));
        const int before = rows();
        QVERIFY(before >= 0);
        runManualConductivityStep(sensor, 1);
        if (QTest::currentTestFailed()) return;
        // Driven up to the result ready, then the sensor manager held before the transfer goes out.
        cond->stopFetchBackendDataTimer();
        const auto backendState = [&] {
            condcal::CondCalibrationStatusResponse status;
            return backend.GetCurrentCondCalibrationStatus(&status) ? int(status.current_state()) : -1;
        };
        QVERIFY(eventually(
            [&] {
                if (backendState() == 7) return true;
                cond->fetchBackendData(false);
                return false;
            },
            60000));
        stack->probelinkd().signal(SIGSTOP);
        const auto resume = qScopeGuard([&] { stack->probelinkd().signal(SIGCONT); });
        cond->startFetchBackendDataTimer(1000);
        QTest::qWait(7000);
        stack->probelinkd().signal(SIGCONT);
        QVERIFY(eventually([&] { return cond->state() == "STATE_SUCCEEDED"; }, 30000));
        QVERIFY2(!cond->hasError(), qPrintable(cond->errorMessage()));
        QVERIFY2(settled(cond.get(), [&] { return cond->finalizeAndGenerateResults(); }), qPrintable(cond->errorMessage()));
        QCOMPARE(rows(), before + 1);
    }

    // korvane-ledgerd killed in an oxygen calibration's step: started again, it puts back the
    // runtime settings the run found, and the screen names the run as lost.
    void oxygenCalibrationCutByAKilledBackend() {
        const QString sensor = sensorOfType("LYR_Oxygen");
        giveOxygenSettings(sensor, 0.98545, 30.0);
        if (QTest::currentTestFailed()) return;
        startOxygenStep(sensor);
        if (QTest::currentTestFailed()) return;
        o2->stopFetchBackendDataTimer();

        QString why;
        QVERIFY2(stack->killAndRestartLedgerd(why), qPrintable(why));
        QVERIFY2(eventually([&] { return settingsAre(runtimeSettings(sensor), 0.98545, 30.0); }, 60000),
                 qPrintable(QJsonDocument(runtimeSettings(sensor)).toJson()));
        QVERIFY(eventually([&] { return !settled(o2.get(), [&] { return o2->tryToRecoverFromError(); }) && o2->runLost(); }, 30000));
        QCOMPARE(o2->state(), QString("STATE_IDLE"));
        QVERIFY2(o2->errorMessage().contains("cut by the loss of the backend"), qPrintable(o2->errorMessage()));
        QVERIFY(settled(o2.get(), [&] { return o2->resetController(); }));
    }

    // The Cancel of an oxygen run in its step while korvane-ledgerd is held (SIGSTOP) does not
    // reach it: the controller says so and keeps the run's note; once the backend goes on, the
    // cancel it sends again ends the run there and the sensor has its own settings back.
    void oxygenCancelThatDidNotReachAHeldBackend() {
        const QString sensor = sensorOfType("LYR_Oxygen");
        giveOxygenSettings(sensor, 1.05, 45.0);
        if (QTest::currentTestFailed()) return;
        QTemporaryDir noteDir;
        const auto notes = std::make_shared<CalibrationRunNotes>(noteDir.filePath("runs"));
        o2->setRunNotes(notes, "oxygen");
        const auto unnoted = qScopeGuard([&] { o2->setRunNotes(nullptr, QString()); });
        startOxygenStep(sensor);
        if (QTest::currentTestFailed()) return;

        stack->suspendLedgerd();
        const auto resumed = qScopeGuard([&] { stack->resumeLedgerd(); });
        QVERIFY(!settled(o2.get(), [&] { return o2->resetController(); }, 30000));
        QVERIFY(o2->cancelOwed());
        QCOMPARE(o2->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
        QVERIFY2(o2->errorMessage().startsWith("Not cancelled yet: the backend does not answer"), qPrintable(o2->errorMessage()));
        QVERIFY(notes->run("oxygen"));
        QCOMPARE(notes->run("oxygen")->cause, CalibrationRunCause::CancelNotReached);
        QTest::qWait(3000);
        QVERIFY(o2->cancelOwed());

        stack->resumeLedgerd();
        QVERIFY2(eventually([&] { return !o2->cancelOwed(); }, 30000), qPrintable(o2->errorMessage()));
        QCOMPARE(o2->state(), QString("STATE_CANCELLED"));
        QCOMPARE(o2->errorMessage(), QString("Cancelled: the backend answers again and has ended the calibration."));
        QVERIFY(!notes->run("oxygen"));
        QVERIFY2(eventually([&] { return settingsAre(runtimeSettings(sensor), 1.05, 45.0); }, 30000),
                 qPrintable(QJsonDocument(runtimeSettings(sensor)).toJson()));
        QVERIFY(settled(o2.get(), [&] { return o2->resetController(); }));
        QCOMPARE(o2->state(), QString("STATE_IDLE"));
    }

    // The interface goes away with a run of every kind open: pH after its first buffer,
    // conductivity initialised, oxygen in its step (the sensor at the step's settings), turbidity
    // between two points (the sensor's calibration open). Its next start ends the four runs through
    // their cancel within seconds, the sensors back as they were before, and says of the three
    // that had begun a step that nothing was stored: the conductivity run, only opened, ends
    // without a word. Unread, the notice is said again by the start after; read, never again.
    void runsLeftOpenByALostInterfaceEndAtItsNextStart() {
        QTemporaryDir noteDir;
        QVERIFY(noteDir.isValid());
        const auto notes = std::make_shared<CalibrationRunNotes>(noteDir.filePath("calibration-runs"));
        const QString oxygen = sensorOfType("LYR_Oxygen");
        const QString turbidity = sensorOfType("Turbidity");
        QJsonObject document = runtimeSettings(oxygen);
        QJsonObject settings = document.value("payload").toObject();
        QVERIFY2(!settings.isEmpty(), qPrintable(QJsonDocument(document).toJson()));
        settings["slopeAdjust"] = 0.97125;
        settings["t90"] = 45.0;
        document["payload"] = settings;
        QVERIFY(setRuntimeSettings(oxygen, document));
        const auto identity = [] { return qMakePair(QString("Bench"), QString("SN-E2E")); };
        {
            // The interface before: a pH run after its first buffer, a conductivity run initialised,
            // an oxygen step under way, a turbidity run after its first point.
            PhCalibrationExecutionController lostPh(phSetting, users.get(), nullptr, audit, identity, list.get(),
                                                    temperature.get());
            lostPh.setRunNotes(notes, "pH");
            QVERIFY(prepareRun(sensorOfType("pH")));
            QVERIFY2(settled(&lostPh, [&] { return lostPh.initializeCalibration(sensorOfType("pH")); }),
                     qPrintable(lostPh.errorMessage()));
            QVERIFY(reaches(lostPh, "STATE_INITIALIZED", 10000));
            QVERIFY(settled(&lostPh, [&] { return lostPh.executeNextCalibrationStep(); }));
            QVERIFY2(reaches(lostPh, "STATE_STEP_COMPLETED"), qPrintable(lostPh.state() + " " + lostPh.errorMessage()));
            CondCalibrationExecutionController lostCond(condSetting.get(), users.get(), nullptr, audit, identity,
                                                        &comments, list.get());
            lostCond.setRunNotes(notes, "conductivity");
            QVERIFY(settled(&lostCond, [&] { return lostCond.fetchCondSensorSettings(sensorOfType("Conductivity")); }));
            QVERIFY(prepareRun(sensorOfType("Conductivity")));
            QVERIFY2(settled(&lostCond, [&] { return lostCond.initializeCalibration(sensorOfType("Conductivity")); }),
                     qPrintable(lostCond.errorMessage()));
            QVERIFY(reaches(lostCond, "STATE_INITIALIZED", 10000));
            lostCond.stopFetchBackendDataTimer();

            O2CalibrationExecutionController lostO2(o2Setting.get(), users.get(), nullptr, audit, identity, &comments,
                                                    list.get());
            lostO2.setRunNotes(notes, "oxygen");
            QVERIFY(prepareRun(oxygen));
            QVERIFY2(settled(&lostO2, [&] { return lostO2.initializeCalibration(oxygen); }), qPrintable(lostO2.errorMessage()));
            QVERIFY(reaches(lostO2, "STATE_INITIALIZED", 10000));
            QVERIFY(settled(&lostO2, [&] { return lostO2.executeNextCalibrationStep(); }));
            QVERIFY(reaches(lostO2, "STATE_STEP_IN_PROGRESS", 10000));
            QVERIFY(eventually([&] { return settingsAre(runtimeSettings(oxygen), 1.0, 180.0); }, 30000));
            lostO2.stopFetchBackendDataTimer();

            auto turbSetting = std::make_shared<TurbCalibrationSettingController>(nullptr, users.get(), audit);
            TurbCalibrationExecutionController lostTurb(turbSetting, users.get(), nullptr, audit, &comments, list.get());
            lostTurb.setRunNotes(notes, "turbidity");
            QVERIFY(prepareRun(turbidity));
            QVERIFY2(settled(&lostTurb, [&] { return lostTurb.initializeCalibration(turbidity); }),
                     qPrintable(lostTurb.errorMessage()));
            QVERIFY(reaches(lostTurb, "STATE_INITIALIZED", 10000));
            QVERIFY(settled(&lostTurb, [&] { return lostTurb.executeNextCalibrationStep(); }));
            QVERIFY2(reaches(lostTurb, "STATE_STEP_COMPLETED"), qPrintable(lostTurb.state() + " " + lostTurb.errorMessage()));
            QVERIFY(eventually([&] { return turbidityCalibrationState(turbidity) == "CALPOINT_DONE"; }, 30000));
            lostTurb.stopFetchBackendDataTimer();
        }

        // The next start, with the four kinds' controllers of its own.
        auto turbSetting = std::make_shared<TurbCalibrationSettingController>(nullptr, users.get(), audit);
        O2CalibrationExecutionController nextO2(o2Setting.get(), users.get(), nullptr, audit, identity, &comments,
                                                list.get());
        TurbCalibrationExecutionController nextTurb(turbSetting, users.get(), nullptr, audit, &comments, list.get());
        const std::vector<CalibrationCutNotice::Kind> kinds{
            {"pH", ph.get()}, {"oxygen", &nextO2}, {"conductivity", cond.get()}, {"turbidity", &nextTurb}};
        CalibrationCutNotice notice(kinds, notes);
        QSignalSpy checked(&notice, &CalibrationCutNotice::checked);
        QElapsedTimer bound;
        bound.start();
        notice.check();
        QVERIFY(checked.wait(20000));
        QCOMPARE(notice.cutKinds(), QStringList({"pH", "oxygen", "turbidity"}));
        const QString ended = "It has been ended, and the sensor keeps the settings it had before it.";
        QCOMPARE(notice.message().count(ended), 3);
        for (const char* kind : {"(pH)", "(Oxygen)", "(Turbidity)"})
            QVERIFY2(notice.message().contains(kind), qPrintable(notice.message()));
        for (CalibrationExecutionController* next : {static_cast<CalibrationExecutionController*>(ph.get()),
                                                     static_cast<CalibrationExecutionController*>(cond.get())}) {
            QVERIFY(next->fetchBackendData(true));
            QCOMPARE(next->state(), QString("STATE_CANCELLED"));
        }
        QVERIFY(nextO2.fetchBackendData(true));
        QCOMPARE(nextO2.state(), QString("STATE_CANCELLED"));
        QVERIFY(nextTurb.fetchBackendData(true));
        QCOMPARE(nextTurb.state(), QString("STATE_CANCELLED"));
        QVERIFY2(eventually([&] { return settingsAre(runtimeSettings(oxygen), 0.97125, 45.0); }, 10000),
                 qPrintable(QJsonDocument(runtimeSettings(oxygen)).toJson()));
        QVERIFY2(eventually([&] { return turbidityCalibrationState(turbidity) != "CALPOINT_DONE"; }, 10000),
                 qPrintable(turbidityCalibrationState(turbidity)));
        QVERIFY2(bound.elapsed() < 20000, qPrintable(QString::number(bound.elapsed())));

        // Not read before the interface went away again: the start after says it again.
        {
            CalibrationCutNotice again(kinds, notes);
            QSignalSpy againChecked(&again, &CalibrationCutNotice::checked);
            again.check();
            QVERIFY(againChecked.wait(20000));
            QCOMPARE(again.cutKinds(), QStringList({"pH", "oxygen", "turbidity"}));
            QCOMPARE(again.message(), notice.message());
        }
        notice.dismiss();
        QVERIFY(notice.cutKinds().isEmpty());

        // Read: a start after it finds nothing left open and says nothing.
        CalibrationCutNotice after(kinds, notes);
        QSignalSpy afterChecked(&after, &CalibrationCutNotice::checked);
        after.check();
        QVERIFY(afterChecked.wait(20000));
        QVERIFY(after.cutKinds().isEmpty());
        ph->setRunNotes(nullptr, QString());
        cond->setRunNotes(nullptr, QString());
        QVERIFY(settled(&nextO2, [&] { return nextO2.resetController(); }));
        QVERIFY(settled(&nextTurb, [&] { return nextTurb.resetController(); }));
    }

    // korvane-ledgerd ended in a step: the sixth failed poll shows the communication error;
    // started again, it knows no run: the run is named as lost, and a new start is offered.
    void backendEndedInAStepAndRestarted() {
        QCOMPARE(control("sensor A1 course=noise,value=" + QString::number(millivoltsAt(4.01)) +
                         ",amplitude=30,temperature=25"),
                 QString("ok\n"));
        QVERIFY(settled(ph.get(), [&] { return ph->resetController(); }));
        QVERIFY2(settled(ph.get(), [&] { return ph->initializeCalibration(sensorOfType("pH")); }), qPrintable(ph->errorMessage()));
        QVERIFY(reaches(*ph, "STATE_INITIALIZED", 10000));
        QVERIFY(settled(ph.get(), [&] { return ph->executeNextCalibrationStep(); }));
        QVERIFY(reaches(*ph, "STATE_STEP_IN_PROGRESS", 10000));
        ph->stopFetchBackendDataTimer();
        stack->stopLedgerd();
        for (int i = 0; i < 5; ++i) QVERIFY(!ph->fetchBackendData(false));
        QCOMPARE(ph->state(), QString("STATE_STEP_IN_PROGRESS"));
        QVERIFY(!ph->hasError());
        QVERIFY(!ph->fetchBackendData(false));
        QCOMPARE(ph->state(), QString("STATE_INTERNAL_COMMUNICATION_ERROR"));
        QCOMPARE(ph->errorMessage(), QString("Communication Error: Failed to fetch backend data."));

        QString why;
        QVERIFY2(stack->restartLedgerd(why), qPrintable(why));
        QVERIFY(eventually([&] { return !settled(ph.get(), [&] { return ph->tryToRecoverFromError(); }) && ph->runLost(); }, 30000));
        QCOMPARE(ph->state(), QString("STATE_IDLE"));
        QVERIFY2(ph->errorMessage().contains("cut by the loss of the backend"), qPrintable(ph->errorMessage()));
        QVERIFY(settled(ph.get(), [&] { return ph->resetController(); }));
    }
};

QTEST_GUILESS_MAIN(CalibrationExecutionE2eTest)
#include "CalibrationExecutionE2eTest.moc"
