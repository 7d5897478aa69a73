// The free measurement against a scripted backend: the AutoRead flow of a run (starts, stops,
// failures, time-outs, repeats), the stored record, its sample id and comment, the background
// history updates, results rebuilt from stored records, and the two kinds of executor.
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/core/tests/ProcessZone.h"
#include "calculation/ValueCurrency.h"
#include "frontend/measurement/FreeMeasurementController.h"
#include "frontend/measurement/FreeMeasurementExecutor.h"
#include "frontend/measurement/MethodExecutionHost.h"
#include "frontend/measurement/TessaroMethodExecutor.h"
#include "frontend/sensors/SensorEventStreamClient.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListService.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <google/protobuf/util/json_util.h>

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTranslator>
#include <QtTest>

#include <thread>
#include <deque>
#include <map>
#include <mutex>

using namespace korvane::sensor;
namespace ar = proto::korvane::ds::autoread;
namespace ms = proto::korvane::ds::measurement;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace sensors = korvane::frontend::sensors;

namespace {

// Answers every command as the service would unless a status is scripted for it, and hands out
// scripted state replies in order; records what it was sent.
class FakeBackend : public IFreeMeasurementBackend {
public:
    // Takes hold first, so a test that owns that mutex stalls the call before the command is
    // recorded. The command is then noted before its status is looked up, which is why refused
    // commands show up in commands too. The status comes from the script under "uuid/command
    // number" if there is one, otherwise it is the success value of that command.
    bool sendAutoReadCommand(const ar::AutoReadCmdRequest& request, ar::AutoReadCmdReply* reply) override {
        std::lock_guard<std::mutex> held(hold);
        commands << commandText(request);
        reply->set_uuid(request.uuid());
        const auto scripted = statusFor.find(request.uuid() + "/" + std::to_string(request.command()));
        if (scripted != statusFor.end()) {
            reply->set_status(scripted->second);
        } else {
            reply->set_status(request.command() == ar::AUTOREAD_CMD_START  ? ar::AUTOREAD_CMD_START_SUCCESSFUL
                              : request.command() == ar::AUTOREAD_CMD_STOP ? ar::AUTOREAD_CMD_STOP_SUCCESSFUL
                                                                           : ar::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD_SUCCESSFUL);
        }
        // The reply is already filled and the command recorded when transportUp is false, so a
        // caller can tell a failed transport only by this return value, not by the status in the
        // reply.
        return transportUp;
    }
    // Counts the poll even when no state is queued. With an empty queue the reply stays as the
    // caller passed it, so a tick without a queued state reports no sensor at all.
    bool checkAutoReadState(ar::AutoReadStateResp* reply) override {
        std::lock_guard<std::mutex> held(hold);
        ++polls;
        if (states.empty()) return transportUp;
        *reply = states.front();
        // Each scripted state answers one poll. A test therefore queues as many states as it
        // expects polls with content.
        states.pop_front();
        return transportUp;
    }
    // Records the request before deciding the outcome, so stored counts attempts, not successes.
    // On success the reply is a copy of the request with an id made from that count: the first
    // record becomes "result-1".
    bool addMeasurementResult(const ms::AddMeasurementResults& request, ms::MeasurementResultsResponse* reply) override {
        stored.push_back(request.measurementresults());
        if (storeSucceeds) {
            *reply->mutable_measurementresults() = request.measurementresults();
            reply->mutable_measurementresults()->mutable_header()->set_itemuuid("result-" + std::to_string(stored.size()));
            reply->mutable_status()->set_successfull(true);
        } else {
            // A refused store still returns true: the call was answered, and the failure is in the
            // status alone. The reply carries no measurement record in this case, so whatever the
            // controller shows afterwards must be its own copy.
            reply->mutable_status()->mutable_error()->set_text("database unavailable");
        }
        return true;
    }
    // Waits on updateHold before touching anything, so a test can keep an update pending for as
    // long as it likes. The second lock guards updated, which is written from the worker that runs
    // the save.
    bool updateMeasurementResult(const ms::MeasurementResults& request, ms::MeasurementResultsResponse* reply) override {
        std::lock_guard<std::mutex> held(updateHold);
        std::lock_guard<std::mutex> lock(mutex);
        updated.push_back(request);
        // An unanswered update is still recorded, then returns false with the reply untouched.
        // This is a different failure from a refusal, which returns true with an unsuccessful
        // status.
        if (!updateAnswered) return false;
        *reply->mutable_measurementresults() = request;
        reply->mutable_status()->set_successfull(updateSucceeds);
        // The refusal text may be empty. The controller then has to supply a reason of its own,
        // which the row "refused without words" checks.
        if (!updateSucceeds) reply->mutable_status()->mutable_error()->set_text(refusal);
        return true;
    }
    // Ignores the requested id and hands back loadable, so a test fills loadable first and may
    // pass whatever id it likes.
    bool getMeasurementResult(const QString&, ms::MeasurementResultsResponse* reply) override {
        *reply->mutable_measurementresults() = loadable;
        reply->mutable_status()->set_successfull(true);
        return true;
    }
    // Reports a snapshot for the type "pH" and for no other, and leaves the result message
    // unfilled. In storedRecordOfARun this is what makes the conductivity sensor fall back to "no
    // rating" while the pH sensor does not.
    bool fetchCalibrationSnapshot(const QString&, const QString& sensorType, ms::Result*) override {
        return sensorType == "pH";
    }
    int getCurrentSensorPhDecimalPlaces(const QString&) override { return phDecimals; }
    // Keeps the text and drops the calibration it belongs to, so tests can check how many comments
    // were sent and their wording, but not for which calibration.
    bool updateCalibrationComment(proto::korvane::ds::calibration::CalibrationResult, const QString& text) override {
        std::lock_guard<std::mutex> lock(mutex);
        comments << text;
        return true;
    }

    // Uses the command's number as an index into names, so the three enum values have to stay 0, 1
    // and 2 in this order. The trim removes the blank left behind by a command without a sensor,
    // which then reads "CLEAR" and not "CLEAR ".
    static QString commandText(const ar::AutoReadCmdRequest& request) {
        const char* names[] = {"START", "STOP", "CLEAR"};
        return QString("%1 %2").arg(names[request.command()], QString::fromStdString(request.uuid())).trimmed();
    }
    // A scripted status stays in force for every later command with the same uuid and number,
    // unlike a queued state, which is used up by one poll. Scripting the same pair again replaces
    // it.
    void script(const std::string& uuid, ar::AUTOREAD_CMD command, ar::AUTOREAD_CMD_STATUS status) {
        statusFor[uuid + "/" + std::to_string(command)] = status;
    }
    // The flag allFinished is set as given and not derived from the entries, so the caller keeps
    // the two consistent: with a finished and b still running it passes false.
    void queueState(std::initializer_list<std::pair<std::string, ar::AUTOREAD_STATUS>> entries, bool allFinished) {
        ar::AutoReadStateResp reply;
        for (const auto& [uuid, status] : entries) {
            auto* entry = reply.add_auto_read();
            entry->set_uuid(uuid);
            entry->set_status(status);
        }
        reply.set_allfinished(allFinished);
        states.push_back(reply);
    }

    QStringList commands;
    // Polls that reached the backend, whether or not a state was queued for them. Tests use it to
    // prove that the controller stopped asking.
    int polls = 0;
    bool transportUp = true;
    bool storeSucceeds = true;
    bool updateSucceeds = true;
    bool updateAnswered = true;
    std::string refusal;
    int phDecimals = 2;
    // Keyed by "uuid/command number", as script() writes it and sendAutoReadCommand() looks it up.
    std::map<std::string, ar::AUTOREAD_CMD_STATUS> statusFor;
    std::deque<ar::AutoReadStateResp> states;
    std::vector<ms::MeasurementResults> stored;
    std::vector<ms::MeasurementResults> updated;
    ms::MeasurementResults loadable;
    QStringList comments;
    // Locked by a test, they hold every AutoRead call, or every result update, as a stalled
    // backend would.
    std::mutex hold;
    // Separate from mutex, so that a test can stall an update without also blocking its own use of
    // the recorded lists.
    std::mutex updateHold;
    // Guards updated and comments, which background saves append to.
    std::mutex mutex;
};

// A controller as the OUR/SOUR and logger executors observe it.
class RunningController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool measurementRunning READ measurementRunning NOTIFY measurementRunningChanged)

