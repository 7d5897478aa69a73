#pragma once

// The oxygen calibration service over a real loopback channel, on korvane-sim and
// korvane-probelinkd, storing into a database of its own.
#include "CalibrationStack.h"
#include "testsupport/ServiceProcess.h"

#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbO2CalibrationManagement.h"
#include "o2calibration/O2CalibrationServiceImpl.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/VexSensors.h"

#include "calculation/OxygenCalculation.h"
#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"
#include "dto/SensorManagerRecords.h"

#include <atomic>
#include <csignal>
#include <map>
#include <functional>
#include <mutex>
#include <cstdio>
#include <thread>

namespace korvane::o2cal::test {

namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
using namespace std::chrono_literals;

// The sensor manager's client, whose air-pressure read can be made to fail or answer 0 mbar, and
// whose BOD probe can be held busy, as a probe that takes long to store an accepted calibration:
// its status busy, a cancel taken and its history as it was when the hold began. The history
// alone can be held too, or read as failing or empty.
//
// Threads: the test flips the switches (atomics); the run's step tasks call the client. Locks:
// historyMutex guards the held histories and the cap fitted.
class SwitchableSensorManagerClient : public tessaro::vex::VexSensorManagerApiClient {
public:
    enum class AirPressure { Real, Failed, Zero };
    enum class History { Real, Failed, Empty };
    using VexSensorManagerApiClient::VexSensorManagerApiClient;

    vex::VexApiStatus FetchAirPressure(dto::AirPressureDto& out) override {
        switch (airPressure.load()) {
            case AirPressure::Failed: return vex::VexApiStatus::kCommunicationError;
            case AirPressure::Zero: out.airpressureInMilliBar = 0.0; return vex::VexApiStatus::kSuccess;
            default: return VexSensorManagerApiClient::FetchAirPressure(out);
        }
    }

    vex::VexApiStatus FetchBodCalibrationStatus(Id id, dto::BodCalibStatusDto& out) override {
        if (!bodBusy) return VexSensorManagerApiClient::FetchBodCalibrationStatus(id, out);
        out.state = "ACCEPT_IN_PROGRESS";
        return vex::VexApiStatus::kSuccess;
    }
    vex::VexApiStatus PostBodCalibrationDetails(Id id, const dto::BodCalibrationDetailsDto& in,
                                                tessaro::vex::Deadline deadline = std::nullopt) override {
        if (bodAcceptLost) return vex::VexApiStatus::kCommunicationError;
        return VexSensorManagerApiClient::PostBodCalibrationDetails(id, in, deadline);
    }
    vex::VexApiStatus PostBodCalibrationCancel(Id id) override {
        return bodBusy ? vex::VexApiStatus::kSuccess : VexSensorManagerApiClient::PostBodCalibrationCancel(id);
    }
    vex::VexApiStatus FetchCalibrationList(Id id, dto::CalibrationListDto& out) override {
        if (history == History::Failed) return vex::VexApiStatus::kCommunicationError;
        if (history == History::Empty) {
            out.payload.clear();
            return vex::VexApiStatus::kSuccess;
        }
        std::lock_guard<std::mutex> lock(historyMutex);
        if (!bodBusy && !bodHistoryHeld) {
            heldHistories.clear();
            return VexSensorManagerApiClient::FetchCalibrationList(id, out);
        }
        auto held = heldHistories.find(id);
        if (held == heldHistories.end()) {
            const vex::VexApiStatus read = VexSensorManagerApiClient::FetchCalibrationList(id, out);
            if (read != vex::VexApiStatus::kSuccess) return read;
            held = heldHistories.emplace(id, out).first;
        }
        out = held->second;
        return vex::VexApiStatus::kSuccess;
    }

    // Another cap fitted: its serial in what the sensor answers, when one is set. While reads
    // are left in capWithheldReads, each answers no cap, as the sensor manager does while it
    // withholds one (a sensor just found, a new cap being read).
    vex::VexApiStatus FetchLyrRuntimeSettings(Id id, dto::LyrRuntimeSettingsDto& out) override {
        const vex::VexApiStatus read = VexSensorManagerApiClient::FetchLyrRuntimeSettings(id, out);
        std::lock_guard<std::mutex> lock(historyMutex);
        if (read == vex::VexApiStatus::kSuccess && !capFitted.empty()) {
            capOfTheSensor = out.capSerial;
            out.capSerial = capFitted;
        }
        if (read == vex::VexApiStatus::kSuccess && capWithheldReads > 0) {
            --capWithheldReads;
            out.capSerial.clear();
            out.capName.clear();
        }
        return read;
    }
    void fitCap(const std::string& serial) {
        std::lock_guard<std::mutex> lock(historyMutex);
        capFitted = serial;
    }

