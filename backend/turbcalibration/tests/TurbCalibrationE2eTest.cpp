/*
 * Drives turbidity calibrations through the gRPC service against a running sensor manager and a
 * database. A case starts the backend, initialises a run, measures its points, generates the
 * result and transfers it, while the sensor client can delay, lose or falsify single answers on
 * the way. The outcome is then compared from three sides: the status the service reports, the
 * calibration in force in the sensor, and the rows in the result table. Commands only request a
 * step, so the cases poll the status for the state that should follow.
 */
#include "CalibrationStack.h"

#include "calibration/CalibrationManagerBase.h"
#include "calibrationdata/LeftCalibrationResults.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbTurbCalibrationManagement.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/VexSensors.h"
#include "turbcalibration/TurbCalibrationServiceImpl.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"
#include "utils/WriteDeadline.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace korvane::turbcal {
namespace {

namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace cal = proto::korvane::ds::calibration;
namespace turbpb = proto::korvane::ds::turbcal;
using namespace std::chrono_literals;
using Stub = grpc::korvane::turbcalibration::TurbCalibrationService::Stub;

// Ends in the serial T1 that startBackend gives the simulated sensor in slot A1; the sensor is
// looked up under this id.
constexpr char kSensorId[] = "9001-T1";

// The sensor manager's client; while held, the sensor's calibration reports itself busy, as a
// sensor does that takes long to store an accepted calibration. Its calibration records can be
// made to fail or to come without an id, and an accept can be lost on its way.
class HoldableTurbidityClient : public tessaro::vex::VexSensorManagerApiClient {
public:
    // Real passes the record through, Failed answers with a communication error without asking the
    // sensor manager, and WithoutId makes the real request and then removes the id.
    enum class Records { Real, Failed, WithoutId };
    using VexSensorManagerApiClient::VexSensorManagerApiClient;

    // A std::thread destroyed while still joinable ends the process, and each delivery writes
    // lateAnswer of this object. Joining here, before the members go, covers both, at the price of
    // waiting for the longest hold still running.
    ~HoldableTurbidityClient() override {
        for (auto& delivery : deliveries) delivery.join();
    }

    // The switches are tested in order: a lost accept goes nowhere, a held one is handed to its
    // own thread, and any other is sent as usual.
    vex::VexApiStatus PostTurbCalibrationDetails(Id id, const dto::TurbCalibrationDetailsDto& in,
                                                tessaro::vex::Deadline deadline = std::nullopt) override {
        if (loseAccept) return vex::VexApiStatus::kCommunicationError;
        // Read once, so the test can reset the switch while this accept is still on its way. A
        // hold other than kDropped needs a caller that passes a deadline, because the late request
        // is built from it.
        if (const auto hold = holdAccept.load(); hold != kNotHeld) {
            // Held on its way, as at a pass-through: the caller's answer never comes; the request,
            // with what is left of its deadline after the hold, reaches the sensor manager, or never.
            if (hold != kDropped) deliverLate(tessaro::vex::sensorPath(id, "/turbidity/calibration"), util::json::JsonUtil::toJsonString(in),
                                                  *deadline, hold);
            // Answered at once, without waiting for the hold: the run sees its timeout straight
            // away while the request is still travelling.
            return vex::VexApiStatus::kTimeout;
        }
        const vex::VexApiStatus answered = VexSensorManagerApiClient::PostTurbCalibrationDetails(id, in, deadline);
        // Taken by the sensor manager, but its answer came after the client's deadline.
        return answerLate ? vex::VexApiStatus::kTimeout : answered;
    }

    vex::VexApiStatus FetchTurbCalibrationDetails(Id id, Id calId, dto::TurbCalibrationDetailsDto& out) override {
        if (records == Records::Failed) return vex::VexApiStatus::kCommunicationError;
        const vex::VexApiStatus read = VexSensorManagerApiClient::FetchTurbCalibrationDetails(id, calId, out);
        // Removed after the real read, so the status and the other fields stay those of the sensor
        // manager.
        if (records == Records::WithoutId) out.calId.reset();
        return read;
    }

    // While busy this is a successful answer with only the state filled in, so the idle wait sees
    // a sensor at work rather than a failed request.
    vex::VexApiStatus FetchTurbCalibrationStatus(Id id, dto::TurbCalibStatusDto& out) override {
        if (!busy) return VexSensorManagerApiClient::FetchTurbCalibrationStatus(id, out);
        out.state = "ACCEPT_IN_PROGRESS";
        return vex::VexApiStatus::kSuccess;
    }