public:
    bool measurementRunning() const { return running; }
    // Signals on each call without comparing with the old value, so the number of signals equals
    // the number of calls.
    void setMeasurementRunning(bool value) {
        running = value;
        emit measurementRunningChanged();
    }
    // Invokable so that it can be reached by name through the meta-object: the executor under test
    // gets this class as a plain QObject and knows nothing of its type.
    Q_INVOKABLE void cancelMeasurement() { ++cancels; }
    int cancels = 0;

signals:
    void measurementRunningChanged();

private:
    bool running = false;
};

class FakeSelection : public IMeasurementResultSelection {
public:
    // Knows row 0 and nothing else. Another row gives nullopt, which lets a test check that
    // picking a missing row leaves the shown result alone.
    std::optional<SelectedMeasurement> measurementAt(int row) const override {
        if (row != 0) return std::nullopt;
        return SelectedMeasurement{record, "picked comment", "picked id", "picked user"};
    }
    ms::ResultsList selectedResults() const override { return selection; }
    ms::MeasurementResults record;
    ms::ResultsList selection;
};

// Builds a parameter with a single mode, so the value belongs to that mode without further choice.
smpb::Parameter parameter(const std::string& name, const std::string& mode, const std::string& unit, double value) {
    smpb::Parameter result;
    result.set_parameter_name(name);
    auto* entry = result.add_parameter_modes();
    entry->set_mode_name(mode);
    entry->set_mode_unit(unit);
    entry->set_value(value);
    return result;
}

// A list controller without a stream, the controller over a fake backend, and a stand-in for the
// measuring screen that marks a sensor done as the status updates say.
struct Stack {
    // Wires the controller to real list and temperature controllers and to the fake backend. The
    // pointers handed over refer to members of this Stack, so they stay valid exactly as long as
    // it does. The selection may be null, which stands for a screen without a results browser.
    explicit Stack(FakeSelection* selection = nullptr)
        : service(std::make_unique<sensors::SensorEventStreamClient>(nullptr, sensors::SensorEventStreamClient::StreamConfig{})),
          list(&service, 4, sensors::SensorListController::defaultHandler, nullptr),
          temperature(nullptr, [] { return TemperatureController::kCelsius; }),
          backend(std::make_shared<FakeBackend>()) {
        FreeMeasurementDependencies deps;
        deps.sensorListController = &list;
        deps.temperatureController = &temperature;
        deps.backend = backend;
        // Reads userUuid at the time of the call and does not capture its value.
        // storedRecordOfARun relies on this: it changes the user between the run and the edit and
        // expects the new name as editor beside the old creator.
        deps.currentUserUuid = [this] { return userUuid; };
        deps.currentUserName = [] { return QString("Ada"); };
        deps.deviceInfo = [] { return qMakePair(QString("Bench"), QString("SN-1")); };
        deps.resultSelection = selection;
        deps.methodName = "general measurement";
        // 3600 * 1000 ms is one hour, far longer than a test takes, so the poll timer does not
        // fire by itself and each step of a run happens where the test asks for it.
        deps.pollIntervalMs = 3600 * 1000;  // ticks are driven by the test
        controller = std::make_unique<FreeMeasurementController>(std::move(deps));
        // Plays the part of the measuring screen: without it no sensor would be marked done by a
        // status update. The lookup gives null for a sensor that has left the list, as in the
        // "disconnected" script, so it is checked before use.
        QObject::connect(controller.get(), &FreeMeasurementController::autoReadStatusUpdate,
                         [this](const QString& uuid, bool finished) {
                             if (auto sensor = list.connectedSensorModel()->findSensorByUuid(uuid))
                                 sensor->setAutoReadDone(finished);
                         });
    }
    // Adds a connected sensor with one measuring parameter, a temperature and a fresh reading. The
    // reading is stamped before the sensor enters the list, so a run that ends on it has a current
    // value. The serial number is "S-" plus the uuid, which the stored record is later compared
    // with.
    std::shared_ptr<SensorAdapter> addSensor(const std::string& uuid, const std::string& type = "pH",
                                             double value = 7.0, const std::string& mode = "pH",
                                             const std::string& slot = "A") {
        auto sensor = std::make_shared<SensorAdapter>();
        smpb::MeasureInfo info;
        info.mutable_sensor_info()->set_unique_id(uuid);
        info.mutable_sensor_info()->set_type(type);
        info.mutable_sensor_info()->set_serial_no("S-" + uuid);
        info.set_slot(slot);
        // Counted before the sensor is added, so the first sensor gets channel type 1, the second
        // 2 and so on. Two sensors of a Stack thus differ in channel as long as none was removed
        // in between.
        info.set_channel_type(smpb::CHANNEL_TYPE(1 + list.connectedSensorModel()->rowCount()));
        sensor->updateMeasureInfo(info);
        // The temperature 25.006 is chosen to tell two roundings apart: the stored record shows
        // "25.01" with two decimals, the result on the sensor "25.0" with one.
        SensorAdapter::Parameters parameters;
        *parameters.Add() = parameter("Test", mode, mode == "pH" ? "pH" : "u", value);
        *parameters.Add() = parameter("Temperature", "Temperature", "\u00B0C", 25.006);
        sensor->updateParameters(parameters);
        sensor->setCurrentSensorMode(QString::fromStdString(mode));
        sensor->setSensorConnected(true);
        read(*sensor);
        list.connectedSensorModel()->addOrUpdateSensor(sensor);
        return sensor;
    }
    // A new reading of the sensor, read now by the sensor manager.
    void read(SensorAdapter& sensor) {
        // Later than the reading before, never later than now.
        while (korvane::calculation::monotonicNowMs() <= lastReadAt) std::this_thread::yield();
        // The clock counts whole milliseconds, so two readings in a row could carry the same
        // stamp. Waiting until it has passed the last one makes each reading strictly newer, which
        // matters because a run that ends without a newer reading than the last stored one is cut.
        lastReadAt = korvane::calculation::monotonicNowMs();
        sensor.updateReadTime(lastReadAt, true);
    }
    // Shared by all sensors of the Stack. Tests also add 1 to it to make a stamp that is newer
    // than the last reading without going through read().
    qint64 lastReadAt = 0;
    // The backend call of a tick runs on a worker: its reply is taken before the tick returns.
    void takeReply() {
        // Finds the watcher by its object name, waits for the worker and then runs the event loop
        // once, because the reply is handed to the controller by an event on this thread. Do not
        // call it while the test owns backend.hold: the worker would wait for the test and the
        // test for the worker.
        auto* poll = controller->findChild<QFutureWatcherBase*>("pollWatcher");
        QVERIFY(poll);
        poll->waitForFinished();
        QCoreApplication::processEvents();
    }
    // Calls the controller directly, so whatever else is connected to the poll timer does not run.
    // Tests of the repeat need timerTick() instead.
    void tick() {
        controller->autoRead();
        takeReply();
    }
    // A tick as the poll timer gives it, with the repeat step when one is connected.
    void timerTick() {
        // Raises the timer's own signal through the meta-object, so that every slot connected to
        // it runs in the order of connection, just as on a real expiry.
        QVERIFY(QMetaObject::invokeMethod(controller->findChild<QTimer*>("pollTimer"), "timeout"));
        takeReply();
    }
    // Starts the sensors one per tick and lets the service confirm them.
    void startConfirmed(std::initializer_list<const char*> uuids) {
        // Gives each start its own tick, so a start is answered before the next sensor is asked
        // for. The fake confirms a start unless a status was scripted. These ticks send commands
        // and do not poll, as the poll count in "twoFinish" shows, so states queued afterwards are
        // still complete.
        for (const char* uuid : uuids) {
            QVERIFY(controller->startAutoReadExecutor(uuid, "pH"));
            tick();
        }
    }

    // The order of these members matters: list takes the address of service, and the controller
    // holds pointers to list and temperature. As the last member the controller is destroyed
    // first, while everything it points to still exists.
    QString userUuid = "user-1";
    sensors::SensorListService service;
    sensors::SensorListController list;
    TemperatureController temperature;
    std::shared_ptr<FakeBackend> backend;
    std::unique_ptr<FreeMeasurementController> controller;
};

