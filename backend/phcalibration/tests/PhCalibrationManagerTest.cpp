#include "PhCalibrationFixture.h"

#include "phcalibration/PhCalibrationManager.h"
#include "usermanagement/ActingUserCheck.h"

#include <gtest/gtest.h>

namespace korvane::phcal::test {
namespace {

class UserManagementOff : public usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

cal::Status codeOf(const proto::korvane::ds::status::RequestStatus& status) {
    cal::CalibRequestStatus extended;
    EXPECT_TRUE(status.extended_status().UnpackTo(&extended));
    return extended.status();
}

class PhManagerTest : public PhMachineTest {
protected:
    void SetUp() override {
        PhMachineTest::SetUp();
        manager = std::make_shared<PhCalibrationManager>(
            phCalibrationDb, calibrationDb, sensors, nullptr, [this](const auto&) { return calculator; },
            std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()),
            PhStepTiming{std::chrono::milliseconds(2), 179});
    }
    void TearDown() override {
        manager.reset();
        // Retired runs end with their step tasks and release the database layer.
        EXPECT_TRUE(calib::test::eventually([&] { return calibrationDb.use_count() == 1; }));
        PhMachineTest::TearDown();
    }
    proto::korvane::ds::phcal::PhCalibrationStatusResponse status() {
        proto::korvane::ds::phcal::PhCalibrationStatusResponse response;
        manager->GetCurrentPhCalibrationStatus(response);
        return response;
    }
    std::shared_ptr<PhCalibrationManager> manager;
};

TEST_F(PhManagerTest, BeforeAnyRunCommandsAreRefusedAndStatusIsIdle) {
    proto::korvane::ds::status::RequestStatus start;
    manager->StartPhCalibration(start);
    EXPECT_FALSE(start.successfull());
    EXPECT_EQ(codeOf(start), cal::kEventNotHandled);
    const auto s = status();
    EXPECT_EQ(s.current_state(), cal::kIdle);
    EXPECT_EQ(s.sensor_id(), "Unknown");
    EXPECT_TRUE(s.status().successfull());
    proto::korvane::ds::common::GenericResponse result;
    manager->GetCurrentPhCalibrationResult(result);
    EXPECT_FALSE(result.status().successfull());
    EXPECT_FALSE(result.has_data());
}

TEST_F(PhManagerTest, InitialisationDuringAStepReplacesTheRunAtOnce) {
    std::atomic<bool> flip{false};
    sensor->onRead = [&] { sensor->millivolts = (flip = !flip) ? 50.0 : 150.0; };
    proto::korvane::ds::phcal::PhCalibrationInitResponse init;
    manager->InitializePhCalibration(request(2), init);
    ASSERT_TRUE(init.status().successfull());
    proto::korvane::ds::status::RequestStatus start;
    manager->StartPhCalibration(start);
    ASSERT_TRUE(calib::test::eventually([&] { return status().current_state() == cal::kCalibrating_StepInProgress; }));

    const auto started = std::chrono::steady_clock::now();
    manager->InitializePhCalibration(request(3), init);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_TRUE(init.status().successfull());
    EXPECT_EQ(status().current_state(), cal::kInitialized);
    EXPECT_EQ(status().sensor_id(), kSensorId);
}

TEST_F(PhManagerTest, AddNewResultWithBadJsonStoresNothing) {
    proto::korvane::ds::phcal::AddPhCalibrationResult add;
    add.set_sensor_uniqueid(kSensorId);
    add.set_resultjsonstd("{not json");
    int added = 0;
    manager->onCalibrationResultAdded = [&](const std::string&) { ++added; };
    proto::korvane::ds::phcal::PhCalibrationResultResponse response;
    manager->AddNewPhCalibrationResult(add, response);
    EXPECT_FALSE(response.status().successfull());
    EXPECT_EQ(added, 0);

    add.set_resultjsonstd(R"({"payload":{"bHmkCal":true,"dSlope":-58.1}})");
    manager->AddNewPhCalibrationResult(add, response);
    ASSERT_TRUE(response.status().successfull());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(response.calibrationresult().methodname(), "pH HMK Calibration");
    EXPECT_EQ(response.calibrationresult().header().version(), "1");
}

}  // namespace
}  // namespace korvane::phcal::test
