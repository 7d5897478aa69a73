// The time from CancelO2Calibration during a measuring step until the machine is in kCancelled
// with the saved runtime settings back on the sensor, against one runtime-settings POST to the
// sensor manager making the same change, in alternated rounds.
#include "AlternatedRounds.h"
#include "SimulatedBackend.h"

#include "o2calibration/O2CalibrationServiceImpl.h"
#include "sensors/VexSensors.h"
#include "usermanagement/ActingUserCheck.h"

#include "dto/RuntimeRecords.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

namespace vex = korvane::core::lib::measurement::vex;
namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class UserManagementOff : public korvane::usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool settingsAre(vex::VexLyrSensor& sensor, double slope, double t90) {
    korvane::tessaro::vex::dto::LyrRuntimeSettingsDto now;
    return sensor.FetchLyrRuntimeSettings(now) == vex::VexApiStatus::kSuccess && std::fabs(now.slopeAdjust - slope) < 1e-4 &&
           std::fabs(now.t90 - t90) < 1e-6;
}

}  // namespace

int main() {
    korvane::bench::SimulatedBackend backend("o2calibration_cancel_bench");
    // A reading that never settles keeps the step measuring.
    if (!backend.start(R"({"slots": {"A1": {"kind": "oxygen", "serial": "O1",
                                            "value": {"course": "noise", "value": 200, "amplitude": 20}}}})")) {
        std::fprintf(stderr, "stack did not start\n");
        return 1;
    }
    backend.sensors->StartUpdatingSensorlist();
    std::shared_ptr<vex::VexLyrSensor> sensor;
    for (int i = 0; i < 300 && !sensor; ++i) {
        sensor = std::dynamic_pointer_cast<vex::VexLyrSensor>(backend.sensors->GetSensor("7001-O1"));
        std::this_thread::sleep_for(50ms);
    }
    if (!sensor) {
        std::fprintf(stderr, "no oxygen sensor listed\n");
        return 1;
    }
    auto manager = std::make_shared<korvane::o2cal::O2CalibrationManager>(
        nullptr, nullptr, backend.sensors,
        std::make_shared<korvane::usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()),
        korvane::o2cal::O2StepTiming{100ms, 3000ms, 100000});
    auto host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"O2 bench"});
    host->addService(std::make_shared<o2CalibrationServiceImpl>(manager, false));
    if (!host->initialize()) return 1;
    auto stub = grpc::korvane::o2calibration::O2CalibrationService::NewStub(
        ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));

    korvane::tessaro::vex::dto::LyrRuntimeSettingsDto saved;
    sensor->FetchLyrRuntimeSettings(saved);
    saved.slopeAdjust = 0.9;
    saved.t90 = 60.0;
    sensor->SetLyrRuntimeSettings(saved);  // what each run's initialisation saves and the cancel restores
    const auto post = [&] {
        // The same change the cancel makes: from the step's settings back to the saved ones.
        korvane::tessaro::vex::dto::LyrRuntimeSettingsDto step = saved;
        step.slopeAdjust = 1.0;
        step.t90 = 180.0;
        sensor->SetLyrRuntimeSettings(step);
        const auto start = Clock::now();
        sensor->SetLyrRuntimeSettings(saved);
        return millisecondsSince(start);
    };
    const auto cancel = [&] {
        o2pb::O2CalibrationInitRequest request;
        request.set_sensorid("7001-O1");
        request.mutable_o2calibrationsetting()->set_calibprocedure(o2pb::O2CALIB_PROCEDURE_DOSAT);
        o2pb::O2CalibrationInitResponse initialized;
        proto::korvane::ds::status::RequestStatus reply;
        {
            ::grpc::ClientContext context;
            stub->InitializeO2Calibration(&context, request, &initialized);
        }
        {
            ::grpc::ClientContext context;
            stub->StartO2Calibration(&context, {}, &reply);
        }
        while (!settingsAre(*sensor, 1.0, 180.0)) std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(300ms);

        const auto start = Clock::now();
        {
            ::grpc::ClientContext context;
            stub->CancelO2Calibration(&context, {}, &reply);
        }
        for (;;) {
            o2pb::O2CalibrationStatusResponse status;
            ::grpc::ClientContext context;
            stub->GetCurrentO2CalibrationStatus(&context, {}, &status);
            if (status.current_state() == cal::kCancelled) break;
        }
        double elapsed = millisecondsSince(start);
        // The cancel writes the settings back before it answers; the check is not timed unless it waits.
        if (!settingsAre(*sensor, 0.9, 60.0)) {
            while (!settingsAre(*sensor, 0.9, 60.0)) std::this_thread::sleep_for(1ms);
            elapsed = millisecondsSince(start);
        }
        return elapsed;
    };
    korvane::bench::alternatedRounds("CancelO2Calibration to kCancelled with settings restored, against the POST", 10,
                                     cancel, post, korvane::bench::noAim());
    host->uninitialize();
    backend.sensors->StopUpdatingSensorlist();
    return 0;
}
