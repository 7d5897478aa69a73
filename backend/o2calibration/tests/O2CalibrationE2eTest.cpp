#include "O2CalibrationFixture.h"

#include "o2calibration/SavedRuntimeSettingsStore.h"
#include "testsupport/ServiceProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sstream>
#include <thread>

namespace korvane::o2cal::test {
namespace {

class O2Calibration : public O2CalibrationService {
protected:
    // Start, wait for the converged step, accept it and store the result.
    void runToStoredResult() {
        ASSERT_TRUE(command(&Stub::StartO2Calibration));
        ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted, 30s)) << describe();
        ASSERT_TRUE(command(&Stub::ContinueToNextO2CalibrationStep));
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted)) << describe();
        ASSERT_TRUE(command(&Stub::GenerateO2CalibrationResult));
        ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
        ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
    }

    void expectStoredSlope(double slope) {
        const auto ids = storedResults();
        ASSERT_EQ(ids.size(), 1u);
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(ids.front());
        proto::korvane::ds::common::GenericResponse reply;
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->GetASpecificO2CalibrationResult(&context, id, &reply).ok());
        ASSERT_TRUE(reply.status().successfull());
        cal::CalibrationResult stored;
        ASSERT_TRUE(reply.data().UnpackTo(&stored));
        EXPECT_EQ(stored.calib_type(), cal::kLyr);
        EXPECT_EQ(stored.methodname(), "O2 Calibration");
        const auto details = lyrResultOf(stored).lyr_calibration_details();
        EXPECT_NEAR(details.slope(), slope, 1e-3);
        // The sensor keeps the record as its newest calibration.
        dto::CalibrationListDto list;
        ASSERT_EQ(sensor->FetchCalibrationList(list), vex::VexApiStatus::kSuccess);
        ASSERT_FALSE(list.payload.empty());
        EXPECT_EQ(details.calid(), list.payload.front());
        ASSERT_EQ(details.measurements_size(), 1);
        EXPECT_NEAR(details.measurements(0).parameters(1).parameter_modes(0).value(), kTemperature, 0.01);
    }
};

TEST_F(O2Calibration, InSaturatedAirConvergesOnTheSlopeOfReadingAndAirPressureAndStoresIt) {
    startBackend(0.0);
    const double saturated = saturatedPartialPressure();
    ASSERT_EQ(control("sensor A1 value=" + std::to_string(saturated * 1.2) + ",temperature=25"), "ok\n");
    setRuntimeSettings(1.0, 30.0);
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    EXPECT_EQ(status().sensor_id(), kSensorId);
    EXPECT_EQ(status().sensor_cap_serial(), runtimeSettings().capSerial);
    runToStoredResult();
    // Written with the run's t90 put back: the sensor now reads air-saturated water right.
    EXPECT_TRUE(sensorSettingsBecome(1.2, 30.0));
    expectStoredSlope(1.2);
}

// The simulator's own oxygen sensor, as the stack on simulated hardware starts it: its first
// calibration in saturated air passes, with the slope of its reading and the air pressure.
TEST_F(O2Calibration, OfTheSimulatorsDefaultSensorPassesAtTheFirstTry) {
    startService(R"({"slots": {"A1": {"kind": "oxygen", "serial": "O1"}}})", kSensorId);
    if (HasFatalFailure()) return;
    sensor = std::dynamic_pointer_cast<vex::VexLyrSensor>(sensors->GetSensor(kSensorId));
    ASSERT_TRUE(sensor);
    setRuntimeSettings(1.0, 30.0);
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    runToStoredResult();
    expectStoredSlope(200.0 / saturatedPartialPressure());
}

TEST_F(O2Calibration, InAdjustModeConvergesOnTheReferenceValue) {
    startBackend(200.0);
    // A reference 10 % below what 200 mbar give calls for the slope 1.1.
    const double reference = calculation::calcOxygenConcentration(200.0f, static_cast<float>(kTemperature), 0.0f) / 1.1;
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_ADJUST, reference)).successfull());
    runToStoredResult();
    EXPECT_NEAR(runtimeSettings().slopeAdjust, 1.1, 1e-3);
    expectStoredSlope(1.1);
}

