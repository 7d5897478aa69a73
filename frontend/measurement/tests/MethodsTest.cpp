// The method side of the touch interface against fake backend services on one loopback server:
// the active method manager, the method list, the OUR/SOUR settings and measurement, the
// miscellaneous measuring settings, and the translation look-up log.
#include "calculation/ValueCurrency.h"
#include "frontend/app/Wiring.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/measurement/IActivitySource.h"
#include "frontend/measurement/MethodExecutionHost.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/measurement/MethodListModel.h"
#include "frontend/measurement/MiscSettingsManager.h"
#include "frontend/measurement/RidUridMeasurementController.h"
#include "frontend/measurement/RidUridMethodSettingController.h"
#include "frontend/measurement/MethodTypes.h"
#include "frontend/measurement/TessaroMethodExecutor.h"
#include "frontend/measurement/TessaroSessionManager.h"
#include "frontend/measurement/TranslationLookupLog.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SensorListService.h"
#include "korvane_measurement_service.grpc.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_methodsetting_service.grpc.pb.h"
#include "korvane_tessaro_applicationsettings_service.grpc.pb.h"

#include <google/protobuf/util/json_util.h>
#include <grpcpp/grpcpp.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <mutex>
#include <optional>
#include <tuple>

using grpc::ServerContext;
using grpc::Status;
using korvane::frontend::RidUridMeasurementController;
using korvane::frontend::RidUridMethodSettingController;
namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace ms = proto::korvane::ds::methodsetting;
namespace app = proto::korvane::ds::tessaro::appsettings;
namespace mpb = proto::korvane::ds::measurement;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace sensors = korvane::frontend::sensors;

namespace {

// What a fake service does with the next calls.
enum class Mode { Ok, Refused, Down };

// Separates the two ways a call can fail. Down ends the call with a gRPC error and leaves the
// reply status untouched. Refused is a completed call whose reply carries successfull false and
// the text "refused". Callers return this as their last step, after they have filled in their
// data.
Status outcome(Mode mode, status::RequestStatus* reply) {
    if (mode == Mode::Down) return Status(grpc::StatusCode::UNAVAILABLE, "down");
    reply->set_successfull(mode == Mode::Ok);
    if (mode == Mode::Refused) reply->mutable_error()->set_text("refused");
    return Status::OK;
}

// Every call lands in one log.
struct CallLog {
    // Handlers run on the server's own threads while the test thread reads the log, so each access
    // takes the lock.
    void add(const QString& call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls << call;
    }
    // Swapping hands over the entries and empties the log under one lock, so no call can slip in
    // between the reading and the clearing. Tests use it both to drop the calls of their setup and
    // to prove that a step sent nothing.
    QStringList take() {
        std::lock_guard<std::mutex> lock(mutex);
        QStringList result;
        result.swap(calls);
        return result;
    }
    // Matches by prefix because many entries carry an argument after a colon:
    // "UpdateActiveMethodSettings" also counts "UpdateActiveMethodSettings:free-2".
    int count(const QString& prefix) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const QString& call : calls) n += call.startsWith(prefix) ? 1 : 0;
        return n;
    }
    std::mutex mutex;
    QStringList calls;
};

// Keeps the method records in memory in the order they were added, and the list tests rely on that
// order for their row numbers. The handlers write to the shared log first and take this class's
// own lock afterwards, so the two locks are never held together.
class Methods final : public grpc::korvane::methodsetting::MethodSettingManagement::Service {
public:
    explicit Methods(CallLog& log) : log(log) {}
    Status GetAllMethodSettings(ServerContext*, const google::protobuf::Empty*, ms::MethodSettingListResponse* r) override {
        log.add("GetAllMethodSettings");
        std::lock_guard<std::mutex> lock(mutex);
        // The records go into the reply before the mode is applied. A Refused list therefore still
        // carries every record beside successfull false, and a client that skipped the status
        // check would show them.
        for (const auto& record : records) *r->add_methodsettings() = record;
        return outcome(listMode, r->mutable_status());
    }
    Status GetASpecificMethodSetting(ServerContext*, const common::UniqueID* id, common::GenericResponse* r) override {
        log.add("GetASpecificMethodSetting:" + QString::fromStdString(id->uuid()));
        std::lock_guard<std::mutex> lock(mutex);
        // Only Down is looked at here. An id that matches no record gives a completed call with an
        // empty data field and successfull left at its default of false.
        if (getMode == Mode::Down) return Status(grpc::StatusCode::UNAVAILABLE, "down");
        for (const auto& record : records) {
            if (record.header().itemuuid() != id->uuid()) continue;
            // The generic reply holds its payload as a protobuf Any, so the record is packed with
            // its type and the client has to unpack it as a MethodSetting.
            r->mutable_data()->PackFrom(record);
            r->mutable_status()->set_successfull(true);
        }
        return Status::OK;
    }
    Status UpdateMethodSetting(ServerContext*, const ms::MethodSetting* m, status::RequestStatus* r) override {
        log.add("UpdateMethodSetting:" + QString::fromStdString(m->header().name()));
        std::lock_guard<std::mutex> lock(mutex);
        updates.push_back(*m);
        // A canned answer wins over updateMode and returns before anything is stored. The record
        // stays active, so a test can try the same deletion twice.
        if (updateReply) {
            *r = *updateReply;
            return Status::OK;
        }
        // Only an accepted update changes the store, so after a refusal record() still returns the
        // previous state.
        if (updateMode == Mode::Ok) {
            for (auto& record : records) {
                if (record.header().itemuuid() != m->header().itemuuid()) continue;
                record = *m;
                // Stands in for the new version stamp a stored change receives: "a-v" becomes
                // "a-v+". A test can thus tell the version before a save from the one after it.
                record.mutable_header()->set_itemversionuuid(record.header().itemversionuuid() + "+");
                // The leading "0" lets an empty version be parsed: "" is read as 0 and becomes
                // "1", while "1" is read as "01" and becomes "2".
                record.mutable_header()->set_version(std::to_string(std::stoi("0" + record.header().version()) + 1));
            }
        }
        return outcome(updateMode, r);
    }
    Status CreateMethodSettings(ServerContext*, const ms::MethodSetting* m, status::RequestStatus* r) override {
        log.add("CreateMethodSettings:" + QString::fromStdString(m->header().name()));
        std::lock_guard<std::mutex> lock(mutex);
        if (createMode == Mode::Ok) {
            ms::MethodSetting record = *m;
            // The id is built from the name so that a test can find the new record without reading
            // the list: a copy called "tank 3" is stored as "new-tank 3". The version stays as the
            // client sent it.
            record.mutable_header()->set_itemuuid("new-" + m->header().name());
            record.set_active(true);
            records.push_back(record);
        }
        return outcome(createMode, r);
    }
    // Puts a record straight into the store, without a log entry and without telling any model.
    // The version uuid is the id plus "-v" and the version starts at "1"; the save test relies on
    // both.
    void add(const std::string& id, const std::string& name, const std::string& payload, bool predefined,
             bool active = true) {
        std::lock_guard<std::mutex> lock(mutex);
        ms::MethodSetting record;
        record.mutable_header()->set_itemuuid(id);
        record.mutable_header()->set_itemversionuuid(id + "-v");
        record.mutable_header()->set_name(name);
        record.mutable_header()->set_version("1");
        record.set_methodsetting(payload);
        record.set_predefined(predefined);
        record.set_active(active);
        records.push_back(record);
    }
    // Returns a copy made under the lock, so the caller can inspect it while the server goes on.
    // An unknown id gives an empty record, which shows up as a failed field check and not as a
    // crash.
    ms::MethodSetting record(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& r : records)
            if (r.header().itemuuid() == id) return r;
        return {};
    }
    // The service objects stay registered with one server for the whole run, so they are emptied
    // between tests and not built anew.
    void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        records.clear();
        updates.clear();
        listMode = updateMode = createMode = getMode = Mode::Ok;
        updateReply.reset();
    }
    CallLog& log;
    std::mutex mutex;
    std::vector<ms::MethodSetting> records;
    std::vector<ms::MethodSetting> updates;
    // One mode for each kind of call lets a test fail a single step while the others go on
    // working, such as a refused create after a list that answered. A mode stays in force until it
    // is changed or reset() runs.
    Mode listMode = Mode::Ok, updateMode = Mode::Ok, createMode = Mode::Ok, getMode = Mode::Ok;
    std::optional<status::RequestStatus> updateReply;  // the answer of every update while set
};

