#pragma once

// The oxygen calibration service with a BOD probe of korvane-sim (and an optical oxygen sensor
// beside it), the probe's calibration run by korvane-probelinkd.
#include "O2CalibrationFixture.h"

#include "dto/CalibrationRecords.h"

#include "korvane_datastructures_bodcalibration.pb.h"

#include <QSqlQuery>

namespace korvane::o2cal::test {

inline constexpr char kBodSensorId[] = "7781-B1";

class BodCalibrationService : public O2CalibrationService {
protected:
    BodCalibrationService() {
        // The probe itself needs about 20 one-second samples for a stable point.
        timing.bodPollInterval = 200ms;
        timing.bodMaxPolls = 300;
        timing.bodIdlePolls = 100;
    }

    void startProbe() {
        startService(R"({"slots": {"A1": {"kind": "oxygen", "serial": "O1"},
                                   "B1": {"kind": "bod", "serial": "B1", "value": 200, "temperature": 20}}})",
                     kBodSensorId);
        if (HasFatalFailure()) return;
        probe = std::dynamic_pointer_cast<vex::VexBodSensor>(sensors->GetSensor(kBodSensorId));
        ASSERT_TRUE(probe);
    }

    static o2pb::O2CalibrationInitRequest bodRequest(bool zeroPoint, const std::string& sensorId = kBodSensorId) {
        o2pb::O2CalibrationInitRequest request;
        request.set_sensorid(sensorId);
        request.set_user_id("{00000000-0000-4000-8000-000000000001}");
        request.set_username("Lab User");
        request.mutable_o2calibrationsetting()->mutable_header()->set_itemversionuuid(kSettingVersion);
        request.mutable_o2calibrationsetting()->set_zero_cal(zeroPoint);
        request.set_bod_calibration(true);
        return request;
    }

    // Initialises and measures the point up to the result ready for the transfer.
    void measurePoint(const o2pb::O2CalibrationInitRequest& request) {
        ASSERT_TRUE(initialize(request).successfull());
        ASSERT_EQ(status().current_state(), cal::kInitialized) << describe();
        ASSERT_TRUE(command(&Stub::StartO2Calibration));
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted, 60s)) << describe();
        EXPECT_EQ(status().current_status(), cal::kCalib_Step_Completed);
        EXPECT_EQ(status().current_status_message(), "BOD Calibration step completed");
        ASSERT_TRUE(command(&Stub::GenerateO2CalibrationResult));
        ASSERT_TRUE(reaches(cal::kResultReady)) << describe();
    }

    std::string newestProbeCalibration() {
        dto::CalibrationListDto list;
        EXPECT_EQ(probe->FetchCalibrationList(list), vex::VexApiStatus::kSuccess);
        return list.payload.empty() ? "" : list.payload.front();
    }

    // The probe's calibration ids of the stored BOD results.
    std::vector<std::string> storedCalibrationIds() {
        QSqlQuery query(pg->database());
        EXPECT_TRUE(query.exec("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE type = 'Bod'"));
        std::vector<std::string> ids;
        while (query.next()) ids.push_back(query.value(0).toString().toStdString());
        return ids;
    }

    static constexpr char kSettingVersion[] = "{00000000-0000-4000-8000-0000000000d4}";
    std::shared_ptr<vex::VexBodSensor> probe;
};

}  // namespace korvane::o2cal::test
