// pH calibration over gRPC through korvane-ledgerd, against the sensor manager on the
// simulator: a whole two-point run into the sensor and the database, a cancel during a step,
// and the acting-user refusals.
#include "LedgerdOnStack.h"
#include "LedgerdSensorSetup.h"
#include "LedgerdUserSetup.h"
#include "PgTestDatabase.h"
#include "SimulatedStack.h"

#include "constants/NameLimits.h"
#include "constants/PredefinedPhBuffers.h"
#include "constants/UserManagementDefaults.h"
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "korvane_measurement_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_sensorsettings_service.grpc.pb.h"
#include "korvane_usermanagement_service.grpc.pb.h"
#include "korvane_vex_sensor_events.pb.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <google/protobuf/empty.pb.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <rapidjson/document.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;
namespace cal = proto::korvane::ds::calibration;
namespace common = proto::korvane::ds::common;
namespace phpb = proto::korvane::ds::phcal;
using RequestStatus = proto::korvane::ds::status::RequestStatus;
using Stub = grpc::korvane::phcalibration::PhCalibrationService::Stub;
using korvane::testsupport::PgTestDatabase;

namespace {

// Has to be the id under which the sensor manager lists the simulated electrode of serial PH1 in
// slot A1, because SetUp waits until a run reports exactly this id.
constexpr char kSensorId[] = "1105-PH1";
// Well formed as an id, but no test creates a user with it, so a refusal for it comes from the
// unknown user and not from a malformed string.
constexpr char kUnknownUser[] = "{0badc0de-0000-4000-8000-000000000000}";

// The simulated electrode: 3 mV at pH 7, -57.5 mV per pH.
double millivoltsAt(double ph) { return 3.0 - 57.5 * (ph - 7.0); }

// The calibration code travels packed inside the general status. If nothing of that type is packed
// there, UnpackTo leaves the message untouched and the enum's default value comes back, without a
// test failure.
cal::Status codeOf(const RequestStatus& status) {
    cal::CalibRequestStatus extended;
    status.extended_status().UnpackTo(&extended);
    return extended.status();
}

// The tests drive korvane-ledgerd through the stub, move the simulated electrode through the
// simulator's control line, and check the outcome from outside the daemon: in the database by SQL
// and in the sensor manager by HTTP. A result the daemon merely reports is therefore not taken as
// proof.
class PhCalibrationOverLedgerd : public korvane::testing::SimulatedStack {
protected:
    // Shortens gRPC's backup polling of client channels to 100 ms. It is set once for the suite,
    // before the first test creates a channel.
    static void SetUpTestSuite() { ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 1); }

