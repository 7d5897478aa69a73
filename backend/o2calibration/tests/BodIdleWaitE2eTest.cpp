/*
 * Covers transfers that are held up or cut while the probe stores its new calibration, and checks
 * that the results table ends up agreeing with the probe. The client's bodBusy switch makes the
 * probe look as if it were still storing, though its record may already exist. The first test
 * retries the same run until the probe is reported idle; the second abandons the run at four
 * different moments and leaves the settling to what was kept on disk.
 */
#include "BodCalibrationFixture.h"

#include <gtest/gtest.h>

namespace korvane::o2cal::test {
namespace {

class BodIdleWait : public BodCalibrationService {
protected:
    static void SetUpTestSuite() { createDatabase("bod_idle_wait_e2e"); }
};

TEST_F(BodIdleWait, ARetryAfterATimedOutWaitWaitsAgainAndStoresOnlyTheNewCalibration) {
    // At the fixture's 200 ms between polls, 5 polls make the wait time out after about 1 s
    // instead of the 20 s that its 100 polls would take.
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
            // The retry must have left the failed state by now; otherwise the next pass of the
            // loop would accept the first failure as the second.
            EXPECT_EQ(status().current_state(), cal::kTransferring_TransferringResult) << describe();
        }
    }
    client->bodBusy = false;
    ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kSucceeded)) << describe();
    const auto stored = storedCalibrationIds();
    // One row in all shows that the two timed-out attempts stored nothing, not even the previous
    // record.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored.front(), previous);
    EXPECT_EQ(stored.front(), newestProbeCalibration());
}

// A transfer cut after the run's result was kept: the probe's calibration in force and the
// history agree once more, the new calibration in both when the probe took it, else in neither.
TEST_F(BodIdleWait, ATransferCutAnywhereEndsWithTheProbeAndTheHistoryAgreeing) {
    enum class Cut { kRefusedThenCancel, kCancelWhileStoring, kRestartWhileStoring, kAcceptLost };
    const struct {
        const char* name;
        Cut cut;
        // Whether the accept reached the probe, and so whether the new calibration is expected on
        // both sides or on neither.
        bool probeTakesIt;
    } cases[] = {
        {"store refused, then Cancel", Cut::kRefusedThenCancel, true},
        {"Cancel while the probe reports storing", Cut::kCancelWhileStoring, true},
        {"backend restarted while the probe reports storing", Cut::kRestartWhileStoring, true},
        {"accept lost on its way, then Cancel", Cut::kAcceptLost, false},
    };
    startProbe();
    ASSERT_FALSE(HasFatalFailure());
    // The probe's own history, read past the client's held one.
    tessaro::vex::VexSensorManagerApiClient direct(baseUrl(), 10000);
    const auto probeNewest = [&] {
        dto::CalibrationListDto list;
        EXPECT_EQ(direct.FetchCalibrationList(kBodSensorId, list), vex::VexApiStatus::kSuccess);
        return list.payload.empty() ? std::string() : list.payload.front();
    };
    const StoredIds stored = [this] { return storedCalibrationIds(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case, since the cases share one probe and one database and earlier
        // ones leave their rows behind.
        const std::vector<std::string> history = stored();
        measurePoint(bodRequest(c.cut == Cut::kCancelWhileStoring));
        ASSERT_FALSE(HasFatalFailure());
        const std::string before = probeNewest();
        switch (c.cut) {
            case Cut::kRefusedThenCancel:
                refuseStores(true);
                ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
                ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
                EXPECT_EQ(status().current_status(), cal::kFailed_ToPersistData);
                ASSERT_TRUE(command(&Stub::CancelO2Calibration));
                // Checked while stores are still refused; once they are allowed again the kept
                // result may be settled at any moment.
                expectNothingSettled(history, stored, keptResultsDirectory());
                refuseStores(false);
                break;
            case Cut::kCancelWhileStoring:
            case Cut::kRestartWhileStoring:
                client->bodBusy = true;
                ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
                // The busy probe holds the run in this state, so the cut that follows is certain
                // to fall inside the transfer.
                ASSERT_EQ(status().current_state(), cal::kTransferring_TransferringResult) << describe();
                // The probe has stored the record; only its status lags behind.
                ASSERT_TRUE(eventually([&] { return probeNewest() != before; }, 30s));
                if (c.cut == Cut::kCancelWhileStoring) {
                    ASSERT_TRUE(command(&Stub::CancelO2Calibration));
                    ASSERT_TRUE(reaches(cal::kCancelled)) << describe();
                } else {
                    // A newly started manager stands for the restarted backend; no Cancel is sent,
                    // so the run ends without a word from the user.
                    startManager(dir + "/o2-restore");
                }
                // Nothing is settled while the probe says it still stores.
                expectNothingSettled(history, stored, keptResultsDirectory());
                // Released only after the check above, because from here on the kept result can be
                // settled.
                client->bodBusy = false;
                break;
            case Cut::kAcceptLost:
                client->bodAcceptLost = true;
                ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
                ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
                // Only the transfer's accept is to be lost; the switch is off again before the
                // Cancel, so what follows reaches the probe normally.
                client->bodAcceptLost = false;
                ASSERT_TRUE(command(&Stub::CancelO2Calibration));
                break;
        }
        // The newest id is read from the probe at this point: it should differ from the earlier
        // one in the three cases where the accept arrived and equal it where the accept was lost.
        expectTheHistoryFollowsTheSensor(history, before, c.probeTakesIt, probeNewest(), stored,
                                         keptResultsDirectory());
    }
}

}  // namespace
}  // namespace korvane::o2cal::test