    // An accept sent after this hold, or never.
    static constexpr std::chrono::milliseconds kNotHeld{0};
    // Negative, so it cannot be confused with a real delay or with kNotHeld.
    static constexpr std::chrono::milliseconds kDropped{-1};
    std::atomic<std::chrono::milliseconds> holdAccept{kNotHeld};
    // The sensor manager's answer to the accept delivered late; 0 until it came.
    std::atomic<int> lateAnswer{0};

    // The switches are atomic because the test sets them while the backend may be calling the
    // client from other threads.
    std::atomic<bool> busy{false};
    std::atomic<bool> loseAccept{false};
    std::atomic<bool> answerLate{false};
    std::atomic<Records> records{Records::Real};

private:
    // Sends the accept with an HTTP session of its own, independent of the call that was already
    // answered with a timeout.
    void deliverLate(const std::string& path, const std::string& body, std::chrono::steady_clock::time_point deadline,
                     std::chrono::milliseconds hold) {
        // Cleared before the thread starts, so a test waiting for a value other than 0 does not
        // take the answer of an earlier delivery.
        lateAnswer = 0;
        const Poco::URI base(baseUrl);
        // Path and body are copied because the caller's strings are gone by the time the thread
        // uses them. Capturing this is fine as the destructor joins the thread.
        deliveries.emplace_back([this, base, path, body, deadline, hold] {
            std::this_thread::sleep_for(hold);
            Poco::Net::HTTPClientSession session(base.getHost(), base.getPort());
            Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, path, Poco::Net::HTTPMessage::HTTP_1_1);
            request.setContentType("application/json");
            // Worked out after the sleep, so the header names what is left of the original
            // deadline: a hold of 2 s leaves 2 s less, and a hold beyond the deadline leaves
            // nothing.
            request.set(utils::kTimeLeftHeader, utils::timeLeftText(deadline));
            request.setContentLength(static_cast<std::streamsize>(body.size()));
            session.sendRequest(request) << body;
            Poco::Net::HTTPResponse response;
            session.receiveResponse(response);
            // Written last, once the sensor manager has answered, so a value other than 0 also
            // tells that the delivery is over.
            lateAnswer = static_cast<int>(response.getStatus());
        });
    }

public:
    // Has to be set before the first held accept, as deliverLate takes host and port from it;
    // startBackend does so.
    std::string baseUrl;
    std::vector<std::thread> deliveries;
};

// Fixture of all cases. A restart replaces the result database object, the manager, the host and
// the stub, while the client, the sensor and the kept results directory stay, so a case can watch
// a new backend take up what the earlier one left.
class TurbCalibration : public testing::CalibrationStack {
protected:
    // One database serves the whole suite, which is why SetUp empties the result tables for each
    // case.
    static void SetUpTestSuite() { createDatabase("turb_calibration_e2e"); }

    // Each case sees only its own results, with a database that takes them.
    void SetUp() override {
        CalibrationStack::SetUp();
        // A fatal assertion can end a case while stores are still refused, so the refusal is
        // lifted before anything else.
        refuseStores(false);
        ASSERT_EQ(entitytest::runSql(pg->database(), "TRUNCATE t_CalibrationResults_version, t_CalibrationResults CASCADE"),
                  "");
    }

