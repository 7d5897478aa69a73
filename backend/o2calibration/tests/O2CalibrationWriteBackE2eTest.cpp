// What an oxygen calibration's end leaves in the sensor's runtime settings, however the run ends
// and whatever happened to the settings since the run wrote its own: only what the sensor still
// holds of the run's goes back, never a slope adjustment onto another cap.
#include "O2CalibrationFixture.h"

#include "o2calibration/SavedRuntimeSettingsStore.h"

#include <gtest/gtest.h>

namespace korvane::o2cal::test {
namespace {

constexpr double kSlopeBefore = 1.05;
constexpr double kT90Before = 45.0;

enum class End { Cancel, FailedStep, OwedWriteBack, Replaced, BackendKilled };
// AnotherClientWroteInside: another client's write lands between the end's read of the
// sensor's settings and its write-back.
enum class Since { Nobody, AnotherClientWrote, AnotherCapFitted, AnotherClientWroteInside };

struct WriteBackCase {
    const char* name;
    End end;
    Since since;
};

class O2CalibrationWriteBack : public O2CalibrationService, public ::testing::WithParamInterface<WriteBackCase> {
protected:
    void happenSince(Since since) {
        switch (since) {
            case Since::Nobody:
            case Since::AnotherClientWroteInside: break;
            case Since::AnotherClientWrote: writeAsAnotherClient(1.0, 60.0); break;
            case Since::AnotherCapFitted:
                // The new cap comes with its own slope adjustment (set first: a running step sees
                // the cap at once); the t90 is the sensor's.
                writeAsAnotherClient(0.97, runtimeSettings().t90);
                client->fitCap("CAP-FITTED-SINCE");
                break;
        }
    }

    static std::pair<double, double> expected(Since since) {
        switch (since) {
            case Since::AnotherClientWrote: return {1.0, 60.0};
            case Since::AnotherClientWroteInside: return {1.02, 60.0};
            case Since::AnotherCapFitted: return {0.97, kT90Before};
            default: return {kSlopeBefore, kT90Before};
        }
    }

    void startStep() {
        ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull()) << describe();
        ASSERT_TRUE(command(&Stub::StartO2Calibration));
        ASSERT_TRUE(sensorSettingsBecome(1.0, 180.0)) << describe();
    }

    // Cancelled, or ended by the cap change the step found first.
    void cancel() {
        command(&Stub::CancelO2Calibration);
        ASSERT_TRUE(eventually([&] {
            const auto state = status().current_state();
            return state == cal::kCancelled || state == cal::kFailed;
        }, 20s)) << describe();
    }
};

TEST_P(O2CalibrationWriteBack, PutsBackOnlyWhatTheSensorStillHoldsOfTheRun) {
    const WriteBackCase& c = GetParam();
    startBackend(200.0);
    if (HasFatalFailure()) return;
    setRuntimeSettings(kSlopeBefore, kT90Before);
    if (c.since == Since::AnotherClientWroteInside) {
        // The first write decided on a read is the end's write-back.
        client->holdNextRuntimeWrite([this](const dto::LyrRuntimeSettingsDto&) { writeAsAnotherClient(1.02, 60.0); });
    }
    const auto [slope, t90] = expected(c.since);
    switch (c.end) {
        case End::Cancel:
        case End::Replaced:
            startStep();
            if (HasFatalFailure()) return;
            happenSince(c.since);
            if (c.end == End::Cancel) {
                cancel();
            } else {
                ASSERT_TRUE(initialize(initRequest(o2pb::O2CALIB_PROCEDURE_DOSAT)).successfull()) << describe();
            }
            break;
        case End::FailedStep:
            client->airPressure = SwitchableSensorManagerClient::AirPressure::Failed;
            startStep();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed, 30s)) << describe();
            // The failed step's write-back is the one the other client's write comes inside.
            if (c.since == Since::AnotherClientWroteInside) {
                ASSERT_TRUE(sensorSettingsBecome(slope, t90)) << describe();
            } else {
                ASSERT_TRUE(sensorSettingsBecome(kSlopeBefore, kT90Before)) << describe();
            }
            happenSince(c.since);
            cancel();
            break;
        case End::OwedWriteBack:
            startStep();
            if (HasFatalFailure()) return;
            client->runtimeWritesRefused = true;
            client->airPressure = SwitchableSensorManagerClient::AirPressure::Failed;
            ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed, 30s)) << describe();
            happenSince(c.since);
            client->runtimeWritesRefused = false;
            // The owed write-back lands (or finds nothing of the run's to put back) while the step stays failed.
            EXPECT_TRUE(sensorSettingsBecome(slope, t90)) << describe();
            std::this_thread::sleep_for(8s);
            EXPECT_EQ(status().current_state(), cal::kCalibrating_StepFailed) << describe();
            cancel();
            break;
        case End::BackendKilled: {
            const std::string restore = dir + "/ledgerd-restore";
            killRunOfItsOwn(restore);
            if (HasFatalFailure()) return;
            happenSince(c.since);
            startManager(restore);
            EXPECT_TRUE(eventually([&] { return SavedRuntimeSettingsStore(restore).sensors().empty(); }, 20s));
            break;
        }
    }
    EXPECT_TRUE(sensorSettingsBecome(slope, t90)) << describe();
    // Nothing later undoes it.
    std::this_thread::sleep_for(3s);
    const auto after = runtimeSettings();
    EXPECT_NEAR(after.slopeAdjust, slope, 1e-4) << describe();
    EXPECT_NEAR(after.t90, t90, 1e-6) << describe();
    if (c.end == End::Cancel || c.end == End::FailedStep || c.end == End::OwedWriteBack) {
        // The end says what it found on the sensor.
        EXPECT_NE(status().current_status_message().find("The sensor had slope adjustment"), std::string::npos)
            << describe();
    }
}