    // Settings for the cap fitted go to the sensor manager as the sensor's own cap's, settings
    // for any other cap as another cap's, which it compares with what it was sent. A write held
    // on its way (beforeRuntimeWrite) reaches the sensor manager once that has run.
    vex::VexApiStatus PostLyrRuntimeSettings(Id id, const dto::LyrRuntimeSettingsDto& in) override {
        if (runtimeWritesRefused) return vex::VexApiStatus::kCommunicationError;
        std::this_thread::sleep_for(std::chrono::milliseconds(runtimeWriteDelayMs.load()));
        std::function<void(const dto::LyrRuntimeSettingsDto&)> hold;
        {
            std::lock_guard<std::mutex> lock(historyMutex);
            if (in.held || !holdOnlyDecidedOnARead) hold.swap(beforeRuntimeWrite);
        }
        if (hold) hold(in);
        dto::LyrRuntimeSettingsDto sent = in;
        {
            std::lock_guard<std::mutex> lock(historyMutex);
            const auto asTheSensors = [this](std::string& serial) {
                if (capFitted.empty() || serial.empty()) return;
                serial = serial == capFitted ? capOfTheSensor : "not-" + capOfTheSensor;
            };
            asTheSensors(sent.capSerial);
            if (sent.held) asTheSensors(sent.held->capSerial);
        }
        return VexSensorManagerApiClient::PostLyrRuntimeSettings(id, sent);
    }
    // Runs once, with the write, before the next write of runtime settings goes on (with
    // decidedOnARead, the next one naming the settings it read).
    void holdNextRuntimeWrite(std::function<void(const dto::LyrRuntimeSettingsDto&)> whileHeld,
                              bool decidedOnARead = true) {
        std::lock_guard<std::mutex> lock(historyMutex);
        beforeRuntimeWrite = std::move(whileHeld);
        holdOnlyDecidedOnARead = decidedOnARead;
    }
    vex::VexApiStatus PostLyrCalibrationDetails(Id id, const dto::LyrCalibrationDetailsDto& in,
                                                tessaro::vex::Deadline deadline = std::nullopt) override {
        if (detailsWritesRefused) return vex::VexApiStatus::kCommunicationError;
        const vex::VexApiStatus answered = VexSensorManagerApiClient::PostLyrCalibrationDetails(id, in, deadline);
        return detailsAnsweredLate ? vex::VexApiStatus::kTimeout : answered;
    }

    std::atomic<AirPressure> airPressure{AirPressure::Real};
    std::atomic<bool> runtimeWritesRefused{false};
    std::atomic<bool> detailsWritesRefused{false};
    // A record the sensor manager takes but answers after the client's deadline.
    std::atomic<bool> detailsAnsweredLate{false};
    // A sensor manager slow to answer the writes of runtime settings.
    std::atomic<int> runtimeWriteDelayMs{0};
    std::atomic<bool> bodBusy{false};
    std::atomic<bool> bodHistoryHeld{false};
    // A BOD probe's accept lost on its way.
    std::atomic<bool> bodAcceptLost{false};
    std::atomic<History> history{History::Real};
    std::atomic<int> capWithheldReads{0};

private:
    std::mutex historyMutex;
    std::map<std::string, dto::CalibrationListDto> heldHistories;
    std::string capFitted;
    std::string capOfTheSensor;
    std::function<void(const dto::LyrRuntimeSettingsDto&)> beforeRuntimeWrite;
    bool holdOnlyDecidedOnARead = true;
};

inline constexpr char kSensorId[] = "7001-O1";
inline constexpr double kTemperature = 25.0;

class O2CalibrationService : public korvane::testing::CalibrationStack {
protected:
    static void SetUpTestSuite() { createDatabase("o2_calibration_e2e"); }