// Adjusting to a reference value does not use the air pressure: without it the step still
// converges, and the result records 0 mbar.
TEST_F(O2Calibration, InAdjustModeGoesOnWithoutTheAirPressure) {
    startBackend(200.0);
    client->airPressure = SwitchableSensorManagerClient::AirPressure::Failed;
    const double reference = calculation::calcOxygenConcentration(200.0f, static_cast<float>(kTemperature), 0.0f) / 1.1;
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_ADJUST, reference)).successfull());
    runToStoredResult();
    EXPECT_NEAR(runtimeSettings().slopeAdjust, 1.1, 1e-3);
    cal::CalibrationResult stored;
    ASSERT_TRUE(currentResult().data().UnpackTo(&stored));
    const auto details = lyrResultOf(stored).lyr_calibration_details();
    EXPECT_NEAR(details.slope(), 1.1, 1e-3);
    ASSERT_EQ(details.measurements_size(), 1);
    ASSERT_GE(details.measurements(0).parameters_size(), 1);
    const auto& pressure = details.measurements(0).parameters(0);
    EXPECT_EQ(pressure.parameter_name(), "AirPressure");
    ASSERT_EQ(pressure.parameter_modes_size(), 1);
    EXPECT_DOUBLE_EQ(pressure.parameter_modes(0).value(), 0.0);
}

// An oxygen calibration whose backend is killed during its step: a process of its own runs it
// on the same sensor manager, keeping the settings to restore in cutDirectory.
class O2CalibrationCut : public O2Calibration {
protected:
    static constexpr double kSlopeBefore = 0.98545;
    static constexpr double kT90Before = 30.0;

    // The sensor reads 1.03 times air-saturated water; its calibration is slopeAdjust 0.98545 with t90 30.
    void cutInTheStep() {
        startBackend(0.0);
        if (HasFatalFailure()) return;
        saturated = saturatedPartialPressure();
        ASSERT_EQ(control("sensor A1 value=" + std::to_string(saturated * 1.03) + ",temperature=25"), "ok\n");
        setRuntimeSettings(kSlopeBefore, kT90Before);
        cutDirectory = dir + "/ledgerd-restore";
        killRunOfItsOwn(cutDirectory);
        if (HasFatalFailure()) return;
        // The killed run wrote nothing back.
        const auto left = runtimeSettings();
        ASSERT_DOUBLE_EQ(left.t90, 180.0);
        ASSERT_EQ(SavedRuntimeSettingsStore(cutDirectory).sensors(), std::vector<std::string>{kSensorId});
    }

    double saturated = 0.0;
    std::string cutDirectory;
};

TEST_F(O2CalibrationCut, IsUndoneWhenTheBackendIsBackAndTheNextRunKeepsTheT90BeforeIt) {
    cutInTheStep();
    if (HasFatalFailure()) return;
    startManager(cutDirectory);
    EXPECT_TRUE(sensorSettingsBecome(kSlopeBefore, kT90Before));
    EXPECT_TRUE(eventually([&] { return SavedRuntimeSettingsStore(cutDirectory).sensors().empty(); }, 5s));
    // The next run's cancel writes back what the sensor had before the cut.
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
    ASSERT_TRUE(reaches(cal::kCancelled));
    EXPECT_TRUE(sensorSettingsBecome(kSlopeBefore, kT90Before));
    // A completed one keeps the t90 before the cut, and nothing is left to restore.
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    runToStoredResult();
    EXPECT_TRUE(sensorSettingsBecome(1.03, kT90Before));
    EXPECT_TRUE(SavedRuntimeSettingsStore(cutDirectory).sensors().empty());
}

TEST_F(O2CalibrationCut, LeftUnrestoredIsWhatTheNextRunRestoresNotWhatTheCutLeft) {
    cutInTheStep();
    if (HasFatalFailure()) return;
    // The sensor refuses the restore at the start and at the next initialisation.
    client->runtimeWritesRefused = true;
    startManager(cutDirectory);
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    ASSERT_EQ(status().current_state(), cal::kInitialized) << describe();
    client->runtimeWritesRefused = false;
    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
    ASSERT_TRUE(reaches(cal::kCancelled));
    EXPECT_TRUE(sensorSettingsBecome(kSlopeBefore, kT90Before));
    EXPECT_TRUE(SavedRuntimeSettingsStore(cutDirectory).sensors().empty());
}

