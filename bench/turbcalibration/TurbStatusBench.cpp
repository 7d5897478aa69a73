// GetCurrentTurbCalibrationStatus calls per second while a run waits for the sensor to become
// idle after its accept, against the same calls on an idle machine, in alternated rounds.
#include "AlternatedRounds.h"
#include "SimulatedBackend.h"

#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"
#include "turbcalibration/TurbCalibrationServiceImpl.h"
#include "usermanagement/ActingUserCheck.h"

#include "dto/RuntimeRecords.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

namespace vex = korvane::core::lib::measurement::vex;
namespace cal = proto::korvane::ds::calibration;
namespace turbpb = proto::korvane::ds::turbcal;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Stub = grpc::korvane::turbcalibration::TurbCalibrationService::Stub;

// Given to ActingUserCheck, since the calls in this bench carry no user.
class UserManagementOff : public korvane::usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// While held, the sensor's calibration reports itself busy, so the idle wait goes on.
class HoldableTurbidityClient : public korvane::tessaro::vex::VexSensorManagerApiClient {
public:
    using VexSensorManagerApiClient::VexSensorManagerApiClient;
    // While busy is set, the answer is made up here and no request goes to the daemon; otherwise
    // the real status is passed through.
    vex::VexApiStatus FetchTurbCalibrationStatus(Id id, korvane::tessaro::vex::dto::TurbCalibStatusDto& out) override {
        if (!busy) return VexSensorManagerApiClient::FetchTurbCalibrationStatus(id, out);
        out.state = "ACCEPT_IN_PROGRESS";
        return vex::VexApiStatus::kSuccess;
    }
    // Atomic because main sets it while other threads may be asking for the status.
    std::atomic<bool> busy{false};
};

// The call's own status is not looked at: after a failed call the response still holds its default
// state, and that is returned.
cal::State state(Stub& stub) {
    turbpb::TurbCalibrationStatusResponse status;
    ::grpc::ClientContext context;
    stub.GetCurrentTurbCalibrationStatus(&context, {}, &status);
    return status.current_state();
}

// The steps of a run share this signature, so one helper takes the stub method to call. True needs
// both a delivered call and a successful reply; main ignores it and follows the run by its state
// instead.
bool command(Stub& stub, ::grpc::Status (Stub::*rpc)(::grpc::ClientContext*, const google::protobuf::Empty&,
                                                       proto::korvane::ds::status::RequestStatus*)) {
    proto::korvane::ds::status::RequestStatus reply;
    ::grpc::ClientContext context;
    return (stub.*rpc)(&context, {}, &reply).ok() && reply.successfull();
}