    // Leaves a two-point run requested for kSensorId behind, on which tests rely: the cancel test
    // starts it without initialising again, and the permission test checks that refused requests
    // leave it in place.
    void SetUp() override {
        SimulatedStack::SetUp();
        startStack(R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}}})");
        setMillivolts(millivoltsAt(7.0));
        // A fatal assertion inside startLedgerd leaves just that function. This wrapper makes
        // SetUp stop too, instead of polling through a null stub.
        ASSERT_NO_FATAL_FAILURE(startLedgerd());
        // Until the sensor list holds the simulated sensor, an initialised run fails at once.
        ASSERT_TRUE(eventually(
            [&] {
                // The reply is ignored on purpose of the loop: an attempt may fail while the
                // sensor is unknown, and the run's reported sensor id shows when one was taken.
                initialize(request(2));
                return status().sensor_id() == kSensorId;
            },
            30s))
            << ledgerd->output();
    }

    // korvane-ledgerd on the test's database and home, told where the sensor manager is.
    void startLedgerd() {
        // Runs again after a kill, with the same home and database, so the new process finds what
        // the old one left on disk. The process handle, the channel and the stub are all replaced,
        // and nothing may still use the old stub at that point.
        channel = korvane::testing::startLedgerdOnStack(ledgerd, KORVANE_LEDGERD_PATH, home(),
                                                        database.name().toStdString(), database.server(), port);
        ASSERT_TRUE(channel);
        stub = grpc::korvane::phcalibration::PhCalibrationService::NewStub(channel);
    }
    std::string home() const { return dir + "/home"; }

    // GoogleTest also calls this when SetUp failed, so the process may not exist yet. The daemon
    // goes first, because it works against the sensor manager and the database that are taken down
    // after it.
    void TearDown() override {
        if (ledgerd) ledgerd->signal(SIGKILL);
        ledgerd.reset();
        SimulatedStack::TearDown();
    }

    // Holds the electrode at a constant voltage and 25 degrees until the next call. For pH 4.01
    // the value is 3 - 57.5 * (4.01 - 7) = 174.925 mV, sent as 174.925000.
    void setMillivolts(double mV) {
        ASSERT_EQ(control("sensor A1 course=constant,value=" + std::to_string(mV) + ",temperature=25"), "ok\n");
    }

    // Returns an empty string on success and the database's error text otherwise, so comparing
    // with "" prints the reason when a statement fails.
    std::string sql(const QString& statement) {
        QSqlQuery query(database.database());
        return query.exec(statement) ? "" : query.lastError().text().toStdString();
    }
    // Gives the first column of the first row as text. A failed statement and an empty result both
    // give "", so callers compare with a definite value such as "1".
    std::string sqlValue(const QString& statement) {
        QSqlQuery query(database.database());
        return query.exec(statement) && query.next() ? query.value(0).toString().toStdString() : "";
    }

    // Response cannot be deduced from the arguments, so callers name the request and response
    // types. The expectation covers the transport alone: a refusal by the daemon arrives as a
    // normal response whose own status says so. After a transport failure the response may be left
    // at its defaults.
    template <class Request, class Response, class Call>
    Response call(Call method, const Request& request) {
        ::grpc::ClientContext context;
        Response response;
        const ::grpc::Status transport = ((*stub).*method)(&context, request, &response);
        EXPECT_TRUE(transport.ok()) << transport.error_message();
        return response;
    }
    // Success here means that the command was accepted, not that its work is done. A transfer
    // whose store is refused still answers with success, and the failure appears later in the
    // run's state, so callers follow a command with reaches().
    RequestStatus command(::grpc::Status (Stub::*method)(::grpc::ClientContext*, const google::protobuf::Empty&,
                                                          RequestStatus*)) {
        return call<google::protobuf::Empty, RequestStatus>(method, google::protobuf::Empty());
    }
    phpb::PhCalibrationStatusResponse status() {
        return call<google::protobuf::Empty, phpb::PhCalibrationStatusResponse>(&Stub::GetCurrentPhCalibrationStatus,
                                                                                google::protobuf::Empty());
    }
    void prepareSensor() { korvane::testsupport::prepareLedgerdSensor(channel, kSensorId); }
    // Counts the versions behind the sensor's settings row. The count comes as text: "0" when
    // there are no settings, "" when the query itself failed.
    std::string settingsVersions() {
        return sqlValue(QString("SELECT count(*) FROM t_Device_settings_version v JOIN t_Device_settings i ON "
                                "i.Device_settings_id = v.Device_settings_id WHERE i.relationship_with_known_devices "
                                "= '%1'")
                            .arg(kSensorId));
    }
    phpb::PhCalibrationInitResponse initialize(const phpb::PhCalibrationInitRequest& r) {
        return call<phpb::PhCalibrationInitRequest, phpb::PhCalibrationInitResponse>(&Stub::InitializePhCalibration, r);
    }
    // Waits for exactly this state. A run that stops in another one, such as a failure, uses up
    // the whole timeout before this returns false.
    bool reaches(cal::State state, std::chrono::milliseconds timeout = 90s) {
        return eventually([&] { return status().current_state() == state; }, timeout);
    }

    // Carries no buffers. A test that means to measure adds as many as it has points, in the order
    // in which the electrode will be moved.
    phpb::PhCalibrationInitRequest request(int points, const std::string& user = korvane::constants::DEFAULT_USER_ID) {
        phpb::PhCalibrationInitRequest r;
        r.set_sensorid(kSensorId);
        r.set_user_id(user);
        r.set_username("Lab User");
        r.set_calibrationpoints(points);
        r.mutable_calideviceinfo()->set_type("Meter");
        r.mutable_calideviceinfo()->set_serial_no("SN-1");
        return r;
    }

    // The stored buffer whose reference point is at the given pH.
    phpb::PhBuffer storedBuffer(double ph) {
        // Fetches the buffers one by one by id and stops at the first match. Without a match the
        // test is marked failed but goes on with an empty buffer, as ADD_FAILURE does not return.
        const auto ids = call<google::protobuf::Empty, common::UniqueIDListResponse>(&Stub::GetAllPhBuffers,
                                                                                    google::protobuf::Empty());
        for (const auto& id : ids.uuids()) {
            common::UniqueID request;
            request.set_uuid(id);
            const auto found = call<common::UniqueID, phpb::PhBufferResponse>(&Stub::GetASpecificPhBuffer, request);
            const auto& buffer = found.buffer();
            // Inactive buffers are passed over. The index is checked against the number of points
            // before it is used, so a buffer without points (0 < 0 is false) is skipped instead of
            // read out of range.
            if (buffer.active() && buffer.refrencebufferpointindex() < static_cast<unsigned>(buffer.bufferpoints_size()) &&
                std::abs(buffer.bufferpoints(buffer.refrencebufferpointindex()).phvalue() - ph) < 1e-9) {
                return buffer;
            }
        }
        ADD_FAILURE() << "no stored buffer at pH " << ph;
        return {};
    }

    // The sensor's calibration identifiers as the sensor manager lists them, newest first.
    std::vector<std::string> calibrationList() {
        // Asks the sensor manager directly, not through korvane-ledgerd. Poco throws when the
        // connection fails and nothing here catches it, so the manager has to be up when this is
        // called.
        Poco::Net::HTTPClientSession session("127.0.0.1", port);
        Poco::Net::HTTPRequest get(Poco::Net::HTTPRequest::HTTP_GET,
                                   std::string("/api/v1/sensors/") + kSensorId + "/calibrationList");
        session.sendRequest(get);
        Poco::Net::HTTPResponse response;
        std::string body;
        Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
        rapidjson::Document document;
        std::vector<std::string> ids;
        // An answer that does not parse or has no payload gives an empty list, which
        // cutTransferAndCompare takes as not ready yet and asks again.
        if (document.Parse(body.c_str()).HasParseError() || !document.HasMember("payload")) return ids;
        for (const auto& id : document["payload"].GetArray()) ids.emplace_back(id.GetString());
        return ids;
    }

    // The database refuses calibration results (after a pause of the given seconds), then takes them.
    void refuseResults(int pauseSeconds = 0) {
        // OR REPLACE is needed because acceptResults drops the trigger and leaves the function, so
        // a later case in the same database defines it again, perhaps with another pause. The
        // exception aborts the insert, so a refused result leaves no row.
        ASSERT_EQ(sql(QString("CREATE OR REPLACE FUNCTION refuse_results() RETURNS trigger AS $$ BEGIN PERFORM "
                              "pg_sleep(%1); RAISE EXCEPTION 'refused by the test'; END $$ LANGUAGE plpgsql")
                          .arg(pauseSeconds)),
                  "");
        ASSERT_EQ(sql("CREATE TRIGGER refuse_results BEFORE INSERT ON t_CalibrationResults "
                      "FOR EACH ROW EXECUTE FUNCTION refuse_results()"),
                  "");
    }
    // Fails when the trigger is not there, so it may be called only once after refuseResults.
    void acceptResults() { ASSERT_EQ(sql("DROP TRIGGER refuse_results ON t_CalibrationResults"), ""); }

    // The sensor's calibration ids the history holds, in any order.
    std::multiset<std::string> storedSensorCalibrations() {
        // A multiset keeps duplicates, so a result stored twice makes the comparison with the
        // expected history fail; a set would hide it. A failed query looks like an empty history.
        QSqlQuery query(database.database());
        std::multiset<std::string> ids;
        if (!query.exec("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE type = 'Ph'")) return ids;
        while (query.next()) ids.insert(query.value(0).toString().toStdString());
        return ids;
    }
    // Looks into the daemon's home for results it still keeps for a later store. A directory that
    // does not exist counts as nothing kept.
    bool nothingKept() {
        const std::filesystem::path kept = home() + "/calibration/pending-results";
        return !std::filesystem::exists(kept) || std::filesystem::is_empty(kept);
    }

    static std::string linesWith(const std::string& text, const std::string& part) {
        std::istringstream lines(text);
        std::string line, found;
        while (std::getline(lines, line))
            if (line.find(part) != std::string::npos) found += line + "\n";
        return found;
    }

    // The values starting with kRefused let the transfer fail in the database before the cut. The
    // other two cut without that failure: one while the store is running, one before the sensor
    // can take the calibration.
    enum class Cut { kRefusedThenCancel, kRefusedThenLedgerdKilled, kLedgerdKilledDuringTheStore,
                     kRefusedThenSensorManagerKilledThenCancel, kSensorManagerDownThenCancel };
    struct CutCase {
        const char* name;
        Cut cut;
        // True when the sensor holds the new calibration at the cut, so its list and the history
        // must both grow by one. False means that both must stay as they were.
        bool sensorTakesIt;
    };

    // Needs the trigger from refuseResults in place, since it drops it. Waiting for the exit keeps
    // the old process from running beside the new one on the same home and database.
    void restartLedgerd() {
        ledgerd->signal(SIGKILL);
        ledgerd->waitExit(10s);
        // Lifted while no daemon runs, so the new process can store the kept result without being
        // refused.
        acceptResults();
        startLedgerd();
    }

    // A run up to its transfer, cut there; then the sensor's newest calibration is the one
    // the history holds once more (or both are as before when the sensor did not take it).
    void cutTransferAndCompare(const CutCase& c) {
        const std::multiset<std::string> history = storedSensorCalibrations();
        // The voltage depends on the results stored so far, which makes the runs of one test
        // differ: 10 mV with an empty history, 12 mV after one stored result, 14 mV after two.
        runToResult(10.0 + 2.0 * history.size());
        // A fatal failure in runToResult returns from that helper alone, so it has to be checked
        // here before going on without a result.
        if (HasFatalFailure()) return;
        // Taken after the run and before the transfer, so a longer list later can only be due to
        // the transfer.
        const auto before = calibrationList();
        const bool refused = c.cut != Cut::kLedgerdKilledDuringTheStore && c.cut != Cut::kSensorManagerDownThenCancel;
        if (refused) {
            refuseResults();
            ASSERT_TRUE(command(&Stub::TransferPhCalibrationResult).successfull());
            ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 10s));
            EXPECT_EQ(status().current_status(), cal::kFailed_ToPersistData);
        }
        // By now the refused cases have the calibration in the sensor and no row in the database.
        // What follows differs in who is lost and in when the database takes results again.
        switch (c.cut) {
            case Cut::kRefusedThenLedgerdKilled:
                restartLedgerd();
                break;
            case Cut::kRefusedThenCancel:
                // The cancel comes while the database still refuses, so the result cannot be
                // stored on the spot and has to reach the history after the trigger is gone.
                ASSERT_TRUE(command(&Stub::CancelPhCalibration).successfull());
                acceptResults();
                break;
            case Cut::kRefusedThenSensorManagerKilledThenCancel:
                // The manager is gone before the cancel, so at that moment the daemon cannot learn
                // which calibration the sensor holds.
                probelinkd->signal(SIGKILL);
                probelinkd->waitExit(10s);
                ASSERT_TRUE(command(&Stub::CancelPhCalibration).successfull());
                acceptResults();
                // Nothing is settled while the sensor cannot say what it holds.
                std::this_thread::sleep_for(3s);
                // The database has been taking results again since acceptResults, so an unchanged
                // history here is due to the missing sensor manager and not to the trigger. The
                // result must still be on disk at this point, or it could not be stored later.
                EXPECT_EQ(storedSensorCalibrations(), history);
                EXPECT_FALSE(nothingKept());
                startManager();
                break;
            case Cut::kLedgerdKilledDuringTheStore: {
                // The insert sleeps for three seconds and then raises. That gives a window for the
                // kill after the sensor was written, and an insert caught in it cannot leave a
                // row, so the result must come from a later store.
                refuseResults(3);
                // The call can stay open during the store, so it runs beside the test. It does not
                // go through call(), which would count the broken connection as a failure; its
                // outcome is ignored, and the deadline bounds the join.
                std::thread transfer([&] {
                    ::grpc::ClientContext context;
                    context.set_deadline(std::chrono::system_clock::now() + 20s);
                    RequestStatus answer;
                    stub->TransferPhCalibrationResult(&context, google::protobuf::Empty(), &answer);
                });
                // One more entry in the sensor's list shows that the write is done, so the kill
                // falls between the write and the end of the store.
                const bool written = eventually([&] { return calibrationList().size() == before.size() + 1; }, 10s);
                ledgerd->signal(SIGKILL);
                // Joined before the assertion, because leaving the block with a joinable thread
                // would terminate the program. It also has to end before restartLedgerd replaces
                // the stub it uses.
                transfer.join();
                ASSERT_TRUE(written);
                restartLedgerd();
                break;
            }
            case Cut::kSensorManagerDownThenCancel:
                // Killed before the transfer, so the calibration does not reach the sensor and the
                // failure is one of sensor communication. No trigger was set in this case, so
                // acceptResults must not be called.
                probelinkd->signal(SIGKILL);
                probelinkd->waitExit(10s);
                ASSERT_TRUE(command(&Stub::TransferPhCalibrationResult).successfull());
                ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 30s));
                EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
                ASSERT_TRUE(command(&Stub::CancelPhCalibration).successfull());
                startManager();
                break;
        }
        // A restarted manager may answer before it lists the sensor's calibrations. The list must
        // also not be empty because its front is read below.
        ASSERT_TRUE(eventually([&] { return !calibrationList().empty(); }, 30s));
        const auto after = calibrationList();
        std::multiset<std::string> expected = history;
        if (c.sensorTakesIt) {
            // Exactly one more: a calibration written a second time while settling the cut run
            // would give two.
            ASSERT_EQ(after.size(), before.size() + 1);
            // The list is newest first, so its front is the calibration of this run.
            expected.insert(after.front());
        } else {
            EXPECT_EQ(after, before);
        }
        // The result is settled in the background, so this polls. Both conditions have to hold in
        // the same look: the history has the expected ids without duplicates, and no result is
        // left waiting on disk.
        EXPECT_TRUE(eventually([&] { return storedSensorCalibrations() == expected && nothingKept(); }, 40s))
            << "the sensor's newest " << after.front() << ", the history " << storedSensorCalibrations().size()
            << " results; korvane-ledgerd: " << linesWith(ledgerd->output(), "cut run");
    }

    // A one-point run at pH 7 up to its result.
    void runToResult(double offsetMillivolts) {
        auto r = request(1);
        r.mutable_bufferset()->mutable_header()->set_name("7.00");
        *r.mutable_phbufferlist()->add_buffers() = storedBuffer(7.00);
        // With a single buffer at pH 7, this voltage is the electrode's reading at that point and
        // so sets the offset.
        setMillivolts(offsetMillivolts);
        // Tried repeatedly, because an earlier case may have restarted the daemon or the sensor
        // manager, and a run fails until the sensor is listed again. An attempt that does not get
        // ready within 2 s is followed by a new one.
        ASSERT_TRUE(eventually([&] { return initialize(r).status().successfull() && reaches(cal::kInitialized, 2s); },
                               30s))
            << status().current_status_message();
        ASSERT_TRUE(command(&Stub::StartPhCalibration).successfull());
        // With one point, the first step completes the calibration, so no command to continue is
        // needed.
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted)) << status().current_status_message();
        ASSERT_TRUE(command(&Stub::GeneratePhCalibrationResult).successfull());
        ASSERT_TRUE(reaches(cal::kResultReady, 5s));
    }

    // Declared before the process handle, so it is constructed earlier and destroyed later than
    // the daemon that uses it.
    PgTestDatabase database{"ledgerd_ph_calibration"};
    std::unique_ptr<korvane::testing::ChildProcess> ledgerd;
    std::shared_ptr<::grpc::Channel> channel;
    std::unique_ptr<Stub> stub;
};