// Holds one active-method record and one miscellaneous record. readMode governs both reads and
// writeMode both updates, so a test can let a write fail while the read-back would still work.
class Settings final : public grpc::korvane::tessaro::applicationsettings::TessaroApplicationSettingsManagement::Service {
public:
    explicit Settings(CallLog& log) : log(log) {}
    Status GetActiveMethodSettings(ServerContext*, const google::protobuf::Empty*, app::ActiveMethodSettingsResponse* r) override {
        log.add("GetActiveMethodSettings");
        std::lock_guard<std::mutex> lock(mutex);
        *r->mutable_activemethodsettings() = active;
        // The stored values are already in the reply when the mode is applied, so a Refused read
        // carries real data that the client must ignore.
        return outcome(readMode, r->mutable_status());
    }
    Status UpdateActiveMethodSettings(ServerContext*, const app::ActiveMethodSettings* m, status::RequestStatus* r) override {
        log.add("UpdateActiveMethodSettings:" + QString::fromStdString(m->active_method_uuid()));
        std::lock_guard<std::mutex> lock(mutex);
        // A refused write leaves the old record in place, so a later read returns what was stored
        // before.
        if (writeMode == Mode::Ok) active = *m;
        return outcome(writeMode, r);
    }
    Status GetMiscSettings(ServerContext*, const google::protobuf::Empty*, app::MiscSettingsResponse* r) override {
        log.add("GetMiscSettings");
        std::lock_guard<std::mutex> lock(mutex);
        *r->mutable_misc_settings() = misc;
        return outcome(readMode, r->mutable_status());
    }
    Status UpdateMiscSettings(ServerContext*, const app::MiscSettings* m, status::RequestStatus* r) override {
        log.add("UpdateMiscSettings");
        std::lock_guard<std::mutex> lock(mutex);
        if (writeMode == Mode::Ok) misc = *m;
        return outcome(writeMode, r);
    }
    // Sets the state a session finds when it is constructed. It has to run before the session is
    // created, because tests check the session's method right after construction without another
    // read.
    void setActive(const std::string& key, const std::string& uuid) {
        std::lock_guard<std::mutex> lock(mutex);
        active.set_active_method(key);
        active.set_active_method_uuid(uuid);
    }
    CallLog& log;
    std::mutex mutex;
    app::ActiveMethodSettings active;
    app::MiscSettings misc;
    Mode readMode = Mode::Ok, writeMode = Mode::Ok;
};

class Results final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    explicit Results(CallLog& log) : log(log) {}
    Status AddNewMeasurementResult(ServerContext*, const mpb::AddMeasurementResults* m, mpb::MeasurementResultsResponse* r) override {
        log.add("AddNewMeasurementResult");
        std::lock_guard<std::mutex> lock(mutex);
        // The record is kept whatever the mode is, so a test can look at what was sent in a run
        // the service refused.
        stored.push_back(m->measurementresults());
        return outcome(mode, r->mutable_status());
    }
    CallLog& log;
    std::mutex mutex;
    std::vector<mpb::MeasurementResults> stored;
    Mode mode = Mode::Ok;
};

class Measurement final : public grpc::korvane::measurement::MeasurementService::Service {
public:
    explicit Measurement(CallLog& log) : log(log) {}
    Status SetCalculationDefaultValues(ServerContext*, const proto::korvane::ds::measurement::vex::CalculationDefaultValues* m,
                                       status::RequestStatus* r) override {
        // The number is formatted in its shortest form, so 25.0 is logged as
        // "SetCalculationDefaultValues:25". The suffix shows which temperature was sent.
        log.add(QString("SetCalculationDefaultValues:%1").arg(m->temperature_in_celsius()));
        r->set_successfull(true);
        return Status::OK;
    }
    CallLog& log;
};

// Unlike the fakes above this is no gRPC service: it is handed to the objects under test as a
// client. Its calls do not appear in the shared log, and tests read entries instead.
class FakeAudit final : public IAuditTrailManagementServiceClient {
public:
    bool LogAuditTrail(const proto::korvane::ds::audittrail::AuditTrail& entry, status::RequestStatus* r) override {
        entries.push_back(entry);
        r->set_successfull(true);
        return true;
    }
    bool GetFilterAuditTrails(const proto::korvane::ds::audittrail::AuditTrailFilters&,
                              proto::korvane::ds::audittrail::UniqueAuditTrailListResponse*) override {
        return false;
    }
    bool GetASpecificAuditTrail(const common::UniqueID&, proto::korvane::ds::audittrail::AuditTrailResponse*) override {
        return false;
    }
    std::vector<proto::korvane::ds::audittrail::AuditTrail> entries;
};

// An activity the test starts and ends.
class Activity final : public korvane::sensor::IActivitySource {
public:
    bool activityRunning() const override { return running; }
    QString activityName() const override { return "ridUrid"; }
    void stopActivity() override {}
    // The flag is set before the signal goes out, so a slot that asks activityRunning() sees the
    // new value. The signal is sent even if the value did not change.
    void set(bool value) {
        running = value;
        emit activityRunningChanged();
    }
    bool running = false;
};

const char* const kOurSourId = "our-sour";
// The fixture records have no field for a method's type, so it can show only in the name or in
// this payload. The list tests expect "GENERIC" for records with this text, whatever they are
// called.
const char* const kGenericPayload = R"({"productType":"tessaro","methodModules":[{}]})";

// Builds the payload of an OUR/SOUR method. The arguments are the four values the tests vary;
// times and DO limits are fixed and differ from those in options(), so a saved change can be told
// from the original.
std::string ridUridJson(const std::string& type, int dilution, double solids, const std::string& correction) {
    ms::RidUridMethodSetting setting;
    setting.set_method_type(type);
    setting.set_dilution_factor(dilution);
    setting.set_min_time(1);
    setting.set_max_time(15);
    setting.set_min_beginning_do(5.0);
    setting.set_min_ending_do(2.0);
    setting.set_solid_weight(solids);
    setting.set_temp_correction(correction);
    std::string json;
    // The default print options write lowerCamelCase keys such as methodType. Payloads made here
    // therefore use the other spelling than the method_type form that the models write on saving,
    // and loading has to accept both.
    google::protobuf::util::MessageToJsonString(setting, &json);
    return json;
}

// Settings as the interface hands them over. Numbers and texts are mixed on purpose ("10",
// "2.25"), so the receiver has to convert them. In the copy test type 0 is stored as "OUR" and 1
// as "SOUR", and correction 0 as "OFF".
QVariantMap options(int type, int dilution, double solids, int correction) {
    return {{"type", type},           {"dilution_factor", dilution}, {"min_time", 5},
            {"max_time", "10"},       {"min_beginning_do", 6.5},     {"min_ending_do", "2.25"},
            {"solid_weight", solids}, {"temp_correction", correction}};
}

}  // namespace

// Qt Test runs the private slots as tests and calls init() before each of them and before each
// data row. The server and the fake services live for the whole class, while the audit fake and
// the user controller are renewed every time.
class MethodsTest : public QObject {
    Q_OBJECT

    CallLog log;
    // The services keep a reference to log, so log has to stay declared above them: members are
    // built in declaration order and destroyed in reverse.
    Methods methods{log};
    Settings settings{log};
    Results results{log};
    Measurement measurement{log};
    // The server holds plain pointers to the registered services. Being declared after them, it is
    // destroyed before they are.
    std::unique_ptr<grpc::Server> server;
    std::shared_ptr<FakeAudit> audit;
    // Models and controllers receive this as a raw pointer. They are locals of the test functions,
    // so they are gone before init() replaces the object.
    std::unique_ptr<UserMangementController> users;
    // A member and not a local, because the application keeps only a pointer to an installed
    // translator and this one has to serve all tests.
    QTranslator english;

    // The order fixes the list rows: free 0, lyr 1, OUR/SOUR 2, data logger 3. A method added
    // afterwards is row 4, and tests address rows by these numbers.
    void predefined() {
        methods.add("free", "Free_Measurement", "", true);
        methods.add("lyr", "LYR_Check", "", true);
        methods.add(kOurSourId, "OUR_SOUR", ridUridJson("OUR", 1, 1.0, "20"), true);
        methods.add("logger", "Data Logger", kGenericPayload, true);
    }

    // Builds a connected oxygen sensor in DO mode and adds it to the list last, when it is
    // complete. The shared pointer is returned so that the test can change the readings of the
    // same sensor that the controller finds by the id "o2-1".
    std::shared_ptr<SensorAdapter> oxygenSensor(sensors::SensorListController& list, double value, double temperature) {
        auto sensor = std::make_shared<SensorAdapter>();
        smpb::MeasureInfo info;
        info.mutable_sensor_info()->set_unique_id("o2-1");
        info.mutable_sensor_info()->set_type("LYR_Oxygen");
        info.mutable_sensor_info()->set_serial_no("SN-O2");
        info.set_slot("A");
        info.set_channel_type(smpb::CHANNEL_TYPE(1));
        sensor->updateMeasureInfo(info);
        setReading(*sensor, value, temperature);
        sensor->setCurrentSensorMode("DO concentration");
        sensor->setSensorConnected(true);
        list.connectedSensorModel()->addOrUpdateSensor(sensor);
        return sensor;
    }
    // Replaces the DO and temperature values together but does not touch the time of the reading.
    // A test that wants the values to count as a new reading has to call updateReadTime() as well.
    static void setReading(SensorAdapter& sensor, double value, double temperature) {
        SensorAdapter::Parameters parameters;
        for (const auto& [name, mode, unit, reading] :
             {std::tuple<const char*, const char*, const char*, double>{"Oxygen", "DO concentration", "mg/l", value},
              {"Temperature", "Temperature", "\u00B0C", temperature}}) {
            auto* parameter = parameters.Add();
            parameter->set_parameter_name(name);
            auto* entry = parameter->add_parameter_modes();
            entry->set_mode_name(mode);
            entry->set_mode_unit(unit);
            entry->set_value(reading);
        }
        sensor.updateParameters(parameters);
    }

private slots:
    void initTestCase() {
        grpc::ServerBuilder builder;
        int port = 0;
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The number
        // is filled in by BuildAndStart(), and a port still at 0 afterwards means the server did
        // not start.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        for (grpc::Service* service : std::initializer_list<grpc::Service*>{&methods, &settings, &results, &measurement})
            builder.RegisterService(service);
        server = builder.BuildAndStart();
        QVERIFY(port > 0);
        // Tells the code under test where to connect. It has to happen before a test constructs a
        // session, model or controller that makes calls.
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
        // The expected texts are English, so the catalogue must be in place before any test. A
        // failure in initTestCase() makes Qt Test skip all test functions.
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }
    // Brings the shared fakes back to a known state, since a failed check leaves a test at once
    // and its modes would otherwise reach the next one. The log is emptied last.
    void init() {
        methods.reset();
        settings.readMode = settings.writeMode = Mode::Ok;
        settings.active.Clear();
        settings.misc.Clear();
        results.mode = Mode::Ok;
        results.stored.clear();
        audit = std::make_shared<FakeAudit>();
        users = std::make_unique<UserMangementController>(nullptr, nullptr, nullptr, nullptr);
        log.take();
    }
    // A deadline of now cancels calls still pending, so the end of the run does not wait for them.
    void cleanupTestCase() { server->Shutdown(std::chrono::system_clock::now()); }