    // Called by each case itself rather than by SetUp, so a case can change timing first; the
    // manager takes it when it is built.
    void startBackend() {
        client = std::make_shared<HoldableTurbidityClient>(baseUrl(), 10000);
        client->baseUrl = baseUrl();
        startSensors(R"({"slots": {"A1": {"kind": "turbidity", "serial": "T1",
                                          "value": {"course": "constant", "value": 0.5}}}})",
                     client, kSensorId);
        // A fatal assertion inside startSensors only leaves that function; without this check the
        // code would go on with sensors that did not start.
        if (HasFatalFailure()) return;
        // The cast gives null for a sensor of another kind, which the assertion below catches.
        sensor = std::dynamic_pointer_cast<vex::VexTurbiditySensor>(sensors->GetSensor(kSensorId));
        ASSERT_TRUE(sensor);
        startManagerAndService();
    }

    // The backend's part: the manager on the kept results of an earlier one, served on loopback.
    void startManagerAndService() {
        // Makes the connection names differ between starts: TurbResults1 for the first backend,
        // TurbResults2 after a restart.
        const QString generation = QString::number(++backendStarts);
        calibrationDb = std::make_shared<dblayer::DbCalibrationManagement>(connection("TurbResults" + generation));
        // Gets the same kept directory at every start, so a new manager finds the results an
        // earlier one left there.
        manager = std::make_shared<TurbCalibrationManager>(
            std::make_shared<dblayer::DbTurbCalibrationManagement>(connection("TurbCalibration" + generation)),
            calibrationDb, sensors,
            anyActingUser(), timing, keptDirectory());
        // May be called from a thread of the backend, so the list is guarded here and wherever a
        // case reads it.
        manager->resultAddedCallback = [this](const std::string& id) {
            std::lock_guard<std::mutex> lock(callbackMutex);
            callbacks.push_back(id);
        };
        stub = grpc::korvane::turbcalibration::TurbCalibrationService::NewStub(
            serve(std::make_shared<TurbCalibrationServiceImpl>(manager, true)));
    }

    // As a backend that stops and starts again; the sensor manager runs on.
    void restartBackend() {
        // The order matters: the host goes before the manager because its service also holds the
        // manager, which would otherwise live on beside the new one.
        stub.reset();
        host->uninitialize();
        host.reset();
        releaseManager();
        startManagerAndService();
    }

    std::string keptDirectory() const { return dir + "/pending-results"; }

    // The manager goes first because it was built on calibrationDb. A second call finds both
    // pointers empty and does nothing.
    void releaseManager() override {
        manager.reset();
        calibrationDb.reset();
    }

    // Sets the temperature as well, since a point is only judged when both values are present.
    void setReading(double ntu) {
        ASSERT_EQ(control("sensor A1 value=" + std::to_string(ntu) + ",temperature=25"), "ok\n");
    }

    // The returned status is that of the request, not of the run: a refused number of points is
    // still answered as successful, and the run then goes to kFailed.
    proto::korvane::ds::status::RequestStatus initialize(int points) {
        turbpb::TurbCalibrationInitRequest request;
        request.set_sensorid(kSensorId);
        request.set_user_id("{00000000-0000-4000-8000-000000000001}");
        request.set_username("Lab User");
        request.set_calibration_settings_id("{00000000-0000-4000-8000-0000000000c3}");
        request.set_calibrationpoints(points);
        turbpb::TurbCalibrationInitResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->InitializeTurbCalibration(&context, request, &reply).ok());
        return reply.status();
    }

    using Command = ::grpc::Status (Stub::*)(::grpc::ClientContext*, const google::protobuf::Empty&,
                                             proto::korvane::ds::status::RequestStatus*);
    // The member pointer lets one helper serve every command that takes an empty request and
    // returns a request status. True means the command was taken, not that its work is done;
    // callers wait for the state that follows.
    bool command(Command rpc) {
        proto::korvane::ds::status::RequestStatus reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(((*stub).*rpc)(&context, {}, &reply).ok());
        return reply.successfull();
    }

    turbpb::TurbCalibrationStatusResponse status() {
        turbpb::TurbCalibrationStatusResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetCurrentTurbCalibrationStatus(&context, {}, &reply).ok());
        return reply;
    }

    // Polls, so it can miss a state the run only passes through; use it for states that last until
    // the next command or for some time.
    bool reaches(cal::State state, std::chrono::milliseconds timeout = 30s) {
        return eventually([&] { return status().current_state() == state; }, timeout);
    }

    // Asks the service anew, so a failure message shows the run as it is when the message is
    // built.
    std::string describe() {
        const auto now = status();
        return "state " + std::to_string(now.current_state()) + ", status " + std::to_string(now.current_status()) + ": " +
               now.current_status_message();
    }

    // Runs the points with the reading moved to each standard, up to the accepted calibration.
    void measurePoints(const std::vector<double>& readings) {
        // Expects a run initialised with as many points as there are readings, four at most,
        // because the last reading has to be the run's last point.
        for (std::size_t i = 0; i < readings.size(); ++i) {
            // The reading is moved before the command, as the point is judged on what the sensor
            // measures while it runs.
            setReading(readings[i]);
            ASSERT_TRUE(command(i == 0 ? &Stub::StartTurbCalibration : &Stub::ContinueToNextTurbCalibrationStep));
            // With two readings the first has to end in StepCompleted and the second in
            // CalibrationCompleted.
            const bool last = i + 1 == readings.size();
            ASSERT_TRUE(reaches(last ? cal::kCalibrating_CalibrationCompleted : cal::kCalibrating_StepCompleted))
                << describe();
            // Standards in the order of the points. The reading of 0.5 used for the first one
            // passes because a standard of 0 allows anything between -10 and 10.
            const double standards[] = {0.0, 124.0, 1010.0, 1010.0};
            EXPECT_EQ(status().calib_step(), static_cast<double>(i + 1));
            EXPECT_EQ(status().calib_value(), standards[i]);
            EXPECT_EQ(status().current_status(), cal::kCalib_Step_Completed);
        }
        // The result has to be generated before a transfer can be asked for, so each run is taken
        // up to kResultReady here.
        ASSERT_TRUE(command(&Stub::GenerateTurbCalibrationResult));
        ASSERT_TRUE(reaches(cal::kResultReady));
    }

    // A two-point run of 0.5 and 124 NTU up to its result.
    void runTwoPointsToResult() {
        ASSERT_TRUE(initialize(2).successfull());
        measurePoints({0.5, 124.0});
    }

    // A failed read is recorded as a test failure but does not stop the case; a record without an
    // id gives an empty text.
    std::string currentCalibrationId() {
        dto::TurbCalibrationDetailsDto details;
        EXPECT_EQ(sensor->FetchTurbiditySensorCalibrationDetails("currentCal", details), vex::VexApiStatus::kSuccess);
        return details.calId.value_or("");
    }

    // The sensor calibration ids of the stored turbidity results.
    std::vector<std::string> storedCalibrationIds() {
        // The query sets no order, so a comparison of several rows has to sort them first.
        QSqlQuery query(pg->database());
        EXPECT_TRUE(query.exec("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE type = 'Turb'"));
        std::vector<std::string> ids;
        while (query.next()) ids.push_back(query.value(0).toString().toStdString());
        return ids;
    }

    // Polling every 200 ms instead of every second keeps the cases short; 199 polls then last
    // about 40 s.
    TurbTiming timing{200ms, 199, 70000ms};
    int backendStarts = 0;
    std::shared_ptr<HoldableTurbidityClient> client;
    std::shared_ptr<vex::VexTurbiditySensor> sensor;
    std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    std::shared_ptr<TurbCalibrationManager> manager;
    std::unique_ptr<Stub> stub;
    std::mutex callbackMutex;
    std::vector<std::string> callbacks;
};

