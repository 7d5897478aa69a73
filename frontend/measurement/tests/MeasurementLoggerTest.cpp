// The measurement logger against fake backend services on one loopback server: the method's
// run configuration, the sensors it binds, sample ids, samples, the log session with its records
// and final status, the history result, its automatic export and stored sessions read back.
#include "calculation/ValueCurrency.h"
#include "frontend/core/tests/ProcessZone.h"
#include "frontend/measurement/IAutomaticExport.h"
#include "frontend/measurement/MeasurementLoggerController.h"
#include "frontend/methodeditor/TessaroGenericMethodServiceClientDbAdapter.h"
#include "frontend/sensors/SensorEventStreamClient.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SensorListService.h"
#include "korvane_measurementlog_service.grpc.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_methodsetting_service.grpc.pb.h"
#include "utils/grpc/ClientChannel.h"

#include <google/protobuf/util/json_util.h>
#include <grpcpp/grpcpp.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTranslator>
#include <QRegularExpression>
#include <QtTest>

#include <thread>
#include <cmath>
#include <mutex>

using grpc::ServerContext;
using grpc::Status;
using korvane::frontend::MeasurementLoggerController;
namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace msp = proto::korvane::ds::methodsetting;
namespace gm = proto::korvane::ds::tessaro::methodsetting;
namespace mods = proto::korvane::ds::tessaro::methodsetting::methodModules;
namespace mlog = proto::korvane::ds::measurementlog;
namespace mpb = proto::korvane::ds::measurement;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace sensors = korvane::frontend::sensors;
using MS = mods::MeasurementSettings;

namespace {

// Every call of the fake services, in the order they arrived.
struct CallLog {
    // The handlers run on the gRPC server's threads while the test reads the log from its own, so
    // each access takes the mutex.
    void add(const QString& call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls << call;
    }
    // Returns a copy made under the lock, so a test can compare or filter it while handlers go on
    // adding calls.
    QStringList all() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
    }
    std::mutex mutex;
    QStringList calls;
};

// Method store keyed by uuid. An unknown uuid is answered with an OK call whose response has
// neither data nor the success flag, so a client has to look at the response status and not just
// at the outcome of the call.
class Methods final : public grpc::korvane::methodsetting::MethodSettingManagement::Service {
public:
    Status GetASpecificMethodSetting(ServerContext*, const common::UniqueID* id, common::GenericResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = methods.find(id->uuid());
        if (found == methods.end()) return Status::OK;
        r->mutable_data()->PackFrom(found->second);
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    // Stores the method the way the backend record carries it: as JSON text inside a
    // MethodSetting, with uuid, name and version in the record's own header. A second put under
    // the same uuid replaces the first, which tests use to swap the method behind "m-1". The
    // record is built before the lock is taken, so only the insertion blocks the handlers.
    void put(const std::string& uuid, const gm::GenericMethod& method, const std::string& name = "Logger",
             const std::string& version = "3") {
        msp::MethodSetting record;
        record.mutable_header()->set_itemuuid(uuid);
        record.mutable_header()->set_name(name);
        record.mutable_header()->set_version(version);
        record.set_active(true);
        google::protobuf::util::MessageToJsonString(method, record.mutable_methodsetting());
        std::lock_guard<std::mutex> lock(mutex);
        methods[uuid] = record;
    }
    std::mutex mutex;
    std::map<std::string, msp::MethodSetting> methods;
};

// Log session store with two sides: what the logger sent (created, appended, refused, updates) and
// what it can read back (stored, storedRecords). The two are not linked; a test fills the second
// side by hand. The flags and the countdown make single calls fail.
class Logs final : public grpc::korvane::measurementlog::MeasurementLogManagement::Service {
public:
    explicit Logs(CallLog& log) : log(log) {}
    // The session is kept even when creation is turned down, so created counts attempts. The uuid
    // comes from that count: the first session after a reset is "session-1", the second
    // "session-2". With createOk false the call itself succeeds but brings neither uuid nor
    // success flag.
    Status CreateLogSession(ServerContext*, const mlog::MeasurementLogSession* s, common::UniqueIDResponse* r) override {
        log.add("CreateLogSession");
        std::lock_guard<std::mutex> lock(mutex);
        created.push_back(*s);
        if (!createOk) return Status::OK;
        r->set_uuid("session-" + std::to_string(created.size()));
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    // The call is entered in the log after the delay, not on arrival. A logger that closed the
    // session without waiting for its appends would therefore show the close ahead of them in the
    // call list, and the order checks would fail.
    Status AppendLogRecord(ServerContext*, const mlog::AppendLogRecordRequest* a, status::RequestStatus* r) override {
        // A slow store: the close must still come after the last append.
        QThread::msleep(30);
        std::lock_guard<std::mutex> lock(mutex);
        // A refused record goes to its own list, so appended holds exactly what the log has, and
        // the tests can derive the expected first and last value from it.
        if (!appendOk) {
            log.add("AppendLogRecord:refused");
            refused.push_back(*a);
            return Status(grpc::StatusCode::UNAVAILABLE, "backend lost");
        }
        log.add("AppendLogRecord");
        appended.push_back(*a);
        r->set_successfull(true);
        return Status::OK;
    }
    // The final status becomes part of the logged call text, so one list comparison checks both
    // the order of the calls and how the run was closed. A refused close is logged but not added
    // to updates, which lets a test wait on the size of updates for the close that lands.
    Status UpdateLogSessionData(ServerContext*, const mlog::UpdateLogSessionDataRequest* u,
                                status::RequestStatus* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (refuseUpdates > 0) {
            // Counts down per call: with 2 set, two closes fail and the third is taken.
            --refuseUpdates;
            log.add("UpdateLogSessionData:refused");
            return Status(grpc::StatusCode::UNAVAILABLE, "backend lost");
        }
        log.add("UpdateLogSessionData:" + QString::fromStdString(u->status()));
        updates.push_back(*u);
        r->set_successfull(true);
        return Status::OK;
    }
    // Answers for the one stored session; another uuid gets NOT_FOUND as a failed call, unlike the
    // unknown method above, which is a successful call with an unset flag.
    Status GetLogSession(ServerContext*, const common::UniqueID* id, mlog::MeasurementLogSessionResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (id->uuid() != stored.sessionuuid()) return Status(grpc::StatusCode::NOT_FOUND, "no session");
        *r->mutable_session() = stored;
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    // The id is not looked at. The records are sent even when recordsOk is false, so a reader that
    // ignored the status would still find data and the failure check in storedSessions would catch
    // it.
    Status GetLogRecords(ServerContext*, const common::UniqueID*, mlog::MeasurementLogRecordListResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& record : storedRecords) *r->add_records() = record;
        r->mutable_status()->set_successfull(recordsOk);
        return Status::OK;
    }
    // The service lives as long as the server, across the tests, so init calls this to drop one
    // test's records and put the flags back to accepting before the next test starts.
    void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        created.clear();
        appended.clear();
        refused.clear();
        appendOk = true;
        refuseUpdates = 0;
        updates.clear();
        storedRecords.clear();
        stored.Clear();
        createOk = recordsOk = true;
    }
    CallLog& log;
    std::mutex mutex;
    bool createOk = true;
    bool recordsOk = true;
    bool appendOk = true;
    // The next closes refused as by a lost backend.
    int refuseUpdates = 0;
    std::vector<mlog::MeasurementLogSession> created;
    std::vector<mlog::AppendLogRecordRequest> appended;
    std::vector<mlog::AppendLogRecordRequest> refused;
    std::vector<mlog::UpdateLogSessionDataRequest> updates;
    mlog::MeasurementLogSession stored;
    std::vector<mlog::MeasurementLogRecord> storedRecords;
};

// History store. It keeps the result as it was sent and answers with a copy that carries the uuid
// "result-1"; that uuid turning up in the export call shows that the logger exports the answer of
// the store and not its own message.
class Results final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    explicit Results(CallLog& log) : log(log) {}
    Status AddNewMeasurementResult(ServerContext*, const mpb::AddMeasurementResults* a,
                                   mpb::MeasurementResultsResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (refuseAdds > 0) {
            // Works like the countdown of refused closes: each refused store uses up one, and
            // added grows when a store is accepted.
            --refuseAdds;
            log.add("AddNewMeasurementResult:refused");
            return Status(grpc::StatusCode::UNAVAILABLE, "backend lost");
        }
        log.add("AddNewMeasurementResult");
        added.push_back(a->measurementresults());
        *r->mutable_measurementresults() = a->measurementresults();
        r->mutable_measurementresults()->mutable_header()->set_itemuuid("result-1");
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    CallLog& log;
    std::mutex mutex;
    // The next stores refused as by a lost backend.
    int refuseAdds = 0;
    std::vector<mpb::MeasurementResults> added;
};

// The export controller's automatic export as the logger sees it.
class FakeExport : public QObject, public korvane::sensor::IAutomaticExport {
    Q_OBJECT
public:
    // The arguments are written down as text, flags as "1" or "0", so a call can be compared as
    // one string list. With no format chosen it returns false, which stands for a declined export.
    // It does not report an outcome by itself; a test emits autoExportFinished when it wants one.
    bool autoExportResult(const mpb::MeasurementResults& result, const QString& path, const QString& fileName, bool pdf,
                          bool csv, bool json) override {
        calls << QStringList{QString::fromStdString(result.header().itemuuid()), path, fileName,
                             QString::number(pdf), QString::number(csv), QString::number(json)};
        return pdf || csv || json;
    }
    // The notifier is the object whose autoExportFinished signal brings the later outcome. The
    // fake is its own notifier, so emitting on it reaches the logger.
    QObject* autoExportNotifier() override { return this; }
    QList<QStringList> calls;
signals:
    void autoExportFinished(QVariantMap qmlRet);
};

// Builds a parameter with a single mode; addSensor appends a second mode to the one it makes for
// the main value.
smpb::Parameter parameter(const std::string& name, const std::string& mode, const std::string& unit, double value) {
    smpb::Parameter result;
    result.set_parameter_name(name);
    auto* entry = result.add_parameter_modes();
    entry->set_mode_name(mode);
    entry->set_mode_unit(unit);
    entry->set_value(value);
    return result;
}

// The defaults give a sample every 15 s over 600 s, which is 10 minutes. Tests that depend on time
// set their own interval; the others call logSample themselves and do not wait for it.
MS::MeasuredValue measuredValue(const std::string& channel, MS::MeasuredValueType type = MS::kPh,
                                const std::string& sensorType = "pH") {
    MS::MeasuredValue value;
    value.set_channel(channel);
    value.set_measuredvaluetype(type);
    value.set_sensortype(sensorType);
    value.set_unit(MS::kSeconds);
    value.set_measuringinterval(15);
    value.set_totaltime(600);
    return value;
}

// A logger method: general, measurement and result export modules.
struct MethodBuilder {
    gm::GenericMethod method;
    // Returns the existing measurement module or adds one, so repeated value() calls collect in a
    // single module and keep their order, which is the index order the logger shows. Called alone
    // it leaves a module without measured values, which loadFailures uses.
    MS* measurement() {
        for (auto& module : *method.mutable_methodmodules())
            if (module.tessaro().has_measurement()) return module.mutable_tessaro()->mutable_measurement();
        return method.add_methodmodules()->mutable_tessaro()->mutable_measurement();
    }
    MethodBuilder& value(const MS::MeasuredValue& v) {
        *measurement()->add_measuredvalues() = v;
        return *this;
    }
    // Adds a further module with each call, unlike measurement(), so a builder should call it
    // once.
    MethodBuilder& general(mods::GeneralSettings::SampleIdMode mode, const std::string& prefix,
                           const std::string& comment = "note") {
        auto* general = method.add_methodmodules()->mutable_tessaro()->mutable_general();
        general->set_sampleidmode(mode);
        general->set_sampleidvalue(prefix);
        general->set_comment(comment);
        return *this;
    }
    MethodBuilder& exportTo(const std::string& path, bool pdf, bool csv, bool json, const std::string& file = "") {
        auto* settings = method.add_methodmodules()->mutable_tessaro()->mutable_resultexport();
        settings->set_storagelocationpath(path);
        settings->set_filename(file);
        settings->set_exportpdf(pdf);
        settings->set_exportcsv(csv);
        settings->set_exportjson(json);
        return *this;
    }
};

// A stored time written in UTC ("…Z") that names the current instant.
bool namesNowInUtc(const std::string& stored) {
    // The zone letter is checked on the text, because a local wall clock without an offset parses
    // as a valid time too. The 30 s allow for the duration of the test, yet a clock that is hours
    // off still fails.
    const QString text = QString::fromStdString(stored);
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    return text.endsWith(QLatin1Char('Z')) && at.isValid() &&
           std::abs(at.secsTo(QDateTime::currentDateTimeUtc())) <= 30;
}

}  // namespace

