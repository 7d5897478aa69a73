// Conductivity calibration over gRPC through korvane-ledgerd, against the sensor manager on the
// simulator: an automatic run with the factory setting, a manual run, refused manual values and
// the acting-user refusals.
#include "LedgerdOnStack.h"
#include "LedgerdSensorSetup.h"
#include "LedgerdUserSetup.h"
#include "PgTestDatabase.h"
#include "SimulatedStack.h"

#include "constants/UserManagementDefaults.h"
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "korvane_condcalibration_service.grpc.pb.h"
#include "korvane_measurement_service.grpc.pb.h"
#include "korvane_sensorsettings_service.grpc.pb.h"
#include "sensorclient/VexSensorManagerApiClient.h"

#include "korvane_usermanagement_service.grpc.pb.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <google/protobuf/empty.pb.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <rapidjson/document.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>

using namespace std::chrono_literals;
namespace cal = proto::korvane::ds::calibration;
namespace common = proto::korvane::ds::common;
namespace condpb = proto::korvane::ds::condcal;
namespace dto = korvane::tessaro::vex::dto;
using RequestStatus = proto::korvane::ds::status::RequestStatus;
using Stub = grpc::korvane::condcalibration::CondCalibrationService::Stub;
using korvane::core::lib::measurement::vex::VexApiStatus;
using korvane::testsupport::PgTestDatabase;

namespace {

// The id ends in the serial C1 that SetUp gives the sensor in slot A1, so the two have to be
// changed together.
constexpr char kSensorId[] = "3001-C1";
// No test creates a user with this id, so the refusals cover an unknown user as well as known ones
// lacking the right.
constexpr char kUnknownUser[] = "{0badc0de-0000-4000-8000-000000000000}";
// The conductance of a 0.475 1/cm cell in the 1413 µS/cm standard at 25 °C.
constexpr double kConductance = 1413.0 / 0.475;

// The calibration code travels packed inside the general request status. If another type is packed
// there, the unpack leaves the message at its defaults and the default code is returned.
cal::Status codeOf(const RequestStatus& status) {
    cal::CalibRequestStatus extended;
    status.extended_status().UnpackTo(&extended);
    return extended.status();
}

// Each test gets its own simulated sensor, sensor manager, database and korvane-ledgerd process.
// The helpers look at a run from three sides: the gRPC stub shows what the backend says, the SQL
// helpers what it stored, and sensorManager what the sensor holds. The tests about cut transfers
// compare the last two, since those can drift apart when a process dies between the two writes.
class CondCalibrationOverLedgerd : public korvane::testing::SimulatedStack {
protected:
    // Done once for the suite, before a fixture opens a channel, because gRPC takes the variable
    // from the environment when it sets itself up. The last argument replaces a value already set.
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }

    void SetUp() override {
        SimulatedStack::SetUp();
        startStack(R"({"slots": {"A1": {"kind": "cond", "serial": "C1"}}})");
        ASSERT_EQ(control("sensor A1 course=constant,value=" + std::to_string(kConductance) + ",temperature=25"), "ok\n");
        ASSERT_NO_FATAL_FAILURE(startLedgerd());
        // Has to come before the loop below, because request() copies the sensor's support flag
        // and cell constant range from sensorSettings.
        ASSERT_EQ(sensorManager.FetchCondSettings(kSensorId, sensorSettings), VexApiStatus::kSuccess);
        // Until the sensor list holds the simulated sensor, an initialisation fails (its move to
        // kFailed follows later); a run that took the request names its sensor at once.
        ASSERT_TRUE(eventually(
            [&] {
                // The answer is ignored on purpose and the status decides. The run that finally
                // took the request stays in place, so each test starts with an initialised run
                // already there; the test of the refused users relies on it.
                initialize(request(factorySetting()));
                return status().sensor_id() == kSensorId;
            },
            30s))
            << ledgerd->output();
    }

    // korvane-ledgerd on the test's database and home, told where the sensor manager is.
    void startLedgerd() {
        // Also used for a restart: database and home stay the same, so the new process finds what
        // the old one stored or kept. Channel and stub are both replaced, since the stub is bound
        // to the channel it was made from.
        channel = korvane::testing::startLedgerdOnStack(ledgerd, KORVANE_LEDGERD_PATH, home(),
                                                        database.name().toStdString(), database.server(), port);
        ASSERT_TRUE(channel);
        stub = grpc::korvane::condcalibration::CondCalibrationService::NewStub(channel);
    }
    std::string home() const { return dir + "/home"; }

    void TearDown() override {
        // The process is missing when SetUp stopped early, hence the test. It is killed before the
        // stack it talks to is taken down.
        if (ledgerd) ledgerd->signal(SIGKILL);
        ledgerd.reset();
        SimulatedStack::TearDown();
    }