// Follows a run without disturbance and checks that sensor, database and service all name the same
// new calibration.
TEST_F(TurbCalibration, ThreePointsAtTheirStandardsAreAcceptedByTheSensorAndStored) {
    startBackend();
    EXPECT_EQ(status().sensor_id(), "Unknown");
    ASSERT_TRUE(initialize(3).successfull());
    // Read before the accept, so the comparison below proves that the transfer put a new record
    // into the sensor.
    const std::string previous = currentCalibrationId();
    measurePoints({0.5, 124.0, 1010.0});
    ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult)) << describe();
    ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();

    const std::string newest = currentCalibrationId();
    EXPECT_NE(newest, previous);
    EXPECT_EQ(storedCalibrationIds(), std::vector<std::string>{newest});
    proto::korvane::ds::common::GenericResponse reply;
    ::grpc::ClientContext context;
    ASSERT_TRUE(stub->GetCurrentTurbCalibrationResult(&context, {}, &reply).ok());
    ASSERT_TRUE(reply.status().successfull());
    cal::CalibrationResult result;
    // Unpacking fails when the reply carries a message of another type, so this checks the type of
    // the result too.
    ASSERT_TRUE(reply.data().UnpackTo(&result));
    EXPECT_EQ(result.calib_type(), cal::kTurbidity);
    EXPECT_EQ(result.methodname(), "Turbidity Calibration");
    EXPECT_EQ(result.sensor_calibration_internal_id(), newest);
    std::lock_guard<std::mutex> lock(callbackMutex);
    // One entry, holding the sensor's id: the callback ran once for the one stored result.
    EXPECT_EQ(callbacks, std::vector<std::string>{kSensorId});
}