    // The stack with one optical oxygen sensor reading this partial pressure at 25 °C.
    void startBackend(double partialPressure) {
        char scenario[256];
        std::snprintf(scenario, sizeof scenario,
                      R"({"slots": {"A1": {"kind": "oxygen", "serial": "O1",
                          "value": {"course": "constant", "value": %.4f},
                          "temperature": {"course": "constant", "value": %.1f}}}})",
                      partialPressure, kTemperature);
        startService(scenario, kSensorId);
        if (HasFatalFailure()) return;
        sensor = std::dynamic_pointer_cast<vex::VexLyrSensor>(sensors->GetSensor(kSensorId));
        ASSERT_TRUE(sensor);
    }

    // The stack of the scenario with the sensor listed, the manager and its service.
    void startService(const std::string& scenario, const std::string& sensorId) {
        client = std::make_shared<SwitchableSensorManagerClient>(baseUrl(), 10000);
        startSensors(scenario, client, sensorId);
        if (HasFatalFailure()) return;
        startManager(dir + "/o2-restore");
    }

    // The manager and its service (a second time: a backend started again), keeping the
    // settings to restore in that directory.
    void startManager(const std::string& restoreDirectory) {
        stub.reset();
        if (host) host->uninitialize();
        host.reset();
        releaseManager();
        const QString round = QString::number(++managers);
        calibrationDb = std::make_shared<dblayer::DbCalibrationManagement>(connection("O2Results" + round));
        manager = std::make_shared<O2CalibrationManager>(
            std::make_shared<dblayer::DbO2CalibrationManagement>(connection("O2Calibration" + round)), calibrationDb,
            sensors, anyActingUser(), timing, restoreDirectory, keptResultsDirectory());
        stub = grpc::korvane::o2calibration::O2CalibrationService::NewStub(
            serve(std::make_shared<o2CalibrationServiceImpl>(manager, true)));
    }

    // Where a BOD-probe run keeps its result until it is stored.
    std::string keptResultsDirectory() const { return dir + "/pending-results"; }

    void releaseManager() override {
        manager.reset();
        calibrationDb.reset();
    }

    // The partial pressure of air-saturated water at the air pressure the sensor manager reports.
    double saturatedPartialPressure() {
        dto::AirPressureDto pressure;
        EXPECT_EQ(client->FetchAirPressure(pressure), vex::VexApiStatus::kSuccess);
        float expected = 0.0f;
        EXPECT_TRUE(calculation::calcOxygenPartialPressure(expected, static_cast<float>(pressure.airpressureInMilliBar),
                                                           static_cast<float>(kTemperature)));
        return expected;
    }

#ifdef KORVANE_O2_CUT_RUN_PATH
    // A run of its own process (a backend) on the sensor, keeping what it restores in
    // restoreDirectory, killed in its step once the step's settings are on the sensor or, with
    // toTransfer, once its transfer failed after the sensor took the record.
    void killRunOfItsOwn(const std::string& restoreDirectory, bool toTransfer = false) {
        std::vector<std::string> arguments{baseUrl(), kSensorId, restoreDirectory};
        if (toTransfer) arguments.push_back("transfer");
        testsupport::ServiceProcess run(KORVANE_O2_CUT_RUN_PATH, dir, {{"HOME", dir}}, arguments);
        const char* stage = toTransfer ? "IN_TRANSFER" : "IN_STEP";
        ASSERT_TRUE(eventually([&] { return run.text().find(stage) != std::string::npos; }, toTransfer ? 90s : 30s))
            << run.text();
        if (!toTransfer) ASSERT_TRUE(eventually([&] { return runtimeSettings().t90 == 180.0; }, 20s));
        ::kill(run.pid(), SIGKILL);
        run.wait();
    }
