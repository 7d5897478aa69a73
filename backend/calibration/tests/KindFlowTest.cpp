// The shared run flow and manager over a small fake kind of two steps: every shared step that
// fails reports it with the kind's own name, and a retried transfer stores and announces once.

#include "EntityTables.h"
#include "FakeSensorManager.h"
#include "TestMachine.h"

#include "calibration/CalStateMachineContexts.h"
#include "calibration/CalibrationKindManager.h"
#include "calibration/KindStateMachine.h"
#include "usermanagement/ActingUserCheck.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <gtest/gtest.h>

#include <atomic>

namespace korvane::calib::test {
namespace {

namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace cal = proto::korvane::ds::calibration;
namespace phpb = proto::korvane::ds::phcal;

// Doubles as the device id: the persist test inserts it into t_Known_devices before the store can
// succeed, and the announcement carries it.
constexpr char kSensorId[] = "fake-sensor-1";
constexpr char kCondSensorId[] = "fake-cond-1";

// Always connected; its calibration list fails as often as the test says.
class FakeSensor : public vex::VexpHSensor {
public:
    using VexpHSensor::VexpHSensor;
    // Answers on its own, with no exchange through the client it was built with.
    vex::VexApiStatus refreshLiveData() override {
        SetAvailability(1);
        return vex::VexApiStatus::kSuccess;
    }
    vex::VexApiStatus FetchCalibrationList(dto::CalibrationListDto& out) override {
        // A countdown: with failLists at 1 the next call fails and the one after it succeeds,
        // which is what a retried transfer needs.
        if (failLists.load() > 0) {
            --failLists;
            return vex::VexApiStatus::kCommunicationError;
        }
        // The order matters: the transfer test expects the first entry, fake-cal-2, as the
        // result's calibration id.
        out.payload = {"fake-cal-2", "fake-cal-1"};
        return vex::VexApiStatus::kSuccess;
    }
    std::atomic<int> failLists{0};
};

using FakeContext = SteppedRunContext<int, FakeSensor, phpb::PhCalibrationInitRequest, 2>;

// Two numbered steps; a step fails while failSteps counts down.
class FakeMachine : public KindStateMachine<FakeContext> {
public:
    // The first text opens the messages clients see, such as "Fake Calibration step failed:
    // scripted."; the tests compare them word for word.
    FakeMachine(SensorManagerPtr sensors, CalibrationDbPtr db)
        : KindStateMachine(std::move(sensors), std::move(db), {"Fake Calibration", "FakeMachine : "}) {}
    // Atomic because the test thread sets it on a live machine while the step work counts it down.
    std::atomic<int> failSteps{0};

protected:
    // The checks run from the request to the point count to the sensor, and the first that fails
    // ends the initialisation with its own status. Sensor and request are stored after the last
    // check, so a failed run holds neither.
    void State_Initialized_EnterCb(FakeContext& run) override {
        const auto request = readInitRequest(run);
        if (!request || !checkPointCount(run, request->calibrationpoints(), 2)) return;
        const auto sensor = findSensor<FakeSensor>(run, request->sensorid(), vex::SensorType::kPh, "Fake", "FakeCast");
        if (!sensor) return;
        run.setSensor(sensor);
        run.setInitRequest(request);
        // Counting has to start from zero, or the second step would not be the one that completes
        // the calibration.
        run.resetStepIndex();
    }
    // A repeated step must not come through here. With two points, a start and a counted repeat
    // would already make index 2, and the run would end in kCalibrating_CalibrationCompleted where
    // the test waits for kCalibrating_StepCompleted.
    void countStep(FakeContext& run) override { run.advanceStep(); }
    void runStepTask(const StepRun& step) override {
        const auto run = getContext();
        if (failSteps.load() > 0) {
            --failSteps;
            // The step is handed on with the failure, so that the verdict stays tied to the run
            // that started it.
            failStep(*run, step, cal::kCalibrating_StepFailed, cal::kFailed_InternalError, texts.stepFailed() + "scripted.");
            return;
        }
        // Set before the transition is requested, so a client that sees the new state does not
        // find the old status with it.
        run->setStatus(cal::kCalib_Step_Completed, "step done");
        // The last step goes straight to kCalibrating_CalibrationCompleted: for two points, the
        // first step ends in kCalibrating_StepCompleted and the second here. The step's generation
        // lets the machine drop the verdict if the run has been retired meanwhile.
        TransitionToAsync(run->isAllStepsDone() ? cal::kCalibrating_CalibrationCompleted : cal::kCalibrating_StepCompleted,
                          step.generation);
    }
    // Builds the result once, from the request kept at initialisation. Transfer and its retries
    // then work on this same object, so they do not make a second result with another id.
    void State_ResultReady_EnterCb(FakeContext& run) override {
        auto result = std::make_shared<cal::CalibrationResult>();
        stampRunResult(*result, run.getInitRequest()->user_id(), currentTimeText());
        result->set_device_id(run.getInitRequest()->sensorid());
        result->set_calib_type(cal::kPh);
        result->set_methodname("Fake Calibration");
        run.setResult(result);
    }
    // Runs again in full on a retry. The sensor's list is read first because the stored result has
    // to carry the calibration id; a failure in either part returns before kSucceeded is
    // requested.
    void State_Transferring_TransferringResult_EnterCb(FakeContext& run) override {
        const auto result = run.getResult();
        const auto calId = readSensorCalibrationId(run, *run.getSensor());
        if (!calId) return;
        // Changes the object the run shares, so currentResult shows the id too.
        result->set_sensor_calibration_internal_id(*calId);
        // A result that was already persisted skips the store, which keeps a repeated transfer
        // from writing it twice.
        if (!run.isResultPersisted() && !storeResult(run, result, "Fake Calibration result persist failed.")) return;
        // Removes the failure status and text an earlier attempt left behind, before the run is
        // shown as succeeded.
        run.clearStatus();
        TransitionToAsync(cal::kSucceeded);
    }
};

// The compile-time description CalibrationKindManager is instantiated with: the machine, the
// message types and the names. It borrows the pH messages and kPh, so results of this fake are
// stored and listed as pH calibrations.
struct FakeKind {
    using Machine = FakeMachine;
    using InitRequest = phpb::PhCalibrationInitRequest;
    using InitResponse = phpb::PhCalibrationInitResponse;
    using StatusResponse = phpb::PhCalibrationStatusResponse;
    using AddRequest = phpb::AddPhCalibrationResult;
    using ResultResponse = phpb::PhCalibrationResultResponse;
    using ResultInfo = phpb::PhCalibrationResultInfo;
    static constexpr auto type = cal::kPh;
    static constexpr const char* name = "Fake";
    static constexpr const char* family = "Fake";
    static std::string methodName(const ResultInfo&) { return "Fake Calibration"; }
    static const std::string& settingVersionOf(const AddRequest& request) { return request.phsettingversionuuid(); }
};

// Turns user management off for the manager's acting-user check, which is built here with a null
// first argument.
class UserManagementOff : public usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

class FakeManager : public CalibrationKindManager<FakeKind> {
public:
    // The factory copies the database and sensor pointers and so holds a share of each until the
    // manager is gone. It also writes each new machine through last, which therefore has to
    // outlive the manager.
    FakeManager(CalibrationDbPtr db, std::shared_ptr<vex::VexSensorManager> sensors, std::shared_ptr<FakeMachine>* last)
        : CalibrationKindManager(db, std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()),
                                 [=](const FakeKind::InitRequest&) {
                                     auto machine = std::make_shared<FakeMachine>(sensors, db);
                                     *last = machine;
                                     return machine;
                                 }) {}
};

class KindFlowTest : public entitytest::EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("calibration_kind_flow"); }

    void SetUp() override {
        EntityDb::SetUp();
        // The manager works on a connection of its own, separate from the fixture's db; the name
        // is needed again in TearDown to remove it.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "KindFlow"));
        ASSERT_TRUE(connection->open());
        calibrationDb = std::make_shared<dblayer::DbCalibrationManagement>(std::move(connection));
        sensors = std::make_shared<vex::VexSensorManager>(fake.client());
        sensor = std::make_shared<FakeSensor>(fake.client(), kSensorId);
        sensors->add_sensor(kSensorId, sensor);
        // A registered sensor of another type, for the case where the id is found but the sensor
        // is no pH sensor.
        sensors->add_sensor(kCondSensorId, std::make_shared<vex::VexConductivitySensor>(fake.client(), kCondSensorId));
        manager = std::make_shared<FakeManager>(calibrationDb, sensors, &machine);
        manager->onCalibrationResultAdded = [this](const std::string& id) { announced.push_back(id); };
    }
    void TearDown() override {
        manager.reset();
        machine.reset();
        // Detached transitions can keep a machine, and with it the database, alive for a moment
        // after both resets. A count of 1 means that the fixture's own pointer is the last one; Qt
        // wants a connection unused before removeDatabase.
        EXPECT_TRUE(eventually([&] { return calibrationDb.use_count() == 1; }));
        calibrationDb.reset();
        QSqlDatabase::removeDatabase("KindFlow");
    }

    static phpb::PhCalibrationInitRequest request(int points, const std::string& sensorId = kSensorId) {
        phpb::PhCalibrationInitRequest r;
        r.set_sensorid(sensorId);
        r.set_user_id("{00000000-0000-4000-8000-000000000001}");
        r.set_calibrationpoints(points);
        return r;
    }
    // Returns the status from the reply's extended part. That is kOk even for a run that cannot be
    // initialised: the failure shows afterwards as state kFailed with its own status.
    cal::Status initialize(const phpb::PhCalibrationInitRequest& r) {
        phpb::PhCalibrationInitResponse response;
        manager->initialize(r, response);
        cal::CalibRequestStatus extended;
        EXPECT_TRUE(response.status().extended_status().UnpackTo(&extended));
        return extended.status();
    }
    // Takes a manager command by member pointer and tells whether it was accepted, not whether the
    // work it starts succeeds.
    template <typename Command>
    bool post(Command command) {
        proto::korvane::ds::status::RequestStatus response;
        (manager.get()->*command)(response);
        return response.successfull();
    }
    phpb::PhCalibrationStatusResponse status() {
        phpb::PhCalibrationStatusResponse response;
        manager->status(response);
        return response;
    }
    // Polls, because step work and asynchronous transitions may finish after the command has
    // returned.
    bool reaches(cal::State state) {
        return eventually([&] { return status().current_state() == state; });
    }

    // Declared first and so destroyed last: the sensors below use its client.
    testing::FakeSensorManager fake;
    std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    std::shared_ptr<vex::VexSensorManager> sensors;
    std::shared_ptr<FakeSensor> sensor;
    // Replaced by the factory on each new run, so tests must read it after initialize.
    std::shared_ptr<FakeMachine> machine;
    std::shared_ptr<FakeManager> manager;
    std::vector<std::string> announced;
};