// A backend killed after the second point leaves the sensor's calibration open: the next run
// closes it and measures its first point.
TEST_F(TurbCalibration, ACalibrationLeftOpenInTheSensorIsClosedBeforeTheNextRunStarts) {
    startBackend();
    const double standards[] = {0.0, 124.0};
    // The points are started on the sensor directly, past the manager, so the backend knows of no
    // run while the sensor has a calibration open.
    for (int point = 1; point <= 2; ++point) {
        setReading(point == 1 ? 0.5 : 124.0);
        dto::TurbCalibPointDto request;
        request.calPoint = point;
        request.standardInNTU = standards[point - 1];
        ASSERT_EQ(sensor->TurbiditySensorDoCalibrationPoint(request), vex::VexApiStatus::kSuccess);
        // The point number is compared as well, since the sensor could still show point 1 as done
        // just after point 2 was started.
        ASSERT_TRUE(eventually(
            [&] {
                dto::TurbCalibStatusDto left;
                return sensor->FetchTurbiditySensorCalibrationStatus(left) == vex::VexApiStatus::kSuccess &&
                       left.state == "CALPOINT_DONE" && left.calPoint == point;
            },
            30s));
    }
    // Back to the first standard: the 124 left from the second point would fail against a standard
    // of 0.
    setReading(0.5);
    ASSERT_TRUE(initialize(2).successfull());
    // A calibration that stays open fails the new run, so this state shows that the old one was
    // closed.
    ASSERT_EQ(status().current_state(), cal::kInitialized) << describe();
    ASSERT_TRUE(command(&Stub::StartTurbCalibration));
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << describe();
    EXPECT_EQ(status().current_status(), cal::kCalib_Step_Completed);
    EXPECT_EQ(status().calib_step(), 1.0);
}

TEST_F(TurbCalibration, AReadingOffItsStandardEndsTheRun) {
    startBackend();
    ASSERT_TRUE(initialize(2).successfull());
    // The first standard is 0 with a tolerance of 10, so 12 lies outside although the sensor
    // itself completes the point.
    setReading(12.0);
    ASSERT_TRUE(command(&Stub::StartTurbCalibration));
    ASSERT_TRUE(reaches(cal::kFailed)) << describe();
    EXPECT_EQ(status().current_status(), cal::kCalib_Failed_CannotFindBuffer);
    EXPECT_EQ(status().current_status_message(), "Turbidity Calibration step completed with error");
}

// A transfer cut after the run's result was kept: the sensor's calibration in force and the
// history agree once more, the new calibration in both when the sensor took it, else in neither.
TEST_F(TurbCalibration, ATransferCutAnywhereEndsWithTheSensorAndTheHistoryAgreeing) {
    enum class Cut {
        kRefusedThenCancel,
        kRefusedThenRestart,
        kCancelWhileStoring,
        kRestartWhileStoring,
        kAcceptLost,
        kAcceptAnsweredLateThenRepeat
    };
    const struct {
        const char* name;
        Cut cut;
        // Whether the new record ends up in the sensor, and so in the history; false only where
        // the accept is lost.
        bool sensorTakesIt;
    } cases[] = {
        {"store refused, then Cancel", Cut::kRefusedThenCancel, true},
        {"store refused, then the backend restarted", Cut::kRefusedThenRestart, true},
        {"Cancel while the sensor reports storing", Cut::kCancelWhileStoring, true},
        {"backend restarted while the sensor reports storing", Cut::kRestartWhileStoring, true},
        {"accept lost on its way, then Cancel", Cut::kAcceptLost, false},
        {"accept taken but answered after the deadline, then Repeat", Cut::kAcceptAnsweredLateThenRepeat, true},
    };
    startBackend();
    const StoredIds stored = [this] { return storedCalibrationIds(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one backend and one table, so each is measured against the rows present
        // at its own start.
        const std::vector<std::string> history = stored();
        // An assertion that fails in the helper only leaves the helper; this wrapper makes it end
        // the test.
        ASSERT_NO_FATAL_FAILURE(runTwoPointsToResult());
        const std::string before = currentCalibrationId();
        switch (c.cut) {
            case Cut::kRefusedThenCancel:
            case Cut::kRefusedThenRestart:
                // Set before the transfer, so the sensor accepts the calibration and only the
                // store fails.
                refuseStores(true);
                ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult));
                ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
                EXPECT_EQ(status().current_status(), cal::kFailed_ToPersistData);
                if (c.cut == Cut::kRefusedThenCancel) {
                    ASSERT_TRUE(command(&Stub::CancelTurbCalibration));
                } else {
                    restartBackend();
                }
                // The history takes nothing while the database refuses.
                expectNothingSettled(history, stored, keptDirectory());
                // Lifted only after the check above, as the kept result may be stored from here
                // on.
                refuseStores(false);
                break;
            case Cut::kCancelWhileStoring:
            case Cut::kRestartWhileStoring:
                // Set before the transfer, so the idle wait cannot end before the run is cut.
                client->busy = true;
                ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult));
                ASSERT_EQ(status().current_state(), cal::kTransferring_TransferringResult) << describe();
                // The sensor has stored the record; only its status lags behind.
                ASSERT_TRUE(eventually([&] { return currentCalibrationId() != before; }, 30s));
                if (c.cut == Cut::kCancelWhileStoring) {
                    ASSERT_TRUE(command(&Stub::CancelTurbCalibration));
                    ASSERT_TRUE(reaches(cal::kCancelled));
                } else {
                    restartBackend();
                }
                // Nothing is settled while the sensor says it still stores.
                expectNothingSettled(history, stored, keptDirectory());
                client->busy = false;
                break;
            case Cut::kAcceptLost:
                client->loseAccept = true;
                ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult));
                ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
                // Lost only for this one accept; the next case needs its own to go through.
                client->loseAccept = false;
                ASSERT_TRUE(command(&Stub::CancelTurbCalibration));
                break;
            case Cut::kAcceptAnsweredLateThenRepeat:
                client->answerLate = true;
                ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult));
                ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
                // To the run a late answer looks like failed communication, although the sensor
                // manager has taken the accept.
                EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
                client->answerLate = false;
                // Not taken for lost: the accept is not made again, and the run's record is stored once.
                ASSERT_TRUE(command(&Stub::RetryTransferTurbCalibrationResult));
                ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
                break;
        }
        expectTheHistoryFollowsTheSensor(history, before, c.sensorTakesIt, currentCalibrationId(), stored,
                                         keptDirectory());
    }
    // Each result stored once its sensor took it reached the calibration summary's refresh.
    std::lock_guard<std::mutex> lock(callbackMutex);
    // Five of the six cases end with a stored result; the lost accept adds none.
    EXPECT_EQ(callbacks.size(), 5u);
}