#endif

    static o2pb::O2CalibrationInitRequest initRequest(o2pb::CalibrationProcedure procedure, double reference = 0.0) {
        o2pb::O2CalibrationInitRequest request;
        request.set_sensorid(kSensorId);
        request.set_user_id("{00000000-0000-4000-8000-000000000001}");
        request.set_username("Lab User");
        request.mutable_o2calibrationsetting()->mutable_header()->set_itemversionuuid(
            "{00000000-0000-4000-8000-0000000000b2}");
        request.mutable_o2calibrationsetting()->set_calibprocedure(procedure);
        request.mutable_o2calibrationsetting()->set_referencevalue(reference);
        request.mutable_calideviceinfo()->set_serial_no("BARO-1");
        return request;
    }

    proto::korvane::ds::status::RequestStatus initialize(const o2pb::O2CalibrationInitRequest& request) {
        o2pb::O2CalibrationInitResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->InitializeO2Calibration(&context, request, &reply).ok());
        return reply.status();
    }

    using Command = ::grpc::Status (grpc::korvane::o2calibration::O2CalibrationService::Stub::*)(
        ::grpc::ClientContext*, const google::protobuf::Empty&, proto::korvane::ds::status::RequestStatus*);
    bool command(Command rpc) {
        proto::korvane::ds::status::RequestStatus reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(((*stub).*rpc)(&context, {}, &reply).ok());
        return reply.successfull();
    }

    o2pb::O2CalibrationStatusResponse status() {
        o2pb::O2CalibrationStatusResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetCurrentO2CalibrationStatus(&context, {}, &reply).ok());
        return reply;
    }

    bool reaches(cal::State state, std::chrono::milliseconds timeout = 20s) {
        return eventually([&] { return status().current_state() == state; }, timeout);
    }

    std::string describe() {
        const auto now = status();
        return "state " + std::to_string(now.current_state()) + ", status " + std::to_string(now.current_status()) + ": " +
               now.current_status_message();
    }

    proto::korvane::ds::common::GenericResponse currentResult() {
        proto::korvane::ds::common::GenericResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetCurrentO2CalibrationResult(&context, {}, &reply).ok());
        return reply;
    }

    // What the backend answers of the sensor's kept results.
    cal::KeptResultFatesResponse keptResultFates(const std::string& sensorId) {
        cal::KeptResultFatesRequest request;
        request.set_sensor_id(sensorId);
        cal::KeptResultFatesResponse reply;
        ::grpc::ClientContext context;
        if (!stub->GetKeptCalibrationResultFates(&context, request, &reply).ok() || !reply.status().successfull())
            ADD_FAILURE() << "GetKeptCalibrationResultFates";
        return reply;
    }

    std::vector<std::string> storedResults() {
        proto::korvane::ds::common::UniqueIDListResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetAllO2CalibrationResults(&context, {}, &reply).ok());
        std::vector<std::string> ids;
        for (const auto& id : reply.uuids()) ids.push_back(id);
        return ids;
    }

    dto::LyrRuntimeSettingsDto runtimeSettings() {
        dto::LyrRuntimeSettingsDto settings;
        EXPECT_EQ(sensor->FetchLyrRuntimeSettings(settings), vex::VexApiStatus::kSuccess);
        return settings;
    }

    void setRuntimeSettings(double slopeAdjust, double t90) {
        dto::LyrRuntimeSettingsDto settings = runtimeSettings();
        settings.slopeAdjust = slopeAdjust;
        settings.t90 = t90;
        ASSERT_EQ(sensor->SetLyrRuntimeSettings(settings), vex::VexApiStatus::kSuccess);
    }

    // A second client of the sensor manager, whose writes the run's client does not see refused.
    void writeAsAnotherClient(double slopeAdjust, double t90) {
        tessaro::vex::VexSensorManagerApiClient other(baseUrl(), 10000);
        dto::LyrRuntimeSettingsDto settings;
        ASSERT_EQ(other.FetchLyrRuntimeSettings(kSensorId, settings), vex::VexApiStatus::kSuccess);
        settings.slopeAdjust = slopeAdjust;
        settings.t90 = t90;
        ASSERT_EQ(other.PostLyrRuntimeSettings(kSensorId, settings), vex::VexApiStatus::kSuccess);
    }

    bool sensorSettingsBecome(double slopeAdjust, double t90) {
        return eventually(
            [&] {
                const auto now = runtimeSettings();
                return std::fabs(now.slopeAdjust - slopeAdjust) < 1e-4 && std::fabs(now.t90 - t90) < 1e-6;
            },
            20s);
    }

    static o2pb::LyrCalibrationResult lyrResultOf(const cal::CalibrationResult& result) {
        o2pb::LyrCalibrationResult info;
        EXPECT_TRUE(result.calib_data().UnpackTo(&info));
        return info;
    }

    // The sensor manager reads the sensor about every 0.5 s; a faster pace would take each reading
    // several times, and the step skips a reading it took before.
    O2StepTiming timing{500ms, 1500ms, 179};
    int managers = 0;
    std::shared_ptr<SwitchableSensorManagerClient> client;
    std::shared_ptr<vex::VexLyrSensor> sensor;
    std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    std::shared_ptr<O2CalibrationManager> manager;
    std::unique_ptr<grpc::korvane::o2calibration::O2CalibrationService::Stub> stub;
};

using Stub = grpc::korvane::o2calibration::O2CalibrationService::Stub;

}  // namespace korvane::o2cal::test