// Asks every 20 ms for up to 30 s, so a step that fails or hangs ends in false rather than
// blocking the bench.
bool waitFor(Stub& stub, cal::State wanted) {
    const auto deadline = Clock::now() + 30s;
    while (Clock::now() < deadline) {
        if (state(stub) == wanted) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Calls and seconds of status queries for about that long.
struct Throughput {
    double calls = 0, seconds = 0;
    double perSecond() const { return calls / seconds; }
};
void measure(Stub& stub, std::chrono::milliseconds duration, Throughput& total) {
    const auto start = Clock::now();
    while (Clock::now() - start < duration) {
        state(stub);
        ++total.calls;
    }
    total.seconds += std::chrono::duration<double>(Clock::now() - start).count();
}

// A manager with its service on a loopback port.
struct Served {
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};
// Returns an empty Served when the host does not start; main recognises that by the null stub.
Served serve(std::shared_ptr<korvane::turbcal::TurbCalibrationManager> manager) {
    Served served;
    served.host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Turbidity bench"});
    served.host->addService(std::make_shared<TurbCalibrationServiceImpl>(manager, false));
    if (!served.host->initialize()) return {};
    served.stub = grpc::korvane::turbcalibration::TurbCalibrationService::NewStub(
        ::grpc::CreateChannel(served.host->address(), ::grpc::InsecureChannelCredentials()));
    return served;
}

}  // namespace

int main() {
    korvane::bench::SimulatedBackend backend("turbcalibration_status_bench");
    if (!backend.start(R"({"slots": {"A1": {"kind": "turbidity", "serial": "T1",
                                            "value": {"course": "constant", "value": 0.5}}}})")) {
        std::fprintf(stderr, "stack did not start\n");
        return 1;
    }
    // A client and sensor list apart from the backend's own, because only this client can be held
    // busy.
    auto client = std::make_shared<HoldableTurbidityClient>(backend.url, 10000);
    auto sensors = std::make_shared<vex::VexSensorManager>(client);
    sensors->StartUpdatingSensorlist();
    // Waits up to 300 x 50 ms = 15 s for the simulated sensor to be listed, since the calibration
    // refers to it by this id.
    for (int i = 0; i < 300 && !sensors->GetSensor("9001-T1"); ++i) std::this_thread::sleep_for(50ms);
    // Both managers get the same sensors, user check and timing, so the two sides differ only in
    // the run that one of them has in progress.
    auto makeManager = [&] {
        return std::make_shared<korvane::turbcal::TurbCalibrationManager>(
            nullptr, nullptr, sensors,
            std::make_shared<korvane::usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()),
            korvane::turbcal::TurbTiming{1000ms, 199, 600000ms});
    };
    Served idleMachine = serve(makeManager());
    Served waitingMachine = serve(makeManager());
    if (!idleMachine.stub || !waitingMachine.stub) return 1;
    Stub* stub = waitingMachine.stub.get();

    turbpb::TurbCalibrationInitRequest request;
    request.set_sensorid("9001-T1");
    // Two points give two measuring steps: the start command ends in StepCompleted, the continue
    // command in CalibrationCompleted.
    request.set_calibrationpoints(2);
    turbpb::TurbCalibrationInitResponse initialized;
    {
        ::grpc::ClientContext context;
        stub->InitializeTurbCalibration(&context, request, &initialized);
    }
    command(*stub, &Stub::StartTurbCalibration);
    if (!waitFor(*stub, cal::kCalibrating_StepCompleted)) return 1;
    // Changed between the steps, so that the second point reads 124 where the first read the
    // scenario's constant 0.5.
    backend.control("sensor A1 value=124,temperature=25");
    command(*stub, &Stub::ContinueToNextTurbCalibrationStep);
    if (!waitFor(*stub, cal::kCalibrating_CalibrationCompleted)) return 1;
    command(*stub, &Stub::GenerateTurbCalibrationResult);
    // Set before the transfer, so the sensor already reports busy when the run first asks after
    // its accept. Set later, the wait could be over before it is measured.
    client->busy = true;
    command(*stub, &Stub::TransferTurbCalibrationResult);
    if (state(*stub) != cal::kTransferring_TransferringResult) {
        std::fprintf(stderr, "the run is not waiting for the sensor\n");
        return 1;
    }
    const auto rate = [](Stub& on) {
        Throughput throughput;
        measure(on, 200ms, throughput);
        return throughput.perSecond();
    };
    // Each of the 20 rounds queries each side for about 200 ms, through its own host and channel.
    korvane::bench::alternatedRounds("GetCurrentTurbCalibrationStatus during the idle wait, against an idle machine", 20,
                                     [&] { return rate(*stub); }, [&] { return rate(*idleMachine.stub); },
                                     korvane::bench::noAim(), "calls/s");
    // Checks that the run was still waiting at the end; otherwise some rounds would have measured
    // another state.
    if (state(*stub) != cal::kTransferring_TransferringResult) return 1;
    // busy is still set, so the wait would not end by itself; the run is cancelled before the
    // hosts and the sensor list go down.
    command(*stub, &Stub::CancelTurbCalibration);
    idleMachine.host->uninitialize();
    waitingMachine.host->uninitialize();
    sensors->StopUpdatingSensorlist();
    return 0;
}