    // Returns an empty string on success and the database's error text otherwise, so comparing
    // with "" prints the reason of a failure.
    std::string sql(const QString& statement) {
        QSqlQuery query(database.database());
        return query.exec(statement) ? "" : query.lastError().text().toStdString();
    }
    // A failed statement, an empty result and an empty value all give "", so a caller has to
    // compare with something that is not empty.
    std::string sqlValue(const QString& statement) {
        QSqlQuery query(database.database());
        return query.exec(statement) && query.next() ? query.value(0).toString().toStdString() : "";
    }
    void prepareSensor() { korvane::testsupport::prepareLedgerdSensor(channel, kSensorId); }
    // The database refuses, then takes, calibration results.
    void refuseResults(int pauseSeconds = 0) {
        // The exception makes each insert fail and its transaction roll back. A pause holds the
        // insert open for that many seconds first, which gives a test time to kill the backend in
        // the middle of the store. Replacing the function lets each call choose its own pause.
        ASSERT_EQ(sql(QString("CREATE OR REPLACE FUNCTION refuse_results() RETURNS trigger AS $$ BEGIN PERFORM "
                              "pg_sleep(%1); RAISE EXCEPTION 'refused by the test'; END $$ LANGUAGE plpgsql")
                          .arg(pauseSeconds)),
                  "");
        // The trigger, unlike the function, is not replaced: acceptResults() must have dropped it
        // before results can be refused again, or this statement fails the test.
        ASSERT_EQ(sql("CREATE TRIGGER refuse_results BEFORE INSERT ON t_CalibrationResults "
                      "FOR EACH ROW EXECUTE FUNCTION refuse_results()"),
                  "");
    }
    // Dropping a trigger needs an exclusive lock on the table, so PostgreSQL lets it wait for an
    // insert that is still sleeping in the trigger. The function itself stays behind.
    void acceptResults() { ASSERT_EQ(sql("DROP TRIGGER refuse_results ON t_CalibrationResults"), ""); }

    // Makes one blocking call with a context of its own, because a gRPC client context cannot be
    // used twice. A transport error is recorded as a test failure, but the response is still
    // returned, so the caller goes on with whatever it holds. Refusals by the service come in the
    // response's status and are left to the caller.
    template <class Request, class Response, class Call>
    Response call(Call method, const Request& request) {
        ::grpc::ClientContext context;
        Response response;
        const ::grpc::Status transport = ((*stub).*method)(&context, request, &response);
        EXPECT_TRUE(transport.ok()) << transport.error_message();
        return response;
    }
    template <class Response, class Call>
    Response query(Call method) {
        return call<google::protobuf::Empty, Response>(method, google::protobuf::Empty());
    }
    RequestStatus command(::grpc::Status (Stub::*method)(::grpc::ClientContext*, const google::protobuf::Empty&,
                                                          RequestStatus*)) {
        return query<RequestStatus>(method);
    }
    condpb::CondCalibrationStatusResponse status() {
        return query<condpb::CondCalibrationStatusResponse>(&Stub::GetCurrentCondCalibrationStatus);
    }
    condpb::CondCalibrationInitResponse initialize(const condpb::CondCalibrationInitRequest& r) {
        return call<condpb::CondCalibrationInitRequest, condpb::CondCalibrationInitResponse>(
            &Stub::InitializeCondCalibration, r);
    }
    // The state is polled, so a state the run only passes through can be missed; wait for one in
    // which it rests until the next command. The long default leaves room for the stability read
    // of an automatic step, while manual runs use a few seconds.
    bool reaches(cal::State state, std::chrono::milliseconds timeout = 90s) {
        return eventually([&] { return status().current_state() == state; }, timeout);
    }

    // Gives the setting in force, which is the factory one only until a test updates it. After an
    // update the same call returns the new version, and the test of the acting users uses it that
    // way.
    condpb::CondCalibrationSetting factorySetting() {
        const auto stored = query<condpb::CondCalibrationSettingResponse>(&Stub::GetCondCalibrationSetting);
        EXPECT_TRUE(stored.status().successfull()) << stored.ShortDebugString();
        return stored.condcalibrationsetting();
    }

    // The init request the touch interface sends: the setting in force and the sensor's range.
    condpb::CondCalibrationInitRequest request(const condpb::CondCalibrationSetting& setting,
                                               const std::string& user = korvane::constants::DEFAULT_USER_ID) {
        condpb::CondCalibrationInitRequest r;
        r.set_sensorid(kSensorId);
        r.set_user_id(user);
        r.set_username("Lab User");
        *r.mutable_condcalibrationsetting() = setting;
        r.mutable_calideviceinfo()->set_type("Meter");
        r.mutable_calideviceinfo()->set_serial_no("SN-1");
        // These four values are the ones read in SetUp and are not fetched again. Without the
        // support flag an automatic setting would run as a manual one, and the range decides which
        // cell constants are valid.
        r.set_automatic_calib_supported(sensorSettings.automaticCalibSupported);
        r.set_default_cell_constant(sensorSettings.defaultCellConstant);
        r.set_min_cell_constant(sensorSettings.minCellConstant);
        r.set_max_cell_constant(sensorSettings.maxCellConstant);
        return r;
    }

    condpb::CondCalibrationManualResultRequest manual(double cellConstant) {
        condpb::CondCalibrationManualResultRequest r;
        r.set_manual_cell_constant(cellConstant);
        r.set_manual_standard(1413.0);
        // Differs from the simulator's 25 °C, so a test can tell the entered temperature from a
        // measured one.
        r.set_manual_standard_temp(24.5);
        r.set_manual_standard_unit("µS/cm");
        r.set_manual_temperature_compensation("Linear");
        r.set_manual_ref_temperature("25");
        return r;
    }
    RequestStatus setManual(double cellConstant) {
        return call<condpb::CondCalibrationManualResultRequest, RequestStatus>(&Stub::SetManualCondCalibrationResult,
                                                                              manual(cellConstant));
    }