// A stopped sensor manager: the run's status answers within its deadline throughout, the step's
// failure shows, and the sensor is no longer reported available; all comes back on the continue.
TEST_F(O2Calibration, ItsStatusAnswersAtOnceWhileTheSensorManagerIsStopped) {
    startBackend(0.0);
    const double saturated = saturatedPartialPressure();
    ASSERT_EQ(control("sensor A1 value=" + std::to_string(saturated * 1.2) + ",temperature=25"), "ok\n");
    setRuntimeSettings(0.9, 60.0);
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    ASSERT_TRUE(command(&Stub::StartO2Calibration));
    ASSERT_TRUE(sensorSettingsBecome(1.2, 180.0)) << describe();
    struct Continue {
        korvane::testing::ChildProcess& process;
        ~Continue() { process.signal(SIGCONT); }
    } continueAtTheEnd{*probelinkd};
    probelinkd->signal(SIGSTOP);
    const auto stoppedAt = std::chrono::steady_clock::now();

    std::chrono::steady_clock::duration longest{};
    std::optional<std::chrono::steady_clock::duration> failureSeen, notAvailable;
    // Asks for the status with a deadline of 2 s; false once it answered other than at once.
    auto askStatus = [&](o2pb::O2CalibrationStatusResponse& reply) {
        ::grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + 2s);
        const auto asked = std::chrono::steady_clock::now();
        const auto answer = stub->GetCurrentO2CalibrationStatus(&context, {}, &reply);
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, now - asked);
        EXPECT_TRUE(answer.ok()) << answer.error_message() << " after "
                                 << std::chrono::duration_cast<std::chrono::milliseconds>(now - stoppedAt).count() << " ms";
        return answer.ok() && now - asked < 500ms;
    };
    while (std::chrono::steady_clock::now() - stoppedAt < 25s && !(failureSeen && notAvailable)) {
        o2pb::O2CalibrationStatusResponse reply;
        ASSERT_TRUE(askStatus(reply));
        const auto now = std::chrono::steady_clock::now();
        if (!failureSeen && reply.current_state() == cal::kCalibrating_StepFailed) failureSeen = now - stoppedAt;
        if (!notAvailable && sensor->GetAvailability() != vex::kAvailable) notAvailable = now - stoppedAt;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(failureSeen) << describe();
    EXPECT_TRUE(notAvailable);
    // A cancel whose restore of the settings waits for the stopped sensor manager.
    std::thread cancelling([&] { command(&Stub::CancelO2Calibration); });
    const auto cancelAt = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - cancelAt < 3s) {
        o2pb::O2CalibrationStatusResponse reply;
        EXPECT_TRUE(askStatus(reply));
        std::this_thread::sleep_for(100ms);
    }
    cancelling.join();
    EXPECT_LT(longest, 500ms);
    EXPECT_TRUE(reaches(cal::kCancelled, 15s)) << describe();
    probelinkd->signal(SIGCONT);
    EXPECT_TRUE(eventually([&] { return sensor->GetAvailability() == vex::kAvailable; }, 15s));
}

// How a run in its iterations is ended: by a cancel or by the next initialisation.
struct EndOfRun {
    const char* name;
    bool replace;
};

class O2CalibrationEnd : public O2CalibrationService, public ::testing::WithParamInterface<EndOfRun> {};

TEST_P(O2CalibrationEnd, DuringTheStepRestoresTheSavedRuntimeSettingsAndWritesNothingAfter) {
    startBackend(0.0);
    const double saturated = saturatedPartialPressure();
    ASSERT_EQ(control("sensor A1 value=" + std::to_string(saturated * 1.2) + ",temperature=25"), "ok\n");
    setRuntimeSettings(0.9, 60.0);
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    ASSERT_TRUE(command(&Stub::StartO2Calibration));
    // The first correction has reached the sensor: the step waits for its next calculation,
    // which the moved reading would answer with one more correction.
    ASSERT_TRUE(sensorSettingsBecome(1.2, 180.0)) << describe();
    ASSERT_EQ(control("sensor A1 value=" + std::to_string(saturated * 1.5) + ",temperature=25"), "ok\n");
    if (GetParam().replace) {
        ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
        EXPECT_EQ(status().current_state(), cal::kInitialized);
    } else {
        ASSERT_TRUE(command(&Stub::CancelO2Calibration));
        EXPECT_TRUE(reaches(cal::kCancelled));
    }
    EXPECT_TRUE(sensorSettingsBecome(0.9, 60.0));
    // Longer than an iteration: a step still running would have written its next slope by now.
    std::this_thread::sleep_for(3 * timing.iterationInterval);
    const auto after = runtimeSettings();
    EXPECT_NEAR(after.slopeAdjust, 0.9, 1e-4);
    EXPECT_DOUBLE_EQ(after.t90, 60.0);
    EXPECT_TRUE(storedResults().empty());
}

