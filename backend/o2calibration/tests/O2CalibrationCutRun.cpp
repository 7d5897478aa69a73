// An oxygen calibration as korvane-ledgerd runs it, on the sensor manager at the given address,
// up to its step: then it says "IN_STEP" on standard error and waits to be killed.
// Arguments: <sensor manager URL> <sensor id> <restore directory>.
#include "o2calibration/O2CalibrationManager.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/VexSensorManager.h"
#include "usermanagement/ActingUserCheck.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

struct UserManagementOff : korvane::usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

template <typename Condition>
bool eventually(Condition condition, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvane;
    namespace cal = proto::korvane::ds::calibration;
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " <sensor manager URL> <sensor id> <restore directory>\n";
        return 2;
    }
    const std::string sensorId = argv[2];
    auto client = std::make_shared<tessaro::vex::VexSensorManagerApiClient>(argv[1], 10000);
    auto sensors = std::make_shared<core::lib::measurement::vex::VexSensorManager>(client);
    sensors->StartUpdatingSensorlist();
    if (!eventually([&] { return sensors->GetSensor(sensorId) != nullptr; }, std::chrono::seconds(15))) {
        std::cerr << "sensor not listed\n";
        return 1;
    }
    auto actingUser = std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>());
    // The run neither reads settings versions nor stores a result before it is killed.
    o2cal::O2CalibrationManager manager(nullptr, nullptr, sensors, actingUser,
                                        o2cal::O2StepTiming{std::chrono::milliseconds(500),
                                                            std::chrono::milliseconds(1500), 179},
                                        argv[3]);
    proto::korvane::ds::o2cal::O2CalibrationInitRequest request;
    request.set_sensorid(sensorId);
    request.set_username("Lab User");
    request.mutable_o2calibrationsetting()->set_calibprocedure(proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_DOSAT);
    proto::korvane::ds::o2cal::O2CalibrationInitResponse initialized;
    manager.InitializeO2Calibration(request, initialized);
    proto::korvane::ds::status::RequestStatus started;
    manager.StartO2Calibration(started);
    const bool inStep = eventually(
        [&] {
            proto::korvane::ds::o2cal::O2CalibrationStatusResponse status;
            manager.GetCurrentO2CalibrationStatus(status);
            return status.current_state() == cal::kCalibrating_StepInProgress;
        },
        std::chrono::seconds(15));
    if (!inStep) {
        std::cerr << "no step\n";
        return 1;
    }
    std::cerr << "IN_STEP" << std::endl;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}