    // The stored result with that item id, and its payload.
    condpb::CondCalibrationResultInfo storedInfo(const std::string& itemId, cal::CalibrationResult& result) {
        common::UniqueID id;
        id.set_uuid(itemId);
        const auto stored = call<common::UniqueID, common::GenericResponse>(&Stub::GetASpecificCalibrationResult, id);
        EXPECT_TRUE(stored.status().successfull()) << stored.ShortDebugString();
        EXPECT_TRUE(stored.data().UnpackTo(&result));
        condpb::CondCalibrationResultInfo info;
        EXPECT_TRUE(result.calib_data().UnpackTo(&info)) << result.calib_data().type_url();
        return info;
    }

    cal::CalibrationResult currentResult() {
        const auto current = query<common::GenericResponse>(&Stub::GetCurrentCondCalibrationResult);
        cal::CalibrationResult result;
        EXPECT_TRUE(current.status().successfull());
        EXPECT_TRUE(current.data().UnpackTo(&result));
        return result;
    }

    dto::CondCalibrationDetailsDto sensorDetails(const std::string& calId) {
        dto::CondCalibrationDetailsDto details;
        EXPECT_EQ(sensorManager.FetchCondCalibrationDetails(kSensorId, calId, details), VexApiStatus::kSuccess);
        return details;
    }
    // The measured point of a calibration as the sensor keeps it: conductance and temperature.
    std::pair<double, double> sensorCalibrationPoint(const std::string& calId) {
        // Asks the sensor manager directly over HTTP, because the point is read from the raw part
        // of the record. If the body cannot be parsed or lacks that part, the failure is recorded
        // and -1 is returned for both values, which no expected reading comes near.
        Poco::Net::HTTPClientSession session("127.0.0.1", port);
        Poco::Net::HTTPRequest get(Poco::Net::HTTPRequest::HTTP_GET,
                                   std::string("/api/v1/sensors/") + kSensorId + "/condCalibration/" + calId);
        session.sendRequest(get);
        Poco::Net::HTTPResponse response;
        std::string body;
        Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
        rapidjson::Document document;
        if (document.Parse(body.c_str()).HasParseError() || !document.HasMember("internalRaw")) {
            ADD_FAILURE() << body;
            return {-1.0, -1.0};
        }
        const auto& point = document["internalRaw"]["CalPtSpec"];
        return {point["CalMeas"].GetDouble(), point["CalTp"].GetDouble()};
    }
    std::string newestSensorCalibration() {
        dto::CalibrationListDto list;
        EXPECT_EQ(sensorManager.FetchCalibrationList(kSensorId, list), VexApiStatus::kSuccess);
        // Takes the front of the list as the newest calibration, as cutTransferAndCompare does. An
        // empty list gives "".
        return list.payload.empty() ? "" : list.payload.front();
    }
    dto::CondSettingsDto currentSensorSettings() {
        dto::CondSettingsDto settings;
        EXPECT_EQ(sensorManager.FetchCondSettings(kSensorId, settings), VexApiStatus::kSuccess);
        return settings;
    }

    // The sensor's calibration ids the history holds, in any order.
    std::multiset<std::string> storedSensorCalibrations() {
        // A multiset keeps duplicates, so a calibration stored twice makes the comparison with the
        // expected ids fail where a set would hide it. A failed query looks like an empty history.
        QSqlQuery query(database.database());
        std::multiset<std::string> ids;
        if (!query.exec("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE type = 'Cond'")) return ids;
        while (query.next()) ids.insert(query.value(0).toString().toStdString());
        return ids;
    }
    bool nothingKept() {
        // Results kept for a later store lie in this folder under the backend's home. A missing
        // folder counts as empty, since a backend that never kept anything may not have made it.
        const std::filesystem::path kept = home() + "/calibration/pending-results";
        return !std::filesystem::exists(kept) || std::filesystem::is_empty(kept);
    }
    std::vector<std::string> sensorCalibrations() {
        dto::CalibrationListDto list;
        // An empty list also stands for a sensor manager that does not answer, which is what lets
        // cutTransferAndCompare wait for it to come back.
        return sensorManager.FetchCalibrationList(kSensorId, list) == VexApiStatus::kSuccess ? list.payload
                                                                                              : std::vector<std::string>{};
    }

    // Says where a transfer is interrupted, and by what. In the refused cases the sensor has
    // already taken the calibration when the store fails; the other two cut the backend during the
    // store or take the sensor manager away before the write.
    enum class Cut { kRefusedThenCancel, kRefusedThenLedgerdKilled, kLedgerdKilledDuringTheStore,
                     kRefusedThenSensorManagerKilledThenCancel, kSensorManagerDownThenCancel };
    struct CutCase {
        const char* name;
        Cut cut;
        // Whether the calibration reached the sensor before the cut, which decides whether the
        // history must gain a result or stay as it was.
        bool sensorTakesIt;
    };

    void restartLedgerd() {
        // The old process must be gone before results are accepted again. Otherwise it could still
        // store the result itself, and the test would not show that the new process does so from
        // what was kept.
        ledgerd->signal(SIGKILL);
        ledgerd->waitExit(10s);
        acceptResults();
        startLedgerd();
    }