INSTANTIATE_TEST_SUITE_P(Runs, O2CalibrationEnd,
                         ::testing::Values(EndOfRun{"Cancel", false}, EndOfRun{"Replace", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// When the sensor manager withholds the sensor's cap, and how often.
struct CapWithheld {
    const char* name;
    bool inTheStep;
    int reads;
    bool started;
};

class O2CalibrationCapWithheld : public O2CalibrationService, public ::testing::WithParamInterface<CapWithheld> {};

// A withheld cap is not known yet, never another cap: the run keeps the settings of the cap
// they belong to (or is refused), and its end puts them back.
TEST_P(O2CalibrationCapWithheld, IsNotKnownYetAndTheRunsEndPutsTheSensorsOwnSettingsBack) {
    const CapWithheld& c = GetParam();
    startBackend(200.0);
    if (HasFatalFailure()) return;
    setRuntimeSettings(0.95, 45.0);
    const std::string cap = runtimeSettings().capSerial;
    ASSERT_FALSE(cap.empty());
    if (!c.inTheStep) client->capWithheldReads = c.reads;
    const auto answer = initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT));
    client->capWithheldReads = 0;
    if (!c.started) {
        ASSERT_FALSE(answer.successfull()) << describe();
        cal::CalibRequestStatus reason;
        ASSERT_TRUE(answer.extended_status().UnpackTo(&reason));
        EXPECT_EQ(reason.status(), cal::kFailed_SensorNotConnected);
        EXPECT_NE(reason.text().find("The sensor does not give its cap yet"), std::string::npos) << reason.text();
        EXPECT_TRUE(SavedRuntimeSettingsStore(dir + "/o2-restore").sensors().empty());
        const auto untouched = runtimeSettings();
        EXPECT_NEAR(untouched.slopeAdjust, 0.95, 1e-4);
        EXPECT_DOUBLE_EQ(untouched.t90, 45.0);
        return;
    }
    ASSERT_TRUE(answer.successfull()) << describe();
    EXPECT_EQ(status().sensor_cap_serial(), cap);
    // What a backend cut from here on leaves for the restorer names the sensor's cap.
    const auto kept = SavedRuntimeSettingsStore(dir + "/o2-restore").load(kSensorId);
    ASSERT_EQ(kept.found, SavedRuntimeSettingsStore::Found::Record);
    EXPECT_EQ(kept.record.settings().cap_serial(), cap);
    ASSERT_TRUE(command(&Stub::StartO2Calibration));
    ASSERT_TRUE(sensorSettingsBecome(1.0, 180.0)) << describe();
    if (c.inTheStep) {
        client->capWithheldReads = c.reads;
        ASSERT_TRUE(eventually([&] { return client->capWithheldReads == 0; }, 10s));
        std::this_thread::sleep_for(2 * timing.readingInterval);
        EXPECT_NE(status().current_status(), cal::kFailed_InvalidSensorType) << describe();
        EXPECT_NE(status().current_state(), cal::kCalibrating_StepFailed) << describe();
    }
    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
    ASSERT_TRUE(reaches(cal::kCancelled)) << describe();
    EXPECT_TRUE(sensorSettingsBecome(0.95, 45.0)) << describe();
    EXPECT_TRUE(SavedRuntimeSettingsStore(dir + "/o2-restore").sensors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reads, O2CalibrationCapWithheld,
    ::testing::Values(CapWithheld{"ForTheFirstReadAtTheStart", false, 1, true},
                      CapWithheld{"ForEveryReadAtTheStart", false, 1000, false},
                      CapWithheld{"ForTwoReadsInTheStep", true, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What the air-pressure read answers.
struct AirPressureCase {
    const char* name;
    SwitchableSensorManagerClient::AirPressure answer;
};

class O2CalibrationAirPressure : public O2CalibrationService, public ::testing::WithParamInterface<AirPressureCase> {};

TEST_P(O2CalibrationAirPressure, ThatIsNoPositivePressureFailsTheStepAndRestoresTheSettings) {
    startBackend(200.0);
    setRuntimeSettings(0.95, 45.0);
    client->airPressure = GetParam().answer;
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    ASSERT_TRUE(command(&Stub::StartO2Calibration));
    ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed, 30s)) << describe();
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
    EXPECT_EQ(status().current_status_message(), "O2 Calibration step failed: Failed to read air pressure.");
    EXPECT_TRUE(sensorSettingsBecome(0.95, 45.0));
}

INSTANTIATE_TEST_SUITE_P(Answers, O2CalibrationAirPressure,
                         ::testing::Values(AirPressureCase{"Failed", SwitchableSensorManagerClient::AirPressure::Failed},
                                           AirPressureCase{"Zero", SwitchableSensorManagerClient::AirPressure::Zero}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cap fitted during the run ends it: no repeat of the step or retry of the transfer could
// succeed on it. The t90 the step set goes back, the slope adjustment is the new cap's
// calibration's, the status says what the sensor holds, nothing is written into the sensor's
// records, stored or left marked, and a new run calibrates the cap now fitted.
// BetweenTheStepsCheckAndWrite: the new cap, with its own slope adjustment 0.97, comes while an
// iteration's write is on its way, after the iteration found the run's cap.
enum class CapFitted { InTheStep, BeforeTheStepsWrite, BetweenTheStepsCheckAndWrite, BeforeTheTransfer };
struct CapChange {
    const char* name;
    CapFitted when;
};

class O2CalibrationCapChange : public O2CalibrationService, public ::testing::WithParamInterface<CapChange> {
protected:
    std::vector<std::string> calibrationList() {
        dto::CalibrationListDto list;
        EXPECT_EQ(sensor->FetchCalibrationList(list), vex::VexApiStatus::kSuccess);
        return list.payload;
    }
};

TEST_P(O2CalibrationCapChange, EndsTheRunWithTheT90PutBackAndANewRunStarts) {
    startBackend(200.0);
    if (HasFatalFailure()) return;
    setRuntimeSettings(1.05, 45.0);
    const auto listBefore = calibrationList();
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull()) << describe();
    // The slope adjustment the sensor is left with.
    double slope = 1.0;
    switch (GetParam().when) {
        case CapFitted::InTheStep:
            ASSERT_TRUE(command(&Stub::StartO2Calibration));
            ASSERT_TRUE(sensorSettingsBecome(1.0, 180.0)) << describe();
            client->fitCap("CS-FITTED-SINCE");
            break;
        case CapFitted::BeforeTheStepsWrite:
            client->fitCap("CS-FITTED-SINCE");
            ASSERT_TRUE(command(&Stub::StartO2Calibration));
            slope = 1.05;
            break;
        case CapFitted::BetweenTheStepsCheckAndWrite:
            ASSERT_TRUE(command(&Stub::StartO2Calibration));
            ASSERT_TRUE(sensorSettingsBecome(1.0, 180.0)) << describe();
            // The iteration's slope, named for the run's cap, is refused on the new one.
            client->holdNextRuntimeWrite(
                [this](const dto::LyrRuntimeSettingsDto& step) {
                    EXPECT_EQ(step.capSerial, "CS-SIM01");
                    writeAsAnotherClient(0.97, 180.0);
                    client->fitCap("CS-FITTED-SINCE");
                },
                false);
            slope = 0.97;
            break;
        case CapFitted::BeforeTheTransfer:
            ASSERT_EQ(control("sensor A1 value=" + std::to_string(saturatedPartialPressure() * 1.03) +
                              ",temperature=25"),
                      "ok\n");
            ASSERT_TRUE(command(&Stub::StartO2Calibration));
            ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted, 30s)) << describe();
            ASSERT_TRUE(command(&Stub::ContinueToNextO2CalibrationStep));
            ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted)) << describe();
            ASSERT_TRUE(command(&Stub::GenerateO2CalibrationResult));
            slope = runtimeSettings().slopeAdjust;
            ASSERT_NEAR(slope, 1.03, 0.01);
            client->fitCap("CS-FITTED-SINCE");
            ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
            break;
    }
    ASSERT_TRUE(reaches(cal::kFailed)) << describe();
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCapChanged) << describe();
    EXPECT_NE(status().current_status_message().find("Sensor cap change detected"), std::string::npos) << describe();
    EXPECT_FALSE(command(&Stub::RepeatO2CalibrationStep));
    EXPECT_FALSE(command(&Stub::RetryTransferO2CalibrationResult));
    EXPECT_FALSE(command(&Stub::CancelO2Calibration));
    EXPECT_TRUE(sensorSettingsBecome(slope, 45.0)) << describe();
    if (GetParam().when != CapFitted::BeforeTheStepsWrite) {
        std::ostringstream holds;
        holds << "t90 45 s and slope adjustment " << slope << ";";
        EXPECT_NE(status().current_status_message().find(holds.str()), std::string::npos) << describe();
    }
    std::this_thread::sleep_for(2s);
    EXPECT_NEAR(runtimeSettings().slopeAdjust, slope, 1e-4);
    EXPECT_DOUBLE_EQ(runtimeSettings().t90, 45.0);
    EXPECT_EQ(calibrationList(), listBefore);
    EXPECT_TRUE(storedResults().empty());
    EXPECT_TRUE(SavedRuntimeSettingsStore(dir + "/o2-restore").sensors().empty());
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull()) << describe();
    EXPECT_EQ(status().current_state(), cal::kInitialized) << describe();
    EXPECT_EQ(status().sensor_cap_serial(), "CS-FITTED-SINCE");
    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
}