// Names of the controller's signals in the order they came.
struct SignalLog {
    // Puts a spy on each signal the controller class itself declares, found through the
    // meta-object, so a new signal can be counted without a change here. Starting at
    // methodOffset() leaves out the signals inherited from QObject.
    explicit SignalLog(FreeMeasurementController* controller) {
        const QMetaObject* meta = controller->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal) continue;
            // QSignalSpy expects the text the SIGNAL() macro would produce, which is the signature
            // with the code "2" in front.
            auto spy = std::make_unique<QSignalSpy>(controller, QByteArray("2") + method.methodSignature());
            spies.emplace_back(QString::fromLatin1(method.name()), std::move(spy));
        }
        // A spy counts but does not tell how signals of different kinds interleave. These five
        // therefore also write their names into one list. Other signals are counted only and do
        // not show up in order.
        QObject::connect(controller, &FreeMeasurementController::autoReadStoped, [this] { order << "autoReadStoped"; });
        QObject::connect(controller, &FreeMeasurementController::autoReadStartFailed,
                         [this] { order << "autoReadStartFailed"; });
        QObject::connect(controller, &FreeMeasurementController::allAutoReadDoneChanged,
                         [this] { order << "allAutoReadDoneChanged"; });
        QObject::connect(controller, &FreeMeasurementController::autoReadTimeout, [this] { order << "autoReadTimeout"; });
        QObject::connect(controller, &FreeMeasurementController::autoReadRepeatFinish,
                         [this] { order << "autoReadRepeatFinish"; });
    }
    // Returns -1 for a name no signal has, so a misspelt or renamed signal fails a comparison with
    // 0 instead of passing it by accident.
    int count(const QString& name) const {
        for (const auto& [signal, spy] : spies)
            if (signal == name) return spy->count();
        return -1;
    }
    // Held by pointer because a QSignalSpy cannot be copied or moved into the vector.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
    QStringList order;
};

}  // namespace