    // A manual run up to its transfer, cut there; then the sensor's newest calibration is the
    // one the history holds, its settings following it (or both are as before when the sensor
    // did not take it).
    void cutTransferAndCompare(const CutCase& c) {
        // Taken before the run begins, because the question about kept results at the end asks
        // only for those since this time.
        const std::string runStart = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        const std::multiset<std::string> history = storedSensorCalibrations();
        // Gives each case its own value, 0.460 with an empty history and 0.465 with one stored
        // result, so the settings left by the previous case cannot pass for those of this one.
        const double cellConstant = 0.46 + 0.005 * static_cast<double>(history.size());
        auto setting = factorySetting();
        setting.set_calibtype(condpb::COND_CALIB_MANUAL);
        // Tried repeatedly because the previous case may just have restarted a process. A
        // successful answer is not enough, as the run can still fail afterwards, so it must also
        // reach the initialised state within 2 s.
        ASSERT_TRUE(eventually(
            [&] { return initialize(request(setting)).status().successfull() && reaches(cal::kInitialized, 2s); }, 30s));
        ASSERT_TRUE(command(&Stub::StartCondCalibration).successfull());
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted, 5s));
        ASSERT_TRUE(setManual(cellConstant).successfull());
        ASSERT_EQ(status().current_state(), cal::kResultReady);
        // The sensor's list before the transfer. One more entry later shows that the calibration
        // was written, and written once.
        const auto before = sensorCalibrations();
        // Three of the five cuts begin with a transfer whose store the database refuses. The other
        // two arrange their own failure in the switch below.
        const bool refused = c.cut != Cut::kLedgerdKilledDuringTheStore && c.cut != Cut::kSensorManagerDownThenCancel;
        if (refused) {
            refuseResults();
            ASSERT_TRUE(command(&Stub::TransferCondCalibrationResult).successfull());
            ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 10s));
            EXPECT_EQ(status().current_status(), cal::kFailed_ToPersistData);
        }
        switch (c.cut) {
            case Cut::kRefusedThenLedgerdKilled:
                restartLedgerd();
                break;
            case Cut::kRefusedThenCancel:
                // The cancel comes while the database still refuses, so the result cannot be
                // stored during the cancel itself and has to be settled afterwards.
                ASSERT_TRUE(command(&Stub::CancelCondCalibration).successfull());
                acceptResults();
                break;
            case Cut::kRefusedThenSensorManagerKilledThenCancel:
                // With the sensor manager gone, the backend cannot learn whether the sensor holds
                // the calibration. The result must therefore neither enter the history nor be
                // dropped from the kept ones until the manager is back, although the database
                // already accepts it.
                probelinkd->signal(SIGKILL);
                probelinkd->waitExit(10s);
                ASSERT_TRUE(command(&Stub::CancelCondCalibration).successfull());
                acceptResults();
                // Nothing is settled while the sensor cannot say what it holds.
                std::this_thread::sleep_for(3s);
                EXPECT_EQ(storedSensorCalibrations(), history);
                EXPECT_FALSE(nothingKept());
                startManager();
                break;
            case Cut::kLedgerdKilledDuringTheStore: {
                // Three seconds of sleep inside the insert are the window in which the kill below
                // has to land.
                refuseResults(3);
                // The call runs on its own thread because it may block while the store sleeps and
                // the main thread has to kill the backend meanwhile. The deadline bounds the join,
                // and the answer is not looked at since the connection is cut under it.
                std::thread transfer([&] {
                    ::grpc::ClientContext context;
                    context.set_deadline(std::chrono::system_clock::now() + 20s);
                    RequestStatus answer;
                    stub->TransferCondCalibrationResult(&context, google::protobuf::Empty(), &answer);
                });
                // A new entry in the sensor's list is the sign that the write is done and the
                // store comes next.
                const bool written = eventually([&] { return sensorCalibrations().size() == before.size() + 1; }, 10s);
                ledgerd->signal(SIGKILL);
                // Joined before the assertion, because a failed ASSERT returns from the function,
                // and destroying a thread that is still joinable ends the whole program.
                transfer.join();
                ASSERT_TRUE(written);
                restartLedgerd();
                break;
            }
            case Cut::kSensorManagerDownThenCancel:
                probelinkd->signal(SIGKILL);
                probelinkd->waitExit(10s);
                // The command itself is accepted; the failure shows up later as a state, with a
                // sensor communication status. Nothing was written, so after the manager's restart
                // the sensor's list must be unchanged.
                ASSERT_TRUE(command(&Stub::TransferCondCalibrationResult).successfull());
                ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 30s));
                EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
                ASSERT_TRUE(command(&Stub::CancelCondCalibration).successfull());
                startManager();
                break;
        }
        // Waits until the sensor manager answers again, since an empty list can mean that it does
        // not. This requires the sensor to list at least one calibration in each case.
        ASSERT_TRUE(eventually([&] { return !sensorCalibrations().empty(); }, 30s));
        const auto after = sensorCalibrations();
        std::multiset<std::string> expected = history;
        if (c.sensorTakesIt) {
            ASSERT_EQ(after.size(), before.size() + 1);
            // The new id is the sensor's own, so the history has to name exactly the record the
            // sensor made, not just hold one result more.
            expected.insert(after.front());
        } else {
            EXPECT_EQ(after, before);
        }
        // Both conditions must hold at the same moment: the history is right and no kept result is
        // left that could still be stored. The backend settles this on its own, without a further
        // command, hence the wait.
        EXPECT_TRUE(eventually([&] { return storedSensorCalibrations() == expected && nothingKept(); }, 40s))
            << "the sensor's newest " << after.front() << ", the history " << storedSensorCalibrations().size()
            << " results";
        // What the backend answers became of the run's kept result is what it stored.
        cal::KeptResultFatesRequest asked;
        asked.set_sensor_id(kSensorId);
        // A kept record's time is the file's, on the kernel's coarse clock: a few milliseconds
        // before the run's start for a run as quick as the simulator's.
        asked.set_since(QDateTime::fromString(QString::fromStdString(runStart), Qt::ISODateWithMs)
                            .addMSecs(-100)
                            .toString(Qt::ISODateWithMs)
                            .toStdString());
        cal::KeptResultFatesResponse told;
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->GetKeptCalibrationResultFates(&context, asked, &told).ok());
        ASSERT_TRUE(told.status().successfull());
        // One fate only: the time limit leaves out the results of earlier cases, and the run must
        // not have been kept twice.
        ASSERT_EQ(told.fates_size(), 1) << told.DebugString();
        // The names are compared instead of the enum values so that a failure prints readable
        // words.
        EXPECT_EQ(cal::KeptResultFate::Fate_Name(told.fates(0).fate()),
                  cal::KeptResultFate::Fate_Name(c.sensorTakesIt ? cal::KeptResultFate::STORED
                                                                 : cal::KeptResultFate::NOT_TAKEN));
        // For a write the sensor never took, the unchanged list is the whole check; the newest
        // calibration and the settings belong to an earlier run.
        if (!c.sensorTakesIt) return;
        EXPECT_NEAR(sensorDetails(after.front()).cellConstant, cellConstant, 1e-6);
        const auto settings = currentSensorSettings();
        EXPECT_TRUE(settings.useManualSetCellConstant);
        EXPECT_NEAR(settings.manualSetCellConstant, cellConstant, 1e-6);
    }

    // Members are destroyed in reverse order, so declaring the database first makes it outlive the
    // backend process that uses it.
    PgTestDatabase database{"ledgerd_cond_calibration"};
    std::unique_ptr<korvane::testing::ChildProcess> ledgerd;
    std::shared_ptr<::grpc::Channel> channel;
    std::unique_ptr<Stub> stub;
    // Built together with the fixture and so before SetUp starts the stack, which means baseUrl()
    // has to be known by then.
    korvane::tessaro::vex::VexSensorManagerApiClient sensorManager{baseUrl(), 5000};
    dto::CondSettingsDto sensorSettings;
};

