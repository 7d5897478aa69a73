/*
 * Provides the test bench for the pH calibration state machine: a scripted sensor, a calculator
 * with fixed answers, and a fixture that connects both to a test database and a fake sensor
 * manager. A test builds a machine, initializes it with a request, posts events and waits for the
 * states that follow. The step task reads the sensor and feeds the calculator on its own, so tests
 * wait with reaches instead of expecting a state right after an event. Sensor and calculator stay
 * reachable from the fixture, which lets a test change the input and inspect what the run
 * received.
 */
#pragma once

#include "EntityTables.h"
#include "FakeSensorManager.h"
#include "LiveParameter.h"

#include "calibration/tests/TestMachine.h"
#include "calibrationdata/PendingCalibrationResults.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "phcalibration/PhCalibrationStateMachine.h"
#include "sensors/VexSensorManager.h"

#include "dto/LiveDataRecords.h"
#include "dto/SensorManagerRecords.h"

#include <atomic>
#include <deque>

namespace korvane::phcal::test {

namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace cal = proto::korvane::ds::calibration;

// A pH sensor whose live data and calibration list the test sets; the details POST goes to
// the fake sensor manager over HTTP.
//
// Threads: the test scripts it; the run's step task reads it. Locks: mutex guards the list
// script and its read count; the millivolts are atomic.
class ScriptedPhSensor : public vex::VexpHSensor {
public:
    using VexpHSensor::VexpHSensor;

    // Publishes a new record with a new read time on each call, so repeated readings count as
    // current. prepareStep refreshes once before the reading loop does, so a step calls this at
    // least once more than it has loop rounds.
    vex::VexApiStatus refreshLiveData() override {
        if (onRead) onRead();
        if (scripted) {
            // The script is copied because each reading needs its own timestamp; stamping the
            // shared object would also change records that were published earlier.
            auto live = std::make_shared<dto::LiveDataDto>(*scripted);
            live->measuredAtMs = korvane::testing::freshReadTime();
            SetLiveData(live);
            SetAvailability(availability);
            return vex::VexApiStatus::kSuccess;
        }
        auto live = std::make_shared<dto::LiveDataDto>();
        live->parameters.push_back(korvane::testing::liveParameter("pH", "Voltage", "mV", millivolts.load()));
        live->parameters.push_back(korvane::testing::liveParameter("Temperature", "Temperature", "°C", 25.0));
        live->measuredAtMs = korvane::testing::freshReadTime();
        SetLiveData(live);
        SetAvailability(1);
        return vex::VexApiStatus::kSuccess;
    }

    vex::VexApiStatus FetchCalibrationList(dto::CalibrationListDto& out) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Counted before the failure check, so failed reads count too. With failLists at 2, the
        // first two calls report a communication error, the third delivers the ids, and listReads
        // is then 3.
        ++listReads;
        if (failLists > 0) {
            --failLists;
            return vex::VexApiStatus::kCommunicationError;
        }
        out.payload = calibrationIds;
        return vex::VexApiStatus::kSuccess;
    }

    // Atomic because a test may change the voltage, for instance to move to the next buffer, while
    // the step task is reading it.
    std::atomic<double> millivolts{3.0};
    // Runs on the thread that refreshes the sensor, before the data is built and with the mutex
    // not held, so the callback may lock the mutex or change millivolts for that same reading. Set
    // it before the step starts, as the function object itself is not guarded.
    std::function<void()> onRead;
    // Live data and availability a test sets before the step starts, in place of the defaults.
    std::shared_ptr<dto::LiveDataDto> scripted;
    // Used only together with scripted; the default readings report an availability of 1 whatever
    // is set here.
    int availability = 1;
    std::mutex mutex;
    int failLists = 0;
    int listReads = 0;
    std::vector<std::string> calibrationIds{"cal-7", "cal-6"};
};