TEST_F(PhCalibrationOverLedgerd, TwoPointRunIsWrittenToTheSensorAndStoredAfterARetriedTransfer) {
    auto r = request(2);
    r.mutable_bufferset()->mutable_header()->set_name("4.01 / 7.00");
    *r.mutable_phbufferlist()->add_buffers() = storedBuffer(4.01);
    *r.mutable_phbufferlist()->add_buffers() = storedBuffer(7.00);
    // The electrode has to stand in the first buffer before the start, as the first step measures
    // what it gives then.
    setMillivolts(millivoltsAt(4.01));
    prepareSensor();
    ASSERT_TRUE(initialize(r).status().successfull());
    ASSERT_TRUE(reaches(cal::kInitialized, 5s)) << status().current_status_message();

    ASSERT_TRUE(command(&Stub::StartPhCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << status().current_status_message();
    // The first step works with 4.01, which shows that the buffers are used in the order in which
    // the request lists them.
    EXPECT_DOUBLE_EQ(status().calib_assumed_value(), 4.01);
    // Moved before the command to continue, so the second step does not measure the first buffer's
    // voltage.
    setMillivolts(millivoltsAt(7.00));
    ASSERT_TRUE(command(&Stub::ContinueToNextPhCalibrationStep).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted)) << status().current_status_message();
    ASSERT_TRUE(command(&Stub::GeneratePhCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kResultReady, 5s));

    // The sensor is a known device with its settings; the first store fails.
    EXPECT_EQ(sqlValue(QString("SELECT count(*) FROM t_Known_devices WHERE known_devices_id = '%1'").arg(kSensorId)),
              "1");
    ASSERT_EQ(sql("CREATE FUNCTION refuse_results() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                  "LANGUAGE plpgsql"),
              "");
    ASSERT_EQ(sql("CREATE TRIGGER refuse_results BEFORE INSERT ON t_CalibrationResults "
                  "FOR EACH ROW EXECUTE FUNCTION refuse_results()"),
              "");
    const auto before = calibrationList();
    ASSERT_TRUE(command(&Stub::TransferPhCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 10s));
    EXPECT_EQ(status().current_status(), cal::kFailed_ToPersistData);
    const auto written = calibrationList();
    // The sensor has the calibration although the store failed, so the write comes before the
    // store, and the retry has only the store left to do.
    ASSERT_EQ(written.size(), before.size() + 1);

    ASSERT_EQ(sql("DROP TRIGGER refuse_results ON t_CalibrationResults"), "");
    ASSERT_TRUE(command(&Stub::RetryTransferPhCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kSucceeded, 10s)) << status().current_status_message();
    EXPECT_EQ(calibrationList(), written) << "the retry wrote the sensor again";

    const auto stored = call<google::protobuf::Empty, common::UniqueIDListResponse>(&Stub::GetAllPhCalibrationResults,
                                                                                   google::protobuf::Empty());
    // Exactly one result: the refused attempt left nothing behind and the retry stored once.
    ASSERT_EQ(stored.uuids_size(), 1);
    common::UniqueID id;
    id.set_uuid(stored.uuids(0));
    const auto fetched = call<common::UniqueID, common::GenericResponse>(&Stub::GetASpecificCalibrationResult, id);
    ASSERT_TRUE(fetched.status().successfull());
    cal::CalibrationResult result;
    ASSERT_TRUE(fetched.data().UnpackTo(&result));
    EXPECT_EQ(result.device_id(), kSensorId);
    EXPECT_EQ(sqlValue("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE type = 'Ph'"),
              written.front());
    phpb::PhCalibrationResultInfo info;
    ASSERT_TRUE(result.calib_data().UnpackTo(&info));
    // From the two points: (174.925 - 3) / (4.01 - 7.00) = -57.5 mV per pH, and 3 mV at pH 7 is
    // the offset.
    EXPECT_NEAR(info.payload().dslope(), -57.5, 0.1);
    EXPECT_NEAR(info.payload().doffset(), 3.0, 0.1);
    EXPECT_TRUE(info.payload().bvalid());
    // The same id must stand in the sensor's list, in the table's column and inside the stored
    // payload, since it ties the history to the sensor.
    EXPECT_EQ(info.payload().calid(), written.front());
}

// A sensor the fresh database has never seen: preparing the run registers it, the run stores its result linked
// to it, and the live stream shows the new calibration at its next pass.
TEST_F(PhCalibrationOverLedgerd, ANewSensorsRunIsStoredAndShownByTheLiveStream) {
    auto measurement = grpc::korvane::measurement::MeasurementService::NewStub(channel);
    ::grpc::ClientContext streamContext;
    proto::korvane::ds::sensorevents::SensorStreamRequest streamRequest;
    streamRequest.set_include_live_data(true);
    // The stream stays open during the whole test, so the context has to outlive the reader and
    // cannot come from call().
    auto reader = measurement->StreamSensorEvents(&streamContext, streamRequest);
    // The calibration summary of the sensor in the next event that carries it.
    auto nextSummary = [&](std::chrono::seconds timeout) -> std::optional<proto::korvane::ds::sensorevents::CalibrationSummary> {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        proto::korvane::ds::sensorevents::SensorEvent event;
        // Read blocks until the next event or the end of the stream, so the deadline is looked at
        // between events.
        while (std::chrono::steady_clock::now() < deadline && reader->Read(&event)) {
            // An event can carry a list of sensors or a single one, so both places are searched.
            // An unset single sensor has an empty id and does not match.
            for (const auto& sensor : event.sensors())
                if (sensor.uuid() == kSensorId && sensor.has_calibration()) return sensor.calibration();
            if (event.sensor().uuid() == kSensorId && event.sensor().has_calibration()) return event.sensor().calibration();
        }
        return std::nullopt;
    };
    // The sensor must already show a calibration before the run, so the later check is about a
    // change in its summary and not about its first appearance.
    ASSERT_TRUE(nextSummary(30s)) << ledgerd->output();

    auto r = request(2);
    r.mutable_bufferset()->mutable_header()->set_name("4.01 / 7.00");
    *r.mutable_phbufferlist()->add_buffers() = storedBuffer(4.01);
    *r.mutable_phbufferlist()->add_buffers() = storedBuffer(7.00);
    setMillivolts(millivoltsAt(4.01));
    // The runs initialised in SetUp have left no settings version, so the one counted below comes
    // from prepareSensor.
    EXPECT_EQ(settingsVersions(), "0");
    prepareSensor();
    EXPECT_EQ(sqlValue(QString("SELECT count(*) FROM t_Known_devices WHERE known_devices_id = '%1'").arg(kSensorId)),
              "1");
    EXPECT_EQ(sqlValue(QString("SELECT count(*) FROM t_Device_settings WHERE relationship_with_known_devices = '%1' "
                               "AND current_version_id IS NOT NULL")
                           .arg(kSensorId)),
              "1");
    EXPECT_EQ(settingsVersions(), "1");
    // Initialising runs stores no settings version of its own.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(initialize(r).status().successfull());
        ASSERT_TRUE(reaches(cal::kInitialized, 5s)) << status().current_status_message();
    }
    EXPECT_EQ(settingsVersions(), "1");
    ASSERT_TRUE(command(&Stub::StartPhCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << status().current_status_message();
    setMillivolts(millivoltsAt(7.00));
    ASSERT_TRUE(command(&Stub::ContinueToNextPhCalibrationStep).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted)) << status().current_status_message();
    ASSERT_TRUE(command(&Stub::GeneratePhCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kResultReady, 5s));
    ASSERT_TRUE(command(&Stub::TransferPhCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kSucceeded, 20s)) << status().current_status_message();
    EXPECT_EQ(sqlValue(QString("SELECT count(*) FROM t_CalibrationResults WHERE type = 'Ph' AND "
                               "relationship_with_known_device = '%1'")
                           .arg(kSensorId)),
              "1");

    // A pass after the store shows the run's two buffers, valid and not the default.
    auto isTheRun = [](const proto::korvane::ds::sensorevents::CalibrationSummary& summary) {
        return summary.valid() && !summary.on_default() && summary.buffers_size() == 2 &&
               std::abs(summary.buffers(0) - 4.01) < 1e-4 && std::abs(summary.buffers(1) - 7.00) < 1e-4;
    };
    std::optional<proto::korvane::ds::sensorevents::CalibrationSummary> shown;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Events from before the next pass still show the old calibration, so reading goes on until
    // the run appears. The last summary is kept for the failure message.
    while (std::chrono::steady_clock::now() < deadline && (shown = nextSummary(30s)) && !isTheRun(*shown)) {
    }
    ASSERT_TRUE(shown) << ledgerd->output();
    EXPECT_TRUE(isTheRun(*shown)) << shown->DebugString();
    // The stream does not end by itself. After the cancel, the remaining events are read until
    // Read returns false, and then Finish can close the call.
    streamContext.TryCancel();
    proto::korvane::ds::sensorevents::SensorEvent rest;
    while (reader->Read(&rest)) {
    }
    reader->Finish();
}

// A transfer cut after the sensor took the new calibration and before its result was stored
// (the store refused or under way, then a cancel or a killed korvane-ledgerd or sensor manager)
// ends with the history holding the calibration the sensor measures with; a write the sensor
// never took leaves both as they were.
TEST_F(PhCalibrationOverLedgerd, ATransferCutByACancelEndsWithTheSensorAndTheHistoryAgreeing) {
    const CutCase cases[] = {
        {"store refused, then Cancel", Cut::kRefusedThenCancel, true},
        {"store refused, sensor manager killed, then Cancel", Cut::kRefusedThenSensorManagerKilledThenCancel, true},
        {"sensor manager down at the write, then Cancel", Cut::kSensorManagerDownThenCancel, false},
    };
    prepareSensor();
    // The cases share one database and one sensor and build on each other, so the history holds 0,
    // 1 and 2 results at their starts.
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        cutTransferAndCompare(c);
        // After a fatal failure the trigger may still be set or a process may be down, so the next
        // case would fail for the wrong reason.
        if (HasFatalFailure()) return;
    }
}

TEST_F(PhCalibrationOverLedgerd, ATransferCutByABackendLossEndsWithTheSensorAndTheHistoryAgreeing) {
    const CutCase cases[] = {
        {"store refused, then korvane-ledgerd killed", Cut::kRefusedThenLedgerdKilled, true},
        {"korvane-ledgerd killed during the store", Cut::kLedgerdKilledDuringTheStore, true},
    };
    prepareSensor();
    // The second case runs against the daemon restarted by the first, with the same home, so a
    // result left over from the first would show in its final check.
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        cutTransferAndCompare(c);
        if (HasFatalFailure()) return;
    }
}