TEST_F(CondCalibrationOverLedgerd, AutomaticRunWithTheFactorySettingIsValidAndStoredWithTheMeasuredConductance) {
    const auto setting = factorySetting();
    // These assertions are the ground of the test: an automatic setting, a sensor that supports it
    // and a range around 0.475. If the factory values change, the test stops here and not at a
    // puzzling result.
    ASSERT_EQ(setting.calibstandard(), condpb::COND_CALIB_STANDARD_5);
    ASSERT_EQ(setting.calibtype(), condpb::COND_CALIB_AUTO);
    ASSERT_TRUE(sensorSettings.automaticCalibSupported);
    ASSERT_LT(sensorSettings.minCellConstant, 0.475);
    ASSERT_GT(sensorSettings.maxCellConstant, 0.475);

    prepareSensor();
    EXPECT_TRUE(initialize(request(setting)).status().successfull());
    EXPECT_TRUE(command(&Stub::StartCondCalibration).successfull());
    // The run rests after the step until it is told to continue. Only then does it reach the
    // completed calibration from which the result is generated.
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << status().ShortDebugString();
    EXPECT_TRUE(command(&Stub::ContinueToNextCondCalibrationStep).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
    EXPECT_TRUE(command(&Stub::GenerateCondCalibrationResult).successfull());
    ASSERT_EQ(status().current_state(), cal::kResultReady);

    // From generation on the result carries the payload itself.
    condpb::CondCalibrationResultInfo generated;
    ASSERT_TRUE(currentResult().calib_data().UnpackTo(&generated));
    // The cell constant is the standard divided by the measured conductance: 1413 / 2974.7 gives
    // 0.475. The tolerance of 0.0015 allows for a reading that is off by about 9 µS.
    EXPECT_NEAR(generated.payload().cellconstant(), 0.475, 0.0015);
    EXPECT_TRUE(generated.payload().bvalid());
    EXPECT_EQ(generated.payload().nquality(), 1);
    EXPECT_TRUE(generated.payload().bautocal());
    // The payload names 1413 although the setting holds another standard, which shows that the run
    // does not take its standard from the setting.
    EXPECT_EQ(generated.payload().calibstandard(), 1413.0);
    // The id is the sensor's to give, so it stays empty until the transfer has written the
    // calibration.
    EXPECT_EQ(generated.payload().calid(), "");

    // The first store fails (the database refuses it, and the status tells why); the retry
    // stores the same payload without writing the sensor again.
    const std::string before = newestSensorCalibration();
    refuseResults();
    EXPECT_TRUE(command(&Stub::TransferCondCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 10s)) << status().ShortDebugString();
    EXPECT_EQ(status().current_status(), cal::kFailed_ToPersistData);
    EXPECT_NE(status().current_status_message().find("refused by the test"), std::string::npos)
        << status().current_status_message();
    const std::string calId = newestSensorCalibration();
    // The sensor already has a new calibration although the store failed. The unchanged id after
    // the retry then proves that the repeat did not write a second one.
    EXPECT_NE(calId, before);
    acceptResults();
    EXPECT_TRUE(command(&Stub::RetryTransferCondCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kSucceeded, 10s)) << status().ShortDebugString();
    EXPECT_EQ(newestSensorCalibration(), calId);
    condpb::CondCalibrationResultInfo transferred;
    ASSERT_TRUE(currentResult().calib_data().UnpackTo(&transferred));
    const auto details = sensorDetails(calId);
    EXPECT_NEAR(details.cellConstant, 0.475, 0.0015);
    EXPECT_TRUE(details.bValid);
    EXPECT_FALSE(details.bDefault);
    const auto [conductance, temperature] = sensorCalibrationPoint(calId);
    EXPECT_NEAR(conductance, kConductance, 2.0);
    EXPECT_NEAR(temperature, 25.0, 0.1);

    const auto results = query<common::UniqueIDListResponse>(&Stub::GetAllCondCalibrationResults);
    ASSERT_EQ(results.uuids_size(), 1);
    cal::CalibrationResult stored;
    const auto info = storedInfo(results.uuids(0), stored);
    EXPECT_EQ(sqlValue("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE type = 'Cond'"), calId);
    EXPECT_EQ(stored.calib_type(), cal::kCond);
    EXPECT_EQ(stored.calib_setting_version_id(), setting.header().itemversionuuid());
    EXPECT_EQ(info.payload().calid(), calId);
    EXPECT_EQ(info.payload().device().serial_no(), "SN-1");
    // Comparing the serialised bytes covers the whole info at once, so a field lost or altered on
    // the way into the database and back fails here without being named.
    EXPECT_EQ(info.SerializeAsString(), transferred.SerializeAsString());
    EXPECT_EQ(info.payload().cellconstant(), generated.payload().cellconstant());
    EXPECT_TRUE(info.payload().bvalid());

    const auto settings = currentSensorSettings();
    EXPECT_FALSE(settings.isOnDefault);
    EXPECT_FALSE(settings.useManualSetCellConstant);
}

// The first run checks that a missing manual result fails the transfer and not the backend, the
// second that refused values leave the run ready for a good one. The second run starts with a
// plain initialisation over the failed first one.
TEST_F(CondCalibrationOverLedgerd, ManualRunSetsTheSensorsCellConstantAndRefusesValuesItCannotTake) {
    prepareSensor();
    auto setting = factorySetting();
    setting.set_calibtype(condpb::COND_CALIB_MANUAL);

    // Finalised without a manual result, the transfer fails in order.
    EXPECT_TRUE(initialize(request(setting)).status().successfull());
    EXPECT_TRUE(command(&Stub::StartCondCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted, 5s));
    EXPECT_TRUE(command(&Stub::GenerateCondCalibrationResult).successfull());
    EXPECT_TRUE(command(&Stub::TransferCondCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 5s));
    EXPECT_EQ(status().current_status(), cal::kFailed_InternalError);
    EXPECT_EQ(status().current_status_message(), "Cond Calibration transfer failed: No result.");

    EXPECT_TRUE(initialize(request(setting)).status().successfull());
    EXPECT_TRUE(command(&Stub::StartCondCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted, 5s));
    // The list covers values that are not finite, not positive, and 10 % outside either end of the
    // sensor's range. NaN needs its own case because each ordering comparison with it is false, so
    // a check for "below min or above max" alone would let it through.
    const double refused[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0,
                              -0.48, sensorSettings.minCellConstant * 0.9, sensorSettings.maxCellConstant * 1.1};
    for (const double value : refused) {
        const auto answer = setManual(value);
        EXPECT_FALSE(answer.successfull()) << value;
        EXPECT_EQ(codeOf(answer), cal::kCalib_Failed_ValuesOutOfRange) << value;
    }
    // Asked after all refusals: none of them may leave a result behind or move the run on, and the
    // next call must still find it waiting for a value.
    EXPECT_FALSE(query<common::GenericResponse>(&Stub::GetCurrentCondCalibrationResult).status().successfull());
    EXPECT_EQ(status().current_state(), cal::kCalibrating_CalibrationCompleted);

    ASSERT_TRUE(setManual(0.48).successfull());
    ASSERT_EQ(status().current_state(), cal::kResultReady);
    EXPECT_TRUE(command(&Stub::TransferCondCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kSucceeded, 10s)) << status().ShortDebugString();

    const auto settings = currentSensorSettings();
    EXPECT_TRUE(settings.useManualSetCellConstant);
    EXPECT_NEAR(settings.manualSetCellConstant, 0.48, 1e-6);
    EXPECT_FALSE(settings.isOnDefault);
    const std::string calId = newestSensorCalibration();
    EXPECT_NEAR(sensorDetails(calId).cellConstant, 0.48, 1e-6);
    const auto [conductance, temperature] = sensorCalibrationPoint(calId);
    // A manual run measures no conductance, and 0 is what detailsOf gives when a measurement has
    // none. The temperature is the entered 24.5, not the simulator's 25.
    EXPECT_EQ(conductance, 0.0);
    EXPECT_NEAR(temperature, 24.5, 1e-6);

    const auto results = query<common::UniqueIDListResponse>(&Stub::GetAllCondCalibrationResults);
    ASSERT_EQ(results.uuids_size(), 1);
    cal::CalibrationResult stored;
    const auto info = storedInfo(results.uuids(0), stored);
    EXPECT_FALSE(info.payload().bautocal());
    // The stored value is held to a tighter tolerance than the sensor's, which is compared to 1e-6
    // above.
    EXPECT_NEAR(info.payload().cellconstant(), 0.48, 1e-9);
}

// A transfer cut after the sensor took the new calibration and before its result was stored
// ends with the history holding the calibration the sensor measures with, and the sensor's
// settings following it; a write the sensor never took leaves both as they were.
// An automatic run whose cell constant falls outside the valid range writes a record the sensor
// keeps without its cell constant; it is still this run's record, stored whether the transfer is
// repeated or the backend is lost after the sensor took it.
TEST_F(CondCalibrationOverLedgerd, AResultOutsideTheValidRangeIsStoredUnderTheRunsOwnRecordAfterACut) {
    const struct {
        const char* name;
        bool ledgerdKilled;
    } cases[] = {{"store refused, then Repeat", false}, {"store refused, then korvane-ledgerd killed", true}};
    // A cell constant of 1 cm⁻¹ in the 1413 µS/cm standard.
    ASSERT_EQ(control("sensor A1 course=constant,value=1413,temperature=25"), "ok\n");
    prepareSensor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew in each case, because the second starts with the result the first one stored.
        std::multiset<std::string> expected = storedSensorCalibrations();
        ASSERT_TRUE(eventually(
            [&] { return initialize(request(factorySetting())).status().successfull() && reaches(cal::kInitialized, 2s); },
            30s));
        ASSERT_TRUE(command(&Stub::StartCondCalibration).successfull());
        ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << status().ShortDebugString();
        ASSERT_TRUE(command(&Stub::ContinueToNextCondCalibrationStep).successfull());
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
        ASSERT_TRUE(command(&Stub::GenerateCondCalibrationResult).successfull());
        condpb::CondCalibrationResultInfo generated;
        ASSERT_TRUE(currentResult().calib_data().UnpackTo(&generated));
        ASSERT_FALSE(generated.payload().bvalid()) << generated.payload().cellconstant();

        refuseResults();
        ASSERT_TRUE(command(&Stub::TransferCondCalibrationResult).successfull());
        ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 10s)) << status().ShortDebugString();
        EXPECT_EQ(status().current_status(), cal::kFailed_ToPersistData) << status().current_status_message();
        const std::string calId = newestSensorCalibration();
        // The sensor keeps the record but marks it invalid. Its id is therefore what ties the
        // record to this run, and the checks below go by that id.
        EXPECT_FALSE(sensorDetails(calId).bValid);
        if (c.ledgerdKilled) {
            restartLedgerd();
        } else {
            acceptResults();
            ASSERT_TRUE(command(&Stub::RetryTransferCondCalibrationResult).successfull());
            EXPECT_TRUE(reaches(cal::kSucceeded, 10s)) << status().ShortDebugString();
        }
        expected.insert(calId);
        EXPECT_TRUE(eventually([&] { return storedSensorCalibrations() == expected && nothingKept(); }, 40s))
            << "the history holds " << storedSensorCalibrations().size() << " results";
        // Counts rows of any type, whereas storedSensorCalibrations() looks at the conductivity
        // ones only, so a copy filed under another type would be noticed too.
        EXPECT_EQ(sqlValue(QString("SELECT COUNT(*) FROM t_CalibrationResults WHERE sensor_internal_calibration_id "
                                   "= '%1'").arg(QString::fromStdString(calId))),
                  "1");
    }
}