// Accepts every step and answers the slope and offset of the simulated electrode.
//
// Threads: the step task feeds it; the test reads what it got under mutex.
class FixedCalculator : public PhCalculator {
public:
    // Does nothing although prepareStep calls it for every step, so the readings of earlier steps
    // remain available to the test and to GetResult.
    void ResetStatus() override {}
    std::int32_t OnUpdate(std::int32_t step, float mV, float temperature) override {
        std::lock_guard<std::mutex> lock(mutex);
        steps.push_back(step);
        // The voltage decides the reference buffer: the default 3.0 mV is recorded against pH 7.0,
        // while 175 mV would be recorded against pH 4.01. The reading is stored whatever the
        // verdict is.
        readings.push_back({mV < 90 ? 7.0 : 4.01, 25.0, mV, temperature});
        return verdict;
    }
    // Reports a valid result whatever was measured, with every recorded reading as a point,
    // including those of repeated steps. Fields not set here keep the values the caller put in.
    void GetResult(PhCalculatorResult& result) override {
        std::lock_guard<std::mutex> lock(mutex);
        result.valid = true;
        result.isDefault = false;
        result.quality = 3;
        result.slope = -57.5;
        result.offset = 3.0;
        result.points = readings;
    }
    PhCalculatorPoint GetLastStep() override {
        std::lock_guard<std::mutex> lock(mutex);
        return readings.empty() ? PhCalculatorPoint{} : readings.back();
    }
    std::mutex mutex;
    std::vector<std::int32_t> steps;
    std::vector<PhCalculatorPoint> readings;
    // A test sets another status here to make the state machine treat the step as failed. OnUpdate
    // reads it under the mutex, so a change during a run should hold the mutex as well.
    std::int32_t verdict = cal::kCalib_Step_Completed;
};

inline constexpr char kSensorId[] = "ph-sensor-1";

