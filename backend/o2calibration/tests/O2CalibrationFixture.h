#pragma once

// The oxygen calibration service over a real loopback channel, on korvane-sim and
// korvane-probelinkd, storing into a database of its own.
#include "EntityTables.h"
#include "SimulatedStack.h"

#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbO2CalibrationManagement.h"
#include "grpcserver/GrpcHost.h"
#include "o2calibration/O2CalibrationServiceImpl.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/VexSensorManager.h"
#include "sensors/VexSensors.h"
#include "usermanagement/ActingUserCheck.h"

#include "calculation/OxygenCalculation.h"
#include "dto/RuntimeRecords.h"
#include "dto/SensorManagerRecords.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <atomic>
#include <cstdio>

namespace korvane::o2cal::test {

namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace cal = proto::korvane::ds::calibration;
namespace o2pb = proto::korvane::ds::o2cal;
using namespace std::chrono_literals;

struct UserManagementOff : usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// The sensor manager's client, whose air-pressure read can be made to fail or answer 0 mbar.
class SwitchableAirPressureClient : public tessaro::vex::VexSensorManagerApiClient {
public:
    enum class AirPressure { Real, Failed, Zero };
    using VexSensorManagerApiClient::VexSensorManagerApiClient;

    vex::VexApiStatus FetchAirPressure(dto::AirPressureDto& out) override {
        switch (airPressure.load()) {
            case AirPressure::Failed: return vex::VexApiStatus::kCommunicationError;
            case AirPressure::Zero: out.airpressureInMilliBar = 0.0; return vex::VexApiStatus::kSuccess;
            default: return VexSensorManagerApiClient::FetchAirPressure(out);
        }
    }

    std::atomic<AirPressure> airPressure{AirPressure::Real};
};

inline constexpr char kSensorId[] = "7001-O1";
inline constexpr double kTemperature = 25.0;

class O2CalibrationService : public korvane::testing::SimulatedStack {
protected:
    static void SetUpTestSuite() {
        pg = new testsupport::PgTestDatabase("o2_calibration_e2e");
        entitytest::createEntityTables(*pg);
    }
    static void TearDownTestSuite() {
        orm::releaseStatements(pg->database());
        delete pg;
        pg = nullptr;
    }

    void TearDown() override {
        stopBackend();
        SimulatedStack::TearDown();
    }

    // The stack with one optical oxygen sensor reading this partial pressure at 25 °C.
    void startBackend(double partialPressure) {
        char scenario[256];
        std::snprintf(scenario, sizeof scenario,
                      R"({"slots": {"A1": {"kind": "oxygen", "serial": "O1",
                          "value": {"course": "constant", "value": %.4f},
                          "temperature": {"course": "constant", "value": %.1f}}}})",
                      partialPressure, kTemperature);
        startStack(scenario);
        client = std::make_shared<SwitchableAirPressureClient>(baseUrl(), 10000);
        sensors = std::make_shared<vex::VexSensorManager>(client);
        sensors->StartUpdatingSensorlist();
        ASSERT_TRUE(eventually([&] { return sensors->GetSensor(kSensorId) != nullptr; }, 15s)) << probelinkd->output();
        sensor = std::dynamic_pointer_cast<vex::VexLyrSensor>(sensors->GetSensor(kSensorId));
        ASSERT_TRUE(sensor);
        QSqlDatabase db = pg->database();
        entitytest::runSql(db, QString("INSERT INTO t_Known_devices (known_devices_id) VALUES ('%1') ON CONFLICT DO NOTHING")
                                   .arg(kSensorId));
        calibrationDb = std::make_shared<dblayer::DbCalibrationManagement>(connection("O2Results"));
        auto settingsDb = std::make_shared<dblayer::DbO2CalibrationManagement>(connection("O2Calibration"));
        manager = std::make_shared<O2CalibrationManager>(
            settingsDb, calibrationDb, sensors,
            std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()), timing);
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"O2 calibration test"});
        host->addService(std::make_shared<o2CalibrationServiceImpl>(manager, true));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::o2calibration::O2CalibrationService::NewStub(
            ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }

    void stopBackend() {
        if (!host) return;
        host->uninitialize();
        host.reset();
        manager.reset();
        sensors->StopUpdatingSensorlist();
        calibrationDb.reset();
        QSqlDatabase::removeDatabase("O2Results");
        QSqlDatabase::removeDatabase("O2Calibration");
    }

    std::unique_ptr<QSqlDatabase> connection(const QString& name) {
        auto db = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(pg->database(), name));
        EXPECT_TRUE(db->open());
        return db;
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

    bool sensorSettingsBecome(double slopeAdjust, double t90) {
        return eventually(
            [&] {
                const auto now = runtimeSettings();
                return std::fabs(now.slopeAdjust - slopeAdjust) < 1e-4 && std::fabs(now.t90 - t90) < 1e-6;
            },
            10s);
    }

    static o2pb::LyrCalibrationResult lyrResultOf(const cal::CalibrationResult& result) {
        o2pb::LyrCalibrationResult info;
        EXPECT_TRUE(result.calib_data().UnpackTo(&info));
        return info;
    }

    inline static testsupport::PgTestDatabase* pg = nullptr;
    O2StepTiming timing{50ms, 1500ms, 179};
    std::shared_ptr<SwitchableAirPressureClient> client;
    std::shared_ptr<vex::VexSensorManager> sensors;
    std::shared_ptr<vex::VexLyrSensor> sensor;
    std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    std::shared_ptr<O2CalibrationManager> manager;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<grpc::korvane::o2calibration::O2CalibrationService::Stub> stub;
};

using Stub = grpc::korvane::o2calibration::O2CalibrationService::Stub;

}  // namespace korvane::o2cal::test