// Runs as a Qt Test class: each private slot is a test, and a slot ending in _data supplies the
// rows for the slot of the same name. Tests build their own Stack, so no run, record or script
// passes from one to the next. The translator alone is shared, as some expected texts are compared
// in the wording of the English catalogue.
class FreeMeasurementControllerTest : public QObject {
    Q_OBJECT
    QTranslator english;

private slots:
    // Qt Test calls this once before the first test. A catalogue that does not load fails here,
    // before any comparison of wording could fail for a less obvious reason.
    void initTestCase() {
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }
    // The AutoRead flow as scripts of events: what the backend was sent, the order of the
    // screen's signals and where the run ends.
    void autoReadEventScripts_data() {
        // The script column names a branch of the test. The other columns hold what is compared
        // after that branch: the commands in the order sent, the five ordered signals and whether
        // a run is still in progress.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("runningAfter");
        QTest::newRow("two presses in one tick") << "twoPresses" << QStringList{"START a"} << QStringList{} << true;
        QTest::newRow("gate refuses the first sensor") << "gateRefuses" << QStringList{} << QStringList{} << false;
        QTest::newRow("start failed for a sensor never confirmed")
            << "startFailed" << QStringList{"START a"} << QStringList{"autoReadStoped", "autoReadStartFailed"} << false;
        // The stop command belongs to the expected list although nobody pressed stop: a time-out
        // of a running sensor queues it, and the run ends once it has gone out.
        QTest::newRow("only sensor times out")
            << "onlyTimeout" << QStringList{"START a", "STOP a"} << QStringList{"allAutoReadDoneChanged", "autoReadTimeout"}
            << false;
        QTest::newRow("two sensors finish one after the other")
            << "twoFinish" << QStringList{"START a", "START b"} << QStringList{"allAutoReadDoneChanged"} << true;
        QTest::newRow("clear-all replaces a waiting start")
            << "clearReplaces" << QStringList{"CLEAR"} << QStringList{} << false;
        QTest::newRow("state of a sensor not polled is ignored")
            << "foreignState" << QStringList{"START a"} << QStringList{} << true;
        // The time-out is still announced to the screen, yet no STOP may follow, because b was
        // never started.
        QTest::newRow("time-out of a sensor not running queues nothing")
            << "foreignTimeout" << QStringList{"START a"} << QStringList{"autoReadTimeout"} << true;
        QTest::newRow("a disconnected sensor is stopped")
            << "disconnected" << QStringList{"START a", "STOP a"} << QStringList{"autoReadStoped"} << false;
        QTest::newRow("failed stop keeps the sensor reading on screen")
            << "failedStop" << QStringList{"START a", "STOP a"} << QStringList{} << false;
        // The run counts as in progress at the end because the branch presses start a second time
        // after the failed call. It does not mean that the first start survived.
        QTest::newRow("failed transport drops the command")
            << "transportDown" << QStringList{"START a"} << QStringList{} << true;
    }
    // Plays the branch named by the row and then makes the same comparisons for all rows. The log
    // is created before any command, so it covers the whole run.
    void autoReadEventScripts() {
        QFETCH(QString, script);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, order);
        QFETCH(bool, runningAfter);
        Stack stack;
        auto& c = *stack.controller;
        auto& backend = *stack.backend;
        const auto a = stack.addSensor("a");
        stack.addSensor("b");
        SignalLog log(&c);
        if (script == "twoPresses") {
            QVERIFY(c.startAutoReadExecutor("a", "pH"));
            // The second press comes before a tick, so the first start is still waiting. It must
            // be refused, or the backend would get START twice.
            QVERIFY(!c.startAutoReadExecutor("a", "pH"));
            stack.tick();
            QCOMPARE(log.count("autoReadRunningChanged"), 1);
        } else if (script == "gateRefuses") {
            int asked = 0;
            // Refuses the first question and would allow a second. The count of 1 after the tick
            // thus shows that the refused start was dropped and not asked for again.
            c.setActivityGate([&] { return ++asked > 1; });
            QVERIFY(!c.startAutoReadExecutor("a", "pH"));
            stack.tick();
            QCOMPARE(asked, 1);
        } else if (script == "startFailed") {
            backend.script("a", ar::AUTOREAD_CMD_START, ar::AUTOREAD_CMD_START_FAILED);
            QVERIFY(c.startAutoReadExecutor("a", "pH"));
            stack.tick();
            QCOMPARE(log.count("autoReadStoped"), 1);
            QCOMPARE(log.count("autoReadStartFailed"), 1);
        } else if (script == "onlyTimeout") {
            stack.startConfirmed({"a"});
            // Lets the backend report the sensor as running once before the time-out.
            backend.queueState({{"a", ar::AUTOREAD_RUNNING}}, false);
            stack.tick();
            c.timeoutAutoRead("a", "pH");
            // The record is there without a tick in between: the time-out stores the value itself
            // and leaves only the STOP for the next tick.
            QCOMPARE(backend.stored.size(), std::size_t(1));
            QCOMPARE(backend.stored[0].comment(), std::string("Auto Read Timeout"));
            QCOMPARE(backend.stored[0].result_size(), 1);
            QCOMPARE(c.sensorsTimeOutSize(), 1);
            stack.tick();  // the stop goes out and ends the run
        } else if (script == "twoFinish") {
            stack.startConfirmed({"a", "b"});
            // First reply: a done, b running, so one result sensor. Second reply: both done, so
            // two. Each reply names two sensors, which gives the four status updates, while the
            // run is stored once, when the second reply says that all are finished.
            backend.queueState({{"a", ar::AUTOREAD_FINISHED}, {"b", ar::AUTOREAD_RUNNING}}, false);
            backend.queueState({{"a", ar::AUTOREAD_FINISHED}, {"b", ar::AUTOREAD_FINISHED}}, true);
            stack.tick();
            QCOMPARE(c.getNumberOfSensorsForResult(), 1);
            stack.tick();
            QCOMPARE(c.getNumberOfSensorsForResult(), 2);
            QCOMPARE(log.count("autoReadStatusUpdate"), 4);
            QCOMPARE(backend.stored.size(), std::size_t(1));
            QCOMPARE(log.count("resultStored"), 1);
            stack.tick();
            // Two polls in total also means that the two ticks that sent the starts did not poll.
            QCOMPARE(backend.polls, 2);  // nothing polled once all are done
        } else if (script == "clearReplaces") {
            QVERIFY(c.startAutoReadExecutor("a", "pH"));
            // Called before a tick has sent the start, so the clear-all takes its place and START
            // never reaches the backend.
            c.sendAllAutoReadFinished();
            stack.tick();
            QCOMPARE(log.count("clearAllARHoldText"), 1);
        } else if (script == "foreignState") {
            stack.startConfirmed({"a"});
            // b is in the sensor list but was not started, so of the two entries one leads to a
            // status update. The second tick finds the queue empty and adds none.
            backend.queueState({{"a", ar::AUTOREAD_RUNNING}, {"b", ar::AUTOREAD_RUNNING}}, false);
            stack.tick();
            stack.tick();
            QCOMPARE(log.count("autoReadStatusUpdate"), 1);
        } else if (script == "foreignTimeout") {
            stack.startConfirmed({"a"});
            c.timeoutAutoRead("b", "pH");
            stack.tick();
            // The time-out is counted even though b was not running, but no record is made for it.
            QCOMPARE(c.sensorsTimeOutSize(), 1);
            QCOMPARE(backend.stored.size(), std::size_t(0));
        } else if (script == "disconnected") {
            const auto c1 = stack.addSensor("c");
            Q_UNUSED(c1);
            stack.startConfirmed({"a"});
            // Takes the sensor out of the list while the backend still reports it as running.
            // Within the two ticks below the controller has to send the STOP itself and end the
            // run.
            stack.list.connectedSensorModel()->removeSensorByUuid("a");
            backend.queueState({{"a", ar::AUTOREAD_RUNNING}}, false);
            stack.tick();
            stack.tick();
        } else if (script == "failedStop") {
            backend.script("a", ar::AUTOREAD_CMD_STOP, ar::AUTOREAD_CMD_STOP_FAILED);
            stack.startConfirmed({"a"});
            // The same call that starts a sensor stops it when it is already running, which is why
            // this sends STOP and not a second START. The scripted failure then has to be reported
            // through autoReadFailStoped, without autoReadStoped.
            QVERIFY(c.startAutoReadExecutor("a", "pH"));
            stack.tick();
            QCOMPARE(log.count("autoReadFailStoped"), 1);
        } else if (script == "transportDown") {
            // The fake still records the command when the transport is down, so START appears in
            // the list although the controller got no valid answer.
            backend.transportUp = false;
            QVERIFY(c.startAutoReadExecutor("a", "pH"));
            stack.tick();
            QVERIFY(c.startAutoReadExecutor("a", "pH"));  // nothing waits any more
        }
        // Compares the leading part first, so a wrong command shows up as a readable difference of
        // lists. The total number is then checked for all rows but "transportDown".
        QCOMPARE(backend.commands.mid(0, commands.size()), commands);
        if (script != "transportDown") QCOMPARE(backend.commands.size(), commands.size());
        QCOMPARE(log.order, order);
        QCOMPARE(c.autoReadRunning(), runningAfter);
        Q_UNUSED(a);
    }

    // A held backend does not hold the tick: the call waits on a worker, no second one goes
    // out meanwhile, and a start answered only after the run was cut is not taken.
    void heldBackendLeavesTheTickFreeAndALateReplyAfterACutIsDropped() {
        // The order of the steps is the point here: lock, tick, cut, unlock, reply. Moving the
        // unlock before the cut would make it an ordinary confirmed start.
        Stack stack;
        auto& c = *stack.controller;
        auto& backend = *stack.backend;
        stack.addSensor("a");
        c.setBackendConnected(true);
        QVERIFY(c.startAutoReadExecutor("a", "pH"));
        // Taken before the first tick, so the worker stops inside the fake before START is
        // recorded.
        std::unique_lock<std::mutex> held(backend.hold);
        // Calls autoRead() directly and not through tick(), which would wait for a reply that
        // cannot come while this test owns the lock. The second call finds the first still out and
        // must send nothing.
        c.autoRead();
        c.autoRead();
        QCOMPARE(c.getNumberOfSensorsForResult(), 0);
        c.setBackendConnected(false);
        // The run is cut although its start was never confirmed: a start on its way already counts
        // as a run in progress.
        QVERIFY(c.runCut());
        held.unlock();
        stack.takeReply();
        // One START shows that the second autoRead() sent nothing, neither another command nor a
        // poll.
        QCOMPARE(backend.commands, QStringList{"START a"});
        QVERIFY(!c.autoReadRunning());
        QCOMPARE(backend.polls, 0);
        stack.tick();
        QCOMPARE(backend.polls, 0);  // the late start began no state polls
    }

    // The backend lost mid-run: the run ends at once and is named cut, nothing is stored, the
    // sensors' tiles are free again, no run starts until the backend is back, and then what the
    // backend may still run is cleared. A loss with no run in progress cuts nothing.
    void lossOfTheBackendCutsARunInProgressOnly() {
        // Two sensors on slots B and D, with only the first one started, so that the list of cut
        // channels can be told apart from the list of connected ones.
        Stack stack;
        auto& c = *stack.controller;
        auto& backend = *stack.backend;
        stack.addSensor("a", "pH", 7.0, "pH", "B");
        stack.addSensor("d", "pH", 7.0, "pH", "D");
        c.setBackendConnected(true);
        stack.startConfirmed({"a"});
        backend.queueState({{"a", ar::AUTOREAD_RUNNING}}, false);
        stack.tick();
        // Created after the run has begun, so it holds nothing but the signals caused by the loss.
        SignalLog log(&c);
        QSignalSpy cleared(&stack.list, &sensors::SensorListController::autoReadStateCleared);
        // No tick follows before the checks below: the cut has to be complete when this call
        // returns, since there is no backend left to answer a later one.
        c.setBackendConnected(false);
        QVERIFY(c.backendLost());
        QVERIFY(c.runCut());
        QCOMPARE(c.runCutChannels(), QStringList{"B"});  // only the channel that was running
        QVERIFY(!c.autoReadRunning());
        QCOMPARE(log.order, QStringList{"autoReadStoped"});
        QCOMPARE(log.count("clearAllARHoldText"), 1);
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!c.startAutoReadExecutor("a", "pH"));
        stack.tick();
        // Neither the refused start nor a CLEAR was sent while the backend was away. The CLEAR is
        // kept back until the connection returns.
        QCOMPARE(backend.commands, QStringList{"START a"});
        QVERIFY(backend.stored.empty());

        c.setBackendConnected(true);
        QVERIFY(!c.backendLost());
        // The CLEAR goes out with the first tick after the return, ahead of any new start, so that
        // the backend does not carry on with a run the screen has given up.
        stack.tick();
        QCOMPARE(backend.commands, (QStringList{"START a", "CLEAR"}));
        QVERIFY(c.runCut());  // said until the next run starts
        QVERIFY(c.startAutoReadExecutor("a", "pH"));
        QVERIFY(!c.runCut());
        stack.tick();
        QVERIFY(c.autoReadRunning());

        Stack idle;
        idle.addSensor("a");
        idle.controller->setBackendConnected(true);
        SignalLog idleLog(idle.controller.get());
        idle.controller->setBackendConnected(false);
        QVERIFY(idle.controller->backendLost());
        // Without a run there is nothing to announce and nothing to clear. The last check covers
        // the return as well: no CLEAR may be sent then, as it would be after a cut.
        QVERIFY(!idle.controller->runCut());
        QCOMPARE(idleLog.count("clearAllARHoldText"), 0);
        idle.controller->setBackendConnected(true);
        idle.tick();
        QVERIFY(idle.backend->commands.isEmpty());
    }

    // A run that ends on values that are not current (no reading since the one the last run
    // stored, as a stalled sensor manager leaves it; a sensor the backend reports not connected)
    // is cut as a lost backend cuts it: nothing stored, its channel named, and what the backend
    // still holds cleared at once. A new reading is stored again.
    void aRunEndingOnValuesThatAreNotCurrentIsCut() {
        Stack stack;
        auto& c = *stack.controller;
        auto& backend = *stack.backend;
        auto a = stack.addSensor("a", "pH", 7.0, "pH", "B");
        c.setBackendConnected(true);
        // Starts the sensor and lets the backend report it finished in one reply. Whether the run
        // is stored or cut then depends on the reading the sensor holds at that moment.
        const auto finishRun = [&] {
            stack.startConfirmed({"a"});
            backend.queueState({{"a", ar::AUTOREAD_FINISHED}}, true);
            stack.tick();
        };
        finishRun();
        // The baseline: the reading made by addSensor() is new to the controller, so this run is
        // stored. The same reading is what the next run finds again.
        QCOMPARE(backend.stored.size(), std::size_t(1));
        c.sendAllAutoReadFinished();
        stack.tick();

        SignalLog log(&c);
        // The first pass leaves the sensor untouched, so its reading is the one already stored.
        // The second gives it a newer stamp but marks it as not connected, so that the age of the
        // reading cannot be the reason for the cut.
        for (const bool reportedConnected : {true, false}) {
            if (!reportedConnected) a->updateReadTime(stack.lastReadAt + 1, false);
            log.order.clear();
            // The counts of the spies run on across both passes, while order is emptied, so the
            // count is compared with its value before the run.
            const int cleared = log.count("clearAllARHoldText");
            finishRun();
            QCOMPARE(backend.stored.size(), std::size_t(1));
            QVERIFY(c.runCut());
            QCOMPARE(c.runCutChannels(), QStringList{"B"});
            QVERIFY(!c.autoReadRunning());
            // allAutoReadDoneChanged must be absent: a run that is cut is not announced as done,
            // even though the backend reported every sensor finished.
            QCOMPARE(log.order, QStringList{"autoReadStoped"});
            QCOMPARE(log.count("clearAllARHoldText"), cleared + 1);
            QCOMPARE(c.getNumberOfSensorsForResult(), 0);
            // Unlike after a lost backend, the connection is up, so the CLEAR can leave with the
            // very next tick.
            stack.tick();
            QCOMPARE(backend.commands.last(), QString("CLEAR"));
            // The backend answers here, so the notice goes at once. With the backend lost it would
            // stay until the connection is back.
            c.dismissRunCut();
            QVERIFY(!c.runCut());
        }

        // A newer stamp that is also marked as connected meets both conditions again, and the next
        // run is stored as the second record.
        stack.read(*a);
        finishRun();
        QCOMPARE(backend.stored.size(), std::size_t(2));
        QVERIFY(!c.runCut());
    }

    // A timed end on a value that is not current cuts the run and stores nothing; the next run's
    // result carries its own comment, not the timed end's.
    void aCutTimedEndLeavesNothingForTheNextRun() {
        // Guards against state left over from a time-out: its comment "Auto Read Timeout" is
        // prepared for the record, and when the record is not made it must not stay for the run
        // that follows.
        Stack stack;
        auto& c = *stack.controller;
        auto& backend = *stack.backend;
        auto a = stack.addSensor("a", "pH", 7.0, "pH", "B");
        c.setBackendConnected(true);
        stack.startConfirmed({"a"});
        backend.queueState({{"a", ar::AUTOREAD_RUNNING}}, false);
        stack.tick();
        // Makes the value not current after the run has started, so the cut can come only from the
        // time-out below.
        a->updateReadTime(stack.lastReadAt + 1, false);
        c.timeoutAutoRead("a", "pH");
        QVERIFY(c.runCut());
        QCOMPARE(backend.stored.size(), std::size_t(0));
        // The comment is already empty right after the cut, before any tick or new run could have
        // reset it.
        QCOMPARE(c.exportComment(), QString());
        // Lets the pending clear-all go out before the next run starts.
        stack.tick();
        c.dismissRunCut();

        stack.read(*a);
        stack.startConfirmed({"a"});
        backend.queueState({{"a", ar::AUTOREAD_FINISHED}}, true);
        stack.tick();
        QCOMPARE(backend.stored.size(), std::size_t(1));
        QCOMPARE(backend.stored[0].comment(), std::string());
        QVERIFY(!c.runCut());
    }

    // The notice of a cut run goes once it was seen and the backend answers, in either order;
    // unseen it stays after the backend is back.
    void cutNoticeGoesOnceSeenAndTheBackendAnswers() {
        // Covers both orders with the same steps. In the first pass the notice is dismissed while
        // the backend is away, in the second only after it has returned.
        for (const bool seenWhileLost : {true, false}) {
            Stack stack;
            auto& c = *stack.controller;
            stack.addSensor("a");
            c.setBackendConnected(true);
            stack.startConfirmed({"a"});
            c.setBackendConnected(false);
            QVERIFY(c.runCut());
            if (seenWhileLost) {
                c.dismissRunCut();
                // Dismissing during the loss is remembered but does not hide the notice, since its
                // cause still lasts.
                QVERIFY(c.runCut());
            }
            c.setBackendConnected(true);
            // Seen before, the notice disappears with the return itself. Not seen, it is still
            // shown, and the dismissal below removes it.
            QCOMPARE(c.runCut(), !seenWhileLost);
            c.dismissRunCut();
            QVERIFY(!c.runCut());
        }
    }

    // A repeat restarts the run's sensors one per tick, the last started first; then it ends.
    void repeatRestartsThreeSensorsInReverseOnThreeTicks() {
        // The repeat begins from the sensors of the run just finished, so three sensors are first
        // taken through a complete run.
        Stack stack;
        auto& c = *stack.controller;
        for (const char* uuid : {"a", "b", "c"}) stack.addSensor(uuid);
        stack.startConfirmed({"a", "b", "c"});
        stack.backend->queueState({{"a", ar::AUTOREAD_FINISHED}, {"b", ar::AUTOREAD_FINISHED}, {"c", ar::AUTOREAD_FINISHED}},
                                  true);
        stack.tick();
        // The controller only announces the repeat. This connection makes the announcement lead to
        // the restart, and without it no START would follow the CLEAR.
        QObject::connect(&c, &FreeMeasurementController::autoReadRepeatStart, &c,
                         &FreeMeasurementController::autoReadExecutorRepeat);
        SignalLog log(&c);
        // Has to be set before the run is ended, because the end of the run decides whether a
        // repeat follows.
        c.setAutoReadRepeat(true);
        c.sendAllAutoReadFinished();
        // Drops the three starts of the first run, so the list compared below begins with the
        // clear-all.
        stack.backend->commands.clear();
        stack.timerTick();  // the clear-all goes out; the repeat begins
        QCOMPARE(log.count("autoReadRepeatStart"), 1);
        // Three ticks restart c, b and a, and one more lets the repeat notice that no sensor is
        // left and finish. They are timer ticks because the repeat step hangs on the timer, not on
        // autoRead().
        for (int i = 0; i < 4; ++i) stack.timerTick();
        QCOMPARE(stack.backend->commands, (QStringList{"CLEAR", "START c", "START b", "START a"}));
        QCOMPARE(log.count("autoReadRepeatFinish"), 1);
        QVERIFY(!c.autoReadRepeat());
        QVERIFY(c.autoReadRunning());
    }

    // A repeat with no started sensor (the clear-all failed) ends at once.
    void repeatWithoutStartedSensorsEndsAtOnce() {
        Stack stack;
        auto& c = *stack.controller;
        stack.addSensor("a");
        // Makes the clear-all fail. The repeat is then announced with no sensor to restart, and it
        // has to end instead of waiting for one.
        stack.backend->script("", ar::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD, ar::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD_FAILED);
        QObject::connect(&c, &FreeMeasurementController::autoReadRepeatStart, &c,
                         &FreeMeasurementController::autoReadExecutorRepeat);
        stack.startConfirmed({"a"});
        QSignalSpy finish(&c, &FreeMeasurementController::autoReadRepeatFinish);
        c.setAutoReadRepeat(true);
        c.sendAllAutoReadFinished();
        stack.timerTick();
        QCOMPARE(finish.count(), 1);
        QVERIFY(!c.autoReadRepeat());
        // A further tick must not send anything, neither another CLEAR nor a late START.
        stack.timerTick();
        QCOMPARE(stack.backend->commands, (QStringList{"START a", "CLEAR"}));
    }

    // Stopping the activity switches the repeat off before it ends the run.
    void executorStopSwitchesRepeatOffFirst() {
        // Also covers the executor as the host sees it: its kind, name and preview model, a start
        // request, and its behaviour after the controller is gone.
        Stack stack;
        auto& c = *stack.controller;
        stack.addSensor("a");
        FreeMeasurementExecutor executor(&c);
        QSignalSpy activity(&executor, &IActivitySource::activityRunningChanged);
        stack.startConfirmed({"a"});
        QVERIFY(executor.activityRunning());
        QCOMPARE(activity.count(), 1);
        c.setAutoReadRepeat(true);
        // With the repeat still on, the clear-all sent by this stop would begin the next run, and
        // the activity would not end.
        executor.stopActivity();
        QVERIFY(!c.autoReadRepeat());
        stack.tick();
        QCOMPARE(stack.backend->commands.last(), QString("CLEAR"));
        QVERIFY(!executor.activityRunning());
        QCOMPARE(executor.kind(), int(MethodExecutionHost::FreeMeasurement));
        QCOMPARE(executor.activityName(), QString("autoRead"));
        QCOMPARE(executor.previewModel(), static_cast<QAbstractItemModel*>(c.connectedSensors()));
        QSignalSpy run(&executor, &FreeMeasurementExecutor::runRequested);
        // The start of the activity asks for the run through runRequested and switches the view to
        // full screen. It does not start a sensor itself.
        QVERIFY(executor.start("m-1"));
        QCOMPARE(run.count(), 1);
        QCOMPARE(c.visibiltyMode(), QString("FullScreen"));
        // Destroys the controller while the executor lives on. The executor must notice this: it
        // refuses the start, reports nothing running and gives no model, instead of using the old
        // pointer.
        stack.controller.reset();
        QVERIFY(!executor.start("m-1"));
        QVERIFY(!executor.activityRunning());
        QVERIFY(executor.previewModel() == nullptr);
    }

    // The configured executor follows its controller's "measurementRunning" and stops it by name.
    void tessaroExecutorFollowsItsController() {
        QStandardItemModel preview;
        // Built without a controller: a start is accepted, but with nothing to observe it does not
        // count as running. The preview model comes from the function given last.
        korvane::tessaro::frontend::TessaroMethodExecutor lyr(MethodExecutionHost::LyrCheck, "lyrCheck", nullptr,
                                                             [&] { return &preview; });
        QVERIFY(lyr.start("x"));
        QVERIFY(!lyr.activityRunning());
        QCOMPARE(lyr.previewModel(), static_cast<QAbstractItemModel*>(&preview));
        // Compares with the plain number, so a change in the order of the kinds fails here, while
        // a comparison with the enum name would still pass.
        QCOMPARE(lyr.kind(), 4);

        QObject controller;
        controller.setProperty("measurementRunning", true);  // dynamic: read, never signalled
        korvane::tessaro::frontend::TessaroMethodExecutor logger(MethodExecutionHost::MeasurementLogger,
                                                                "measurementLogger", &controller, {});
        // A dynamic property has no change signal, so the state must be read from the property
        // itself when asked, not taken from an earlier signal.
        QVERIFY(logger.activityRunning());
        QVERIFY(logger.previewModel() == nullptr);
        QCOMPARE(logger.activityName(), QString("measurementLogger"));
    }

    void tessaroExecutorSignalsEveryChangeOfANotifyingController() {
        RunningController controller;
        korvane::tessaro::frontend::TessaroMethodExecutor ridUrid(MethodExecutionHost::RidUrid, "ridUrid", &controller, {});
        QSignalSpy changed(&ridUrid, &IActivitySource::activityRunningChanged);
        // One change to true and one to false give the two signals expected below.
        controller.setMeasurementRunning(true);
        QVERIFY(ridUrid.activityRunning());
        controller.setMeasurementRunning(false);
        QCOMPARE(changed.count(), 2);
        // The stop is passed on as one call of cancelMeasurement, found by name, even though the
        // controller no longer reports a running measurement.
        ridUrid.stopActivity();
        QCOMPARE(controller.cancels, 1);
    }

    // The value text of a stored result by the measuring mode, and the temperature.
    void measuredValueByMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("phDecimals");
        QTest::addColumn<QString>("text");
        // The number of decimals comes from the backend for the mode pH. The other rows leave it
        // at 2, which does not keep conductivity at 1413 or saturation at 98.3 from using their
        // own formats.
        QTest::newRow("pH with 3 decimals") << "pH" << 7.0 << 3 << "7.000";
        QTest::newRow("concentration below the threshold") << "Concentration" << 0.5 << 2 << "0.500";
        // The threshold itself belongs to the lower side: 0.5 and 1.0 get three decimals, 1.5 gets
        // two.
        QTest::newRow("concentration at the threshold") << "Concentration" << 1.0 << 2 << "1.000";
        QTest::newRow("concentration above the threshold") << "Concentration" << 1.5 << 2 << "1.50";
        QTest::newRow("conductivity") << "Conductivity" << 1413.0 << 2 << "1413";
        // A fixed number of decimals would turn 0.0000123 into zero, so very small values are
        // shown with an exponent.
        QTest::newRow("tiny conductivity") << "Conductivity" << 0.0000123 << 2 << "1.23e-05";
        QTest::newRow("saturation") << "Saturation" << 98.26 << 2 << "98.3";
        // The negative value shows the direction of the rounding: away from zero gives -12.35,
        // upward would give -12.34.
        QTest::newRow("any other mode rounds half away") << "mV" << -12.345 << 2 << "-12.35";
    }
    void measuredValueByMode() {
        QFETCH(QString, mode);
        QFETCH(double, value);
        QFETCH(int, phDecimals);
        QFETCH(QString, text);
        Stack stack;
        stack.backend->phDecimals = phDecimals;
        auto sensor = stack.addSensor("a", "pH", value, mode.toStdString());
        QCOMPARE(stack.controller->formatMeasuredValue(*sensor, "a"), text);
    }

    // A finished run is stored as one record with the creator, the sensors' readings and the
    // device, and the adapters show the result.
    void storedRecordOfARun() {
        // East of UTC: a local wall clock written without its offset would be an hour off.
        const korvane::testing::ProcessZone process("Europe/Berlin");
        Stack stack;
        auto& c = *stack.controller;
        const auto a = stack.addSensor("a");
        const auto b = stack.addSensor("b", "Conductivity", 1413, "Conductivity");
        stack.startConfirmed({"a", "b"});
        // Set while the run is still going, so that it is in place when the last sensor finishes
        // and the record is built.
        c.setIdResult("S-7");
        stack.backend->queueState({{"a", ar::AUTOREAD_FINISHED}, {"b", ar::AUTOREAD_FINISHED}}, true);
        // The spies are made before the tick that ends the run, because storing, rating and the
        // signals all happen within it.
        QSignalSpy stored(&c, &FreeMeasurementController::resultStored);
        QSignalSpy ratedA(a.get(), &SensorAdapter::sensorQualityChanged);
        QSignalSpy ratedB(b.get(), &SensorAdapter::sensorQualityChanged);
        stack.tick();
        QCOMPARE(stored.count(), 1);
        // The id is given out by the backend in its reply, not by the controller. It is 1 because
        // this is the first record of this Stack's backend.
        QCOMPARE(stored.first().first().toString(), QString("result-1"));
        const ms::MeasurementResults& record = stack.backend->stored.at(0);
        QCOMPARE(record.header().createdbyuseruuid(), std::string("user-1"));
        QCOMPARE(record.methodname(), std::string("general measurement"));
        QCOMPARE(record.username(), std::string("Ada"));
        QCOMPARE(record.sample_id(), std::string("S-7"));
        QCOMPARE(record.result_size(), 2);
        // The results follow the order in which the sensors were started, so entry 0 is the pH
        // sensor a.
        const ms::Result& ph = record.result(0);
        QCOMPARE(ph.sensoruuid(), std::string("a"));
        QCOMPARE(ph.measuredvalue(), std::string("7.00"));
        QCOMPARE(ph.measuredtemperature(), std::string("25.01"));
        QCOMPARE(ph.measuredtemperatureunit(), std::string("\u00B0C"));
        QCOMPARE(ph.sensortype(), std::string("pH"));
        QCOMPARE(ph.serialnumber(), std::string("S-a"));
        QCOMPARE(ph.devicename(), std::string("Bench"));
        QCOMPARE(ph.deviceserial(), std::string("SN-1"));
        // Both name the instant in UTC.
        for (const std::string& stamp : {ph.autoreadstarttime(), ph.autoreadendtime()}) {
            const QString text = QString::fromStdString(stamp);
            QVERIFY2(text.endsWith(QLatin1Char('Z')), stamp.c_str());
            // Allows 30 seconds in either direction for a slow machine. A wall clock of the zone
            // set above, wrongly marked as UTC, would miss by at least 3600 seconds.
            QVERIFY2(std::abs(QDateTime::fromString(text, Qt::ISODate).secsTo(QDateTime::currentDateTimeUtc())) <= 30,
                     stamp.c_str());
        }
        QCOMPARE(ph.autoreadenddatetime(), ph.autoreadendtime());
        QCOMPARE(a->sensorResultValue(), QString("7.00 pH"));
        QCOMPARE(a->sensorResultTemperature(), QString("25.0 \u00B0C"));
        QCOMPARE(ratedA.count(), 0);
        QCOMPARE(ratedB.count(), 1);  // "no rating": no snapshot for it
        // The record held by the controller is the one from the backend's reply, because the id is
        // not part of what was sent.
        QVERIFY(c.currentMeasurementResults().header().itemuuid() == "result-1");
        // The result button hands id, comment and device to the result sensors.
        c.setExportComment("cloudy");
        c.setMeasurmentIdComment();
        QCOMPARE(a->comment(), QString("cloudy"));
        QCOMPARE(b->sampleId(), QString("S-7"));
        QCOMPARE(a->deviceSerial(), QString("SN-1"));
        c.setResultSensor(1);
        QCOMPARE(c.currentResultSensor(), b.get());
        // With two result sensors the valid positions are 0 and 1. Both -1 and 2 are ignored, and
        // the sensor chosen before stays selected.
        c.setResultSensor(-1);
        c.setResultSensor(2);
        QCOMPARE(c.currentResultSensor(), b.get());
        // An edit names its editor and keeps the creator.
        stack.userUuid = "editor-2";
        QSignalSpy saved(&c, &FreeMeasurementController::updateResultReturn);
        c.updResultsInDB("S-7", "clear");
        // The save runs on a worker, so the test has to let the event loop run until the answer
        // arrives.
        QVERIFY(saved.wait(10000));
        QCOMPARE(saved.first().first().toMap().value("status").toBool(), true);
        const auto& edited = stack.backend->updated.at(0);
        QCOMPARE(edited.header().createdbyuseruuid(), std::string("user-1"));
        QCOMPARE(edited.header().editedbyuseruuid(), std::string("editor-2"));
        QCOMPARE(edited.comment(), std::string("clear"));
        QCOMPARE(c.currentMeasurementResults().comment(), std::string("clear"));
        // The new comment reaches the controller's own field as well as its record, but only
        // because the backend reported success.
        QCOMPARE(c.exportComment(), QString("clear"));
        // The end of the run empties the result.
        c.sendAllAutoReadFinished();
        // The result is emptied by the call itself. No tick is needed, so the screen does not show
        // old values while the CLEAR is still waiting.
        QCOMPARE(c.getNumberOfSensorsForResult(), 0);
        QVERIFY(c.currentResultSensor() == nullptr);
        QCOMPARE(c.exportComment(), QString());
    }

    // A failed store keeps the record of the run and says so.
    void failedStoreKeepsTheRecord() {
        Stack stack;
        auto& c = *stack.controller;
        stack.addSensor("a");
        // Set before the run, since the record is sent to the backend within the tick that reports
        // the sensor as finished.
        stack.backend->storeSucceeds = false;
        stack.startConfirmed({"a"});
        stack.backend->queueState({{"a", ar::AUTOREAD_FINISHED}}, true);
        QSignalSpy stored(&c, &FreeMeasurementController::resultStored);
        QSignalSpy failed(&c, &FreeMeasurementController::resultStoreFailed);
        stack.tick();
        QCOMPARE(stored.count(), 0);
        QCOMPARE(failed.count(), 1);
        // The failed reply brings no record back, so this one result must come from the copy the
        // controller built itself. It would be lost if the reply were taken over without checking
        // its status.
        QCOMPARE(c.currentMeasurementResults().result_size(), 1);
        QCOMPARE(c.currentMeasurementResults().methodname(), std::string("general measurement"));
    }

    // The quality shown for a stored result comes from the calibration stored with it.
    void qualityOfStoredResults_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("json");
        // The mode tells which of the two quality values counts: 0 goes with the standard quality
        // and 1 with the HMK value, as the row "pH HMK" shows.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("hmk");
        using Q = TlEnums::SensorStandardQualityType;
        // The backend's rule: the slope in single precision, widened, against the double bounds.
        const struct {
            const char* name;
            float slope;
            Q quality;
        } lyr[] = {{"LYR slope 0.94", 0.94f, Q::TwoPlusQuality},   {"LYR slope 1.06", 1.06f, Q::ThreePlusQuality},
                   {"LYR slope 1.08", 1.08f, Q::OnePlusQuality},   {"LYR slope 0.90", 0.90f, Q::InvalidQuality},
                   {"LYR slope 1.10", 1.10f, Q::InvalidQuality}};
        // Single precision moves values off the round number, which decides the case at a bound.
        // 1.06f widens to about 1.05999994 and still counts as three plus, 1.08f to about
        // 1.08000004 and falls to one plus, 0.90f to about 0.89999998 and 1.10f to about
        // 1.10000002, so both are invalid.
        for (const auto& row : lyr) {
            // Seventeen significant digits reproduce a double exactly. With fewer, the text would
            // be rounded back to 0.94 or 1.06, and the row would no longer test the widened value.
            QTest::newRow(row.name) << "LYR_Oxygen" << QString(R"({"slope": %1})").arg(double(row.slope), 0, 'g', 17)
                                    << 0 << int(row.quality) << 0;
        }
        QTest::newRow("LYR slope 1.07") << "LYR_Oxygen" << R"({"slope": 1.07})" << 0 << int(Q::TwoPlusQuality) << 0;
        QTest::newRow("LYR slope 0.89") << "LYR_Oxygen" << R"({"slope": 0.89})" << 0 << int(Q::InvalidQuality) << 0;
        // The payload holds the same quality 4 as the row "pH standard", which gives three plus.
        // Here the default flag takes precedence and no quality is shown.
        QTest::newRow("pH default calibration")
            << "pH" << R"({"payload": {"bDefault": true, "nQuality": 4}})" << 0 << int(Q::UnknownQuality) << 0;
        QTest::newRow("pH HMK") << "pH" << R"({"payload": {"bHmkActive": true, "nQuality": 77}})" << 1 << 0 << 77;
        QTest::newRow("pH standard") << "pH" << R"({"payload": {"nQuality": 4}})" << 0 << int(Q::ThreePlusQuality) << 0;
        QTest::newRow("conductivity valid") << "Conductivity" << R"({"payload": {"bValid": true}})" << 0
                                             << int(Q::ThreePlusQuality) << 0;
        QTest::newRow("BOD probe invalid") << "Ralvix_Oxygen" << R"({"payload": {"bValid": false}})" << 0
                                           << int(Q::InvalidQuality) << 0;
        // A stored calibration text that does not read shows no quality, not that of its defaults.
        for (const char* type : {"pH", "LYR_Oxygen", "Conductivity", "Ralvix_Oxygen"}) {
            // The text breaks off before its closing braces but already contains a valid flag and
            // quality 4. A reader that kept what it had parsed so far would show a good rating for
            // pH and the conductivity types.
            QTest::newRow(qPrintable(QString("%1 calibration cut").arg(type)))
                << type << R"({"payload": {"bValid": true, "nQuality": 4)" << 0 << int(Q::UnknownQuality) << 0;
            // Single quotes are not valid JSON. The content would give a good quality if a lenient
            // reader accepted it, so the row checks that such a text counts as unreadable.
            QTest::newRow(qPrintable(QString("%1 calibration in single quotes").arg(type)))
                << type << R"({'payload': {'nQuality': 4}, 'slope': 1.0})" << 0 << int(Q::UnknownQuality) << 0;
        }
    }
    // Loads a record with one result and checks the sensor rebuilt from it. No sensor was added to
    // the list, so everything shown comes from the stored record.
    void qualityOfStoredResults() {
        QFETCH(QString, type);
        QFETCH(QString, json);
        QFETCH(int, mode);
        QFETCH(int, standard);
        QFETCH(int, hmk);
        Stack stack;
        ms::MeasurementResults record;
        record.set_comment("stored comment");
        auto* result = record.add_result();
        result->set_sensoruuid("x");
        result->set_sensortype(type.toStdString());
        result->set_measuredvalue("7.01");
        result->set_measuredunit("pH");
        result->set_measuredtemperature("25.04");
        result->mutable_calibrationresult()->set_jsoncalibresult(json.toStdString());
        stack.backend->loadable = record;
        // The fake ignores the id and returns loadable, so loadable has to be set before this
        // call.
        QVERIFY(stack.controller->loadHistoricalResult("r"));
        SensorAdapter* sensor = stack.controller->currentResultSensor();
        QVERIFY(sensor != nullptr);
        QCOMPARE(int(sensor->qualityMode()), mode);
        QCOMPARE(int(sensor->stdQualityValue()), standard);
        QCOMPARE(sensor->hmkQualityValue(), hmk);
        QCOMPARE(sensor->sensorResultValue(), QString("7.01 pH"));
        // The stored text 25.04 is shortened to one decimal for display, while the measured value
        // 7.01 is shown as it was stored.
        QCOMPARE(sensor->sensorResultTemperature(), QString("25.0 \u00B0C"));
        QCOMPARE(sensor->comment(), QString("stored comment"));
        QCOMPARE(sensor->sensorUuid(), QString("x"));
    }

    // Saves run on a worker: while the backend holds the answer the interface thread goes on and
    // the save is pending; the answer lands with the reason of a failure, and only a stored change
    // becomes the controller's id and comment.
    // A pH value stored without a unit, as the sensors send it, is shown with the unit pH.
    void storedValueShowsItsUnit_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("pH without unit") << "pH" << "" << "7.01 pH";
        QTest::newRow("pH with unit") << "pH" << "pH" << "7.01 pH";
        QTest::newRow("mV") << "mV" << "mV" << "7.01 mV";
        // Only the mode pH gets a missing unit filled in. For another mode the value and the empty
        // unit are still joined by a blank, hence the space at the end.
        QTest::newRow("other mode without unit") << "Sat" << "" << "7.01 ";
    }
    void storedValueShowsItsUnit() {
        QFETCH(QString, mode);
        QFETCH(QString, unit);
        QFETCH(QString, shown);
        Stack stack;
        ms::MeasurementResults record;
        auto* result = record.add_result();
        result->set_sensoruuid("x");
        result->set_sensortype("pH");
        result->set_measuredvalue("7.01");
        // The mode decides about the unit, not the sensor type: the type is pH in all four rows,
        // yet the row "Sat" stays without a unit.
        result->set_measuredmode(mode.toStdString());
        result->set_measuredunit(unit.toStdString());
        result->set_measuredtemperature("25.04");
        stack.backend->loadable = record;
        QVERIFY(stack.controller->loadHistoricalResult("r"));
        QCOMPARE(stack.controller->currentResultSensor()->sensorResultValue(), shown);
    }

    void savesWaitOffTheInterfaceThread_data() {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("stored") << true << true << QString() << QString();
        QTest::newRow("refused with the backend's words") << true << false << "disk full" << "disk full";
        QTest::newRow("refused without words") << true << false << QString() << "The backend did not store the change.";
        QTest::newRow("unanswered") << false << false << QString() << "The backend did not answer.";
    }
    void savesWaitOffTheInterfaceThread() {
        QFETCH(bool, answered);
        QFETCH(bool, succeeds);
        QFETCH(QString, refusal);
        QFETCH(QString, reason);
        FakeSelection selection;
        Stack stack(&selection);
        auto& c = *stack.controller;
        // One empty measurement record is enough to give the history update something to send, so
        // that it too has to wait for the backend.
        selection.selection.add_genericrequest()->mutable_data()->PackFrom(ms::MeasurementResults());
        stack.backend->updateAnswered = answered;
        stack.backend->updateSucceeds = succeeds;
        stack.backend->refusal = refusal.toStdString();
        // Known values to compare with, so that a save taken over too early or after a failure
        // shows as a change.
        c.setIdResult("id-0");
        c.setExportComment("before");
        QSignalSpy pending(&c, &FreeMeasurementController::savePendingChanged);
        QSignalSpy resultDone(&c, &FreeMeasurementController::updateResultReturn);
        QSignalSpy historyDone(&c, &FreeMeasurementController::updateMeasurmentResultReturn);
        {
            // Stops both saves inside the fake. The block ends before the answers are awaited,
            // because they cannot arrive while the lock is held.
            std::lock_guard<std::mutex> held(stack.backend->updateHold);
            c.updResultsInDB("id-1", "after");
            c.updateMeasumentHistoryResultInDBWithId();
            QVERIFY(c.savePending());
            // Two saves are on their way at once, and each announces itself. The flag may drop
            // only when both have been answered.
            QVERIFY(pending.count() >= 2);
            bool ticked = false;
            // A timer of zero runs as soon as the event loop does. If a save blocked this thread,
            // the wait below would fail.
            QTimer::singleShot(0, &c, [&] { ticked = true; });
            QTRY_VERIFY(ticked);
            QCOMPARE(resultDone.count() + historyDone.count(), 0);
            // The edited text must not appear as the controller's comment while the backend has
            // not yet accepted it.
            QCOMPARE(c.exportComment(), QString("before"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(resultDone.count(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(historyDone.count(), 1, 10000);
        QVERIFY(!c.savePending());
        // Both ways of saving have to report the same outcome: status and reason are equal whether
        // one result or the history selection was saved.
        for (QSignalSpy* done : {&resultDone, &historyDone}) {
            const QVariantMap answer = done->first().first().toMap();
            QCOMPARE(answer.value("status").toBool(), succeeds);
            QCOMPARE(answer.value("reason").toString(), reason);
        }
        QCOMPARE(c.idResult(), succeeds ? QString("id-1") : QString("id-0"));
        QCOMPARE(c.exportComment(), succeeds ? QString("after") : QString("before"));
    }

    // The history updates run off the GUI thread: only entries of their own kind are sent, and
    // an edit keeps the creator.
    void historyUpdateJobs() {
        FakeSelection selection;
        Stack stack(&selection);
        auto& c = *stack.controller;
        proto::korvane::ds::calibration::CalibrationResult calibration;
        calibration.set_calib_type(proto::korvane::ds::calibration::kPh);
        // The selection mixes kinds, each packed with its type. An update has to skip the entries
        // it cannot unpack as its own kind.
        selection.selection.add_genericrequest()->mutable_data()->PackFrom(calibration);
        QSignalSpy measurementDone(&c, &FreeMeasurementController::updateMeasurmentResultReturn);
        c.updateMeasumentHistoryResultInDBWithId();
        QVERIFY(measurementDone.wait(10000));
        // With no entry of its own kind the update has nothing to send, and it still reports back,
        // as a success.
        QCOMPARE(measurementDone.first().first().toMap().value("status").toBool(), true);
        QVERIFY(stack.backend->updated.empty());

        ms::MeasurementResults stored;
        stored.mutable_header()->set_createdbyuseruuid("creator");
        selection.selection.add_genericrequest()->mutable_data()->PackFrom(stored);
        // Set before the update, which writes the controller's current comment and id into the
        // selected records.
        c.setExportComment("new comment");
        c.setIdResult("id-9");
        c.updateMeasumentHistoryResultInDBWithId();
        QVERIFY(measurementDone.wait(10000));
        // The selection now holds a calibration and a measurement, and one update was sent, so the
        // calibration was skipped.
        QCOMPARE(stack.backend->updated.size(), std::size_t(1));
        QCOMPARE(stack.backend->updated[0].header().createdbyuseruuid(), std::string("creator"));
        QCOMPARE(stack.backend->updated[0].header().editedbyuseruuid(), std::string("user-1"));
        QCOMPARE(stack.backend->updated[0].sample_id(), std::string("id-9"));

        QSignalSpy calibrationDone(&c, &FreeMeasurementController::updateCalibrationResultReturn);
        c.updateCalibrationHistoryResultInDBWithComment();
        QVERIFY(calibrationDone.wait(10000));
        // The reverse case: of the two entries only the calibration leads to a call, so a single
        // comment arrives.
        QCOMPARE(stack.backend->comments, QStringList{"new comment"});

        // A row of the browser becomes the result sensors, the held record unchanged.
        selection.record.add_result()->set_sensoruuid("h");
        c.setResultSensorFromMeasurementHistory(0);
        QCOMPARE(c.currentResultSensor()->sampleId(), QString("picked id"));
        QCOMPARE(c.currentResultSensor()->user(), QString("picked user"));
        // The fake has no row 1. The one result sensor taken from row 0 must remain.
        c.setResultSensorFromMeasurementHistory(1);
        QCOMPARE(c.getNumberOfSensorsForResult(), 1);

        // Without a results browser neither update runs nor tells anything.
        Stack alone;
        QSignalSpy aloneMeasurement(alone.controller.get(), &FreeMeasurementController::updateMeasurmentResultReturn);
        QSignalSpy aloneCalibration(alone.controller.get(), &FreeMeasurementController::updateCalibrationResultReturn);
        alone.controller->updateMeasumentHistoryResultInDBWithId();
        alone.controller->updateCalibrationHistoryResultInDBWithComment();
        // That nothing is reported can only be shown by waiting. The wait runs the event loop, so
        // the calibration update, started just before, has had the same half second when its count
        // is checked.
        QVERIFY(!aloneMeasurement.wait(500));
        QCOMPARE(aloneCalibration.count(), 0);
    }
};

// Creates a QCoreApplication without a display, which is enough for the events, timers and queued
// replies these tests need.
QTEST_GUILESS_MAIN(FreeMeasurementControllerTest)
#include "FreeMeasurementControllerTest.moc"
