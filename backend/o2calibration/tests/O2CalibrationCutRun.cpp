// An oxygen calibration as korvane-ledgerd runs it, on the sensor manager at the given address,
// up to its step: then it says "IN_STEP" on standard error and waits to be killed. With
// "transfer" it goes on to the transfer, whose read of the sensor's calibration list fails (the
// sensor has taken the record and the settings), and says "IN_TRANSFER" there.
// Arguments: <sensor manager URL> <sensor id> <restore directory> [transfer].
#include "o2calibration/O2CalibrationManager.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/VexSensorManager.h"
#include "usermanagement/ActingUserCheck.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

struct UserManagementOff : korvane::usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// The client whose reads of the calibration list fail once told to, as a sensor manager lost at
// that call.
struct ListReadFailing : korvane::tessaro::vex::VexSensorManagerApiClient {
    using VexSensorManagerApiClient::VexSensorManagerApiClient;
    korvane::core::lib::measurement::vex::VexApiStatus FetchCalibrationList(
        Id id, korvane::tessaro::vex::dto::CalibrationListDto& out) override {
        if (failing) return korvane::core::lib::measurement::vex::VexApiStatus::kCommunicationError;
        return VexSensorManagerApiClient::FetchCalibrationList(id, out);
    }
    std::atomic<bool> failing{false};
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
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "transfer")) {
        std::cerr << "usage: " << argv[0] << " <sensor manager URL> <sensor id> <restore directory> [transfer]\n";
        return 2;
    }
    const std::string sensorId = argv[2];
    const bool toTransfer = argc == 5;
    auto client = std::make_shared<ListReadFailing>(argv[1], 10000);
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
    if (toTransfer) {
        const auto reaches = [&](cal::State state) {
            return eventually(
                [&] {
                    proto::korvane::ds::o2cal::O2CalibrationStatusResponse status;
                    manager.GetCurrentO2CalibrationStatus(status);
                    return status.current_state() == state;
                },
                std::chrono::seconds(60));
        };
        proto::korvane::ds::status::RequestStatus answer;
        if (!reaches(cal::kCalibrating_StepCompleted)) return 1;
        manager.ContinueToNextO2CalibrationStep(answer);
        if (!reaches(cal::kCalibrating_CalibrationCompleted)) return 1;
        manager.GenerateO2CalibrationResult(answer);
        client->failing = true;
        manager.TransferO2CalibrationResult(answer);
        if (!reaches(cal::kTransferring_ResultTransferFailed)) return 1;
        std::cerr << "IN_TRANSFER" << std::endl;
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}