// The cases share one backend and one sensor and run in order, each starting from what the one
// before left. That is why the helper takes its history and sensor list anew in every case.
TEST_F(CondCalibrationOverLedgerd, ATransferCutByACancelEndsWithTheSensorAndTheHistoryAgreeing) {
    const CutCase cases[] = {
        {"store refused, then Cancel", Cut::kRefusedThenCancel, true},
        {"store refused, sensor manager killed, then Cancel", Cut::kRefusedThenSensorManagerKilledThenCancel, true},
        {"sensor manager down at the write, then Cancel", Cut::kSensorManagerDownThenCancel, false},
    };
    prepareSensor();
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        cutTransferAndCompare(c);
        // A failed ASSERT in the helper only leaves the helper. Without this return the next case
        // would start on a stack that may still have a process killed or the results refused.
        if (HasFatalFailure()) return;
    }
}

// Here the process that ran the calibration is gone, so the new one has only the files kept in the
// home directory and the sensor's own list to settle the result from.
TEST_F(CondCalibrationOverLedgerd, ATransferCutByABackendLossEndsWithTheSensorAndTheHistoryAgreeing) {
    const CutCase cases[] = {
        {"store refused, then korvane-ledgerd killed", Cut::kRefusedThenLedgerdKilled, true},
        {"korvane-ledgerd killed during the store", Cut::kLedgerdKilledDuringTheStore, true},
    };
    prepareSensor();
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        cutTransferAndCompare(c);
        if (HasFatalFailure()) return;
    }
}

