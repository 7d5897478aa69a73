/*
 * Runs BOD calibrations against the simulated probe and compares three views of each run: the
 * status the service reports, the rows in the results table and the probe's own history. Most
 * tests use measurePoint to bring a run to a result ready for transfer, then set switches on the
 * shared client to decide what the run sees after the accept. The switches are set between the
 * measurement and the transfer or retry command, so their order against the commands is part of
 * each scenario. The last test stops at the initialisation, with a sensor of the wrong kind.
 */
#include "BodCalibrationFixture.h"

#include "calibrationdata/PendingCalibrationResults.h"
#include "sensors/CalibrationDetailsConversions.h"

#include <gtest/gtest.h>

namespace korvane::o2cal::test {
namespace {

class BodCalibration : public BodCalibrationService {
protected:
    static void SetUpTestSuite() { createDatabase("bod_calibration_e2e"); }
};

TEST_F(BodCalibration, ZeroAndFullPointsAreStoredWithTheCapOfTheInitialisation) {
    startProbe();
    // An ASSERT that fails inside startProbe or measurePoint returns from that helper only, so the
    // test has to look for the failure itself before it goes on.
    ASSERT_FALSE(HasFatalFailure());
    struct Point {
        bool zero;
        double standard;
    };
    std::vector<std::string> newRecords;
    for (const Point point : {Point{true, 0.0}, Point{false, 100.0}}) {
        SCOPED_TRACE(point.standard);
        dto::BodRuntimeSettingsDto cap;
        // The cap as it is before the initialisation is the expected value for the result further
        // down.
        ASSERT_EQ(probe->FetchBodRuntimeSettings(cap), vex::VexApiStatus::kSuccess);
        const std::string before = newestProbeCalibration();
        auto request = bodRequest(point.zero);
        request.set_lyrcheck(!point.zero);  // the BOD flag wins
        request.mutable_calideviceinfo()->set_type("Meter 9");
        request.mutable_calideviceinfo()->set_serial_no(point.zero ? "SN-ZERO" : "SN-FULL");
        measurePoint(request);
        ASSERT_FALSE(HasFatalFailure());
        dto::BodCalibStatusDto ordered;
        ASSERT_EQ(probe->GetBodCalibrationStatus(ordered), vex::VexApiStatus::kSuccess);
        // Both points are ordered as calPoint 1; only the standard value, 0 or 100, tells the zero
        // point from the full one.
        EXPECT_EQ(ordered.calPoint, 1);
        EXPECT_EQ(ordered.standardValue, point.standard);
        // A cap changed after the initialisation is not the run's cap.
        dto::BodRuntimeSettingsDto changed = cap;
        // Written after the measurement and before the transfer, so a result that took its cap at
        // transfer time would carry the "-LATER" serial and fail the cap_serial check below.
        changed.capSerial = cap.capSerial + "-LATER";
        ASSERT_EQ(probe->SetBodRuntimeSettings(changed), vex::VexApiStatus::kSuccess);

        ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
        ASSERT_TRUE(reaches(cal::kSucceeded, 30s)) << describe();
        const std::string newest = newestProbeCalibration();
        // A different newest id shows that the accept made a record of its own; the result must
        // then name that id.
        EXPECT_NE(newest, before);
        newRecords.push_back(newest);

        cal::CalibrationResult result;
        ASSERT_TRUE(currentResult().data().UnpackTo(&result));
        EXPECT_EQ(result.calib_type(), cal::kBod);
        EXPECT_EQ(result.methodname(), "Ralvix Calibration");
        EXPECT_EQ(result.sensor_calibration_internal_id(), newest);
        EXPECT_EQ(result.device_id(), kBodSensorId);
        EXPECT_EQ(result.calib_setting_version_id(), kSettingVersion);
        EXPECT_EQ(result.username(), "Lab User");
        proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
        ASSERT_TRUE(result.calib_data().UnpackTo(&info));
        EXPECT_EQ(info.payload().cap_serial(), cap.capSerial);
        EXPECT_EQ(info.payload().cap_name(), cap.capName);
        EXPECT_EQ(info.payload().username(), "Lab User");
        // An unset flag reads as false, which is also the right value for the full point, so its
        // presence is checked before its value.
        ASSERT_TRUE(info.payload().has_zero_cal());
        EXPECT_EQ(info.payload().zero_cal(), point.zero);
        EXPECT_EQ(info.payload().device().type(), "Meter 9");
        EXPECT_EQ(info.payload().device().serial_no(), point.zero ? "SN-ZERO" : "SN-FULL");
        // The probe's own record of the run names its point too.
        dto::BodCalibrationDetailsDto onProbe;
        ASSERT_EQ(probe->FetchBodCalibrationDetails(newest, onProbe), vex::VexApiStatus::kSuccess);
        const auto readBack = sensor::toBodResultInfo(onProbe);
        ASSERT_TRUE(readBack.payload().has_zero_cal());
        EXPECT_EQ(readBack.payload().zero_cal(), point.zero);
        // Puts the first cap back, so that the second pass starts from the same serial instead of
        // one that already ends in "-LATER".
        ASSERT_EQ(probe->SetBodRuntimeSettings(cap), vex::VexApiStatus::kSuccess);
    }
    // The query gives no order, so both lists are sorted before they are compared. Equality also
    // shows that the two runs stored two rows and nothing besides.
    auto stored = storedCalibrationIds();
    std::sort(stored.begin(), stored.end());
    std::sort(newRecords.begin(), newRecords.end());
    EXPECT_EQ(stored, newRecords);
}

// With no new record to be found, the run ends in kFailed, not in the
// kTransferring_ResultTransferFailed state from which the other tests retry.
TEST_F(BodCalibration, AnAcceptThatLeavesNoNewRecordStoresNothing) {
    startProbe();
    ASSERT_FALSE(HasFatalFailure());
    measurePoint(bodRequest(false));
    ASSERT_FALSE(HasFatalFailure());
    // Set only once the result is ready, so the initialisation and the measurement still worked
    // with the probe's real history.
    client->bodHistoryHeld = true;
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kFailed, 30s)) << describe();
    EXPECT_EQ(status().current_status(), cal::kCalib_Failed_NotStoredInSensor);
    EXPECT_EQ(status().current_status_message(),
              "BOD Calibration result transferring failed: no new calibration record in the sensor.");
    EXPECT_TRUE(storedCalibrationIds().empty());
}