TEST_F(KindFlowTest, AFailedInitialisationNamesTheKind) {
    struct Case {
        int points;
        std::string sensorId;
        cal::Status status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {3, kSensorId, cal::kFailed_CalibInitalization,
         "Fake Calibration Initialization failed: Invalid number of calibration points."},
        {2, "no-such-sensor", cal::kFailed_SensorNotFound, "Fake Calibration Initialization failed: Sensor not found."},
        {2, kCondSensorId, cal::kFailed_InvalidSensorType,
         "Fake Calibration Initialization failed: Sensor is not Fake sensor."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Nothing is reset between the cases: each initialisation after the first has to replace a
        // run that ended in kFailed.
        ASSERT_EQ(initialize(request(c.points, c.sensorId)), cal::kOk);
        ASSERT_TRUE(reaches(cal::kFailed));
        EXPECT_EQ(status().current_status(), c.status);
        EXPECT_EQ(status().current_status_message(), c.message);
        // The run stored no sensor and no request, so there is no id to show, even where the
        // request named a registered sensor.
        EXPECT_EQ(status().sensor_id(), "Unknown");
    }
}

TEST_F(KindFlowTest, TwoStepsWithAFailedStepListReadAndStoreEndStoredAndAnnouncedOnce) {
    ASSERT_EQ(initialize(request(2)), cal::kOk);
    // Has to follow initialize, which creates the machine. One failure is scripted: the first step
    // fails and its repeat succeeds.
    machine->failSteps = 1;
    ASSERT_TRUE(post(&FakeManager::start));
    ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed));
    EXPECT_EQ(status().current_status_message(), "Fake Calibration step failed: scripted.");
    ASSERT_TRUE(post(&FakeManager::repeatStep));
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted));
    ASSERT_TRUE(post(&FakeManager::continueToNextStep));
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
    // Three step runs but two points: start and continue counted, the repeat did not.
    EXPECT_EQ(machine->getContext()->getStepIndex(), 2u);
    ASSERT_TRUE(post(&FakeManager::generateResult));

    // The sensor's list cannot be read: its code is the run's last sensor error.
    sensor->failLists = 1;
    ASSERT_TRUE(post(&FakeManager::transferResult));
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed));
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
    EXPECT_EQ(status().current_status_message(), "Fake Calibration FetchCalibrationList failed.");
    EXPECT_NE(status().last_sensor_comm_error_code(), 0);

    // The device is not known to the database: the store fails with its reason.
    ASSERT_TRUE(post(&FakeManager::retryTransferResult));
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed));
    EXPECT_EQ(status().current_status(), cal::kFailed_ToPersistData);
    const std::string message = status().current_status_message();
    // rfind with position 0 tests for a prefix; the next check makes sure a reason follows it,
    // whose wording is left open.
    EXPECT_EQ(message.rfind("Fake Calibration result persist failed. ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("Fake Calibration result persist failed. ").size());
    EXPECT_TRUE(announced.empty());

    // With the device row in place, the same retry command that failed above can store the result.
    entitytest::runSql(db, QString("INSERT INTO t_Known_devices (known_devices_id) VALUES ('%1')").arg(kSensorId));
    ASSERT_TRUE(post(&FakeManager::retryTransferResult));
    ASSERT_TRUE(reaches(cal::kSucceeded));
    // Three transfer attempts lead to one announcement, that of the attempt which stored.
    EXPECT_EQ(announced, std::vector<std::string>{kSensorId});

    proto::korvane::ds::common::GenericResponse current;
    manager->currentResult(current);
    cal::CalibrationResult result;
    ASSERT_TRUE(current.data().UnpackTo(&result));
    EXPECT_EQ(result.sensor_calibration_internal_id(), "fake-cal-2");
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(result.header().itemuuid());
    proto::korvane::ds::common::GenericResponse stored;
    // Reads the result back by the id in its header, which shows that it was stored under the id
    // clients were given.
    manager->getResult(id, stored);
    ASSERT_TRUE(stored.status().successfull()) << stored.status().error().DebugString();
    proto::korvane::ds::common::UniqueIDListResponse listed;
    manager->listResults(listed);
    EXPECT_EQ(listed.uuids_size(), 1);
}

}  // namespace
}  // namespace korvane::calib::test