// The sensor manager stops answering for 6 s while the step reads the standard, and the
// sensor's reading moves during the stop. At the continue the waiting reads answer the reading
// from before the stop: the step takes none of them, so it neither counts that reading twice
// nor calls it stable, and it calibrates on readings taken after the stop only.
TEST_F(CondCalibrationOverLedgerd, AStepAcrossAStoppedSensorManagerCalibratesOnReadingsTakenAfterTheStop) {
    // Chosen far from the first value: 1413 / 3300 is 0.428 against 0.475 before the stop. A step
    // that used the old reading would miss the expected constant by about 0.047, some thirty times
    // the tolerance.
    constexpr double kAfterStop = 3300.0;
    prepareSensor();
    ASSERT_TRUE(initialize(request(factorySetting())).status().successfull());
    EXPECT_TRUE(command(&Stub::StartCondCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_StepInProgress, 10s)) << status().ShortDebugString();
    // Thirteen readings of one a second: two more of the same make the step stable.
    std::this_thread::sleep_for(12500ms);
    // If the step were already stable the stop would come too late and the test would prove
    // nothing, so it ends here.
    ASSERT_EQ(status().current_state(), cal::kCalibrating_StepInProgress);
    // A stopped process keeps its connections open, so reads hang where a killed one would make
    // them fail. The simulator is told the new value during the stop, which keeps the manager from
    // reading it any earlier.
    probelinkd->signal(SIGSTOP);
    ASSERT_EQ(control("sensor A1 course=constant,value=" + std::to_string(kAfterStop) + ",temperature=25"), "ok\n");
    std::this_thread::sleep_for(6s);
    probelinkd->signal(SIGCONT);
    const auto continued = std::chrono::steady_clock::now();
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted, 60s)) << status().ShortDebugString();
    // A full window of readings after the stop.
    EXPECT_GT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - continued).count(),
              8000);
    EXPECT_TRUE(command(&Stub::ContinueToNextCondCalibrationStep).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
    EXPECT_TRUE(command(&Stub::GenerateCondCalibrationResult).successfull());
    condpb::CondCalibrationResultInfo generated;
    ASSERT_TRUE(currentResult().calib_data().UnpackTo(&generated));
    EXPECT_NEAR(generated.payload().cellconstant(), 1413.0 / kAfterStop, 0.0015);
}