// A history read that fails leaves its code as the last sensor error; an empty history read
// after the accept is an answer of the sensor and clears it.
TEST_F(BodCalibration, AnEmptyHistoryAfterTheAcceptFailsTheTransferWithoutASensorError) {
    startProbe();
    ASSERT_FALSE(HasFatalFailure());
    measurePoint(bodRequest(false));
    ASSERT_FALSE(HasFatalFailure());
    // The failed read and the empty one give the same message, so only the sensor error code can
    // tell the two attempts apart.
    const std::string listFailed = "BOD Calibration FetchCalibrationList failed: Failed to FetchCalibrationList.";
    client->history = SwitchableSensorManagerClient::History::Failed;
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed)) << describe();
    EXPECT_EQ(status().current_status_message(), listFailed);
    // The code has to be an error here first; otherwise the success code awaited after the retry
    // would not show that anything was cleared.
    EXPECT_NE(status().last_sensor_comm_error_code(), proto::korvane::ds::measurement::vex::kStatus_Successfull);

    client->history = SwitchableSensorManagerClient::History::Empty;
    ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
    // The state is already kTransferring_ResultTransferFailed from the first attempt, so waiting
    // for it alone could end before the retry has done anything. The cleared error code marks the
    // second failure.
    ASSERT_TRUE(eventually([&] { return status().current_state() == cal::kTransferring_ResultTransferFailed &&
                                        status().last_sensor_comm_error_code() ==
                                            proto::korvane::ds::measurement::vex::kStatus_Successfull; },
                           30s))
        << describe();
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
    EXPECT_EQ(status().current_status_message(), listFailed);
    EXPECT_TRUE(storedCalibrationIds().empty());
}