// An accept held on its way to the sensor manager: delivered within the deadline it names, it
// lands and the run's retry stores it once; delivered after its deadline or never, the sensor
// manager takes nothing, and the Retry after the deadline (the sensor still waiting for an
// accept) accepts anew. A Retry while the accept may still land stands transferring until its
// deadline has passed, then accepts anew. Either way the sensor's calibration in force is the one
// row the run stored.
TEST_F(TurbCalibration, AnAcceptHeldOnItsWayLandsOnlyWithinItsDeadline) {
    const struct {
        const char* name;
        std::chrono::milliseconds hold;
        int answer;  // the sensor manager's to the late accept; 0: never delivered
        bool retryAtOnce = false;
    } cases[] = {
        {"delivered 2 s late, within its deadline", 2s, 200},
        {"delivered after its deadline", calib::kRecordLandingTime + 1s, 412},
        {"dropped", HoldableTurbidityClient::kDropped, 0},
        {"delivered after its deadline, Retry at once", calib::kRecordLandingTime + 1s, 412, true},
    };
    startBackend();
    const StoredIds stored = [this] { return storedCalibrationIds(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> history = stored();
        ASSERT_NO_FATAL_FAILURE(runTwoPointsToResult());
        const std::string before = currentCalibrationId();
        client->holdAccept = c.hold;
        // Taken before the command, so the accept goes out no earlier than this moment.
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult));
        ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
        // The held accept keeps the delay it was given; only the accept of a retry now passes
        // unhindered.
        client->holdAccept = HoldableTurbidityClient::kNotHeld;
        if (c.retryAtOnce) {
            ASSERT_TRUE(command(&Stub::RetryTransferTurbCalibrationResult));
            ASSERT_TRUE(reaches(cal::kTransferring_TransferringResult)) << describe();
            // Two seconds before the landing time, counted from before the accept went out, it
            // could still land, so the retry has to be waiting and the sensor's calibration
            // unchanged.
            std::this_thread::sleep_until(sent + calib::kRecordLandingTime - 2s);
            EXPECT_EQ(status().current_state(), cal::kTransferring_TransferringResult) << describe();
            EXPECT_EQ(currentCalibrationId(), before);
            ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
            // Waits for the late delivery to end, so its answer cannot fall into a later case.
            ASSERT_TRUE(eventually([&] { return client->lateAnswer == c.answer; }, 20s));
        } else if (c.answer == 200) {
            // Waits for any answer and compares afterwards, so a wrong code fails at once and is
            // shown instead of running into the timeout.
            ASSERT_TRUE(eventually([&] { return client->lateAnswer != 0; }, 10s));
            ASSERT_EQ(client->lateAnswer, 200);
            ASSERT_TRUE(command(&Stub::RetryTransferTurbCalibrationResult));
            ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
        } else {
            // A dropped accept brings no answer to wait for; only the deadline has to pass.
            if (c.answer != 0) {
                ASSERT_TRUE(eventually([&] { return client->lateAnswer == c.answer; }, 20s));
            }
            std::this_thread::sleep_until(sent + calib::kRecordLandingTime);
            EXPECT_EQ(currentCalibrationId(), before);
            // Past its deadline, with the sensor still waiting for an accept: it did not land, and
            // this Retry accepts anew.
            ASSERT_TRUE(command(&Stub::RetryTransferTurbCalibrationResult));
            ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
        }
        expectTheHistoryFollowsTheSensor(history, before, true, currentCalibrationId(), stored, keptDirectory());
        // Exactly one more row, whether the first accept landed or the retry made a new one.
        EXPECT_EQ(stored().size(), history.size() + 1);
    }
}