// Runs and results need "Start Cal", setting versions "Cal settings"; the technician and guest
// roles hold neither. A refused request changes nothing.
TEST_F(CondCalibrationOverLedgerd, RefusedActingUsersChangeNothing) {
    // The users are created and the sensor is prepared before user management is switched on. From
    // then on, the acting user named in a request decides whether it is carried out.
    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin", korvane::constants::ROLE_ADMIN_ID);
    const std::string technician = korvane::testsupport::createLedgerdUser(channel, "technician", korvane::constants::ROLE_LAB_TECHNICIAN_ID);
    const std::string guest = korvane::testsupport::createLedgerdUser(channel, "guest", korvane::constants::ROLE_GUEST_ID);
    prepareSensor();
    korvane::testsupport::enableLedgerdUserManagement(channel, admin);

    const auto setting = factorySetting();
    auto versionCount = [&] {
        return query<common::UniqueIDListResponse>(&Stub::GetAllVersionsOfCondCalibrationSetting).uuids_size();
    };
    auto resultCount = [&] { return query<common::UniqueIDListResponse>(&Stub::GetAllCondCalibrationResults).uuids_size(); };
    auto initializeAs = [&](const std::string& user) { return initialize(request(setting, user)).status().successfull(); };
    auto updateSettingAs = [&](const std::string& user) {
        auto changed = setting;
        // Each kind of request names its acting user in another field: here the editor in the
        // header, for a result the creator in the header, for an initialisation the user id of the
        // request.
        changed.mutable_header()->set_editedbyuseruuid(user);
        // A change that can be seen, so the check after the administrator's update can tell the
        // new version from the factory setting.
        changed.set_calibtype(condpb::COND_CALIB_MANUAL);
        return call<condpb::CondCalibrationSetting, common::CreateUpateResponse>(&Stub::UpdateCondCalibrationSetting,
                                                                               changed)
            .status()
            .successfull();
    };
    auto addResultAs = [&](const std::string& user) {
        condpb::AddCondCalibrationResult add;
        add.mutable_header()->set_createdbyuseruuid(user);
        add.set_sensor_uniqueid(kSensorId);
        add.set_resultjsonstd(R"({"payload":{"cellConstant":0.47,"bValid":true}})");
        return call<condpb::AddCondCalibrationResult, condpb::CondCalibrationResultResponse>(
                   &Stub::AddNewCondCalibrationResult, add)
            .status()
            .successfull();
    };

    const int versions = versionCount();
    for (const std::string& user : {std::string(kUnknownUser), guest, technician}) {
        EXPECT_FALSE(initializeAs(user)) << user;
        EXPECT_FALSE(updateSettingAs(user)) << user;
        EXPECT_FALSE(addResultAs(user)) << user;
    }
    // The run that SetUp initialised must still be there. Had a refused request replaced it, the
    // state would show the failure of the new run.
    EXPECT_EQ(status().current_state(), cal::kInitialized) << "a refused initialisation replaced the run";
    EXPECT_EQ(versionCount(), versions);
    EXPECT_EQ(resultCount(), 0);

    // The same calls now succeed for the administrator, which shows that the refusals above came
    // from the acting user and not from a malformed request.
    EXPECT_TRUE(updateSettingAs(admin));
    EXPECT_EQ(versionCount(), versions + 1);
    EXPECT_EQ(factorySetting().calibtype(), condpb::COND_CALIB_MANUAL);
    EXPECT_TRUE(addResultAs(admin));
    EXPECT_EQ(resultCount(), 1);
    EXPECT_TRUE(initializeAs(admin));
}

}  // namespace