// One server and one set of fake services serve the whole run, while sensor list, exporter and
// logger are built anew for each test. A test usually adds sensors, loads a method, starts a run
// and calls logSample by hand in place of a ticking clock, then compares what the services
// received with what the logger shows.
class MeasurementLoggerTest : public QObject {
    Q_OBJECT

    CallLog calls;
    // The services are declared before the server, so they are destroyed after it: the server
    // holds plain pointers to them. The call log comes first because logs and results keep a
    // reference to it.
    Methods methods;
    Logs logs{calls};
    Results results{calls};
    std::unique_ptr<grpc::Server> server;
    QTranslator english;

    sensors::SensorListService service{
        std::make_unique<sensors::SensorEventStreamClient>(nullptr, sensors::SensorEventStreamClient::StreamConfig{})};
    std::unique_ptr<sensors::SensorListController> list;
    std::unique_ptr<FakeExport> exporter;
    std::unique_ptr<MeasurementLoggerController> logger;
    // Time of the latest reading in milliseconds on the monotonic clock. It is shared by the
    // sensors and is not reset between tests, so readings given through fresh get strictly growing
    // times.
    qint64 lastReadAt = 0;

    // A new reading of the sensor's values, read now by the sensor manager.
    void fresh(SensorAdapter& sensor, bool backendConnected = true) {
        // Later than the reading before, never later than now.
        while (korvane::calculation::monotonicNowMs() <= lastReadAt) std::this_thread::yield();
        // Two sensors refreshed one after the other get different times, since the loop above
        // waits until the clock has moved past the last one. Without that, two readings within one
        // millisecond would look like the same reading and the logger would wait for a new one.
        lastReadAt = korvane::calculation::monotonicNowMs();
        sensor.updateReadTime(lastReadAt, backendConnected);
    }
    // Puts a connected sensor with a current reading into the list. Its main parameter offers the
    // given mode and also Voltage at a fixed -12.5 mV, so a measured value of type mV reads -12.5
    // whatever value was passed. The serial number is "S-" plus the uuid, which is what a
    // "CHANNEL_SENSOR:S-w" key refers to.
    std::shared_ptr<SensorAdapter> addSensor(const std::string& uuid, smpb::CHANNEL_TYPE channel,
                                             smpb::SENSOR_TYPE type = smpb::TYPE_PH, const std::string& typeText = "pH",
                                             double value = 7.0, const std::string& mode = "pH") {
        auto sensor = std::make_shared<SensorAdapter>();
        smpb::MeasureInfo info;
        info.mutable_sensor_info()->set_unique_id(uuid);
        info.mutable_sensor_info()->set_type(typeText);
        info.mutable_sensor_info()->set_sensor_type(type);
        info.mutable_sensor_info()->set_serial_no("S-" + uuid);
        info.set_channel_type(channel);
        sensor->updateMeasureInfo(info);
        SensorAdapter::Parameters parameters;
        auto main = parameter("Main", mode, mode == "pH" ? "pH" : "u", value);
        auto* mv = main.add_parameter_modes();
        mv->set_mode_name("Voltage");
        mv->set_mode_unit("mV");
        mv->set_value(-12.5);
        *parameters.Add() = main;
        *parameters.Add() = parameter("Temperature", "Temperature", "\u00B0C", 24.96);
        sensor->updateParameters(parameters);
        sensor->setCurrentSensorMode(QString::fromStdString(mode));
        sensor->setSensorConnected(true);
        // The reading time is set before the sensor enters the list, so the first sample of a run
        // finds a current reading without further steps.
        fresh(*sensor);
        list->connectedSensorModel()->addOrUpdateSensor(sensor);
        return sensor;
    }
    // The sensor's reading in its pH mode, as the next event of the backend brings it.
    void setReading(SensorAdapter& sensor, double value) {
        // These parameters take the place of the earlier ones and have no Voltage mode, so this
        // helper suits runs that log pH. The temperature also moves from 24.96 to 25.0.
        SensorAdapter::Parameters parameters;
        *parameters.Add() = parameter("Main", "pH", "pH", value);
        *parameters.Add() = parameter("Temperature", "Temperature", "\u00B0C", 25.0);
        sensor.updateParameters(parameters);
        fresh(sensor);
    }
    // Stores under the given uuid and loads at once, so a test can call it again with another
    // builder to change the method. A load that is refused fails the test here; tests about
    // refused loads call the logger directly.
    void load(const MethodBuilder& builder, const std::string& uuid = "m-1") {
        methods.put(uuid, builder.method);
        QVERIFY(logger->loadActiveMethodSettings(QString::fromStdString(uuid)));
    }

private slots:
    // Port 0 lets the system choose a free port, and the builder writes the chosen one into port
    // once the server has started. The environment variable has to be set before init asks
    // backendTarget for the address.
    void initTestCase() {
        grpc::ServerBuilder builder;
        int port = 0;
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&methods);
        builder.RegisterService(&logs);
        builder.RegisterService(&results);
        server = builder.BuildAndStart();
        QVERIFY(port > 0);
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
        // The expected texts are the English ones with their singular and plural forms, such as "1
        // sample" and "2 samples". Qt takes those forms from a loaded catalogue, so English needs
        // one as well.
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }
    // Runs before each test and also before each row of a data-driven test. The services are
    // emptied first, then the objects are built from the inside out: the logger gets plain
    // pointers to the list and the exporter, so both must exist before it.
    void init() {
        logs.reset();
        calls.clear();
        {
            std::lock_guard<std::mutex> lock(results.mutex);
            results.added.clear();
            results.refuseAdds = 0;
        }
        list = std::make_unique<sensors::SensorListController>(&service, 4, sensors::SensorListController::defaultHandler,
                                                               nullptr);
        exporter = std::make_unique<FakeExport>();
        auto client = std::make_shared<korvane::tessaro::frontend::methodeditor::TessaroGenericMethodServiceClientDbAdapter>(
            korvane::utils::grpc::backendTarget());
        logger = std::make_unique<MeasurementLoggerController>(nullptr, nullptr, nullptr, list.get(), client,
                                                               exporter.get());
    }
    // Taken down in reverse order, because the logger still holds pointers to the exporter and the
    // list while it is destroyed.
    void cleanup() {
        logger.reset();
        exporter.reset();
        list.reset();
    }
    void cleanupTestCase() { server->Shutdown(); }

    void intervalAndTotalTime_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("interval");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<double>("minutes");
        // The interval is turned into milliseconds and the total into minutes: 1.5 min give 90000
        // ms, and the total of 10 stays 10.
        QTest::newRow("minutes") << int(MS::kMinutes) << 1.5 << 10.0 << true << 90000 << 10.0;
        // 0.01 h are 36 s, so 36000 ms; 2 h are 120 minutes.
        QTest::newRow("hours") << int(MS::kHours) << 0.01 << 2.0 << true << 36000 << 120.0;
        // 2.0005 s would be 2000.5 ms; the fraction is cut off and 2000 remain. The total of 60 s
        // becomes 1 minute.
        QTest::newRow("truncated") << int(MS::kSeconds) << 2.0005 << 60.0 << true << 2000 << 1.0;
        // A total of 0 and a negative interval both make the load fail. The expected 15000 ms and
        // 60 minutes are then not taken from the row but are what a new logger starts with.
        QTest::newRow("total 0") << int(MS::kSeconds) << 15.0 << 0.0 << false << 15000 << 60.0;
        QTest::newRow("negative interval") << int(MS::kSeconds) << -1.0 << 60.0 << false << 15000 << 60.0;
    }
    void intervalAndTotalTime() {
        QFETCH(int, unit);
        QFETCH(double, interval);
        QFETCH(double, total);
        auto value = measuredValue("CHANNEL_2_VEX");
        value.set_unit(MS::TimeUnit(unit));
        value.set_measuringinterval(interval);
        value.set_totaltime(total);
        MethodBuilder builder;
        builder.value(value);
        methods.put("m-time", builder.method);
        QCOMPARE(logger->loadActiveMethodSettings("m-time"), QTest::currentDataTag() != QString("total 0") &&
                                                                 QTest::currentDataTag() != QString("negative interval"));
        QFETCH(bool, loads);
        QFETCH(int, intervalMs);
        QFETCH(double, minutes);
        // Checked after failed loads too: a refused method must leave interval, duration and
        // channel untouched, so half of a bad configuration cannot reach the next run. That is why
        // the channel stays at CHANNEL_1_VEX although the method names channel 2.
        QCOMPARE(logger->measureInterval(), intervalMs);
        QCOMPARE(logger->maxDurationMinutes(), minutes);
        QCOMPARE(logger->desiredChannel(), loads ? QString("CHANNEL_2_VEX") : QString("CHANNEL_1_VEX"));
    }

    void loadFailures() {
        // Unknown method, no client uuid, a method without measured values.
        QVERIFY(!logger->loadActiveMethodSettings("missing"));
        QVERIFY(!logger->loadActiveMethodSettings(""));
        MethodBuilder empty;
        // Called for its side effect: it adds a measurement module with no measured values in it.
        empty.measurement();
        empty.general(mods::GeneralSettings::kSampleIdManually, "P");
        methods.put("m-empty", empty.method);
        QSignalSpy sampleIds(logger.get(), &MeasurementLoggerController::sampleIdChanged);
        QVERIFY(!logger->loadActiveMethodSettings("m-empty"));
        // The general settings are taken although the load fails.
        QCOMPARE(sampleIds.count(), 1);
        QVERIFY(logger->sampleIdEnteredManually());

        // Channels "none" and empty are left out; the check then says there is nothing to log.
        MethodBuilder none;
        none.value(measuredValue("none")).value(measuredValue(""));
        // This load succeeds, unlike the one before it: the method does list measured values, even
        // though none of them is kept. The empty configuration is reported later, by the sensor
        // check.
        load(none, "m-none");
        QVERIFY(logger->measuredValues().empty());
        const QVariantMap check = logger->validateConfiguredSensors();
        QCOMPARE(check.value("valid").toBool(), false);
        QCOMPARE(check.value("message").toString(), QString("The active method has no measured value configured."));
        // Nothing configured to log: no value, no signal.
        QSignalSpy chart(logger.get(), &MeasurementLoggerController::chartValuesChanged);
        QVERIFY(std::isnan(logger->logSample()));
        QCOMPARE(chart.count(), 0);
    }

    // Rows for the rules that name a measured value. A mode id wins over the type: the first row
    // has type pH and still becomes "Conductivity (mS/cm)". Without a mode id the type decides,
    // and for oxygen and turbidity the sub mode as well. Temperature has a label but no mode, and
    // ORP has neither.
    void labelsAndModes_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subMode");
        QTest::addColumn<QString>("modeId");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("mode");
        QTest::newRow("mode id with unit") << int(MS::kPh) << 0 << "Conductivity" << "mS/cm" << "Conductivity (mS/cm)" << "Conductivity";
        QTest::newRow("mode id alone") << int(MS::kPh) << 0 << "Salinity" << "" << "Salinity" << "Salinity";
        QTest::newRow("mV") << int(MS::kMv) << 0 << "" << "" << "mV" << "Voltage";
        QTest::newRow("pH") << int(MS::kPh) << 0 << "" << "" << "pH" << "pH";
        QTest::newRow("mVE") << int(MS::kMve) << 0 << "" << "" << "mVE" << "Voltage";
        QTest::newRow("O2 %") << int(MS::kO2) << int(MS::kO2Saturation) << "" << "" << "O2 (%)" << "Saturation";
        QTest::newRow("O2 mg/l") << int(MS::kO2) << int(MS::kO2Concentration) << "" << "" << "O2 (mg/l)" << "Concentration";
        QTest::newRow("NTU") << int(MS::kTurbidity) << int(MS::kTurbidityNTU) << "" << "" << "Turbidity (NTU)" << "NTU";
        // Sub mode 0 falls to FNU, so turbidity without a choice still has a label and a mode.
        QTest::newRow("FNU") << int(MS::kTurbidity) << 0 << "" << "" << "Turbidity (FNU)" << "FNU";
        QTest::newRow("temperature") << int(MS::kTemperature) << 0 << "" << "" << "Temperature" << "";
        QTest::newRow("ORP") << int(MS::kOrp) << 0 << "" << "" << "" << "";
    }
    void labelsAndModes() {
        QFETCH(int, type);
        QFETCH(int, subMode);
        QFETCH(QString, modeId);
        QFETCH(QString, unit);
        auto value = measuredValue("CHANNEL_1_VEX", MS::MeasuredValueType(type));
        value.set_submode(MS::SubMode(subMode));
        value.set_measurementmodeid(modeId.toStdString());
        value.set_measurementunit(unit.toStdString());
        MethodBuilder builder;
        builder.value(value);
        load(builder);
        QCOMPARE(logger->measuredValues().size(), std::size_t(1));
        // QTEST compares with the column of the current row, so no QFETCH is needed for label and
        // mode.
        QTEST(logger->measuredValues()[0].label, "label");
        QTEST(logger->measuredValues()[0].configuredMode, "mode");
    }

    void sensorsOnChannels() {
        addSensor("a", smpb::CH_A_VEX);
        // A wireless sensor can be found in two ways, through the wireless channel and through its
        // serial number, so measured values 1 and 2 below end at the same sensor.
        addSensor("w", smpb::WIRELESS, smpb::TYPE_CONDUCTIVITY, "Conductivity", 1.4, "Conductivity");
        // A sensor that reports no channel must not be taken for an unknown key.
        addSensor("z", smpb::NOT_CONNECTED);
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX"))
            .value(measuredValue("CHANNEL_WIRELESS", MS::kConductivity, ""))
            .value(measuredValue("CHANNEL_SENSOR:S-w", MS::kConductivity, "Conductivity"))
            .value(measuredValue("CHANNEL_NONE"))
            .value(measuredValue("CHANNEL_SENSOR:"))
            .value(measuredValue("bogus"));
        load(builder);
        QCOMPARE(logger->sensorForMeasuredValue(0)->sensorUuid(), QString("a"));
        QCOMPARE(logger->sensorForMeasuredValue(1)->sensorUuid(), QString("w"));
        QCOMPARE(logger->sensorForMeasuredValue(2)->sensorUuid(), QString("w"));
        // Indexes 3 to 5 hold keys that name no sensor: the channel "none", a sensor key without a
        // serial number, and an unknown word. -1 and 6 lie outside the six measured values. All
        // five must give null, not a sensor picked by chance such as "z".
        for (int index : {3, 4, 5, -1, 6}) QVERIFY2(!logger->sensorForMeasuredValue(index), qPrintable(QString::number(index)));
        const QVariantList bound = logger->measuredValueSensors();
        // Measured values without a sensor are left out here, so 3 of 6 remain. A position in this
        // list is therefore not the index of a measured value in general.
        QCOMPARE(bound.size(), 3);
        QCOMPARE(bound[0].toMap().value("displayMode").toString(), QString("pH"));
        QCOMPARE(bound[1].toMap().value("displayMode").toString(), QString("Conductivity"));
    }

    // Sensors sit in slots A, B and C, and slot D stays empty. The seven measured values below
    // produce five complaints, in the order of the method; the two that fit add no line.
    void validation() {
        addSensor("a", smpb::CH_A_VEX);
        addSensor("b", smpb::CH_B_VEX, smpb::TYPE_CONDUCTIVITY, "Conductivity", 1.4, "Conductivity");
        addSensor("c", smpb::CH_C_VEX, smpb::TYPE_PH, "", 7.0, "pH");
        auto modeless = measuredValue("CHANNEL_1_VEX");
        // The id is no mode the pH sensor reports in its parameters, so the type matches and the
        // mode is what fails.
        modeless.set_measurementmodeid("Fluorescence");
        // An empty expected type accepts the conductivity sensor on channel 2, the same one that
        // the pH value before it rejects.
        auto anyType = measuredValue("CHANNEL_2_VEX", MS::kConductivity, "");
        auto serial = measuredValue("CHANNEL_SENSOR:S-x", MS::kPh, "pH");
        // The display label replaces the slot name in the message, as a sensor key has no slot to
        // speak of.
        serial.set_displaylabel("My probe");
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX"))                    // fine
            .value(measuredValue("CHANNEL_2_VEX"))                       // conductivity where pH is expected
            .value(anyType)                                              // no expected type: any sensor
            .value(modeless)                                             // mode neither offered nor known
            .value(measuredValue("CHANNEL_4_VEX"))                       // nothing connected
            .value(serial)                                               // sensor key with its display label
            .value(measuredValue("CHANNEL_3_VEX", MS::kO2, "LYR_Oxygen")); // type text left empty
        load(builder);
        const QVariantMap check = logger->validateConfiguredSensors();
        QCOMPARE(check.value("valid").toBool(), false);
        QCOMPARE(check.value("message").toString().split('\n'),
                 QStringList({"Slot B: the method expects a pH sensor, but a Conductivity sensor is connected.",
                              "Slot A: Fluorescence cannot be measured by the connected pH sensor.",
                              "Slot D: no sensor connected (pH required).",
                              "My probe: no sensor connected (pH required).",
                              "Slot C: the method expects a LYR_Oxygen sensor, but a unknown sensor is connected."}));

        MethodBuilder good;
        // Passes although the sensor is shown in pH mode: addSensor gives it a Voltage mode too,
        // and the check asks what the sensor can measure, not what it displays.
        auto voltage = measuredValue("CHANNEL_1_VEX", MS::kMv);
        good.value(measuredValue("CHANNEL_1_VEX")).value(voltage).value(anyType);
        load(good);
        QCOMPARE(logger->validateConfiguredSensors(), (QVariantMap{{"valid", true}, {"message", QString()}}));
    }

    void sampleIds() {
        addSensor("a", smpb::CH_A_VEX);
        MethodBuilder tank;
        tank.value(measuredValue("CHANNEL_1_VEX")).general(mods::GeneralSettings::kSampleIdAutomatically, "Tank");
        MethodBuilder plain;
        plain.value(measuredValue("CHANNEL_1_VEX")).general(mods::GeneralSettings::kSampleIdAutomatically, "");
        methods.put("tank", tank.method);
        methods.put("plain", plain.method);
        QStringList ids;
        // Each run is loaded, started and cancelled. The number is used up at the start, so a
        // cancelled run does not give its id back.
        auto run = [&](const char* method) {
            QVERIFY(logger->loadActiveMethodSettings(method));
            logger->startMeasurement("a");
            ids << logger->sampleId();
            logger->cancelMeasurement();
        };
        // Loading the same method again goes on counting, while a switch starts over: three runs
        // of "tank" reach "Tank 3", then after "plain" the next one is "Tank 1" again. An empty
        // prefix counts as "Sample".
        for (const char* method : {"tank", "tank", "tank", "plain", "plain", "tank"}) run(method);
        QCOMPARE(ids, QStringList({"Tank 1", "Tank 2", "Tank 3", "Sample 1", "Sample 2", "Tank 1"}));

        MethodBuilder manual;
        manual.value(measuredValue("CHANNEL_1_VEX")).general(mods::GeneralSettings::kSampleIdManually, "ignored");
        load(manual, "manual");
        QVERIFY(logger->sampleIdEnteredManually());
        // The typed id loses its surrounding blanks, and the method's own value "ignored" is not
        // used in manual mode.
        logger->setRunSampleId("  E-7 \t");
        logger->startMeasurement("a");
        QCOMPARE(logger->sampleId(), QString("E-7"));
        logger->cancelMeasurement();
        logger->startMeasurement("a");
        // A typed id is good for one run. If it were kept, the second run would silently be stored
        // under the first one's sample.
        QCOMPARE(logger->sampleId(), QString());
        logger->cancelMeasurement();

        MethodBuilder none;
        none.value(measuredValue("CHANNEL_1_VEX")).general(mods::GeneralSettings::kSampleIdNone, "x");
        load(none, "none");
        // With sample ids switched off, an id that was typed all the same must not reach the run.
        logger->setRunSampleId("typed");
        logger->startMeasurement("a");
        QCOMPARE(logger->sampleId(), QString());
        logger->cancelMeasurement();
    }

    void samples() {
        auto a = addSensor("a", smpb::CH_A_VEX);
        auto b = addSensor("b", smpb::CH_B_VEX, smpb::TYPE_PH, "pH", 4.0, "pH");
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX")).value(measuredValue("CHANNEL_2_VEX", MS::kMv));
        load(builder);
        // Started with a sensor that is not there: measured value 1 logs nothing, 2 still does.
        logger->startMeasurement("gone");
        // The return value and the chart follow measured value 1, so both stay empty here, while
        // measured value 2 still takes its -12.5 mV.
        QVERIFY(std::isnan(logger->logSample()));
        QCOMPARE(logger->measuredValues()[1].values, QVector<double>({-12.5}));
        QCOMPARE(logger->measuredValues()[1].unit, QString("mV"));
        QVERIFY(logger->chartValues().isEmpty());
        logger->cancelMeasurement();

        logger->startMeasurement("a");
        QVERIFY(!a->autoReadStartTime().isEmpty());
        QCOMPARE(logger->logSample(), 7.0);
        // A sensor without the logged mode gives NaN, kept like any value.
        a->setCurrentSensorMode("pH");
        SensorAdapter::Parameters parameters;
        *parameters.Add() = parameter("Main", "Other", "x", 1.0);
        a->updateParameters(parameters);
        // Both sensors need a new reading, because a sample does not take a reading that the
        // previous one already used. Sensor b is refreshed so that the NaN can come only from the
        // mode sensor a no longer offers.
        fresh(*a);
        fresh(*b);
        QVERIFY(std::isnan(logger->logSample()));
        // The 7.0 and the NaN: a missing mode keeps its place in the series, so the chart does not
        // shift.
        QCOMPARE(logger->chartValues().size(), 2);
        // No temperature reading: the manual temperature is logged.
        QCOMPARE(logger->measuredValues()[0].temperatures.last(), a->manualTemperature());
        QVERIFY(a->isManualTemperatureComp());
        logger->cancelMeasurement();
        // Cancelling clears the series but leaves the configuration alone, as the unit in the next
        // check shows.
        QVERIFY(logger->chartValues().isEmpty());
        QCOMPARE(logger->measuredValues()[1].unit, QString("mV"));
    }

    void completedRun() {
        // West of UTC: a local wall clock written without its offset would be five hours off.
        const korvane::testing::ProcessZone process("America/New_York");
        auto a = addSensor("a", smpb::CH_A_VEX);
        auto b = addSensor("b", smpb::CH_B_VEX, smpb::TYPE_PH, "pH", 4.0, "pH");
        MethodBuilder builder;
        auto first = measuredValue("CHANNEL_1_VEX");
        // The logger works with 2500 ms, while the session field holds whole seconds, so 2 is what
        // the session check further down expects.
        first.set_measuringinterval(2.5);
        first.set_measuringspeed(MS::kFast);
        builder.value(first)
            .value(measuredValue("CHANNEL_2_VEX", MS::kMv))
            .value(measuredValue("CHANNEL_3_VEX", MS::kO2, "LYR_Oxygen"))
            .general(mods::GeneralSettings::kSampleIdAutomatically, "Run", "a comment")
            .exportTo("/media/usb", true, false, true);
        load(builder);
        QCOMPARE(logger->measureInterval(), 2500);
        QSignalSpy running(logger.get(), &MeasurementLoggerController::measurementRunningChanged);
        logger->startMeasurement("a");
        QVERIFY(logger->measurementRunning());
        // The refresh before each sample is needed: without a new reading the second call would
        // return NaN and wait, and the run would not be complete.
        for (int i = 0; i < 3; ++i) {
            fresh(*a);
            fresh(*b);
            logger->logSample();
        }
        // The count passed to stop, 99, does not decide what is stored: the close below names 3
        // planned samples, the number the run actually took.
        logger->stopMeasurement("a", 99);
        QVERIFY(!logger->measurementRunning());
        // One change at the start and one at the stop.
        QCOMPARE(running.count(), 2);

        // Every append reached the service before the close.
        QCOMPARE(calls.all(), QStringList({"CreateLogSession", "AppendLogRecord", "AppendLogRecord", "AppendLogRecord",
                                           "AddNewMeasurementResult", "UpdateLogSessionData:COMPLETED"}));
        const mlog::MeasurementLogSession& session = logs.created.at(0);
        QCOMPARE(session.methodsettinguuid(), std::string("m-1"));
        QCOMPARE(session.status(), std::string("RUNNING"));
        QCOMPARE(session.data().measureintervalseconds(), 2);
        QCOMPARE(session.data().totaltimeminutes(), 10.0);
        QCOMPARE(session.data().methodversion(), std::string("3"));
        QCOMPARE(session.data().measuringspeed(), std::string("fast"));
        // The session lists what the method asks for, so measured value 3 is included with an
        // empty serial number although no sensor is connected on its channel.
        QCOMPARE(session.data().sensors_size(), 3);
        QCOMPARE(session.data().sensors(1).measurementmode(), std::string("Voltage"));
        QCOMPARE(session.data().sensors(1).unit(), std::string("mV"));
        QCOMPARE(session.data().sensors(1).serialnumber(), std::string("S-b"));
        QCOMPARE(session.data().sensors(2).measuredvaluenumber(), 3);
        // The method sets no oxygen sub mode, and the label then comes out as the concentration,
        // not the saturation.
        QCOMPARE(session.data().sensors(2).parametertype(), std::string("O2 (mg/l)"));
        QVERIFY(session.data().sensors(2).serialnumber().empty());
        QVERIFY2(namesNowInUtc(session.data().startedatts()), session.data().startedatts().c_str());

        const mlog::AppendLogRecordRequest& record = logs.appended.at(2);
        QCOMPARE(record.sessionuuid(), std::string("session-1"));
        // Unlike the session, a record holds only values that were measured: two, without measured
        // value 3. The number stored with each value, not its position, ties it to the sensor
        // list.
        QCOMPARE(record.data().values_size(), 2);
        QCOMPARE(record.data().values(1).measuredvaluenumber(), 2);
        QCOMPARE(record.data().values(1).value(), -12.5);
        // The log keeps the raw 24.96, while the result further down shows it as the text "25.0".
        QCOMPARE(record.data().values(0).temperature(), 24.96);

        const mlog::UpdateLogSessionDataRequest& close = logs.updates.at(0);
        QCOMPARE(close.sessionuuid(), std::string("session-1"));
        QVERIFY2(namesNowInUtc(close.data().finishedatts()), close.data().finishedatts().c_str());
        QCOMPARE(close.data().plannedsamples(), 3);
        // The uuid is dropped once the run is closed, so nothing can be appended to a finished
        // session by mistake.
        QCOMPARE(logger->logSessionUuid(), QString());

        const mpb::MeasurementResults& result = results.added.at(0);
        QCOMPARE(result.methodname(), std::string("Logger"));
        QCOMPARE(result.measurementlogsessionuuid(), std::string("session-1"));
        QCOMPARE(result.sample_id(), std::string("Run 1"));
        QCOMPARE(result.comment(), std::string("a comment"));
        QCOMPARE(result.result_size(), 3);
        QCOMPARE(result.result(0).measuredvalue(), std::string("7.000"));
        QCOMPARE(result.result(0).measuredtemperature(), std::string("25.0"));
        QCOMPARE(result.result(0).serialnumber(), std::string("S-a"));
        // The result and the session share one start time, and the results of the measured values
        // share one end time. Separate looks at the clock would make them differ by chance.
        QCOMPARE(result.result(0).autoreadstarttime(), session.data().startedatts());
        QCOMPARE(result.result(1).measuredmode(), std::string("Voltage"));
        QCOMPARE(result.result(1).autoreadendtime(), result.result(0).autoreadenddatetime());
        QVERIFY2(namesNowInUtc(result.result(1).autoreadendtime()), result.result(1).autoreadendtime().c_str());
        // Without a sensor: the expected type, nothing measured, no serial, no calibration.
        QCOMPARE(result.result(2).sensortype(), std::string("LYR_Oxygen"));
        QVERIFY(result.result(2).measuredvalue().empty());
        QVERIFY(result.result(2).serialnumber().empty());
        QVERIFY(!result.result(2).has_calibrationresult());

        const QVariantList pages = logger->resultPages();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].toMap().value("startValue").toDouble(), 7.0);
        // A page without measured values has just these four keys, so the screen can tell "nothing
        // measured" from a value of 0. The map sorts its keys, hence the alphabetical order.
        QCOMPARE(pages[2].toMap().keys(), QStringList({"channel", "parameterType", "sensorType", "unit"}));
        QCOMPARE(pages[2].toMap().value("sensorType").toString(), QString("LYR_Oxygen"));
        QCOMPARE(logger->resultChartValues().size(), 3);

        // The method gives no file name, so "Result" is used. The flags are PDF, CSV and JSON in
        // that order, as the method set them.
        QCOMPARE(exporter->calls, QList<QStringList>({{"result-1", "/media/usb", "Result", "1", "0", "1"}}));
        QCOMPARE(logger->takeAutoExportError(), QString());
        // The series stays readable after the stop.
        QCOMPARE(logger->chartValues().size(), 3);
    }

    void cancelledRun() {
        addSensor("a", smpb::CH_A_VEX);
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX")).exportTo("/media/usb", true, true, true);
        load(builder);
        logger->startMeasurement("a");
        logger->logSample();
        logger->cancelMeasurement();
        // The sample already taken stays in the log, and the session is closed as aborted. There
        // is no store between the two calls: a cancelled run does not enter the history and is not
        // exported.
        QCOMPARE(calls.all(), QStringList({"CreateLogSession", "AppendLogRecord", "UpdateLogSessionData:ABORTED"}));
        QVERIFY(!logs.updates.at(0).data().finishedatts().empty());
        QVERIFY(results.added.empty());
        QVERIFY(exporter->calls.isEmpty());
        QVERIFY(!logger->measurementRunning());
        QVERIFY(logger->resultPages().isEmpty());
    }

    // A cancel whose close the backend does not take sends it again until it lands.
    void aCancelledRunsCloseIsSentAgain() {
        addSensor("a", smpb::CH_A_VEX);
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX"));
        load(builder);
        logger->startMeasurement("a");
        logger->logSample();
        logs.refuseUpdates = 2;
        logger->cancelMeasurement();
        // The retry needs the event loop, which this macro keeps running while it waits. A plain
        // comparison right after the cancel would find no accepted close yet.
        QTRY_COMPARE_WITH_TIMEOUT(logs.updates.size(), std::size_t(1), 5000);
        QCOMPARE(calls.all(), QStringList({"CreateLogSession", "AppendLogRecord", "UpdateLogSessionData:refused",
                                           "UpdateLogSessionData:refused", "UpdateLogSessionData:ABORTED"}));
        QVERIFY(results.added.empty());
        // The message speaks of runs that still have to enter the history. A cancelled run owes
        // only its close, so it stays empty even while the close is being sent again.
        QCOMPARE(logger->historyPendingMessage(), QString());
    }

    void failedSession() {
        addSensor("a", smpb::CH_A_VEX);
        // The creation call goes through but is answered without success, so the run has no
        // session it could append to or close.
        logs.createOk = false;
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX")).exportTo("/media/usb", false, true, false);
        load(builder);
        QSignalSpy failed(logger.get(), &MeasurementLoggerController::autoExportFailed);
        logger->startMeasurement("a");
        QCOMPARE(logger->logSample(), 7.0);
        logger->stopMeasurement("a", 0);
        // Samples stay in memory, nothing else reaches the backend.
        QCOMPARE(calls.all(), QStringList({"CreateLogSession"}));
        // The result page is still built from the samples in memory, so the user sees the run
        // although it was not stored.
        QCOMPARE(logger->resultPages().size(), 1);
        QVERIFY(!logger->historyStored());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(logger->takeAutoExportError(), QString("The results could not be exported automatically."));
        // Taking the error also clears it, so the same failure is not shown twice.
        QCOMPARE(logger->takeAutoExportError(), QString());
    }

    // Values that are not current during a run (the reading taken before, as a stalled sensor
    // manager leaves it; a sensor the backend reports not connected) leave their samples out, a
    // record the backend does not take is missing; the run is stored with what was measured and
    // delivered, each value with the time it was read, closed as incomplete, and says how many
    // samples are missing.
    void samplesWithoutCurrentValuesAreMissing() {
        auto a = addSensor("a", smpb::CH_A_VEX);
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX")).exportTo("/media/usb", true, false, false);
        load(builder);
        QSignalSpy cutSpy(logger.get(), &MeasurementLoggerController::runCutChanged);
        logger->startMeasurement("a");
        // Read well before the sample: stored with its own time, not the sample's.
        lastReadAt = korvane::calculation::monotonicNowMs() - 1900;
        a->updateReadTime(lastReadAt, true);
        const QDateTime sampledAt = QDateTime::currentDateTime();
        QCOMPARE(logger->logSample(), 7.0);
        // The append may still be on its way when logSample returns, so the arrival is polled for.
        QTRY_COMPARE(calls.all().count("AppendLogRecord"), 1);
        QCOMPARE(logger->runCutMessage(), QString());
        QCOMPARE(cutSpy.count(), 0);
        // To the millisecond of the reading (its local time is worked out anew at each look).
        const QString readText = QString::fromStdString(logs.appended.at(0).data().values(0).measuredatts());
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$").match(readText).hasMatch(),
                 qPrintable(readText));
        const QDateTime readAt = QDateTime::fromString(readText, Qt::ISODateWithMs);
        // The stored time must be that of the reading, with 2 ms allowed for converting the
        // monotonic time to a wall clock twice.
        QVERIFY2(std::abs(readAt.msecsTo(a->measuredAt())) <= 2, qPrintable(readText));
        // The reading was made 1900 ms before the sample; the range of one second to either side
        // allows for a slow machine and still tells the reading's time from the sample's.
        QVERIFY2(readAt.msecsTo(sampledAt) >= 900 && readAt.msecsTo(sampledAt) <= 2900,
                 qPrintable(readAt.toString(Qt::ISODateWithMs) + " for a sample at " + sampledAt.toString(Qt::ISODateWithMs)));

        // No new reading since the last sample: the sample waits for it, and none comes before
        // half the interval is over.
        QVERIFY(std::isnan(logger->logSample()));
        QCOMPARE(logger->runCutMessage(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(cutSpy.count(), 1, 2000);
        // The missed sample leaves no NaN in the series, unlike a missing mode: there was no value
        // to keep.
        QCOMPARE(logger->measuredValues()[0].values, QVector<double>({7.0}));
        QCOMPARE(logger->runCutMessage(), QString("The log was cut: the sensors' values were not current for 1 sample. "
                                                  "1 of the 2 samples so far is missing."));
        // A new reading of a sensor the backend reports not connected.
        fresh(*a, false);
        QVERIFY(std::isnan(logger->logSample()));

        // Values again, but the append fails; the next sample counts it.
        logs.appendOk = false;
        setReading(*a, 7.2);
        QCOMPARE(logger->logSample(), 7.2);
        // Waiting for the refusal before the service accepts again makes sure that it hits the 7.2
        // and not the sample after it.
        QTRY_COMPARE(calls.all().count("AppendLogRecord:refused"), 1);
        logs.appendOk = true;
        setReading(*a, 7.3);
        QCOMPARE(logger->logSample(), 7.3);
        logger->stopMeasurement("a", 8);

        // The two samples without current values leave no trace here, since no append is tried for
        // them. The refused one does, and it is not sent again.
        QCOMPARE(calls.all(), QStringList({"CreateLogSession", "AppendLogRecord", "AppendLogRecord:refused",
                                           "AppendLogRecord", "AddNewMeasurementResult",
                                           "UpdateLogSessionData:INCOMPLETE"}));
        QStringList stored;
        for (const auto& record : logs.appended) {
            QCOMPARE(record.data().values_size(), 1);
            QCOMPARE(record.data().values(0).errorcode(), 0);
            stored << QString::number(record.data().values(0).value());
        }
        QCOMPARE(stored, QStringList({"7", "7.3"}));
        QVERIFY(!logs.updates.at(0).data().finishedatts().empty());
        // The samples the run took, beside the records it holds.
        QCOMPARE(logs.updates.at(0).data().plannedsamples(), 5);
        QCOMPARE(results.added.at(0).result(0).measuredvalue(), std::string("7.300"));
        QVERIFY(logger->historyStored());
        QCOMPARE(exporter->calls.size(), 1);
        // The result screen shows what was measured, and what is missing.
        QCOMPARE(logger->measuredValues()[0].values, QVector<double>({7.0, 7.2, 7.3}));
        QCOMPARE(logger->resultPages().at(0).toMap().value("endValue").toDouble(), 7.3);
        QCOMPARE(logger->runCutMessage(), QString("The log was cut: the sensors' values were not current for 2 samples; "
                                                  "1 sample could not be stored. 3 of 5 samples are missing."));

        // The next run starts whole: the reading the last run took is the first of this one.
        logger->startMeasurement("a");
        QCOMPARE(logger->runCutMessage(), QString());
        QCOMPARE(logger->logSample(), 7.3);
        logger->stopMeasurement("a", 2);
        // The status is worked out for each run, so the gaps of the run before do not make this
        // one incomplete.
        QCOMPARE(logs.updates.back().status(), std::string("COMPLETED"));
    }

    // A backend lost around the end of a run (the appends of the samples given refused, then the
    // history store and the close refused as often as given): the result names the first and last
    // sample the log holds, on the result screen too; the store and the close are sent again until
    // they land, the store once, and until then the result screen says the run is not in the history.
    void whatTheBackendDidNotTakeIsOwedUntilItLands_data() {
        // The samples are numbered from 1 and read 7.1, 7.2, 7.3 and 7.4. The expected start and
        // end are the first and last of those that were not refused.
        QTest::addColumn<QVector<int>>("refusedSamples");
        QTest::addColumn<int>("refusedStores");
        QTest::addColumn<int>("refusedCloses");
        QTest::addColumn<QString>("startValue");
        QTest::addColumn<QString>("endValue");
        QTest::addColumn<QString>("status");
        // Samples 1, 3 and 4 are stored. The gap lies in the middle, so both ends stay as measured
        // and only the status tells of it.
        QTest::newRow("back before the last sample") << QVector<int>{2} << 0 << 0 << "7.100" << "7.400" << "INCOMPLETE";
        QTest::newRow("back between the last sample and the stop")
            << QVector<int>{3, 4} << 0 << 0 << "7.100" << "7.200" << "INCOMPLETE";
        QTest::newRow("back after the stop") << QVector<int>{3, 4} << 2 << 3 << "7.100" << "7.200" << "INCOMPLETE";
        // A store and a close that come late cost no sample, so the run still counts as completed.
        QTest::newRow("lost only at the stop") << QVector<int>{} << 1 << 1 << "7.100" << "7.400" << "COMPLETED";
        QTest::newRow("the first sample not stored") << QVector<int>{1} << 1 << 0 << "7.200" << "7.400" << "INCOMPLETE";
        // With nothing in the log there is no first or last value, so both texts stay empty,
        // though four values were measured.
        QTest::newRow("no sample stored") << QVector<int>{1, 2, 3, 4} << 1 << 1 << "" << "" << "INCOMPLETE";
    }
    void whatTheBackendDidNotTakeIsOwedUntilItLands() {
        QFETCH(QVector<int>, refusedSamples);
        QFETCH(int, refusedStores);
        QFETCH(int, refusedCloses);
        QFETCH(QString, startValue);
        QFETCH(QString, endValue);
        QFETCH(QString, status);
        auto a = addSensor("a", smpb::CH_A_VEX);
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX"));
        load(builder);
        logger->startMeasurement("a");
        for (int sample = 1; sample <= 4; ++sample) {
            // The flag is set per sample, and the wait at the end of the loop lets the append
            // arrive before the next round changes it. The filter matches accepted and refused
            // appends alike, so the count equals the sample number.
            logs.appendOk = !refusedSamples.contains(sample);
            setReading(*a, 7.0 + 0.1 * sample);
            QCOMPARE(logger->logSample(), 7.0 + 0.1 * sample);
            QTRY_COMPARE(calls.all().filter("AppendLogRecord").size(), sample);
        }
        logs.appendOk = true;
        // Set after the last append has arrived, so the refusals meet the history store and the
        // close of this run.
        logs.refuseUpdates = refusedCloses;
        results.refuseAdds = refusedStores;
        QSignalSpy pending(logger.get(), &MeasurementLoggerController::historyPendingChanged);
        logger->stopMeasurement("a", 8);

        const QVariantMap page = logger->resultPages().at(0).toMap();
        QCOMPARE(page.value("startText").toString(), startValue);
        QCOMPARE(page.value("endText").toString(), endValue);
        // The chart keeps every sample measured.
        QCOMPARE(logger->resultChartValues().size(), 4);
        const QString notInHistory = "The run is not in the history yet: it is entered once the backend is back.";
        // Only a refused store brings up the message. A close that is still owed does not, since
        // the run is already in the history.
        QCOMPARE(logger->historyPendingMessage(), refusedStores > 0 ? notInHistory : QString());
        QCOMPARE(logger->historyStored(), refusedStores == 0);

        QTRY_COMPARE_WITH_TIMEOUT(results.added.size(), std::size_t(1), 8000);
        QTRY_COMPARE_WITH_TIMEOUT(logs.updates.size(), std::size_t(1), 8000);
        QTRY_COMPARE(logger->historyPendingMessage(), QString());
        QVERIFY(logger->historyStored());
        QCOMPARE(QString::fromStdString(results.added.at(0).result(0).measuredvalue()), endValue);
        QCOMPARE(QString::fromStdString(logs.updates.at(0).status()), status);
        QCOMPARE(logs.updates.at(0).data().plannedsamples(), 4);
        QStringList stored;
        // Three decimals, the form in which the result writes a pH value, so the stored numbers
        // can be compared with the expected texts.
        for (const auto& record : logs.appended) stored << QString::number(record.data().values(0).value(), 'f', 3);
        QCOMPARE(stored.isEmpty() ? QString() : stored.last(), endValue);
        QCOMPARE(stored.isEmpty() ? QString() : stored.first(), startValue);
        // An owed store changes the state twice, once when it becomes owed and once when it lands.
        // A store taken at once changes it a single time.
        QCOMPARE(pending.count(), refusedStores > 0 ? 2 : 1);
        // Nothing more is sent once both landed.
        const int sent = calls.all().size();
        // Long enough for a further retry to show up, if one were still scheduled after both calls
        // had landed.
        QTest::qWait(1500);
        QCOMPARE(calls.all().size(), sent);
    }

    // Each stored sample keeps the time it was taken after the run's start, left-out samples
    // leaving their gap: the live chart's and the result's times.
    void sampleTimesFollowTheRun() {
        auto a = addSensor("a", smpb::CH_A_VEX);
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX"));
        load(builder);
        // This clock starts just before the logger's own, so it reads slightly more for the same
        // instant. The bounds below are therefore looser at the lower end, 50 ms, than at the
        // upper, 2 ms.
        QElapsedTimer run;
        run.start();
        logger->startMeasurement("a");
        // Before the first sample there is no time to give, and 0 would look like a sample taken
        // at the start.
        QVERIFY(std::isnan(logger->lastSampleSeconds()));
        QList<std::pair<double, double>> bounds;
        auto sample = [&](double value) {
            const double before = run.elapsed() / 1000.0;
            QCOMPARE(logger->logSample(), value);
            bounds << std::make_pair(before, run.elapsed() / 1000.0);
        };
        setReading(*a, 7.0);
        sample(7.0);
        // This sample is left out for lack of a connection, so the run ends with two times and not
        // three, and the second keeps its distance from the first.
        fresh(*a, false);
        QVERIFY(std::isnan(logger->logSample()));
        QTest::qWait(400);
        setReading(*a, 7.2);
        sample(7.2);
        QCOMPARE(logger->chartSampleSeconds().size(), 2);
        QCOMPARE(logger->lastSampleSeconds(), logger->chartSampleSeconds().last().toDouble());
        logger->stopMeasurement("a", 2);
        const QVariantList times = logger->resultSampleSeconds();
        // Times and chart values are read as pairs by position, so the two lists must be equally
        // long.
        QCOMPARE(times.size(), logger->resultChartValues().size());
        for (int i = 0; i < times.size(); ++i)
            QVERIFY2(times[i].toDouble() >= bounds[i].first - 0.05 && times[i].toDouble() <= bounds[i].second + 0.002,
                     qPrintable(QString("sample %1 at %2 s").arg(i).arg(times[i].toDouble())));
        // The 400 ms pause must remain visible. Times counted from the sample number and the
        // interval would not show it.
        QVERIFY(times[1].toDouble() - times[0].toDouble() >= 0.4);
        // A new run starts its times afresh.
        logger->startMeasurement("a");
        QVERIFY(logger->chartSampleSeconds().isEmpty());
        logger->cancelMeasurement();
    }

    // Each cause with its own count, singular and plural, so far during the run and of the whole
    // run after it, in English and German.
    void cutMessages_data() {
        QTest::addColumn<int>("notCurrent");
        QTest::addColumn<int>("notStored");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("one not current, running")
            << 1 << 0 << false
            << "The log was cut: the sensors' values were not current for 1 sample. 1 of the 2 samples so far is missing."
            << "Die Aufzeichnung wurde unterbrochen: Die Werte der Sensoren waren bei 1 Messpunkt nicht aktuell. "
               "Bisher fehlt 1 von 2 Messpunkten.";
        QTest::newRow("one not stored, stopped")
            << 0 << 1 << true << "The log was cut: 1 sample could not be stored. 1 of 2 samples is missing."
            << "Die Aufzeichnung wurde unterbrochen: 1 Messpunkt konnte nicht gespeichert werden. 1 von 2 Messpunkten fehlt.";
        QTest::newRow("both, stopped")
            << 2 << 2 << true
            << "The log was cut: the sensors' values were not current for 2 samples; 2 samples could not be stored. "
               "4 of 5 samples are missing."
            << "Die Aufzeichnung wurde unterbrochen: Die Werte der Sensoren waren bei 2 Messpunkten nicht aktuell; "
               "2 Messpunkte konnten nicht gespeichert werden. 4 von 5 Messpunkten fehlen.";
        QTest::newRow("three not stored, running")
            << 0 << 3 << false << "The log was cut: 3 samples could not be stored. 3 of the 4 samples so far are missing."
            << "Die Aufzeichnung wurde unterbrochen: 3 Messpunkte konnten nicht gespeichert werden. "
               "Bisher fehlen 3 von 4 Messpunkten.";
    }
    // Takes the missing samples first and then one good one, so the total is notCurrent +
    // notStored + 1: the row with 2 and 2 gives 4 of 5. The good sample comes last so that the
    // message is checked while a run holds at least one stored value.
    void cutMessages() {
        QFETCH(int, notCurrent);
        QFETCH(int, notStored);
        QFETCH(bool, stopped);
        auto a = addSensor("a", smpb::CH_A_VEX);
        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX"));
        load(builder);
        logger->startMeasurement("a");
        for (int i = 0; i < notCurrent; ++i) {
            fresh(*a, false);  // read, but the backend reports the sensor not connected
            QVERIFY(std::isnan(logger->logSample()));
        }
        logs.appendOk = false;
        for (int i = 0; i < notStored; ++i) {
            setReading(*a, 7.0 + i);
            QCOMPARE(logger->logSample(), 7.0 + i);
        }
        // The service may accept again only after the refusals have arrived; a late append would
        // otherwise be stored and the count would be short.
        QTRY_COMPARE(int(calls.all().count("AppendLogRecord:refused")), notStored);
        logs.appendOk = true;
        setReading(*a, 6.0);
        QCOMPARE(logger->logSample(), 6.0);
        if (stopped) logger->stopMeasurement("a", 5);
        QFETCH(QString, english);
        // Polled, because during a run the logger may learn of a refused append a little after the
        // call returned.
        QTRY_COMPARE(logger->runCutMessage(), english);
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        // Qt asks the translator installed last first, so German covers the English one from
        // initTestCase. The message is put together at each call, hence the same run can be read
        // in both languages.
        QCoreApplication::installTranslator(&catalogue);
        const QString inGerman = logger->runCutMessage();
        // Removed before the comparison, since a failed comparison leaves the test at once and the
        // tests after it expect English.
        QCoreApplication::removeTranslator(&catalogue);
        QFETCH(QString, german);
        QCOMPARE(inGerman, german);
        if (!stopped) logger->cancelMeasurement();
    }

    // A 1 s run whose readings come alternately a few milliseconds before and after its ticks:
    // a sample whose reading is still the one taken before waits for the next, and every sample
    // is stored, each with a reading made after the previous sample's.
    void readingsBesideTheTicksAreAllStored() {
        auto a = addSensor("a", smpb::CH_A_VEX);
        MethodBuilder builder;
        auto value = measuredValue("CHANNEL_1_VEX");
        // One second between samples leaves half a second for a late reading, which is far more
        // than the few milliseconds used here. 12 s in all make 12 samples.
        value.set_measuringinterval(1);
        value.set_totaltime(12);
        builder.value(value);
        load(builder);
        QCOMPARE(logger->measureInterval(), 1000);
        QSignalSpy late(logger.get(), &MeasurementLoggerController::sampleLoggedLate);
        logger->startMeasurement("a");
        for (int tick = 0; tick < 12; ++tick) {
            const double reading = 7.0 + tick / 100.0;
            if (tick % 2 == 0) {
                setReading(*a, reading);  // a few milliseconds before the tick
                QTest::qWait(3);
                QCOMPARE(logger->logSample(), reading);
            } else {
                // The reading from the even tick was already used, so the sample is put on hold
                // and the call itself returns NaN.
                QVERIFY(std::isnan(logger->logSample()));  // the tick finds the reading it took
                QTest::qWait(3);
                setReading(*a, reading);  // a few milliseconds after
                // The waiting sample is completed by the new reading without another logSample
                // call. 400 ms stay below the half second after which the sample would be given
                // up.
                QTRY_COMPARE_WITH_TIMEOUT(logger->measuredValues()[0].values.size(), tick + 1, 400);
                // One signal for each odd tick: 1 after tick 1, 2 after tick 3, 6 at the end. The
                // signal carries the value that the call could not return.
                QCOMPARE(late.count(), (tick + 1) / 2);
                QCOMPARE(late.last().at(0).toDouble(), reading);
            }
            QCOMPARE(logger->runCutMessage(), QString());
            // The ticks come from this loop and not from a timer, so the run need not last its
            // real 12 seconds.
            QTest::qWait(40);
        }
        logger->stopMeasurement("a", 12);
        QCOMPARE(int(calls.all().count("AppendLogRecord")), 12);
        QCOMPARE(logs.updates.back().status(), std::string("COMPLETED"));
        QCOMPARE(logs.updates.back().data().plannedsamples(), 12);
        QCOMPARE(logger->chartValues().size(), 12);
        QCOMPARE(logger->runCutMessage(), QString());
    }

    // A sample whose reading does not come within half the interval is left out; a run that ends
    // while its last sample waits does not count that sample.
    void aSampleWaitsHalfTheIntervalForItsReading() {
        auto a = addSensor("a", smpb::CH_A_VEX);
        MethodBuilder builder;
        auto value = measuredValue("CHANNEL_1_VEX");
        value.set_measuringinterval(1);
        builder.value(value);
        load(builder);
        logger->startMeasurement("a");
        QCOMPARE(logger->logSample(), 7.0);
        // Started before the call, so the measured time covers the whole wait of 500 ms. The lower
        // bound allows a timer that fires a little early, the upper one a slow machine, while
        // staying below the full interval.
        QElapsedTimer waited;
        waited.start();
        QVERIFY(std::isnan(logger->logSample()));
        QTRY_VERIFY_WITH_TIMEOUT(!logger->runCutMessage().isEmpty(), 1500);
        QVERIFY2(waited.elapsed() >= 480 && waited.elapsed() < 900, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(logger->measuredValues()[0].values.size() == 1);
        logger->cancelMeasurement();

        logger->startMeasurement("a");
        setReading(*a, 7.1);
        QCOMPARE(logger->logSample(), 7.1);
        QVERIFY(std::isnan(logger->logSample()));
        logger->stopMeasurement("a", 2);
        QCOMPARE(logs.updates.back().status(), std::string("COMPLETED"));
        // The second sample was still waiting when the run stopped. It counts neither as taken nor
        // as missing, so 1 is planned, 1 is stored and the run is complete.
        QCOMPARE(logs.updates.back().data().plannedsamples(), 1);
        QCOMPARE(logger->runCutMessage(), QString());

        // A reset while a sample waits: its reading, come late, is not taken.
        logger->startMeasurement("a");
        setReading(*a, 7.2);
        QCOMPARE(logger->logSample(), 7.2);
        QVERIFY(std::isnan(logger->logSample()));
        logger->resetController();
        setReading(*a, 7.3);
        // The reading comes and the 100 ms pass well within the half second, so a sample that was
        // still waiting would have taken 7.3. The series keeps its 7.2, as a reset drops the wait
        // but not the values.
        QTest::qWait(100);
        QCOMPARE(logger->measuredValues()[0].values, QVector<double>({7.2}));
        logger->cancelMeasurement();
    }

    void automaticExportOutcomes() {
        addSensor("a", smpb::CH_A_VEX);
        // An export path but no format: the export declines, no detail line.
        MethodBuilder noFormat;
        noFormat.value(measuredValue("CHANNEL_1_VEX")).exportTo("/media/usb", false, false, false, "Batch");
        load(noFormat);
        logger->startMeasurement("a");
        // Stopped without a sample, and the export is still asked for: it depends on the path in
        // the method, not on the number of samples.
        logger->stopMeasurement("a", 0);
        QCOMPARE(exporter->calls.at(0).at(2), QString("Batch"));
        QCOMPARE(logger->takeAutoExportError(), QString("The results could not be exported automatically."));

        // No export path: nothing asked, nothing reported.
        MethodBuilder noPath;
        noPath.value(measuredValue("CHANNEL_1_VEX"));
        load(noPath, "m-2");
        logger->startMeasurement("a");
        logger->stopMeasurement("a", 0);
        // Still the one call from the first run.
        QCOMPARE(exporter->calls.size(), 1);
        QCOMPARE(logger->takeAutoExportError(), QString());

        // A background failure brings its text; a later success clears what was left.
        QSignalSpy failed(logger.get(), &MeasurementLoggerController::autoExportFailed);
        // The signal is emitted outside a run, as an export that works in the background may
        // finish well after the stop.
        emit exporter->autoExportFinished({{"status", false}, {"errorMsg", "disk full"}});
        QCOMPARE(failed.count(), 1);
        emit exporter->autoExportFinished({{"status", true}});
        // The failure sent before was not taken yet. The success removes it, so the user is not
        // told of an export that has since worked.
        QCOMPARE(logger->takeAutoExportError(), QString());
        emit exporter->autoExportFinished({{"status", false}, {"errorMsg", "disk full"}});
        // The text of the export follows the general sentence on a line of its own; without such a
        // text the sentence stands alone, as in the first case.
        QCOMPARE(logger->takeAutoExportError(), QString("The results could not be exported automatically.\ndisk full"));
    }

    // A stored run's start and end values show the decimals the live screen gives their sensor
    // type, mode, unit and range.
    void shownValuesFollowTheLiveRule_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        // The decimals depend on the size of the value, so one run can show both forms: 1413
        // without a decimal and 150.25 with one, as "150.3".
        QTest::newRow("conductivity") << "Conductivity" << "Conductivity" << "\u00B5S/cm" << 1413.0 << 150.25 << "1413" << "150.3";
        QTest::newRow("conductivity, mS/cm") << "Conductivity" << "Conductivity" << "mS/cm" << 1.5 << 12.345 << "1.50" << "12.35";
        QTest::newRow("pH, decimals of its own") << "pH" << "pH" << "pH" << 7.0 << 4.01 << "7.000" << "4.010";
        // A sensor type that has no rule gets two decimals.
        QTest::newRow("unknown sensor") << "Other" << "Other" << "x" << 1.0 << 2.0 << "1.00" << "2.00";
    }
    void shownValuesFollowTheLiveRule() {
        QFETCH(QString, type);
        QFETCH(QString, mode);
        QFETCH(QString, unit);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        // The session is written straight into the fake, as no run is needed to read one back. It
        // has two records, which give the start and the end value.
        logs.stored.set_sessionuuid("s-1");
        auto* info = logs.stored.mutable_data()->add_sensors();
        info->set_measuredvaluenumber(1);
        info->set_sensortype(type.toStdString());
        info->set_measurementmode(mode.toStdString());
        info->set_unit(unit.toStdString());
        for (double value : {start, end}) {
            mlog::MeasurementLogRecord record;
            auto* entry = record.mutable_data()->add_values();
            entry->set_measuredvaluenumber(1);
            entry->set_value(value);
            logs.storedRecords.push_back(record);
        }
        // value() returns an empty variant for a missing key or index, so an answer without pages
        // fails in the comparisons below and does not crash.
        const QVariantMap page = logger->loadSessionResult("s-1").value("pages").toList().value(0).toMap();
        QCOMPARE(page.value("startText").toString(), startText);
        QCOMPARE(page.value("endText").toString(), endText);
        // The number itself is not rounded; rounding is left to the text.
        QCOMPARE(page.value("endValue").toDouble(), end);
    }

    void storedSessions() {
        auto sensorInfo = [](int number, const std::string& type) {
            mlog::MeasurementLogSensorInfo info;
            info.set_channel("CHANNEL_" + std::to_string(number) + "_VEX");
            info.set_measuredvaluenumber(number);
            info.set_parametertype(type);
            info.set_unit("pH");
            info.set_sensortype("pH");
            return info;
        };
        // Builds one record from triples of measured value number, value and temperature.
        auto recordOf = [](std::initializer_list<std::tuple<int, double, double>> entries) {
            mlog::MeasurementLogRecord record;
            for (const auto& [number, value, temperature] : entries) {
                auto* entry = record.mutable_data()->add_values();
                entry->set_measuredvaluenumber(number);
                entry->set_value(value);
                entry->set_temperature(temperature);
            }
            return record;
        };

        // No sensors listed, interval 0: valid, nothing to show, label step 15.
        logs.stored.set_sessionuuid("s-empty");
        QVariantMap answer = logger->loadSessionResult("s-empty");
        QCOMPARE(answer.value("valid").toBool(), true);
        QVERIFY(answer.value("pages").toList().isEmpty());
        QVERIFY(answer.value("chartValues").toList().isEmpty());
        QCOMPARE(answer.value("labelStepSeconds").toInt(), 15);
        QCOMPARE(answer.value("xAxisMaxValue").toDouble(), 0.0);

        // 40 values at 15 s without a total time: 10 minutes; measured value 2 logged nothing.
        logs.stored.set_sessionuuid("s-40");
        logs.stored.mutable_data()->set_measureintervalseconds(15);
        *logs.stored.mutable_data()->add_sensors() = sensorInfo(1, "pH");
        *logs.stored.mutable_data()->add_sensors() = sensorInfo(2, "mV");
        // Values run from 7 to 46 and temperatures from 20 to 59, so the first and last entries
        // are easy to tell apart. Measured value 2 is listed as a sensor but appears in no record.
        for (int i = 0; i < 40; ++i) logs.storedRecords.push_back(recordOf({{1, 7.0 + i, 20.0 + i}}));
        answer = logger->loadSessionResult("s-40");
        // 40 samples at 15 s are 600 s, so 10 minutes. This length is used only while the session
        // has no total time; with 30 minutes set below, the axis ends at 30.
        QCOMPARE(answer.value("xAxisMaxValue").toDouble(), 10.0);
        QCOMPARE(answer.value("labelStepSeconds").toInt(), 15);
        QCOMPARE(answer.value("chartValues").toList().size(), 40);
        const QVariantList pages = answer.value("pages").toList();
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].toMap().value("startValue").toDouble(), 7.0);
        QCOMPARE(pages[0].toMap().value("endValue").toDouble(), 46.0);
        QCOMPARE(pages[0].toMap().value("endTemperature").toDouble(), 59.0);
        QCOMPARE(pages[1].toMap().keys(), QStringList({"channel", "parameterType", "sensorType", "unit"}));
        logs.stored.mutable_data()->set_totaltimeminutes(30);
        QCOMPARE(logger->loadSessionResult("s-40").value("xAxisMaxValue").toDouble(), 30.0);

        // A complete run says nothing of a cut; one stored as incomplete says how many of the
        // samples it took it holds, in the interface's language.
        logs.stored.set_status("COMPLETED");
        // As many planned as stored, so there is nothing to report. With 43 planned and the status
        // INCOMPLETE, the same 40 records give the notice.
        logs.stored.mutable_data()->set_plannedsamples(40);
        QCOMPARE(logger->loadSessionResult("s-40").value("cutNotice").toString(), QString());
        logs.stored.set_status("INCOMPLETE");
        logs.stored.mutable_data()->set_plannedsamples(43);
        QCOMPARE(logger->loadSessionResult("s-40").value("cutNotice").toString(),
                 QString("This log was cut: it holds 40 of 43 samples."));
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const QString inGerman = logger->loadSessionResult("s-40").value("cutNotice").toString();
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(inGerman, QString("Diese Aufzeichnung wurde unterbrochen: Sie enthält 40 von 43 Messpunkten."));
        // A run stored before the session kept its samples, with a total time that reads as no
        // number or as more samples than there can be: the records it holds are the count.
        logs.stored.mutable_data()->set_plannedsamples(0);
        // None of these may be turned into a sample count: NaN and 1e300 have no integer to
        // convert to, and a negative total has no meaning as a length.
        for (double minutes : {std::nan(""), 1e300, -5.0}) {
            logs.stored.mutable_data()->set_totaltimeminutes(minutes);
            QCOMPARE(logger->loadSessionResult("s-40").value("cutNotice").toString(),
                     QString("This log was cut: it holds 40 of 40 samples."));
        }
        // Without a planned count, a usable total time gives it: 12 minutes are 720 s, divided by
        // 15 s are 48 samples.
        logs.stored.mutable_data()->set_totaltimeminutes(12);  // 48 at 15 s
        QCOMPARE(logger->loadSessionResult("s-40").value("cutNotice").toString(),
                 QString("This log was cut: it holds 40 of 48 samples."));

        // The charted samples' own times after the start, as the log's files give them; a gap
        // stays a gap, and one time that cannot be read leaves the chart on the interval grid.
        logs.stored.mutable_data()->set_startedatts("2026-03-01T10:00:00.000Z");
        for (int i = 0; i < 40; ++i) {
            // Sample i lies at 15 × (i + 1) s, and from i = 7 on everything comes 12 s later: 120
            // becomes 132 and 600 becomes 612. Sample 3 gets 250 ms more, so 60.25 shows that
            // fractions of a second are kept.
            const int seconds = 15 * (i + 1) + (i >= 7 ? 12 : 0);
            logs.storedRecords[i].set_recordedatts(
                QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC).addSecs(seconds).addMSecs(i == 3 ? 250 : 0)
                    .toString(Qt::ISODateWithMs).toStdString());
        }
        const QVariantList times = logger->loadSessionResult("s-40").value("sampleSeconds").toList();
        QCOMPARE(times.size(), 40);
        QCOMPARE(times[0].toDouble(), 15.0);
        QCOMPARE(times[3].toDouble(), 60.25);
        QCOMPARE(times[6].toDouble(), 105.0);
        QCOMPARE(times[7].toDouble(), 132.0);
        QCOMPARE(times[39].toDouble(), 612.0);
        // One bad time empties the whole list. Dropping just that entry would shift the later
        // times against the chart values.
        logs.storedRecords[5].set_recordedatts("not a time");
        QVERIFY(logger->loadSessionResult("s-40").value("sampleSeconds").toList().isEmpty());

        // Failures of either read.
        QCOMPARE(logger->loadSessionResult("unknown"), (QVariantMap{{"valid", false}}));
        // The fake still sends the 40 records along with the failed status, so the answer has to
        // follow the status and return none of them.
        logs.recordsOk = false;
        QCOMPARE(logger->loadSessionResult("s-40"), (QVariantMap{{"valid", false}}));
    }

    // The adapter's return value and the reply's status mean different things: false stands for a
    // call that could not be answered at all, here for want of a reply object, while a method that
    // is missing or of another kind returns true with the error in the status.
    void genericMethodAdapter() {
        korvane::tessaro::frontend::methodeditor::TessaroGenericMethodServiceClientDbAdapter adapter(
            korvane::utils::grpc::backendTarget());
        gm::GetGenericMethodRequest request;
        QVERIFY(!adapter.GetGenericMethod(request, nullptr));
        request.mutable_uniqueid()->set_uuid("absent");
        gm::GetGenericMethodResponse reply;
        QVERIFY(adapter.GetGenericMethod(request, &reply));
        QCOMPARE(reply.status().error().text(), std::string("Method not found: absent"));

        msp::MethodSetting other;
        other.mutable_header()->set_itemuuid("ph");
        // Valid JSON with a field the generic method does not know, as another kind of method
        // would have. It must be refused and not read as a generic method without modules.
        other.set_methodsetting("{\"buffers\": 3}");
        other.set_active(true);
        {
            // Written into the map directly, because put() accepts generic methods only. The lock
            // is needed as the handler reads the same map on a server thread.
            std::lock_guard<std::mutex> lock(methods.mutex);
            methods.methods["ph"] = other;
        }
        request.mutable_uniqueid()->set_uuid("ph");
        // The reply object is used again, and clearing it keeps the error of the previous call
        // from passing for this one's.
        reply.Clear();
        QVERIFY(adapter.GetGenericMethod(request, &reply));
        QVERIFY(!reply.status().successfull());
        QCOMPARE(reply.status().error().text(), std::string("Method is not a generic method: ph"));

        MethodBuilder builder;
        builder.value(measuredValue("CHANNEL_1_VEX"));
        methods.put("gen", builder.method, "Mine", "7");
        request.mutable_uniqueid()->set_uuid("gen");
        reply.Clear();
        QVERIFY(adapter.GetGenericMethod(request, &reply));
        QVERIFY(reply.status().successfull());
        // The builder sets no header in the method itself, so name and version can come only from
        // the record around the JSON.
        QCOMPARE(reply.methodsetting().header().name(), std::string("Mine"));
        QCOMPARE(reply.methodsetting().header().version(), std::string("7"));
        QCOMPARE(reply.methodsetting().methodmodules_size(), 1);
    }
};

// Runs the tests with a QCoreApplication and without a display, which is enough for the event loop
// that timers, signals and the waiting macros need. The moc include after it is required because
// classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(MeasurementLoggerTest)
#include "MeasurementLoggerTest.moc"