// After a refused store, other clients' records written into the sensor before Repeat: the
// run's own record is stored under its own id while the sensor's list still shows it (in force or
// behind the others), never another's; once pushed out of reach nothing is stored and the run says so.
TEST_F(TurbCalibration, RepeatAfterForeignRecordsStoresTheRunsOwnWhileTheListShowsIt) {
    const struct {
        const char* name;
        // With 0 the run's record stays in force, with 1 it is still listed behind the other, and
        // with as many as the search depth it is no longer found.
        int foreignRecords;
        cal::State end;
        cal::Status status;
        bool stored;
        cal::KeptResultFate::Fate fate;
    } cases[] = {
        {"the run's record in force", 0, cal::kSucceeded, cal::kOk, true, cal::KeptResultFate::STORED},
        {"behind another client's return to the default", 1, cal::kFailed, cal::kCalib_Stored_ForeignCalibrationInSensor,
         true, cal::KeptResultFate::STORED},
        {"pushed out of the list's reach", static_cast<int>(sensor::kRunRecordSearchDepth), cal::kFailed,
         cal::kCalib_Failed_ForeignCalibrationInSensor, false, cal::KeptResultFate::NOT_TAKEN},
    };
    startBackend();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = storedCalibrationIds();
        ASSERT_NO_FATAL_FAILURE(runTwoPointsToResult());
        refuseStores(true);
        ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult));
        ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
        // The sensor took the accept before the store was refused, so the calibration in force is
        // the run's own.
        const std::string runs = currentCalibrationId();
        for (int i = 0; i < c.foreignRecords; ++i) {
            const std::string inForce = currentCalibrationId();
            dto::TurbCalibrationDetailsDto reset;
            reset.completedAt = calib::currentTimeText();
            reset.userName = "Other Client " + std::to_string(i);
            reset.bDefault = true;
            ASSERT_EQ(sensor->SetTurbiditySensorCalibrationDetails(reset), vex::VexApiStatus::kSuccess);
            // Each record has to be in force before the next is written, so that the intended
            // number really lies in front of the run's record.
            ASSERT_TRUE(eventually([&] { return currentCalibrationId() != inForce; }, 30s));
        }
        refuseStores(false);

        ASSERT_TRUE(command(&Stub::RetryTransferTurbCalibrationResult));
        // The middle case ends in kFailed although its row is stored: the record belongs to the
        // history, but another calibration is in force.
        ASSERT_TRUE(reaches(c.end)) << describe();
        EXPECT_EQ(status().current_status(), c.status) << describe();
        auto expected = before;
        if (c.stored) expected.push_back(runs);
        auto stored = storedCalibrationIds();
        // Both lists are sorted because the rows come in no fixed order; the expected one also
        // holds the rows of earlier cases.
        std::sort(expected.begin(), expected.end());
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, expected);
        // Whether stored or given up, a settled result leaves the kept directory, possibly a
        // little after the state is visible.
        EXPECT_TRUE(eventually([&] { return std::filesystem::is_empty(keptDirectory()); }, 10s));
        cal::KeptResultFatesRequest asked;
        asked.set_sensor_id(kSensorId);
        cal::KeptResultFatesResponse told;
        sensor::PendingCalibrationResults(keptDirectory(), cal::kTurbidity).answerFates(asked, told);
        // Earlier cases may have left fates for this sensor too, so the newest is picked by its
        // settling time; the picking needs at least one entry.
        ASSERT_GE(told.fates_size(), 1);
        const auto& newest = *std::max_element(told.fates().begin(), told.fates().end(), [](const auto& a, const auto& b) {
            return a.settled_at() < b.settled_at();
        });
        // Compared by name, so a failure shows words instead of enum numbers.
        EXPECT_EQ(cal::KeptResultFate::Fate_Name(newest.fate()), cal::KeptResultFate::Fate_Name(c.fate));
        if (c.stored) {
            EXPECT_EQ(newest.sensor_calibration_id(), runs);
        }
        // True only for the middle case, where the record is stored while another one is in force.
        EXPECT_EQ(newest.elsewhere_in_force(), c.stored && c.foreignRecords > 0);
    }
}