    // --- active method manager ---

    void sessionNamesByFamily_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("shown");
        // Names the one family property that must be true while the other three are false.
        // "logger-own" counts as a logger because the check looks only at the start of the text.
        QTest::addColumn<QString>("flags");
        QTest::newRow("predefined OUR/SOUR") << "OUR_SOUR" << kOurSourId << "OUR and SOUR" << "ridUrid";
        QTest::newRow("a copy keeps its name") << "OUR_SOUR" << "copy" << "Tank 3" << "ridUrid";
        QTest::newRow("free measurement") << "Free_Measurement" << "free" << "Free Measurement" << "free";
        QTest::newRow("LYR check") << "LYR_Check" << "lyr" << "LYR Check" << "lyr";
        QTest::newRow("predefined data logger") << "GENERIC" << "logger" << "Data Logger" << "logger";
        QTest::newRow("a user's data logger") << "GENERIC" << "userlogger" << "Data Logger" << "logger-own";
        // An empty key and an unknown one both fall into the OUR/SOUR family, while the shown name
        // still comes from the record the uuid points to.
        QTest::newRow("empty key") << "" << "copy" << "Tank 3" << "ridUrid";
        QTest::newRow("unknown key") << "Titration" << "copy" << "Tank 3" << "ridUrid";
    }
    void sessionNamesByFamily() {
        QFETCH(QString, key);
        QFETCH(QString, uuid);
        QFETCH(QString, shown);
        QFETCH(QString, flags);
        predefined();
        methods.add("copy", "Tank 3", ridUridJson("SOUR", 1, 1.0, "20"), false);
        methods.add("userlogger", "Data Logger", kGenericPayload, false);
        settings.setActive(key.toStdString(), uuid.toStdString());
        // No read is requested after this line, so the checks below also prove that the
        // constructor fetches the active method by itself.
        TessaroSessionManager session(nullptr, users.get(), audit);
        QCOMPARE(session.activeMethod(), key);
        QCOMPARE(session.activeMethodUuid(), uuid);
        QCOMPARE(session.activeMethodDisplayName(), shown);
        QCOMPARE(session.isRidUridMethod(), flags == "ridUrid");
        QCOMPARE(session.isFreeMeasurementMethod(), flags == "free");
        QCOMPARE(session.isLyrCheckMethod(), flags == "lyr");
        QCOMPARE(session.isMeasurementLoggerMethod(), flags.startsWith("logger"));
        // The shown name follows a language switch; a user's own name stays.
        session.onLanguageChanged();
        QCOMPARE(session.activeMethodDisplayName(), shown);
    }

    // Checks three rules together: an applied read signals every property, a failed read or write
    // changes and signals nothing, and a stored change takes effect only after the service has
    // accepted it.
    void sessionSignalsEveryApplyAndKeepsStateOnFailure() {
        predefined();
        settings.setActive("Free_Measurement", "free");
        TessaroSessionManager session(nullptr, users.get(), audit);
        QStringList order;
        const QMetaObject* meta = session.metaObject();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char* name : {"activeMethodChanged()", "activeMethodUuidChanged()", "activeMethodDisplayNameChanged()",
                                 "isLyrCheckMethodChanged()", "isFreeMeasurementMethodChanged()",
                                 "isRidUridMethodChanged()", "isMeasurementLoggerMethodChanged()"}) {
            // A spy on a signal that does not exist would merely stay at zero and let the "nothing
            // emitted" checks pass, so each name is verified first.
            QVERIFY(meta->indexOfSignal(name) >= 0);
            // "2" is the code the SIGNAL() macro puts in front of a signature. Adding it by hand
            // allows the names to come from a list.
            spies.push_back(std::make_unique<QSignalSpy>(&session, QByteArray("2") + name));
        }
        // The constructor has already read the same method, so nothing differs here, and still
        // each signal must come exactly once. Listeners can count on a signal for every apply and
        // not only for a change.
        QVERIFY(session.fetchBackendData());
        for (const auto& spy : spies) QCOMPARE(spy->count(), 1);

        // A failed read leaves everything as it was.
        settings.readMode = Mode::Refused;
        QVERIFY(!session.fetchBackendData());
        settings.readMode = Mode::Down;
        QVERIFY(!session.fetchBackendData());
        for (const auto& spy : spies) QCOMPARE(spy->count(), 1);
        QCOMPARE(session.activeMethod(), QString("Free_Measurement"));

        // A refused update is silent.
        settings.readMode = Mode::Ok;
        settings.writeMode = Mode::Refused;
        session.setActiveMethodAndUpdateSettings("OUR_SOUR", kOurSourId, "OUR_SOUR");
        QCOMPARE(session.activeMethodUuid(), QString("free"));
        for (const auto& spy : spies) QCOMPARE(spy->count(), 1);

        // A stored change is read back and applied with the given name.
        settings.writeMode = Mode::Ok;
        users->setEnabled(false);
        session.setActiveMethodAndUpdateSettings("OUR_SOUR", kOurSourId, "OUR_SOUR");
        QCOMPARE(session.activeMethodUuid(), QString(kOurSourId));
        // The name passed in was the raw "OUR_SOUR", so the session must have turned it into the
        // text for display.
        QCOMPARE(session.activeMethodDisplayName(), QString("OUR and SOUR"));
        QCOMPARE(QString::fromStdString(settings.active.header().createdbyuseruuid()), users->currentUserUuid());
    }

    void defaultMethodWritesEveryFreeMeasurement() {
        predefined();
        // A second record of the same name makes the rule visible: the default goes to every free
        // measurement in list order, and the last one written stays active. Here that is "free"
        // first, then "free-2".
        methods.add("free-2", "Free_Measurement", "", true);
        settings.setActive("OUR_SOUR", kOurSourId);
        TessaroSessionManager session(nullptr, users.get(), audit);
        // Drops the calls made while the session was constructed, so the log holds only those of
        // setDefaultActiveMethod().
        log.take();
        session.setDefaultActiveMethod();
        QCOMPARE(log.count("UpdateActiveMethodSettings"), 2);
        QCOMPARE(session.activeMethodUuid(), QString("free-2"));
        QVERIFY(session.isFreeMeasurementMethod());
    }

    void hostFollowsTheActiveMethodOnceTheActivityEnds() {
        predefined();
        settings.setActive("Free_Measurement", "free");
        TessaroSessionManager session(nullptr, users.get(), audit);
        korvane::sensor::MethodExecutionHost host(nullptr, 3600 * 1000);
        Activity activity;
        host.addActivitySource(&activity);
        korvane::frontend::app::wiring::coupleActiveMethod(session, host);
        // Nothing has changed since the coupling, so coupling itself must hand the session's
        // present method to the host.
        QCOMPARE(host.activeKind(), int(korvane::sensor::MethodExecutionHost::FreeMeasurement));
        QCOMPARE(host.activeMethodUuid(), QString("free"));

        // While an activity runs, the session moves to the new method at once but the host stays
        // with "free". The end of the activity is what lets the host catch up, without another
        // call on the session.
        activity.set(true);
        session.setActiveMethodAndUpdateSettings("OUR_SOUR", kOurSourId, "OUR_SOUR");
        QCOMPARE(session.activeMethodUuid(), QString(kOurSourId));
        QCOMPARE(host.activeMethodUuid(), QString("free"));
        activity.set(false);
        QCOMPARE(host.activeMethodUuid(), QString(kOurSourId));
        QCOMPARE(host.activeKind(), int(korvane::sensor::MethodExecutionHost::RidUrid));

        // Any key outside the table is an OUR/SOUR method; "GENERIC" the logger.
        session.setActiveMethodAndUpdateSettings("GENERIC", "logger", "Data Logger");
        QCOMPARE(host.activeKind(), int(korvane::sensor::MethodExecutionHost::MeasurementLogger));
        // No record with the id "copy" exists in this test, so the kind must follow from the key
        // alone.
        session.setActiveMethodAndUpdateSettings("", "copy", "");
        QCOMPARE(host.activeKind(), int(korvane::sensor::MethodExecutionHost::RidUrid));
    }

    // Started while the backend is down the active method is not known: the host has no executor
    // (the start tile opens nothing), the method alone is read again until the backend answers,
    // and then the host serves that method; the log-in stays as it was.
    void activeMethodUnknownUntilTheBackendAnswers() {
        using Host = korvane::sensor::MethodExecutionHost;
        predefined();
        settings.setActive("LYR_Check", "lyr");
        // Set before the session is constructed, so that its very first read fails.
        settings.readMode = Mode::Down;
        TessaroSessionManager session(nullptr, users.get(), audit);
        Host host(nullptr, 3600 * 1000);
        korvane::tessaro::frontend::TessaroMethodExecutor lyr(Host::LyrCheck, "lyrCheck", nullptr, {});
        korvane::tessaro::frontend::TessaroMethodExecutor ourSour(Host::RidUrid, "ridUrid", nullptr, {});
        // Both executors are registered before the coupling. The missing active executor below is
        // therefore due to the unknown method and not to an empty host.
        host.registerExecutor(&lyr);
        host.registerExecutor(&ourSour);
        korvane::frontend::app::wiring::coupleActiveMethod(session, host);
        QVERIFY(!session.activeMethodKnown());
        QCOMPARE(host.activeKind(), int(Host::Unspecified));
        QCOMPARE(host.activeExecutorObject(), nullptr);
        QVERIFY(!host.start());
        // An empty key normally counts as OUR/SOUR, so this is the executor that would open if
        // "not known" were mistaken for an empty key. Its count must stay at 0 to the end.
        QSignalSpy opened(&ourSour, SIGNAL(runRequested(QString)));

        session.setLogedIn(true);
        QSignalSpy known(&session, &TessaroSessionManager::activeMethodKnownChanged);
        // Waiting one retry interval plus half a second leaves room for at least one retry. With
        // the constructor's own read that makes the two or more calls checked below.
        QTest::qWait(TessaroSessionManager::kUnknownRetryMs + 500);
        QVERIFY(!session.activeMethodKnown());  // still down: tried again, still not known
        QVERIFY(log.count("GetActiveMethodSettings") >= 2);
        settings.readMode = Mode::Ok;
        // Returns as soon as the signal comes; the interval plus two seconds is only the upper
        // limit for the next retry.
        QVERIFY(known.wait(TessaroSessionManager::kUnknownRetryMs + 2000));
        QVERIFY(session.activeMethodKnown());
        QVERIFY(session.logedIn());
        QCOMPARE(host.activeKind(), int(Host::LyrCheck));
        QCOMPARE(host.activeMethodUuid(), QString("lyr"));
        QSignalSpy lyrOpened(&lyr, SIGNAL(runRequested(QString)));
        QVERIFY(host.start());
        QCOMPARE(lyrOpened.count(), 1);
        QCOMPARE(opened.count(), 0);

        // Known once, a later failed read keeps it; nothing is read again by itself.
        settings.readMode = Mode::Down;
        QVERIFY(!session.readActiveMethod());
        // Removes the failed read made by the line above, so that any call found after the wait
        // would have come from a retry that should not be running.
        log.take();
        QTest::qWait(TessaroSessionManager::kUnknownRetryMs + 500);
        QCOMPARE(log.count("GetActiveMethodSettings"), 0);
        QVERIFY(session.activeMethodKnown());
        QCOMPARE(host.activeKind(), int(Host::LyrCheck));
    }

    // The start tile, the method list and the history name the predefined methods and the
    // instrument's own result names in the current language, whatever language they were chosen in.
    void predefinedNamesFollowTheLanguage() {
        predefined();
        methods.add("copy", "Tank 3", ridUridJson("SOUR", 1, 1.0, "20"), false);
        settings.setActive("Free_Measurement", "free");
        TessaroSessionManager session(nullptr, users.get(), audit);
        MethodListModel list(users.get());
        session.setActiveMethodAndUpdateSettings("OUR_SOUR", kOurSourId, "OUR and SOUR");
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        // The translator installed last is asked first, so German covers the English catalogue
        // without removing it. Removing German later brings English back.
        QCoreApplication::installTranslator(&german);
        session.onLanguageChanged();
        QCOMPARE(session.activeMethodDisplayName(), QString("OUR und SOUR"));
        // No call is made on the list after the switch, so its row has to come out in German when
        // it is simply read. Role 259 is the shown name; row 2 is the predefined OUR/SOUR method
        // and row 4 the user's copy.
        QCOMPARE(list.data(list.index(2), 259).toString(), QString("OUR und SOUR"));
        QCOMPARE(list.data(list.index(4), 259).toString(), QString("Tank 3"));
        // The name is handed over in German, and after the return to English the session must show
        // "Data Logger". The shown name may thus not simply repeat the text passed in.
        session.setActiveMethodAndUpdateSettings("GENERIC", "logger", "Datenlogger");
        QCOMPARE(session.activeMethodDisplayName(), QString("Datenlogger"));
        namespace methods = korvane::frontend::methods;
        // Names as results carry them, beside their German texts. The spelling and case on the
        // left are the keys of the look-up; "Tank 3" is a user's own name and has to pass through
        // unchanged.
        const std::pair<const char*, const char*> stored[] = {
            {"Data Logger", "Datenlogger"},          {"general measurement", "Allgemeine Messung"},
            {"pH Calibration", "pH-Kalibrierung"},   {"Cond Calibration", "Leitfähigkeitskalibrierung"},
            {"O2 Calibration", "O2-Kalibrierung"},   {"Our and Sour", "OUR und SOUR"},
            {"Measurement Logger", "Messwertlogger"}, {"Tank 3", "Tank 3"},
        };
        for (const auto& [name, german] : stored)
            QCOMPARE(methods::shownMethodName(QString::fromUtf8(name)), QString::fromUtf8(german));
        QCoreApplication::removeTranslator(&german);
        session.onLanguageChanged();
        QCOMPARE(session.activeMethodDisplayName(), QString("Data Logger"));
        // English goes through the look-up too: the stored "general measurement" is shown with a
        // capital letter.
        QCOMPARE(methods::shownMethodName("general measurement"), QString("General measurement"));
    }

    // --- method list ---

    void listShowsActiveMethodsWithTheirRoles() {
        predefined();
        methods.add("copy", "Tank 3", ridUridJson("SOUR", 1, 1.0, "20"), false);
        // Stored as inactive, so seven records give six rows.
        methods.add("gone", "Old", ridUridJson("OUR", 1, 1.0, "20"), false, false);
        methods.add("generic", "My logger", kGenericPayload, false);
        MethodListModel model(users.get());
        QCOMPARE(model.rowCount(), 6);
        // Role numbers start at 257, one above Qt::UserRole, which is 256. The names are what QML
        // uses, so a changed name would break the pages without a compile error.
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles.value(257), QByteArray("methodUuid"));
        QCOMPARE(roles.value(263), QByteArray("isPredefined"));
        struct Row { const char* uuid; const char* type; const char* shown; bool editable; bool predefined; };
        const Row expected[] = {
            {"free", "Free_Measurement", "Free Measurement", false, true},
            {"lyr", "LYR_Check", "LYR Check", false, true},
            {kOurSourId, "OUR_SOUR", "OUR and SOUR", true, true},
            {"logger", "GENERIC", "Data Logger", true, true},
            {"copy", "OUR_SOUR", "Tank 3", true, false},
            {"generic", "GENERIC", "My logger", true, false},
        };
        // Predefined and editable are separate properties: the free measurement and the LYR check
        // cannot be edited, while the predefined OUR/SOUR method and data logger can. The icon has
        // to follow editable, not predefined.
        for (int row = 0; row < 6; ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(model.data(index, 257).toString(), QString(expected[row].uuid));
            QCOMPARE(model.data(index, 258).toString(), QString(expected[row].type));
            QCOMPARE(model.data(index, 259).toString(), QString(expected[row].shown));
            QCOMPARE(model.data(index, 262).toBool(), expected[row].editable);
            QCOMPARE(model.data(index, 263).toBool(), expected[row].predefined);
            QCOMPARE(model.data(index, 260).toString().endsWith(expected[row].editable ? "edit.svg" : "info.svg"), true);
        }
        // A row past the end and a role the model does not know must both give an invalid value.
        QVERIFY(!model.data(model.index(6), 257).isValid());
        QVERIFY(!model.data(model.index(0), 300).isValid());

        // The refused reply still contains all records, so an empty list shows that the model
        // looks at the status and does not keep its old rows either.
        methods.listMode = Mode::Refused;
        model.reloadMethods();
        QCOMPARE(model.rowCount(), 0);
    }

    // A method another client or an import stores after the first read is listed when the method
    // page reads the list on opening, and when the acting user changes (log-in, log-out).
    void methodsMadeElsewhereAreListedOnTheNextRead() {
        predefined();
        MethodListModel model(users.get());
        const int first = model.rowCount();
        methods.add("elsewhere", "Made elsewhere", ridUridJson("SOUR", 1, 1.0, "20"), false);
        // The model holds what it read last, so a record added behind its back stays unseen until
        // a new read.
        QCOMPARE(model.rowCount(), first);
        // Called by name, as QML does. The return value is false if the method were no longer
        // invokable, which a direct C++ call would not reveal.
        QVERIFY(QMetaObject::invokeMethod(&model, "refreshMethodList"));
        QCOMPARE(model.rowCount(), first + 1);
        QCOMPARE(model.data(model.index(first), 259).toString(), QString("Made elsewhere"));

        methods.add("imported", "Imported", kGenericPayload, false);
        // The signal is sent by hand without a real log-in: the change notice alone must make the
        // list read again.
        emit users->currentUserUuidChanged();
        QCOMPARE(model.rowCount(), first + 2);
        QCOMPARE(model.data(model.index(first + 1), 257).toString(), QString("imported"));
    }

    void deleteRefusesPredefinedAndUnknownAndSoftDeletes() {
        predefined();
        methods.add("copy", "Tank 3", ridUridJson("SOUR", 1, 1.0, "20"), false);
        MethodListModel model(users.get());
        log.take();
        QVariantMap answer = model.deleteMethod("nope");
        QCOMPARE(answer.value("status").toBool(), false);
        QCOMPARE(answer.value("extendedStatus").toString(), QString("Method Setting not found!"));
        answer = model.deleteMethod(kOurSourId);
        QCOMPARE(answer.value("extendedStatus").toString(), QString("Failed to delete method setting"));
        // Both refusals must be decided from the rows the model already holds, before any call
        // goes out. The constructor's read was dropped from the log above.
        QCOMPARE(log.take(), QStringList{});

        methods.updateMode = Mode::Refused;
        answer = model.deleteMethod("copy");
        QCOMPARE(answer.value("status").toBool(), false);
        // The first line is the model's own text, the second the reason the service gave.
        QCOMPARE(answer.value("extendedStatus").toString(), QString("Failed to delete method setting\nrefused"));
        QCOMPARE(model.rowCount(), 5);

        methods.updateMode = Mode::Ok;
        // A successful deletion must take out one row and not reset the model, so that attached
        // views drop a single entry and do not rebuild everything.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        answer = model.deleteMethod("copy");
        QCOMPARE(answer.value("status").toBool(), true);
        QVERIFY(!answer.contains("extendedStatus"));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
        // The record is still in the store after the deletion. It was updated to inactive with the
        // acting user as editor, which is also what allows a deleted name to be revived later.
        const ms::MethodSetting stored = methods.record("copy");
        QCOMPARE(stored.active(), false);
        QCOMPARE(QString::fromStdString(stored.header().editedbyuseruuid()), users->currentUserUuid());
    }

    // A refused deletion keeps the row and says why on a line of its own, in the interface's language.
    void refusedDeleteSaysWhy_data() {
        QTest::addColumn<QByteArray>("reply");  // a serialised reply status; empty: the backend is down
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // The replies leave successfull at its default of false, so setting an error is enough to
        // make a refusal. They are serialised because a test table stores Qt types more easily
        // than protobuf messages.
        status::RequestStatus name;
        name.mutable_error()->set_text("Text field \"header.name\" is longer than 2000 bytes");
        status::RequestStatus connection;
        connection.mutable_error()->set_text("Db: Connection Error. ");
        // This row carries an error code beside its text, while the row before it can be
        // recognised only by the text.
        connection.mutable_error()->set_enum_code(status::kDbConnectionError);
        QTest::newRow("backend down") << QByteArray() << "The backend did not answer."
                                      << "Das Backend hat nicht geantwortet.";
        QTest::newRow("name over the cap") << QByteArray::fromStdString(name.SerializeAsString())
                                           << "The name is longer than 2000 bytes." << "Der Name ist länger als 2000 Byte.";
        QTest::newRow("no database") << QByteArray::fromStdString(connection.SerializeAsString())
                                     << "The backend has no connection to the database."
                                     << "Das Backend hat keine Verbindung zur Datenbank.";
    }
    void refusedDeleteSaysWhy() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, english);
        QFETCH(QString, german);
        methods.add("copy", "Tank 3", ridUridJson("SOUR", 1, 1.0, "20"), false);
        // A reply with an error text never serialises to nothing, so an empty value can stand for
        // the backend being down.
        if (reply.isEmpty()) {
            methods.updateMode = Mode::Down;
        } else {
            methods.updateReply.emplace();
            QVERIFY(methods.updateReply->ParseFromString(reply.toStdString()));
        }
        MethodListModel model(users.get());
        QCOMPARE(model.deleteMethod("copy").value("extendedStatus").toString(),
                 "Failed to delete method setting\n" + english);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        // The same row is deleted a second time under German. That works because the first refusal
        // left it in the list, and the row count at the end confirms it for both attempts.
        QCoreApplication::installTranslator(&translator);
        const QString shown = model.deleteMethod("copy").value("extendedStatus").toString();
        // Done before the comparison, since a failing QCOMPARE returns from the function at once
        // and would skip it.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(shown, "Methodeneinstellung konnte nicht gelöscht werden\n" + german);
        QCOMPARE(model.rowCount(), 1);
    }

    void copyCreatesRevivesAndRefuses() {
        predefined();
        methods.add("copy", "Tank 3", ridUridJson("SOUR", 1, 1.0, "20"), false);
        methods.add("gone", "Old", ridUridJson("OUR", 1, 1.0, "20"), false, false);
        MethodListModel model(users.get());

        // The name is taken by an active method, so the copy must be refused. The next call uses a
        // free name but an unknown source, so each refusal has a single cause.
        QVariantMap answer = model.copyMethod(kOurSourId, "Tank 3", options(1, 2, 0.5, 1));
        QCOMPARE(answer.value("extendedStatus").toString(), QString("Method Setting Name already exists"));
        answer = model.copyMethod("missing", "Brand new", options(1, 2, 0.5, 1));
        QCOMPARE(answer.value("extendedStatus").toString(), QString("Original Method Setting not found"));

        // Names compare byte for byte: another case is another name.
        answer = model.copyMethod(kOurSourId, "tank 3", options(0, 3, 0.5, 0));
        QCOMPARE(answer.value("status").toBool(), true);
        // Five active methods plus the copy; the inactive "Old" is not counted.
        QCOMPARE(model.rowCount(), 6);
        const ms::MethodSetting created = methods.record("new-tank 3");
        QCOMPARE(created.predefined(), false);
        QCOMPARE(created.header().version(), std::string("1"));
        QCOMPARE(QString::fromStdString(created.header().createdbyuseruuid()), users->currentUserUuid());
        // Every field printed with the schema's names.
        const QString json = QString::fromStdString(created.methodsetting());
        // The texts "10" and "2.25" from options() have to arrive as numbers. The space after each
        // colon belongs to the expected output as well, so a change of the print options would
        // show here.
        for (const char* field : {"\"method_type\": \"OUR\"", "\"dilution_factor\": 3", "\"min_time\": 5",
                                  "\"max_time\": 10", "\"min_ending_do\": 2.25", "\"temp_correction\": \"OFF\""})
            QVERIFY2(json.contains(field), qPrintable(json));

        // A deleted name comes back with the new settings.
        log.take();
        answer = model.copyMethod(kOurSourId, "Old", options(1, 2, 0.5, 1));
        QCOMPARE(answer.value("status").toBool(), true);
        // "Old" belongs to an inactive record, so the copy must update that record and keep its id
        // "gone". Creating a second record with the same name would leave two in the store.
        QCOMPARE(log.count("CreateMethodSettings"), 0);
        const ms::MethodSetting revived = methods.record("gone");
        QVERIFY(revived.active());
        QVERIFY(QString::fromStdString(revived.methodsetting()).contains("\"method_type\": \"SOUR\""));
        QCOMPARE(model.rowCount(), 7);

        methods.createMode = Mode::Refused;
        answer = model.copyMethod(kOurSourId, "Another", options(1, 2, 0.5, 1));
        QCOMPARE(answer.value("extendedStatus").toString(), QString("Failed to create new method setting"));
        // createMode is still Refused at this point. The different message therefore shows that
        // the list is fetched before the create is tried.
        methods.listMode = Mode::Down;
        answer = model.copyMethod(kOurSourId, "Another", options(1, 2, 0.5, 1));
        QCOMPARE(answer.value("extendedStatus").toString(), QString("Failed to fetch Method Setting List"));
    }

    // --- OUR/SOUR settings ---

    void settingsLoadByTypeText_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("correction");
        QTest::newRow("SOUR, OFF") << QString::fromStdString(ridUridJson("SOUR", 4, 2.5, "OFF"))
                                   << int(RidUridMethodSettingController::METHOD_SOUR)
                                   << int(RidUridMethodSettingController::TEMP_CORRECTION_OFF);
        // Matching is case-sensitive: "sour" is not SOUR and reads as OUR, and "off" is not OFF
        // and reads as the correction to 20 degrees.
        QTest::newRow("sour reads as OUR") << QString::fromStdString(ridUridJson("sour", 4, 2.5, "off"))
                                           << int(RidUridMethodSettingController::METHOD_OUR)
                                           << int(RidUridMethodSettingController::TEMP_CORRECTION_20);
        // All rows hold dilution 4 and solids 2.5, so the test can check these two without columns
        // of their own. This row uses the underscore spelling that saving produces.
        QTest::newRow("schema names") << R"({"method_type":"SOUR","dilution_factor":4,"solid_weight":2.5,"temp_correction":"20"})"
                                      << int(RidUridMethodSettingController::METHOD_SOUR)
                                      << int(RidUridMethodSettingController::TEMP_CORRECTION_20);
    }
    void settingsLoadByTypeText() {
        QFETCH(QString, payload);
        QFETCH(int, type);
        QFETCH(int, correction);
        methods.add("m", "M", payload.toStdString(), false);
        RidUridMethodSettingController controller(users.get(), audit);
        QSignalSpy typeSpy(&controller, &RidUridMethodSettingController::method_type_Changed);
        controller.setRidUridMethodDefaultSettings("m");
        QCOMPARE(int(controller.methodType()), type);
        QCOMPARE(int(controller.tempCorrection()), correction);
        QCOMPARE(controller.dilutionFactor(), 4);
        QCOMPARE(controller.solidWeight(), 2.5);
        QCOMPARE(controller.currentMethodId(), QString("m"));
        // No signal is expected for SOUR, because a new controller already has that type and
        // signals only a change. OUR gives exactly one.
        QCOMPARE(typeSpy.count(), type == RidUridMethodSettingController::METHOD_SOUR ? 0 : 1);
        // The same id again reads nothing.
        log.take();
        controller.setRidUridMethodDefaultSettings("m");
        QCOMPARE(log.take(), QStringList{});
    }

    void settingsFailedLoadsHoldNoMethodAndRetry() {
        methods.add("a", "A", ridUridJson("SOUR", 4, 2.5, "OFF"), false);
        // The unknown "colour" makes the JSON parser reject the whole text. The dilution of 9 is
        // there to show whether part of a failed read was applied: it has to stay at 4.
        methods.add("extra", "X", R"({"method_type":"OUR","dilution_factor":9,"colour":"red"})", false);
        RidUridMethodSettingController controller(users.get(), audit);
        controller.setRidUridMethodDefaultSettings("a");
        // An extra field fails the read: the values stay, no method is held, a save sends nothing.
        controller.setRidUridMethodDefaultSettings("extra");
        QCOMPARE(controller.dilutionFactor(), 4);
        // With no id held, a later save cannot write the values still on show into the wrong
        // method.
        QCOMPARE(controller.currentMethodId(), QString());
        log.take();
        QVERIFY(!controller.updateRidUridMethodSetting(options(0, 7, 1.0, 0)));
        QCOMPARE(log.count("UpdateMethodSetting"), 0);
        // The new values are taken over even though nothing was sent: dilution goes from 4 to 7
        // and the call still answers false.
        QCOMPARE(controller.dilutionFactor(), 7);

        // A failed call says so; the next load of that id asks again.
        methods.getMode = Mode::Down;
        controller.setRidUridMethodDefaultSettings("a");
        QVERIFY(controller.hasError());
        QCOMPARE(controller.errorMessage(), QString("Connection error with backend."));
        QCOMPARE(controller.currentMethodId(), QString());
        methods.getMode = Mode::Ok;
        controller.resetError();
        // "a" had been loaded at the start, but the failed loads cleared the held id. The rule
        // that the same id reads nothing does not apply here, so the call goes out and dilution
        // returns from 7 to 4.
        controller.setRidUridMethodDefaultSettings("a");
        QCOMPARE(controller.currentMethodId(), QString("a"));
        QCOMPARE(controller.dilutionFactor(), 4);
    }

    void settingsSaveWritesEightFieldsAndTheAuditEntry() {
        methods.add("a", "A", ridUridJson("SOUR", 4, 2.5, "OFF"), false);
        RidUridMethodSettingController controller(users.get(), audit);
        controller.setRidUridMethodDefaultSettings("a");
        users->setAuditTrailEnabled(true);
        // Zeros are the hard case: a protobuf printer leaves out fields at their default value
        // unless told otherwise, and the saved text has to name all eight.
        QVariantMap zeros = options(0, 0, 0.0, 0);
        zeros["min_time"] = "1.5";  // no whole number: 0
        QVERIFY(controller.updateRidUridMethodSetting(zeros));
        ms::RidUridMethodSetting saved;
        const std::string json = methods.record("a").methodsetting();
        QVERIFY(google::protobuf::util::JsonStringToMessage(json, &saved).ok());
        QCOMPARE(saved.min_time(), 0);
        for (const char* field : {"method_type", "dilution_factor", "min_time", "max_time", "min_beginning_do",
                                  "min_ending_do", "solid_weight", "temp_correction"})
            QVERIFY2(QString::fromStdString(json).contains(QString("\"%1\"").arg(field)), field);
        // The fake raises the version from "1" to "2" when it stores the change. The controller
        // has to hold the raised version too, or its next save would build on an outdated record.
        QCOMPARE(controller.currentRecord().header().version(), std::string("2"));
        QCOMPARE(audit->entries.size(), size_t(1));
        const auto& entry = audit->entries.front();
        QCOMPARE(entry.product_event(), std::string("Method Setting Updated"));
        common::ItemVersionUuidPair item;
        QVERIFY(entry.description().UnpackTo(&item));
        QCOMPARE(item.itemuuid(), std::string("a"));
        // The audit entry names the version before the save. The stamp given by this save would be
        // "a-v+".
        QCOMPARE(item.versionuuid(), std::string("a-v"));

        // A refused save keeps the new values and says so.
        methods.updateMode = Mode::Refused;
        QVERIFY(!controller.updateRidUridMethodSetting(options(1, 6, 1.0, 1)));
        QCOMPARE(controller.dilutionFactor(), 6);
        // A refusal by the service and a call that did not get through have different texts:
        // "Communication error" here, "Connection error" below.
        QCOMPARE(controller.errorMessage(), QString("Communication error with backend."));
        methods.updateMode = Mode::Down;
        QVERIFY(!controller.updateRidUridMethodSetting(options(1, 6, 1.0, 1)));
        QCOMPARE(controller.errorMessage(), QString("Connection error with backend."));
        // Only the accepted save left an entry; the two failed ones must not add any.
        QCOMPARE(audit->entries.size(), size_t(1));
    }

    // --- OUR/SOUR measurement ---

    void ourAndSourMaths_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("dilution");
        QTest::addColumn<double>("solids");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<QVector<double>>("doValues");
        QTest::addColumn<QVector<double>>("temperatures");
        // Read times of the samples, seconds from the first.
        QTest::addColumn<QVector<double>>("seconds");
        QTest::addColumn<double>("our");
        QTest::addColumn<double>("sour");
        const QVector<double> fall{8.0, 7.5};
        const QVector<double> at20{20.0, 20.0};
        const QVector<double> grid{0, 15};
        // One sample has no time span, so both rates stay 0.
        QTest::newRow("one sample") << "SOUR" << 1 << 1.0 << "20" << QVector<double>{8.0} << QVector<double>{20.0}
                                    << QVector<double>{0} << 0.0 << 0.0;
        // OUR is the fall in DO per hour: 0.5 mg/l in 15 s is 0.5 * 3600 / 15 = 120. Dilution
        // multiplies it, so a factor of 2 gives 240 in the next row.
        QTest::newRow("8.00 then 7.50") << "OUR" << 1 << 1.0 << "OFF" << fall << at20 << grid << 120.0 << 120.0;
        QTest::newRow("dilution 2") << "OUR" << 2 << 1.0 << "OFF" << fall << at20 << grid << 240.0 << 240.0;
        // Without solids there is nothing to divide by: SOUR is reported as 0 while OUR keeps its
        // 120.
        QTest::newRow("solids 0") << "SOUR" << 1 << 0.0 << "20" << fall << at20 << grid << 120.0 << 0.0;
        QTest::newRow("OUR 0") << "SOUR" << 1 << 1.0 << "20" << QVector<double>{8.0, 8.0} << at20 << grid << 0.0 << 0.0;
        // SOUR is OUR divided by the solids: 120 / 2 = 60. At exactly 20 degrees the correction
        // changes nothing.
        QTest::newRow("20 degrees") << "SOUR" << 1 << 2.0 << "20" << fall << at20 << grid << 120.0 << 60.0;
        // Above 20 degrees the base is 1.05 per degree and lowers the value: 60 / 1.05^5 is about
        // 47.0. Only SOUR is corrected; OUR stays 120.
        QTest::newRow("25 degrees") << "SOUR" << 1 << 2.0 << "20" << fall << QVector<double>{25.0, 25.0} << grid << 120.0
                                    << 60.0 / std::pow(1.05, 5);
        // Below 20 degrees the base is 1.07 and raises the value: 60 * 1.07^5 is about 84.2.
        QTest::newRow("15 degrees") << "SOUR" << 1 << 2.0 << "20" << fall << QVector<double>{15.0, 15.0} << grid << 120.0
                                    << 60.0 * std::pow(1.07, 5);
        // A rising DO gives a negative rate and is not cut off at zero: 7.0 to 8.0 in 30 s is -1 *
        // 3600 / 30 = -120.
        QTest::newRow("rising DO") << "SOUR" << 1 << 1.0 << "OFF" << QVector<double>{7.0, 7.5, 8.0}
                                   << QVector<double>{20.0, 20.0, 20.0} << QVector<double>{0, 15, 30} << -120.0 << -120.0;
        // The real time between the readings counts, not the number of samples: one refused in
        // between, one taken late.
        QTest::newRow("a sample missing") << "OUR" << 1 << 1.0 << "OFF" << fall << at20 << QVector<double>{0, 30} << 60.0 << 60.0;
        // From 8.0 to 7.0 in 36 s gives 3600 / 36 = 100. Counting two steps of 15 s would give
        // 120.
        QTest::newRow("a sample late") << "OUR" << 1 << 1.0 << "OFF" << QVector<double>{8.0, 7.5, 7.0}
                                       << QVector<double>{20.0, 20.0, 20.0} << QVector<double>{0, 15, 36} << 100.0 << 100.0;
    }
    void ourAndSourMaths() {
        QFETCH(QString, type);
        QFETCH(int, dilution);
        QFETCH(double, solids);
        QFETCH(QString, correction);
        QFETCH(QVector<double>, doValues);
        QFETCH(QVector<double>, temperatures);
        QFETCH(QVector<double>, seconds);
        QFETCH(double, our);
        QFETCH(double, sour);
        methods.add("m", "M", ridUridJson(type.toStdString(), dilution, solids, correction.toStdString()), false);
        RidUridMethodSettingController settingsController(users.get(), audit);
        settingsController.setRidUridMethodDefaultSettings("m");
        sensors::SensorListService service;
        sensors::SensorListController list(&service, 4, sensors::SensorListController::defaultHandler, nullptr);
        RidUridMeasurementController controller(users.get(), audit, &list, &settingsController);
        QSignalSpy chart(&controller, &RidUridMeasurementController::chartValuesChanged);
        // Sample times are absolute milliseconds. The start at 5000 shows whether the controller
        // counts from the first sample or from zero: 15 s is passed as 20000 and has to come back
        // as 15.
        for (int i = 0; i < doValues.size(); ++i)
            controller.addMeasurementValue(doValues[i], temperatures[i], 5000 + qint64(seconds[i] * 1000));
        QVERIFY2(std::abs(controller.ourValue() - our) < 1e-9, qPrintable(QString::number(controller.ourValue())));
        QVERIFY2(std::abs(controller.sourValue() - sour) < 1e-9, qPrintable(QString::number(controller.sourValue())));
        QCOMPARE(chart.count(), doValues.size());
        QCOMPARE(controller.chartValues(), doValues);
        QVariantList fromFirst;
        for (double at : seconds) fromFirst << at - seconds.first();
        QCOMPARE(controller.sampleSeconds(), fromFirst);
    }

    // Samples of a run whose sixth sample came late and whose last was refused: the span of the
    // rate is the first to the last reading taken, to a tenth of a second.
    void rateSpanOfTheSamplesTaken() {
        // Neither a sensor list nor a settings controller is needed to add values and read the
        // span.
        RidUridMeasurementController controller(users.get(), audit, nullptr, nullptr);
        QCOMPARE(controller.rateSpanSeconds(), QString("0"));
        controller.addMeasurementValue(8.0, 20.0, 5000);
        QCOMPARE(controller.rateSpanSeconds(), QString("0"));
        // The last reading at 111540 lies 106.54 s after the first at 5000. The text is rounded to
        // "106.5", while sampleSeconds() keeps the full 106.54.
        for (const qint64 at : {20000, 35000, 50000, 65000, 80020, 111540})
            controller.addMeasurementValue(7.5, 20.0, at);
        QCOMPARE(controller.rateSpanSeconds(), QString("106.5"));
        QCOMPARE(controller.sampleSeconds().last().toDouble(), 106.54);
        // Starting a run clears the samples of the one before, even if no sensor has the given id.
        controller.startMeasurement("none");
        QCOMPARE(controller.rateSpanSeconds(), QString("0"));
        QVERIFY(controller.sampleSeconds().isEmpty());
    }

    // Samples are taken only from current readings, the run is stored from them with the time of
    // each reading; a reading taken already is refused and counted.
    void storedRunRecord() {
        methods.add("m", "Tank 3", ridUridJson("SOUR", 1, 2.0, "OFF"), false);
        RidUridMethodSettingController settingsController(users.get(), audit);
        settingsController.setRidUridMethodDefaultSettings("m");
        sensors::SensorListService service;
        sensors::SensorListController list(&service, 4, sensors::SensorListController::defaultHandler, nullptr);
        auto sensor = oxygenSensor(list, 8.0, 21.0);
        RidUridMeasurementController controller(users.get(), audit, &list, &settingsController);
        QSignalSpy refusals(&controller, &RidUridMeasurementController::refusedSamplesChanged);
        // An AutoRead of the free measurement ended before the run.
        sensor->setAutoReadEndTime("2027-01-02T13:25:27");
        controller.startMeasurement("o2-1");
        QVERIFY(controller.measurementRunning());
        QCOMPARE(sensor->autoReadStartTime().size(), 20);  // "yyyy-MM-ddTHH:mm:ssZ"
        QVERIFY(sensor->autoReadStartTime().endsWith(QLatin1Char('Z')));
        // Two readings 15 s apart, the second one 100 ms old.
        const qint64 second = korvane::calculation::monotonicNowMs() - 100;
        sensor->updateReadTime(second - 15000, true);
        // Older than the limit: refused.
        QVERIFY(std::isnan(controller.takeSample("o2-1")));
        QCOMPARE(refusals.count(), 1);
        QCOMPARE(controller.refusedSamplesMessage(),
                 QString("The sensor's values were not current: 1 of 1 samples were not taken."));
        // Adds the older reading directly, past the check that has just refused it, so that the
        // run gets two samples 15 s apart without waiting.
        controller.addMeasurementValue(8.0, 21.0, second - 15000);
        setReading(*sensor, 7.46, 21.005);
        sensor->updateReadTime(second, true);
        QCOMPARE(controller.takeSample("o2-1"), 7.46);
        // The same reading again: refused.
        QVERIFY(std::isnan(controller.takeSample("o2-1")));
        // The refused attempts leave no gap or placeholder in the samples.
        QCOMPARE(controller.chartValues(), (QVector<double>{8.0, 7.46}));
        // Four attempts so far: refused as too old, added directly, taken, refused as a repeat.
        // The sample added directly counts in the total.
        QCOMPARE(controller.refusedSamplesMessage(),
                 QString("The sensor's values were not current: 2 of 4 samples were not taken."));
        // The last sample refused: the rate and the stored time span the samples taken.
        QCOMPARE(controller.rateSpanSeconds(), QString("15"));
        QCOMPARE(controller.sampleSeconds(), (QVariantList{0.0, 15.0}));
        // The value shown at the stop is not the run's.
        setReading(*sensor, 6.0, 30.0);
        // The arguments come back in the record below: "15" as the reference time, "900" as the
        // total test time and the last one as the comment.
        QVERIFY(controller.stopMeasurement("o2-1", "15", "900", "Tmax was reached"));
        QVERIFY(!controller.measurementRunning());
        QCOMPARE(results.stored.size(), size_t(1));
        // This and the two references below point into the vector of stored results. They must not
        // be used after the next stop, because adding a record may move the elements.
        const mpb::MeasurementResults& stored = results.stored.front();
        QCOMPARE(stored.methodname(), std::string("Our and Sour"));
        QCOMPARE(stored.comment(), std::string("Tmax was reached"));
        QCOMPARE(stored.header().createdbyuseruuid(), users->currentUserUuid().toStdString());
        QCOMPARE(stored.result_size(), 1);
        const mpb::Result& result = stored.result(0);
        // The main result is rounded to one decimal, while the block below keeps the end value as
        // "7.46". Both come from the last sample and not from the 6.0 shown at the stop.
        QCOMPARE(result.measuredvalue(), std::string("7.5"));
        QCOMPARE(result.measuredtemperature(), std::string("21.01"));
        QCOMPARE(result.sensortype(), std::string("LYR_Oxygen"));
        // The run's own start and end.
        const QDateTime runStart = QDateTime::fromString(QString::fromStdString(result.autoreadstarttime()), Qt::ISODate);
        const QDateTime runEnd = QDateTime::fromString(QString::fromStdString(result.autoreadendtime()), Qt::ISODate);
        QVERIFY2(runEnd.isValid() && runEnd >= runStart, result.autoreadendtime().c_str());
        QVERIFY(std::abs(runEnd.secsTo(QDateTime::currentDateTime())) <= 2);
        QCOMPARE(result.autoreadenddatetime(), result.autoreadendtime());
        const mpb::RidUridResult& block = result.riduridresult();
        // SOUR method: the SOUR value, in %g: 0.54 mg/l in 15 s, per 2 g.
        QCOMPARE(block.riduridvalue(), std::string("64.8"));
        QCOMPARE(block.startdovalue(), std::string("8"));
        QCOMPARE(block.enddovalue(), std::string("7.46"));
        QCOMPARE(block.endtempvalue(), std::string("21.01"));
        QCOMPARE(block.referencetime(), std::string("15"));
        QCOMPARE(block.totaltesttime(), std::string("900"));
        QCOMPARE(block.methodsettingsname(), std::string("Tank 3"));
        QCOMPARE(block.measurementvalues_size(), 2);
        QCOMPARE(block.measurementvalues(1).do_value(), 7.46);
        QCOMPARE(block.measurementvalues(1).our_sour_value(), 7.46);
        // Each sample with the time of its reading, in UTC.
        QVERIFY(QString::fromStdString(block.measurementvalues(1).time()).endsWith(QLatin1Char('Z')));
        const auto readAt = [&](int i) {
            return QDateTime::fromString(QString::fromStdString(block.measurementvalues(i).time()), Qt::ISODate);
        };
        QVERIFY(readAt(1).isValid());
        // One second of tolerance allows for times cut to whole seconds: two readings 15 s apart
        // may then look 14 or 16 s apart.
        QVERIFY2(std::abs(readAt(0).secsTo(readAt(1)) - 15) <= 1, block.DebugString().c_str());
        QVERIFY(std::abs(readAt(1).secsTo(QDateTime::currentDateTime())) <= 2);
        QCOMPARE(sensor->sensorResultValue(), QString("7.5 mg/l"));

        // A refusal answers false; a run without samples or sensor still sends its record, and
        // starts with no refusal.
        results.mode = Mode::Refused;
        controller.startMeasurement("o2-1");
        QCOMPARE(controller.refusedSamplesMessage(), QString());
        QVERIFY(!controller.stopMeasurement("o2-1", "0", "900"));
        // The record is looked up in the fake although stop answered false: it has to be sent even
        // with no samples, and then holds no result entry.
        QCOMPARE(results.stored.back().result_size(), 0);
        results.mode = Mode::Down;
        QVERIFY(!controller.stopMeasurement("o2-1", "0", "900"));
    }

    void resetAndCancel() {
        sensors::SensorListService service;
        sensors::SensorListController list(&service, 4, sensors::SensorListController::defaultHandler, nullptr);
        RidUridMethodSettingController settingsController(users.get(), audit);
        RidUridMeasurementController controller(users.get(), audit, &list, &settingsController);
        controller.startMeasurement("none");
        controller.addMeasurementValue(8.0, 20.0, 1000);
        controller.addMeasurementValue(7.0, 20.0, 16000);
        QVERIFY(controller.ourValue() != 0.0);
        // Reset clears the calculated rate but keeps both samples; only cancelling removes them.
        // Neither of the two may send a result.
        QVERIFY(controller.resetController());
        QCOMPARE(controller.ourValue(), 0.0);
        QCOMPARE(controller.chartValues().size(), 2);
        controller.cancelMeasurement();
        QCOMPARE(controller.chartValues().size(), 0);
        QCOMPARE(controller.restartElapsedTimer(), qint64(0));
        QCOMPARE(results.stored.size(), size_t(0));
    }

    // --- miscellaneous measuring settings ---

    void miscSettingsReadConvertAndSave() {
        // The odd spellings "FARANHEIT" and "CELCIUS" are the stored identifiers. They have to
        // match exactly on both sides, so correcting one alone would break the reading of saved
        // settings.
        settings.misc.set_measurement_unit("FARANHEIT");
        // The stored temperature is in Celsius whatever unit is chosen for display.
        settings.misc.set_manual_temperature(25.0);
        settings.misc.set_external_calibration("NOT_ACCEPTED");
        settings.misc.set_barometric_pressure_unit("MMHG");
        TessaroSessionManager session(nullptr, users.get(), audit);
        MiscSettingsManager misc(nullptr, &session, users.get(), audit);
        misc.onLanguageChanged();
        QCOMPARE(misc.temperatureUnitModel()->rowCount(), 2);
        // The choices show their texts, not their keys.
        const auto shown = [](GenericListModel* model, int row) {
            return model->data(model->index(row, 0)).toMap().value("value").toString();
        };
        QCOMPARE(shown(misc.externalCalibrationModel(), 0), QString("Accepted"));
        QCOMPARE(shown(misc.externalCalibrationModel(), 1), QString("Not Accepted"));
        QCOMPARE(shown(misc.temperatureUnitModel(), 0), QString("°C"));
        QCOMPARE(misc.barometricPressureUnitModel()->selectedIndex(), 0);
        log.take();
        QVERIFY(misc.fetchBackendData());
        QCOMPARE(misc.temperatureUnit(), MiscSettingsManager::Fahrenheit);
        // 25 * 1.8 + 32 = 77. The limits are converted likewise: 0 to 60 °C becomes 32 to 140 °F.
        QCOMPARE(misc.manualTemperature(), 77.0);
        QCOMPARE(misc.manualTemperatureMin(), QString("32.0"));
        QCOMPARE(misc.manualTemperatureMax(), QString("140.0"));
        QCOMPARE(misc.manualTempInCelsius(), 25.0);
        QCOMPARE(misc.externalCalibration(), QString("NOT_ACCEPTED"));
        QCOMPARE(misc.barometricPressureUnitModel()->selectedIndex(), 1);
        // The calculation service must receive Celsius, so 25 and not the displayed 77. Taking the
        // log here also empties it for the check after the unit switch.
        QVERIFY(log.take().contains("SetCalculationDefaultValues:25"));

        // A unit switch converts and sets the range; nothing is sent.
        misc.convertAndUpdateManualTemperature("CELCIUS");
        QCOMPARE(misc.manualTemperature(), 25.0);
        QCOMPARE(misc.manualTemperatureMax(), QString("60.0"));
        QCOMPARE(log.take(), QStringList{});

        // Saving 77 °F stores 25 °C.
        QCOMPARE(misc.updateMiscSettings("FARANHEIT", 77.0, "ACCEPTED", "INHG").value("status").toBool(), true);
        QCOMPARE(settings.misc.manual_temperature(), 25.0);
        QCOMPARE(settings.misc.measurement_unit(), std::string("FARANHEIT"));
        QCOMPARE(misc.barometricPressureUnit(), QString("INHG"));

        // A tiny difference emits nothing; an empty identifier leaves its property alone.
        QSignalSpy temperatureSpy(&misc, &MiscSettingsManager::manualTemperatureChanged);
        // The difference is about 7.7e-12, one part in 10^13, which is below what counts as a
        // change. Without such a tolerance rounding in the conversions could set off needless
        // signals.
        misc.setManualTemperature(77.0 * (1 + 1e-13));
        QCOMPARE(temperatureSpy.count(), 0);
        // The property still holds "ACCEPTED" from the save above and must keep it when the
        // service sends an empty text.
        settings.misc.set_external_calibration("");
        QVERIFY(misc.fetchBackendData());
        QCOMPARE(misc.externalCalibration(), QString("ACCEPTED"));

        settings.readMode = Mode::Refused;
        QVERIFY(!misc.fetchBackendData());
        settings.writeMode = Mode::Refused;
        QCOMPARE(misc.updateMiscSettings("CELCIUS", 20.0, "ACCEPTED", "MBAR").value("status").toBool(), false);
    }

    void miscSettingsUnknownUnitConvertsNothing() {
        MiscSettingsManager misc(nullptr, nullptr, users.get(), audit);
        // Nothing has been read yet, so there is a number but no unit to convert it from.
        misc.setManualTemperature(20.0);
        misc.convertAndUpdateManualTemperature("FARANHEIT");
        // The first switch only records the unit: 20 stays 20 and the limits stay empty. From then
        // on the unit is known and the following switches convert.
        QCOMPARE(misc.manualTemperature(), 20.0);
        QCOMPARE(misc.manualTemperatureMin(), QString());
        QCOMPARE(misc.temperatureUnit(), MiscSettingsManager::Fahrenheit);
        misc.convertAndUpdateManualTemperature("CELCIUS");
        // (20 - 32) / 1.8 is about -6.67. That is below the Celsius range, and the value is still
        // converted and not clamped.
        QVERIFY(std::abs(misc.manualTemperature() - (20.0 - 32.0) / 1.8) < 1e-12);
        QCOMPARE(misc.manualTemperatureMax(), QString("60.0"));
        misc.setManualTemperature(20.0);
        misc.convertAndUpdateManualTemperature("FARANHEIT");
        QCOMPARE(misc.manualTemperature(), 68.0);
        QCOMPARE(misc.manualTemperatureMin(), QString("32.0"));
    }

    // --- translation look-up log ---

    void lookupLogOffWithoutVariable() {
        // Three cases switch the log off: the variable is missing, it is empty, or the file cannot
        // be opened. In each of them the factory returns null, so callers have to check the
        // result.
        qunsetenv("KORVANE_TR_LOOKUP_LOG");
        QVERIFY(!TranslationLookupLog::createFromEnvironment());
        qputenv("KORVANE_TR_LOOKUP_LOG", "");
        QVERIFY(!TranslationLookupLog::createFromEnvironment());
        QTemporaryDir dir;
        // The parent folder does not exist, and the log must neither create it nor leave a file.
        qputenv("KORVANE_TR_LOOKUP_LOG", (dir.path() + "/missing/log.txt").toUtf8());
        QVERIFY(!TranslationLookupLog::createFromEnvironment());
        QVERIFY(!QFile::exists(dir.path() + "/missing/log.txt"));
        qunsetenv("KORVANE_TR_LOOKUP_LOG");
    }

    void lookupLogWritesEachKeyOnceEscaped() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/lookups.txt";
        qputenv("KORVANE_TR_LOOKUP_LOG", path.toUtf8());
        auto lookups = TranslationLookupLog::createFromEnvironment();
        // The path is needed only while the log is being created. Clearing the variable at once
        // keeps it from reaching other tests, even if a check below fails.
        qunsetenv("KORVANE_TR_LOOKUP_LOG");
        QVERIFY(lookups);
        // The log only listens: it gives no translation of its own, so an unknown key comes back
        // as it was passed.
        QCOMPARE(QCoreApplication::translate("Ctx", "T_Key", "Key"), QString("T_Key"));
        QCoreApplication::translate("Ctx", "T_Key", "Key");
        // Backslash, line break and tab have to be escaped because the file uses tab between
        // fields and a line for each entry. The missing third argument becomes an empty last
        // field, so the expected line ends in a tab.
        QCoreApplication::translate("Ctx", "a\\b\nc\td", nullptr);
        // A language loaded later sits in front; the reinstall puts the log first again.
        QTranslator later;
        QCoreApplication::installTranslator(&later);
        // A translator in front that knows the text ends the search, and the log would never hear
        // of that look-up. It therefore has to be put first again after each language change.
        lookups->reinstall();
        QCoreApplication::translate("Other", "T_After", "After");
        // The log object is still alive while the file is read, so its lines must already be on
        // disk and not wait for it to close.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // Each line must occur exactly once although T_Key was looked up twice. Other lines are
        // allowed, since Qt itself may look up texts meanwhile.
        for (const QString line : {"Ctx\tT_Key\tKey", "Ctx\ta\\\\b\\nc\\td\t", "Other\tT_After\tAfter"})
            QVERIFY2(lines.count(line) == 1, qPrintable(lines.join(" | ")));
        QCoreApplication::removeTranslator(&later);
    }
};

// Creates the application object before the tests run; translators, timers and the waits above
// need it. The moc file is included below because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(MethodsTest)
#include "MethodsTest.moc"