// Builds the database connections, fake sensor manager and scripted sensor before each test, but
// leaves the machine to the test, which can so choose its calculator and temperature source.
class PhMachineTest : public entitytest::EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("ph_calibration_machine"); }

    void SetUp() override {
        EntityDb::SetUp();
        // Each store gets its own cloned connection under its own name. TearDown removes the
        // connections by these names, so both places have to agree.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "PhCalibration"));
        ASSERT_TRUE(connection->open());
        calibrationDb = std::make_shared<dblayer::DbCalibrationManagement>(std::move(connection));
        auto phConnection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "PhCalibrationStore"));
        ASSERT_TRUE(phConnection->open());
        phCalibrationDb = std::make_shared<dblayer::DbPhCalibrationManagement>(std::move(phConnection));
        fake.plug(kSensorId, "pH");
        fake.setRouteBody("/phCalibration", 200, "{}");
        fake.keepWrittenRecords("/phCalibration");
        sensors = std::make_shared<vex::VexSensorManager>(fake.client());
        sensor = std::make_shared<ScriptedPhSensor>(fake.client(), kSensorId);
        // Registered under the same id that request uses by default, so the machine's sensor
        // lookup finds the scripted sensor.
        sensors->add_sensor(kSensorId, sensor);
        knowDevice(kSensorId);
    }
    void TearDown() override {
        // The order matters: the machine is retired and released first because it shares
        // calibrationDb, then the stores give up their connections, and only then are the names
        // removed. Qt expects no QSqlDatabase object to be using a connection when it is removed,
        // so a test should not hold its own pointer to the machine or a store beyond this.
        if (machine) machine->retire();
        machine.reset();
        calibrationDb.reset();
        phCalibrationDb.reset();
        QSqlDatabase::removeDatabase("PhCalibration");
        QSqlDatabase::removeDatabase("PhCalibrationStore");
    }

    // Can be called again for the same id, since a conflict with an existing row is ignored.
    void knowDevice(const std::string& id) {
        entitytest::runSql(db, QString("INSERT INTO t_Known_devices (known_devices_id) VALUES ('%1') ON CONFLICT DO NOTHING")
                       .arg(QString::fromStdString(id)));
    }

    // Without a factory, the machine gets the fixture's own calculator, so a test can look at the
    // steps and readings it received. That default captures this, so the machine must not outlive
    // the fixture.
    std::shared_ptr<PhCalibrationStateMachine> makeMachine(PhCalculatorFactory factory = nullptr,
                                                           PhCalibrationStateMachine::TemperatureSource source = nullptr) {
        if (!factory) {
            factory = [this](const proto::korvane::ds::phcal::PhCalibrationInitRequest&) { return calculator; };
        }
        // The short interval keeps tests quick: 179 readings at 2 ms reach the time-out after
        // about 360 ms instead of minutes, while the number of readings equals the default.
        return std::make_shared<PhCalibrationStateMachine>(sensors, calibrationDb, source, factory,
                                                           PhStepTiming{std::chrono::milliseconds(2), 179});
    }

    // Leaves the buffer set and the hmk options unset, which is enough for the default factory
    // because it ignores the request. A test that builds the real calculator has to add them.
    static proto::korvane::ds::phcal::PhCalibrationInitRequest request(int points, const std::string& sensorId = kSensorId) {
        proto::korvane::ds::phcal::PhCalibrationInitRequest r;
        r.set_sensorid(sensorId);
        r.set_user_id("{00000000-0000-4000-8000-000000000001}");
        r.set_username("Lab User");
        r.set_calibration_settings_id("{00000000-0000-4000-8000-0000000000aa}");
        r.set_calibrationpoints(points);
        r.mutable_calideviceinfo()->set_type("Meter");
        r.mutable_calideviceinfo()->set_serial_no("SN-1");
        return r;
    }

    cal::Status post(cal::Event event) { return machine->processEvent(event, std::make_shared<calib::EventData>(event)); }

    // Packs the request into the value of a Variant, as the init event carries its request as
    // event data. The returned status is the answer to the event itself.
    cal::Status initialize(const proto::korvane::ds::phcal::PhCalibrationInitRequest& r) {
        auto variant = std::make_shared<proto::korvane::ds::common::Variant>();
        variant->mutable_value()->PackFrom(r);
        return machine->processEvent(cal::kOnInitialize, std::make_shared<calib::EventData>(cal::kOnInitialize, variant));
    }

    // Polls the current state, so it suits states in which the machine waits for the next event;
    // one that is passed through quickly may be missed between two looks.
    bool reaches(cal::State state) {
        return calib::test::eventually([&] { return machine->getCurrentState() == state; });
    }

    // A one-point run up to a failed transfer of its result, keeping the result in kept if given.
    void runToAFailedTransfer(const std::shared_ptr<sensor::PendingCalibrationResults>& kept = nullptr) {
        // A failed ASSERT here returns only from this helper, so a caller that depends on the
        // final state should check for a fatal failure afterwards. The store for kept results is
        // attached before the first event, so it is in place for the whole run.
        machine = makeMachine();
        if (kept) machine->keepResultsIn(kept);
        ASSERT_EQ(initialize(request(1)), cal::kOk);
        ASSERT_EQ(post(cal::kOnCalibStart), cal::kOk);
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
        ASSERT_EQ(post(cal::kOnFinalizeAndGenerateCalibResult), cal::kOk);
        ASSERT_EQ(post(cal::kOnTransferResult), cal::kOk);
        ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed));
    }

    // Declared first and so destroyed last, after the sensors and the machine that work with
    // clients obtained from it.
    testing::FakeSensorManager fake;
    std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    std::shared_ptr<dblayer::DbPhCalibrationManagement> phCalibrationDb;
    std::shared_ptr<vex::VexSensorManager> sensors;
    std::shared_ptr<ScriptedPhSensor> sensor;
    std::shared_ptr<FixedCalculator> calculator = std::make_shared<FixedCalculator>();
    std::shared_ptr<PhCalibrationStateMachine> machine;
};

}  // namespace korvane::phcal::test