// The run's history read after the accept fails; the kept-results pass stores the run's record
// meanwhile; then another client accepts the same point as the same user in the same second. The
// probe measures with a record equal to the run's: the Retry ends the run as succeeded with the
// result the history holds, stored once, and the pass asks nothing more.
TEST_F(BodCalibration, ARetryAfterAnEqualRecordOfAnotherClientSucceedsWithTheResultStoredOnce) {
    startProbe();
    ASSERT_FALSE(HasFatalFailure());
    // A client of its own, so the switches set on the service's client do not touch what this one
    // reads and posts.
    tessaro::vex::VexSensorManagerApiClient other(baseUrl(), 10000);
    // Takes the front of the list as the newest record and answers an empty text for an empty
    // history.
    const auto probeNewest = [&] {
        dto::CalibrationListDto list;
        EXPECT_EQ(other.FetchCalibrationList(kBodSensorId, list), vex::VexApiStatus::kSuccess);
        return list.payload.empty() ? std::string() : list.payload.front();
    };
    const auto probeHistory = [&] {
        dto::CalibrationListDto list;
        EXPECT_EQ(other.FetchCalibrationList(kBodSensorId, list), vex::VexApiStatus::kSuccess);
        return list.payload;
    };
    const std::string before = probeNewest();
    measurePoint(bodRequest(false));
    ASSERT_FALSE(HasFatalFailure());
    // The accept goes out; the history read after it fails.
    client->bodBusy = true;
    // With the probe reported busy the run stays in its wait for idle, which leaves time to see
    // the record appear and to make the history read fail.
    ASSERT_TRUE(command(&Stub::TransferO2CalibrationResult));
    ASSERT_TRUE(eventually([&] { return probeNewest() != before; }, 30s));
    const std::string own = probeNewest();
    // The history has to fail before the busy switch is released, or the run could read the real
    // history in between and succeed.
    client->history = SwitchableSensorManagerClient::History::Failed;
    client->bodBusy = false;
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed, 30s)) << describe();
    EXPECT_EQ(status().current_status_message(),
              "BOD Calibration FetchCalibrationList failed: Failed to FetchCalibrationList.");
    client->history = SwitchableSensorManagerClient::History::Real;
    // No retry has been sent yet, so this row comes from the kept-results pass and not from the
    // run.
    ASSERT_TRUE(eventually([&] { return storedCalibrationIds() == std::vector<std::string>{own}; }, 30s));

    // Another client's point, accepted as the same user in the same second.
    dto::BodCalibrationDetailsDto ownRecord;
    ASSERT_EQ(other.FetchBodCalibrationDetails(kBodSensorId, own, ownRecord), vex::VexApiStatus::kSuccess);
    dto::BodCalibPointDto point;
    point.calPoint = 1;
    point.standardValue = 100.0;
    ASSERT_EQ(other.PostBodCalibrationPoint(kBodSensorId, point), vex::VexApiStatus::kSuccess);
    ASSERT_TRUE(eventually(
        [&] {
            dto::BodCalibStatusDto state;
            return other.FetchBodCalibrationStatus(kBodSensorId, state) == vex::VexApiStatus::kSuccess &&
                   state.state == "CALPOINT_DONE";
        },
        60s));
    dto::BodCalibrationDetailsDto accept;
    // Completion time and user are copied from the run's record; together with the same point and
    // standard this makes the second record equal to the first.
    accept.completedAt = ownRecord.completedAt;
    accept.userName = ownRecord.userName;
    // Counted before the accept is posted; counted afterwards, the new record might already be
    // included and the wait for a longer list would never end.
    const std::size_t listed = probeHistory().size();
    ASSERT_EQ(other.PostBodCalibrationDetails(kBodSensorId, accept), vex::VexApiStatus::kSuccess);
    ASSERT_TRUE(eventually([&] { return probeHistory().size() > listed; }, 30s));
    // The retry is sent only after the probe is idle again, so it does not meet the other client's
    // calibration still being stored.
    ASSERT_TRUE(eventually(
        [&] {
            dto::BodCalibStatusDto state;
            return other.FetchBodCalibrationStatus(kBodSensorId, state) == vex::VexApiStatus::kSuccess &&
                   state.state == "IDLE";
        },
        30s));

    ASSERT_TRUE(command(&Stub::RetryTransferO2CalibrationResult));
    ASSERT_TRUE(reaches(cal::kSucceeded, 30s)) << describe();
    EXPECT_EQ(status().current_status(), cal::kOk) << describe();
    // Comparing the whole list catches both a second row for the run and a row for the other
    // client's record.
    EXPECT_EQ(storedCalibrationIds(), std::vector<std::string>{own});
    EXPECT_TRUE(sensor::PendingCalibrationResults(keptResultsDirectory(), cal::kBod).records().empty());
    // Its fate names the record it is stored under.
    const auto told = keptResultFates(kBodSensorId);
    // Asserted, not merely expected, because the lines below index the first fate.
    ASSERT_EQ(told.fates_size(), 1) << told.DebugString();
    EXPECT_EQ(told.fates(0).fate(), cal::KeptResultFate::STORED);
    EXPECT_EQ(told.fates(0).sensor_calibration_id(), own);
}

// The request carries the BOD flag but names the optical oxygen sensor that the fixture places
// beside the probe.
TEST_F(BodCalibration, AnOpticalOxygenSensorIsRefused) {
    startProbe();
    ASSERT_FALSE(HasFatalFailure());
    // startProbe looks up the BOD probe only, so the optical sensor may not be known yet; without
    // this wait the run could fail for a missing sensor instead of a wrong type.
    ASSERT_TRUE(eventually([&] { return sensors->GetSensor(kSensorId) != nullptr; }, 15s));
    // The call itself is answered as successful; the refusal shows only in the run's status.
    ASSERT_TRUE(initialize(bodRequest(false, kSensorId)).successfull());
    ASSERT_TRUE(reaches(cal::kFailed)) << describe();
    EXPECT_EQ(status().current_status(), cal::kFailed_InvalidSensorType);
    EXPECT_EQ(status().current_status_message(), "BOD Calibration Initialization failed: Sensor is not BOD sensor.");
}

}  // namespace
}  // namespace korvane::o2cal::test