INSTANTIATE_TEST_SUITE_P(Points, O2CalibrationCapChange,
                         ::testing::Values(CapChange{"InTheStep", CapFitted::InTheStep},
                                           CapChange{"BeforeTheStepsWrite", CapFitted::BeforeTheStepsWrite},
                                           CapChange{"BetweenTheStepsCheckAndWrite",
                                                     CapFitted::BetweenTheStepsCheckAndWrite},
                                           CapChange{"BeforeTheTransfer", CapFitted::BeforeTheTransfer}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed step whose write-back the sensor manager did not take owes it until it lands, while
// the failure shows.
TEST_F(O2Calibration, AFailedStepsWriteBackIsTriedAgainUntilItLands) {
    startBackend(200.0);
    if (HasFatalFailure()) return;
    setRuntimeSettings(0.95, 45.0);
    ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull());
    ASSERT_TRUE(command(&Stub::StartO2Calibration));
    ASSERT_TRUE(sensorSettingsBecome(1.0, 180.0)) << describe();
    client->runtimeWritesRefused = true;
    client->airPressure = SwitchableSensorManagerClient::AirPressure::Failed;
    ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed, 30s)) << describe();
    std::this_thread::sleep_for(2s);
    EXPECT_DOUBLE_EQ(runtimeSettings().t90, 180.0);
    client->runtimeWritesRefused = false;
    EXPECT_TRUE(sensorSettingsBecome(0.95, 45.0));
    EXPECT_EQ(status().current_state(), cal::kCalibrating_StepFailed) << describe();
    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
    ASSERT_TRUE(reaches(cal::kCancelled)) << describe();
    EXPECT_TRUE(sensorSettingsBecome(0.95, 45.0));
}

TEST_F(O2Calibration, OfAnUnknownSensorFailsAtInitialisationAndAnIdleMachineRefusesEvents) {
    startBackend(200.0);
    EXPECT_EQ(status().sensor_id(), "Unknown");
    EXPECT_FALSE(command(&Stub::StartO2Calibration));
    auto request = initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT);
    request.set_sensorid("7001-NOPE");
    ASSERT_TRUE(initialize(request).successfull());
    ASSERT_TRUE(reaches(cal::kFailed)) << describe();
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorNotFound);
    EXPECT_EQ(status().current_status_message(), "O2 Calibration Initialization failed: Sensor not found.");
    EXPECT_EQ(status().sensor_cap_serial(), "Unknown");
    EXPECT_FALSE(currentResult().status().successfull());
}

}  // namespace
}  // namespace korvane::o2cal::test
