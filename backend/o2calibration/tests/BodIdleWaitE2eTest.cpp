#include "BodCalibrationFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace korvane::o2cal::test {
namespace {

class BodIdleWait : public BodCalibrationService {
protected:
    static void SetUpTestSuite() { createDatabase("bod_idle_wait_e2e"); }
};

TEST_F(BodIdleWait, ARetryAfterATimedOutWaitWaitsAgainAndStoresOnlyTheNewCalibration) {
    timing.bodIdlePolls = 5;
    startProbe();
    ASSERT_FALSE(HasFatalFailure());
    const std::string previous = newestProbeCalibration();
    measurePoint(bodRequest(false));
    ASSERT_FALSE(HasFatalFailure());
    client->bodBusy = true;
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    // While the probe is still storing, its history still starts with the previous record.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
        EXPECT_EQ(status().current_status_message(),
                  "BOD Calibration result transferring failed: Sensor did not reach idle state within timeout.");
        EXPECT_TRUE(storedCalibrationIds().empty());
        if (attempt == 1) {
            ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
            EXPECT_EQ(status().current_state(), cal::kTransferring_TransferringResult) << describe();
        }
    }
    client->bodBusy = false;
    ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
    const auto stored = storedCalibrationIds();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored.front(), previous);
    EXPECT_EQ(stored.front(), newestProbeCalibration());
}

TEST_F(BodIdleWait, ACancelDuringTheIdleWaitStoresNothing) {
    startProbe();
    ASSERT_FALSE(HasFatalFailure());
    measurePoint(bodRequest(true));
    ASSERT_FALSE(HasFatalFailure());
    client->bodBusy = true;
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    ASSERT_EQ(status().current_state(), cal::kTransferring_TransferringResult) << describe();
    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
    EXPECT_TRUE(reaches(cal::kCancelled)) << describe();
    client->bodBusy = false;
    // Several polls of an idle wait that would have gone on.
    std::this_thread::sleep_for(5 * timing.bodPollInterval);
    EXPECT_EQ(status().current_state(), cal::kCancelled) << describe();
    EXPECT_TRUE(storedCalibrationIds().empty());
}

}  // namespace
}  // namespace korvane::o2cal::test