TEST_F(PhCalibrationOverLedgerd, CancelDuringAStepEndsTheRun) {
    // A noisy voltage instead of a constant one, so that the step is still in progress when the
    // cancel arrives.
    ASSERT_EQ(control("sensor A1 course=noise,value=100,amplitude=20"), "ok\n");
    ASSERT_TRUE(command(&Stub::StartPhCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_StepInProgress, 5s))
        << status().current_state() << " " << status().current_status_message();
    ASSERT_TRUE(command(&Stub::CancelPhCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCancelled, 5s));
    // A command after the end is answered with a refusal that carries its own code. The transport
    // stays fine, and the state stays cancelled.
    const RequestStatus late = command(&Stub::RepeatPhCalibrationStep);
    EXPECT_FALSE(late.successfull());
    EXPECT_EQ(codeOf(late), cal::kEventNotHandled_CurrentStateIsEndState);
    EXPECT_EQ(status().current_state(), cal::kCancelled);
}

// The Lab Technician role may write buffers but neither start a calibration nor change its
// setting; the Guest role may do none of it. A refused write changes nothing.
TEST_F(PhCalibrationOverLedgerd, ActingUsersWithoutThePermissionChangeNothing) {
    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin", korvane::constants::ROLE_ADMIN_ID);
    const std::string technician = korvane::testsupport::createLedgerdUser(channel, "technician", korvane::constants::ROLE_LAB_TECHNICIAN_ID);
    const std::string guest = korvane::testsupport::createLedgerdUser(channel, "guest", korvane::constants::ROLE_GUEST_ID);
    // Takes the admin's id, so that user has to be created first.
    korvane::testsupport::enableLedgerdUserManagement(channel, admin);

    common::UniqueID settingId;
    settingId.set_uuid(korvane::constants::PH_SETTING_AUTOCAL_ID);
    auto setting = [&] {
        return call<common::UniqueID, phpb::PhCalibrationSettingResponse>(&Stub::GetPhCalibrationSetting, settingId)
            .phcalibrationsetting();
    };
    const phpb::PhCalibrationSetting before = setting();
    // Without a version id, the later comparison would set two empty strings side by side and
    // prove nothing.
    ASSERT_FALSE(before.header().itemversionuuid().empty());
    auto initializeAs = [&](const std::string& user) { return initialize(request(2, user)).status().successfull(); };
    auto updateSettingAs = [&](const std::string& user) {
        // Starts from the same stored setting for each user, so the attempts differ in the acting
        // user alone.
        phpb::PhCalibrationSetting changed = before;
        changed.mutable_header()->set_createdbyuseruuid(user);
        changed.set_calibrationtype("3");
        return call<phpb::PhCalibrationSetting, common::CreateUpateResponse>(&Stub::UpdatePhCalibrationSetting, changed)
            .status()
            .successfull();
    };
    auto createBufferAs = [&](const std::string& user) {
        phpb::PhBuffer buffer = storedBuffer(7.00);
        buffer.set_predefined(false);
        // The user's id makes the name distinct per user, and bufferExists builds the same name to
        // find it.
        buffer.mutable_header()->set_name("Lab buffer of " + user);
        buffer.mutable_header()->set_createdbyuseruuid(user);
        return call<phpb::PhBuffer, common::CreateUpateResponse>(&Stub::CreatePhBuffer, buffer);
    };
    auto deleteBufferAs = [&](const std::string& user, const std::string& itemId) {
        phpb::DeleteUniqueID request;
        request.set_uuid(itemId);
        request.set_deletebyuseruuid(user);
        return call<phpb::DeleteUniqueID, RequestStatus>(&Stub::DeletePhBuffer, request).successfull();
    };
    auto bufferExists = [&](const std::string& user) {
        phpb::CheckName name;
        name.set_name("Lab buffer of " + user);
        return call<phpb::CheckName, phpb::CheckNameResponse>(&Stub::CheckIfPhBufferNameExist, name).nameexist();
    };

    EXPECT_FALSE(initializeAs(kUnknownUser));
    EXPECT_FALSE(initializeAs(guest));
    EXPECT_FALSE(initializeAs(technician));
    EXPECT_EQ(status().sensor_id(), kSensorId) << "a refused initialisation replaced the run";
    EXPECT_EQ(status().current_state(), cal::kInitialized);
    EXPECT_FALSE(updateSettingAs(guest));
    EXPECT_FALSE(updateSettingAs(technician));
    // The version id is unchanged, so the refused updates have not stored a new version.
    EXPECT_EQ(setting().header().itemversionuuid(), before.header().itemversionuuid());
    EXPECT_FALSE(createBufferAs(guest).status().successfull());
    EXPECT_FALSE(bufferExists(guest));

    const auto created = createBufferAs(technician);
    ASSERT_TRUE(created.status().successfull());
    EXPECT_FALSE(deleteBufferAs(guest, created.itemversionuuidpair().itemuuid()));
    EXPECT_TRUE(bufferExists(technician));
    common::UniqueID bufferId;
    bufferId.set_uuid(created.itemversionuuidpair().itemuuid());
    // Checks the active flag besides the name, so a refused deletion that still marked the buffer
    // inactive would show. The extra parentheses keep the macro from splitting the template
    // arguments at their comma.
    EXPECT_TRUE((call<common::UniqueID, phpb::PhBufferResponse>(&Stub::GetASpecificPhBuffer, bufferId).buffer().active()));
    EXPECT_TRUE(deleteBufferAs(technician, created.itemversionuuidpair().itemuuid()));
    // The same requests succeed for the admin, so the refusals above are due to the role and not
    // to the content of the request.
    EXPECT_TRUE(updateSettingAs(admin));
    EXPECT_EQ(setting().calibrationtype(), "3");
    EXPECT_TRUE(initializeAs(admin));
}