TEST_F(TurbCalibration, AnIdleWaitThatTimesOutIsRetriedAndStoresOnlyTheNewCalibration) {
    // Shortened before the backend starts; the sensor reports itself busy for longer than this, so
    // the wait has to time out.
    timing.idleTimeout = 1000ms;
    startBackend();
    ASSERT_TRUE(initialize(2).successfull());
    const std::string previous = currentCalibrationId();
    measurePoints({0.5, 124.0});
    client->busy = true;
    ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult));
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
    EXPECT_EQ(status().current_status_message(),
              "Turbidity Calibration result transferring failed: Sensor did not reach idle state within timeout.");
    // The accept was already made, yet nothing may be stored until the sensor has been seen idle.
    EXPECT_TRUE(storedCalibrationIds().empty());
    client->busy = false;
    ASSERT_TRUE(command(&Stub::RetryTransferTurbCalibrationResult));
    ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
    const auto stored = storedCalibrationIds();
    // Fatal, because front() below needs an element.
    ASSERT_EQ(stored.size(), 1u);
    // Together with the next check this excludes both the calibration in force before the run and
    // any record other than the current one.
    EXPECT_NE(stored.front(), previous);
    EXPECT_EQ(stored.front(), currentCalibrationId());
}

// A failed read of the sensor's record leaves its code as the last sensor error; a record
// without an id after the accept is an answer of the sensor and clears it.
TEST_F(TurbCalibration, ACalibrationRecordWithoutAnIdFailsTheTransferWithoutASensorError) {
    startBackend();
    ASSERT_NO_FATAL_FAILURE(runTwoPointsToResult());
    const std::string fetchFailed = "Turbidity Calibration result transferring failed: Failed to fetch the current calibration.";
    client->records = HoldableTurbidityClient::Records::Failed;
    ASSERT_TRUE(command(&Stub::TransferTurbCalibrationResult));
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
    EXPECT_EQ(status().current_status_message(), fetchFailed);
    EXPECT_NE(status().last_sensor_comm_error_code(), proto::korvane::ds::measurement::vex::kStatus_Successfull);

    client->records = HoldableTurbidityClient::Records::WithoutId;
    ASSERT_TRUE(command(&Stub::RetryTransferTurbCalibrationResult));
    // The run is already in this state from the first failure, so the state alone would not show
    // that the retry is over; the cleared error code does.
    ASSERT_TRUE(eventually([&] { return status().current_state() == cal::kTransferring_ResultTransferFailed &&
                                        status().last_sensor_comm_error_code() ==
                                            proto::korvane::ds::measurement::vex::kStatus_Successfull; },
                           30s))
        << describe();
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
    // Both failures carry the same message, so only the sensor error code tells them apart.
    EXPECT_EQ(status().current_status_message(), fetchFailed);
    EXPECT_TRUE(storedCalibrationIds().empty());
}

TEST_F(TurbCalibration, PointCountsOutsideOneToFourAreRefusedAtInitialisation) {
    startBackend();
    // Takes the values next to the allowed range, 0 and 5, and a negative one.
    for (const int points : {0, 5, -1}) {
        ASSERT_TRUE(initialize(points).successfull());
        ASSERT_TRUE(reaches(cal::kFailed)) << points;
        EXPECT_EQ(status().current_status(), cal::kFailed_CalibInitalization) << points;
        EXPECT_EQ(status().current_status_message(),
                  "Turbidity Calibration Initialization failed: Invalid number of calibration points.");
    }
}

}  // namespace
}  // namespace korvane::turbcal