// Another client's t90 set during the step is replaced by the step's next write: the end says so.
TEST_F(O2CalibrationWriteBack, TellsOfTheT90AnotherClientSetDuringTheStep) {
    startBackend(200.0);
    if (HasFatalFailure()) return;
    setRuntimeSettings(kSlopeBefore, kT90Before);
    startStep();
    if (HasFatalFailure()) return;
    writeAsAnotherClient(runtimeSettings().slopeAdjust, 60.0);
    ASSERT_TRUE(eventually([&] { return runtimeSettings().t90 == 180.0; }, 20s)) << describe();
    cancel();
    EXPECT_TRUE(sensorSettingsBecome(kSlopeBefore, kT90Before)) << describe();
    EXPECT_NE(status().current_status_message().find("During the step another client set t90 60 s; the step's own "
                                                     "t90 replaced it."),
              std::string::npos)
        << describe();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, O2CalibrationWriteBack,
    ::testing::Values(WriteBackCase{"Cancel", End::Cancel, Since::Nobody},
                      WriteBackCase{"CancelAfterAnotherClient", End::Cancel, Since::AnotherClientWrote},
                      WriteBackCase{"CancelOnAnotherCap", End::Cancel, Since::AnotherCapFitted},
                      WriteBackCase{"CancelWhileAnotherClientWrites", End::Cancel, Since::AnotherClientWroteInside},
                      WriteBackCase{"FailedStep", End::FailedStep, Since::Nobody},
                      WriteBackCase{"FailedStepAfterAnotherClient", End::FailedStep, Since::AnotherClientWrote},
                      WriteBackCase{"FailedStepOnAnotherCap", End::FailedStep, Since::AnotherCapFitted},
                      WriteBackCase{"FailedStepWhileAnotherClientWrites", End::FailedStep,
                                    Since::AnotherClientWroteInside},
                      WriteBackCase{"OwedWriteBack", End::OwedWriteBack, Since::Nobody},
                      WriteBackCase{"OwedWriteBackAfterAnotherClient", End::OwedWriteBack, Since::AnotherClientWrote},
                      WriteBackCase{"OwedWriteBackOnAnotherCap", End::OwedWriteBack, Since::AnotherCapFitted},
                      WriteBackCase{"OwedWriteBackWhileAnotherClientWrites", End::OwedWriteBack,
                                    Since::AnotherClientWroteInside},
                      WriteBackCase{"Replaced", End::Replaced, Since::Nobody},
                      WriteBackCase{"ReplacedAfterAnotherClient", End::Replaced, Since::AnotherClientWrote},
                      WriteBackCase{"ReplacedOnAnotherCap", End::Replaced, Since::AnotherCapFitted},
                      WriteBackCase{"ReplacedWhileAnotherClientWrites", End::Replaced, Since::AnotherClientWroteInside},
                      WriteBackCase{"BackendKilled", End::BackendKilled, Since::Nobody},
                      WriteBackCase{"BackendKilledAfterAnotherClient", End::BackendKilled, Since::AnotherClientWrote},
                      WriteBackCase{"BackendKilledOnAnotherCap", End::BackendKilled, Since::AnotherCapFitted},
                      WriteBackCase{"BackendKilledWhileAnotherClientWrites", End::BackendKilled,
                                    Since::AnotherClientWroteInside}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::o2cal::test