// A buffer's and a buffer set's name past the one cap for names (one byte past it, and eight
// megabytes) is refused naming its field, on creation and on update, and nothing is stored; a
// buffer named with exactly the cap is stored.
TEST_F(PhCalibrationOverLedgerd, NamesPastTheCapAreRefusedAndTheCapIsStored) {
    // The text spells the cap out as a number, so it has to change together with MAX_NAME_BYTES.
    const std::string refusal = "Text field \"header.name\" is longer than 2000 bytes";
    const phpb::PhBuffer stored = storedBuffer(7.00);
    const auto exists = [&](const std::string& name) {
        phpb::CheckName check;
        check.set_name(name);
        return call<phpb::CheckName, phpb::CheckNameResponse>(&Stub::CheckIfPhBufferNameExist, check).nameexist();
    };
    // The second size is 8 * 1048576 = 8388608 bytes, above gRPC's default receive limit of 4 MB.
    // As call() expects the transport to succeed, the daemon must take the message and refuse it
    // itself.
    for (const std::size_t size : {korvane::constants::MAX_NAME_BYTES + 1, std::size_t{8} << 20}) {
        SCOPED_TRACE(size);
        const std::string overlong(size, 'n');
        // A copy of a stored buffer keeps its item id, so the update names an existing buffer and
        // the length of the name is what is left to refuse.
        phpb::PhBuffer buffer = stored;
        buffer.set_predefined(false);
        buffer.mutable_header()->set_name(overlong);
        for (auto method : {&Stub::CreatePhBuffer, &Stub::UpdatePhBuffer}) {
            const auto reply = call<phpb::PhBuffer, common::CreateUpateResponse>(method, buffer);
            EXPECT_FALSE(reply.status().successfull());
            EXPECT_EQ(reply.status().error().text(), refusal);
        }
        phpb::PhBufferset set;
        set.mutable_header()->set_name(overlong);
        // The set refers to a buffer that exists, so its content gives no other cause for refusal.
        // No set id is given, and the update must still answer with the name's refusal.
        set.add_bufferuuids()->set_itemuuid(stored.header().itemuuid());
        for (auto method : {&Stub::CreatePhBufferset, &Stub::UpdatePhBufferset}) {
            const auto reply = call<phpb::PhBufferset, common::CreateUpateResponse>(method, set);
            EXPECT_FALSE(reply.status().successfull());
            EXPECT_EQ(reply.status().error().text(), refusal);
        }
        EXPECT_FALSE(exists(overlong));
    }

    phpb::PhBuffer longest = stored;
    longest.set_predefined(false);
    // With the first size of the loop this fixes the limit from both sides: the cap itself is
    // stored, one byte more is refused.
    longest.mutable_header()->set_name(std::string(korvane::constants::MAX_NAME_BYTES, 'n'));
    EXPECT_TRUE((call<phpb::PhBuffer, common::CreateUpateResponse>(&Stub::CreatePhBuffer, longest).status().successfull()));
    EXPECT_TRUE(exists(longest.header().name()));
}

}  // namespace
