// The conductivity manager on a real database and a sensor manager over loopback HTTP: the
// transfer's writes and what a retry repeats (over the service on a loopback channel too), the
// settings versions and the stored results.
#include "EntityTables.h"
#include "FakeSensorManager.h"
#include "LiveParameter.h"

#include "calibration/tests/TestMachine.h"
#include "condcalibration/CondCalibrationManager.h"
#include "condcalibration/CondCalibrationServiceImpl.h"
#include "grpcserver/GrpcHost.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbCondCalibrationManagement.h"
#include "sensors/VexSensorManager.h"
#include "usermanagement/ActingUserCheck.h"

#include "dto/LiveDataRecords.h"
#include "dto/SensorManagerRecords.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <google/protobuf/empty.pb.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <algorithm>
#include <thread>

namespace korvane::condcal::test {
namespace {

namespace vex = core::lib::measurement::vex;
namespace dto = tessaro::vex::dto;
namespace cal = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
using RequestStatus = proto::korvane::ds::status::RequestStatus;

constexpr char kSensorId[] = "3001-C7";
constexpr char kUser[] = "{00000000-0000-4000-8000-000000000001}";
constexpr char kSettingsBody[] = R"({"payload":{"isOnDefault":true,"sensorName":"C","measurementMode":"Conductivity"}})";

// Polls the condition until it holds or the time is up.
bool within(std::chrono::milliseconds timeout, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class UserManagementOff : public usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// A conductivity sensor whose live data and calibration list the test sets; details and
// settings go to the fake sensor manager over HTTP.
class ScriptedCondSensor : public vex::VexConductivitySensor {
public:
    using VexConductivitySensor::VexConductivitySensor;

    vex::VexApiStatus refreshLiveData() override {
        if (askManager) return VexConductivitySensor::refreshLiveData();
        if (onRead) onRead();
        auto live = std::make_shared<dto::LiveDataDto>();
        live->parameters.push_back(korvane::testing::liveParameter("Conductivity", "Conductance", inMilliSiemens ? "mS" : "µS", conductance.load()));
        live->parameters.push_back(korvane::testing::liveParameter("Temperature", "Temperature", "°C", temperature.load()));
        live->measuredAtMs = korvane::testing::freshReadTime();
        SetLiveData(live);
        SetAvailability(1);
        return vex::VexApiStatus::kSuccess;
    }
    vex::VexApiStatus FetchCalibrationList(dto::CalibrationListDto& out) override {
        ++listReads;
        out.payload = listed ? listed() : std::vector<std::string>{"cal-9", "cal-8"};
        return vex::VexApiStatus::kSuccess;
    }
    // The ids the list shows, newest first, when set before the run.
    std::function<std::vector<std::string>()> listed;
    std::atomic<int> listReads{0};
    std::atomic<bool> askManager{false};  // the live data comes from the sensor manager over HTTP
    // What the scripted live data carry; onRead is set before the first step.
    std::atomic<double> conductance{1413.0 / 0.475};
    std::atomic<double> temperature{25.0};
    std::atomic<bool> inMilliSiemens{false};
    std::function<void()> onRead;

};

class CondManagerTest : public entitytest::EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("cond_calibration_manager"); }

    void SetUp() override {
        EntityDb::SetUp();
        calibrationDb = std::make_shared<dblayer::DbCalibrationManagement>(connection("CondCalibrationResults"));
        settingsDb = std::make_shared<dblayer::DbCondCalibrationManagement>(connection("CondCalibration"));
        fake.plug(kSensorId, "Conductivity");
        fake.setRouteBody("/condCalibration", 200, "{}");
        fake.keepWrittenRecords("/condCalibration");
        fake.setRouteBody("/conductivity/settings", 200, kSettingsBody);
        sensors = std::make_shared<vex::VexSensorManager>(fake.client());
        sensor = std::make_shared<ScriptedCondSensor>(fake.client(), kSensorId);
        sensors->add_sensor(kSensorId, sensor);
        entitytest::runSql(db, QString("INSERT INTO t_Known_devices (known_devices_id) VALUES ('%1') ON CONFLICT DO NOTHING")
                                   .arg(kSensorId));
        manager = std::make_shared<CondCalibrationManager>(
            settingsDb, calibrationDb, sensors,
            std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()),
            CondStepTiming{std::chrono::milliseconds(2), 179});
    }
    void TearDown() override {
        manager.reset();
        EXPECT_TRUE(calib::test::eventually([&] { return calibrationDb.use_count() == 1; }));
        calibrationDb.reset();
        settingsDb.reset();
        QSqlDatabase::removeDatabase("CondCalibrationResults");
        QSqlDatabase::removeDatabase("CondCalibration");
        // Each case counts only its own results and setting versions.
        EXPECT_EQ(entitytest::runSql(db, "TRUNCATE t_CalibrationResults_version, t_CalibrationResults, "
                                         "t_ConductivityCalibrationSetting_version, "
                                         "t_ConductivityCalibrationSetting CASCADE"),
                  "");
    }

    std::unique_ptr<QSqlDatabase> connection(const QString& name) {
        auto c = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, name));
        EXPECT_TRUE(c->open());
        return c;
    }
    condpb::CondCalibrationStatusResponse status() {
        condpb::CondCalibrationStatusResponse response;
        manager->GetCurrentCondCalibrationStatus(response);
        return response;
    }
    bool reaches(cal::State state) {
        return calib::test::eventually([&] { return status().current_state() == state; });
    }
    RequestStatus run(void (CondCalibrationManager::*command)(RequestStatus&)) {
        RequestStatus response;
        (manager.get()->*command)(response);
        return response;
    }
    void initialize(condpb::CondCalibrationType type) {
        condpb::CondCalibrationInitRequest request;
        request.set_sensorid(kSensorId);
        request.set_user_id(kUser);
        request.mutable_condcalibrationsetting()->set_calibtype(type);
        request.set_automatic_calib_supported(true);
        request.set_default_cell_constant(0.475);
        request.set_min_cell_constant(0.4);
        request.set_max_cell_constant(0.55);
        condpb::CondCalibrationInitResponse response;
        manager->InitializeCondCalibration(request, response);
        ASSERT_TRUE(response.status().successfull());
        ASSERT_EQ(status().sensor_id(), kSensorId) << status().current_status_message();
    }
    // An automatic run of one step up to its result, ready for the transfer.
    void runToResult() {
        initialize(condpb::COND_CALIB_AUTO);
        ASSERT_TRUE(run(&CondCalibrationManager::StartCondCalibration).successfull());
        ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << status().current_status_message();
        ASSERT_TRUE(run(&CondCalibrationManager::ContinueToNextCondCalibrationStep).successfull());
        ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
        ASSERT_TRUE(run(&CondCalibrationManager::GenerateCondCalibrationResult).successfull());
    }
    int posts(const std::string& suffix) {
        const auto received = fake.server.received();
        return static_cast<int>(std::count_if(received.begin(), received.end(), [&](const auto& r) {
            return r.method == "POST" && r.target == std::string("/api/v1/sensors/") + kSensorId + suffix;
        }));
    }
    int storedResults() { return scalar("SELECT count(*) FROM t_CalibrationResults WHERE type = 'Cond'").toInt(); }

    testing::FakeSensorManager fake;
    std::shared_ptr<dblayer::DbCalibrationManagement> calibrationDb;
    std::shared_ptr<dblayer::DbCondCalibrationManagement> settingsDb;
    std::shared_ptr<vex::VexSensorManager> sensors;
    std::shared_ptr<ScriptedCondSensor> sensor;
    std::shared_ptr<CondCalibrationManager> manager;
};

// A failed settings read after the store fails the transfer; the retry repeats only that write.
TEST_F(CondManagerTest, RetryAfterAFailedSettingsWriteRepeatsOnlyThatWrite) {
    ASSERT_NO_FATAL_FAILURE(runToResult());

    fake.setRouteBody("/conductivity/settings", 500, "refused");
    ASSERT_TRUE(run(&CondCalibrationManager::TransferCondCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kTransferring_ResultTransferFailed));
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
    EXPECT_EQ(status().current_status_message(),
              "Cond Calibration transfer failed: Failed to update conductivity settings of sensor.");
    EXPECT_EQ(storedResults(), 1);

    fake.setRouteBody("/conductivity/settings", 200, kSettingsBody);
    ASSERT_TRUE(run(&CondCalibrationManager::RetryTransferCondCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kSucceeded)) << status().current_status_message();
    EXPECT_EQ(posts("/condCalibration"), 1);
    EXPECT_EQ(sensor->listReads.load(), 1);
    EXPECT_EQ(storedResults(), 1);
    ASSERT_EQ(posts("/conductivity/settings"), 1);
    dto::CondSettingsDto written;
    const auto received = fake.server.received();
    const auto post = std::find_if(received.begin(), received.end(), [](const auto& r) { return r.method == "POST" &&
        r.target.find("/conductivity/settings") != std::string::npos; });
    ASSERT_TRUE(korvane::util::json::JsonUtil::fromJsonString(written, post->body));
    EXPECT_FALSE(written.isOnDefault);
    EXPECT_FALSE(written.useManualSetCellConstant);
}

// A client's command after its run was cancelled (by the interface's start, say) is refused with
// the status of an ended run and a text that says how it ended.
TEST_F(CondManagerTest, ACommandAfterTheRunWasCancelledSaysItEnded) {
    initialize(condpb::COND_CALIB_AUTO);
    ASSERT_TRUE(run(&CondCalibrationManager::CancelCondCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCancelled));
    const RequestStatus refused = run(&CondCalibrationManager::StartCondCalibration);
    EXPECT_FALSE(refused.successfull());
    cal::CalibRequestStatus extended;
    ASSERT_TRUE(refused.extended_status().UnpackTo(&extended));
    EXPECT_EQ(extended.status(), cal::kEventNotHandled_CurrentStateIsEndState);
    EXPECT_EQ(extended.text(),
              "The calibration run has ended: it was cancelled, by a client or by the instrument's interface, which "
              "ends the runs left open when it starts. Initialize a new run.");
}

// A sensor unplugged between the initialisation and the start fails the step's preparation; the
// status carries the sensor manager's refusal as the last communication error.
TEST_F(CondManagerTest, AStepWhoseSensorIsGoneReportsTheCommunicationError) {
    initialize(condpb::COND_CALIB_AUTO);
    EXPECT_EQ(status().last_sensor_comm_error_code(), proto::korvane::ds::measurement::vex::kStatus_Successfull);
    fake.unplug(kSensorId);
    sensor->askManager = true;
    ASSERT_TRUE(run(&CondCalibrationManager::StartCondCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed)) << status().current_status_message();
    EXPECT_EQ(status().current_status(), cal::kFailed_SensorCommunication);
    EXPECT_EQ(status().current_status_message(), "Cond Calibration step failed: Sensor communication failed.");
    EXPECT_NE(status().last_sensor_comm_error_code(), proto::korvane::ds::measurement::vex::kStatus_Successfull);
}

// A repeated step keeps the readings of the first: the result's conductance is the newest
// reading's, its temperature the mean of both.
TEST_F(CondManagerTest, ARepeatedStepAddsItsReadingToTheResultsMeanTemperature) {
    initialize(condpb::COND_CALIB_AUTO);
    ASSERT_TRUE(run(&CondCalibrationManager::StartCondCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << status().current_status_message();
    sensor->temperature = 27.0;
    sensor->conductance = 1413.0 / 0.48;
    ASSERT_TRUE(run(&CondCalibrationManager::RepeatCondCalibrationStep).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_StepCompleted)) << status().current_status_message();
    ASSERT_TRUE(run(&CondCalibrationManager::ContinueToNextCondCalibrationStep).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted));
    ASSERT_TRUE(run(&CondCalibrationManager::GenerateCondCalibrationResult).successfull());
    proto::korvane::ds::common::GenericResponse current;
    manager->GetCurrentCondCalibrationResult(current);
    cal::CalibrationResult result;
    ASSERT_TRUE(current.data().UnpackTo(&result));
    condpb::CondCalibrationResultInfo info;
    ASSERT_TRUE(result.calib_data().UnpackTo(&info));
    ASSERT_EQ(info.payload().measurements_size(), 1);
    const auto& measured = info.payload().measurements(0);
    ASSERT_EQ(measured.parameters_size(), 2);
    EXPECT_EQ(measured.parameters(0).parameter_name(), "Conductance");
    EXPECT_DOUBLE_EQ(measured.parameters(0).parameter_modes(0).value(), 1413.0 / 0.48);
    EXPECT_EQ(measured.parameters(1).parameter_name(), "Temperature");
    EXPECT_DOUBLE_EQ(measured.parameters(1).parameter_modes(0).value(), 26.0);
}

TEST_F(CondManagerTest, StepFailuresOfTheLiveData) {
    std::atomic<int> reads{0};
    std::atomic<bool> unsettled{false};
    sensor->onRead = [&] {
        ++reads;
        if (unsettled) sensor->conductance = reads % 2 ? 1000.0 : 4000.0;
    };
    const struct Case {
        const char* what;
        bool inMilliSiemens, unsettled;
        std::string message;
        int reads;  // the preparation's refresh and the readings
    } cases[] = {
        {"conductance in mS", true, false, "Cond Calibration step failed: Required parameters not found in live data.", 2},
        {"never settles", false, true, "Cond Calibration step failed: Auto read timeout.", 1 + 179},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sensor->inMilliSiemens = c.inMilliSiemens;
        unsettled = c.unsettled;
        reads = 0;
        initialize(condpb::COND_CALIB_AUTO);
        ASSERT_TRUE(run(&CondCalibrationManager::StartCondCalibration).successfull());
        ASSERT_TRUE(reaches(cal::kCalibrating_StepFailed)) << status().current_status_message();
        EXPECT_EQ(status().current_status(), cal::kFailed_InternalError);
        EXPECT_EQ(status().current_status_message(), c.message);
        EXPECT_EQ(reads.load(), c.reads);
    }
}

// A manual cell constant with more decimals than the sensor keeps is stored, written into the
// sensor's record and set in its settings as the sensor uses it.
TEST_F(CondManagerTest, AManualCellConstantIsStoredAsTheSensorUsesIt) {
    initialize(condpb::COND_CALIB_MANUAL);
    ASSERT_TRUE(run(&CondCalibrationManager::StartCondCalibration).successfull());
    ASSERT_TRUE(reaches(cal::kCalibrating_CalibrationCompleted)) << status().current_status_message();
    condpb::CondCalibrationManualResultRequest request;
    request.set_manual_cell_constant(0.481234);
    request.set_manual_standard(1413.0);
    request.set_manual_standard_temp(25.0);
    RequestStatus response;
    manager->SetManualCondCalibrationResult(request, response);
    ASSERT_TRUE(response.successfull());
    ASSERT_TRUE(run(&CondCalibrationManager::TransferCondCalibrationResult).successfull());
    ASSERT_TRUE(reaches(cal::kSucceeded)) << status().current_status_message();

    const auto body = [&](const std::string& suffix) {
        const auto received = fake.server.received();
        const auto post = std::find_if(received.begin(), received.end(), [&](const auto& r) {
            return r.method == "POST" && r.target == std::string("/api/v1/sensors/") + kSensorId + suffix;
        });
        return post == received.end() ? std::string() : post->body;
    };
    dto::CondCalibrationDetailsDto record;
    ASSERT_TRUE(korvane::util::json::JsonUtil::fromJsonString(record, body("/condCalibration")));
    EXPECT_DOUBLE_EQ(record.cellConstant, 0.481);
    dto::CondSettingsDto settings;
    ASSERT_TRUE(korvane::util::json::JsonUtil::fromJsonString(settings, body("/conductivity/settings")));
    EXPECT_TRUE(settings.useManualSetCellConstant);
    EXPECT_DOUBLE_EQ(settings.manualSetCellConstant, 0.481);
    proto::korvane::ds::common::GenericResponse current;
    manager->GetCurrentCondCalibrationResult(current);
    cal::CalibrationResult result;
    ASSERT_TRUE(current.data().UnpackTo(&result));
    proto::korvane::ds::common::UniqueID item;
    item.set_uuid(result.header().itemuuid());
    cal::CalibrationResult stored;
    RequestStatus read;
    calibrationDb->GetASpecificCalibrationResult(item, &stored, &read);
    ASSERT_TRUE(read.successfull());
    condpb::CondCalibrationResultInfo info;
    ASSERT_TRUE(stored.calib_data().UnpackTo(&info));
    EXPECT_DOUBLE_EQ(info.payload().cellconstant(), 0.481);
    EXPECT_EQ(result.sensor_calibration_internal_id(), "cal-9");
}

TEST_F(CondManagerTest, ManualResultNeedsAnInitialisedRun) {
    condpb::CondCalibrationManualResultRequest request;
    request.set_manual_cell_constant(0.48);
    RequestStatus response;
    manager->SetManualCondCalibrationResult(request, response);
    EXPECT_FALSE(response.successfull());
    EXPECT_EQ(status().current_state(), cal::kIdle);
    EXPECT_EQ(status().sensor_id(), "Unknown");
    proto::korvane::ds::common::GenericResponse result;
    manager->GetCurrentCondCalibrationResult(result);
    EXPECT_FALSE(result.status().successfull());
}

// Without a setting item the version count cannot be read: the update is refused, not stored
// as version "X". With the item, the next version counts the stored ones.
TEST_F(CondManagerTest, SettingVersionsCountTheStoredOnesAndAnUnreadableCountStoresNothing) {
    entitytest::runSql(db, "DELETE FROM t_ConductivityCalibrationSetting_version");
    entitytest::runSql(db, "DELETE FROM t_ConductivityCalibrationSetting");
    condpb::CondCalibrationSetting setting;
    setting.mutable_header()->set_editedbyuseruuid(kUser);
    setting.set_calibtype(condpb::COND_CALIB_MANUAL);
    proto::korvane::ds::common::CreateUpateResponse refused;
    manager->UpdateCondCalibrationSetting(setting, refused);
    EXPECT_FALSE(refused.status().successfull());
    EXPECT_EQ(scalar("SELECT count(*) FROM t_ConductivityCalibrationSetting_version"), "0");

    proto::korvane::ds::common::CreateUpateResponse inserted;
    settingsDb->InsertCondCalibrationSetting(setting, &inserted, QUuid::createUuid(), QUuid::createUuid());
    ASSERT_TRUE(inserted.status().successfull()) << inserted.ShortDebugString();
    proto::korvane::ds::common::CreateUpateResponse updated;
    manager->UpdateCondCalibrationSetting(setting, updated);
    ASSERT_TRUE(updated.status().successfull()) << updated.ShortDebugString();
    condpb::CondCalibrationSettingResponse current;
    manager->GetCondCalibrationSetting(current);
    EXPECT_EQ(current.condcalibrationsetting().header().version(), "2");
    EXPECT_EQ(current.condcalibrationsetting().header().itemversionuuid(), updated.itemversionuuidpair().versionuuid());
}

TEST_F(CondManagerTest, AddedResultsAreStoredOnceWithTheCallback) {
    std::vector<std::string> added;
    manager->onCalibrationResultAdded = [&](const std::string& id) { added.push_back(id); };
    condpb::AddCondCalibrationResult request;
    request.mutable_header()->set_createdbyuseruuid(kUser);
    request.set_sensor_uniqueid(kSensorId);
    request.set_sensorcalibrationinternalid("cal-9");

    request.set_resultjsonstd(R"({"payload":{"cellConstant":0.47,"noSuchField":1}})");
    condpb::CondCalibrationResultResponse refused;
    manager->AddNewCondCalibrationResult(request, refused);
    EXPECT_FALSE(refused.status().successfull());
    EXPECT_TRUE(added.empty());

    request.set_resultjsonstd(R"({"payload":{"cellConstant":0.47,"bValid":true}})");
    condpb::CondCalibrationResultResponse stored;
    manager->AddNewCondCalibrationResult(request, stored);
    ASSERT_TRUE(stored.status().successfull());
    EXPECT_EQ(added, std::vector<std::string>{kSensorId});
    const auto& result = stored.calibrationresult();
    EXPECT_EQ(result.header().version(), "1");
    EXPECT_EQ(result.header().createdbyuseruuid(), kUser);
    EXPECT_EQ(result.header().editedbyuseruuid(), kUser);
    EXPECT_EQ(result.header().createdatts(), result.header().editedatts());
    EXPECT_EQ(result.calib_type(), cal::kCond);
    EXPECT_EQ(result.methodname(), "Cond Calibration");
    EXPECT_EQ(storedResults(), 1);
}

// The conductivity service on a loopback channel in front of a manager.
class ServedCond {
public:
    using Stub = grpc::korvane::condcalibration::CondCalibrationService::Stub;
    using Command = ::grpc::Status (Stub::*)(::grpc::ClientContext*, const google::protobuf::Empty&, RequestStatus*);

    explicit ServedCond(const std::shared_ptr<CondCalibrationManager>& manager)
        : host(grpcserver::GrpcHostSettings{"Cond calibration test"}) {
        host.addService(std::make_shared<CondCalibrationServiceImpl>(manager, false));
        ready = host.initialize();
        stub = grpc::korvane::condcalibration::CondCalibrationService::NewStub(
            ::grpc::CreateChannel(host.address(), ::grpc::InsecureChannelCredentials()));
    }
    ~ServedCond() { host.uninitialize(); }

    bool command(Command rpc) {
        ::grpc::ClientContext context;
        RequestStatus answer;
        EXPECT_TRUE(((*stub).*rpc)(&context, google::protobuf::Empty(), &answer).ok());
        return answer.successfull();
    }
    condpb::CondCalibrationStatusResponse served() {
        ::grpc::ClientContext context;
        condpb::CondCalibrationStatusResponse answer;
        EXPECT_TRUE(stub->GetCurrentCondCalibrationStatus(&context, google::protobuf::Empty(), &answer).ok());
        return answer;
    }
    cal::KeptResultFatesResponse fates() {
        cal::KeptResultFatesRequest asked;
        asked.set_sensor_id(kSensorId);
        ::grpc::ClientContext context;
        cal::KeptResultFatesResponse told;
        EXPECT_TRUE(stub->GetKeptCalibrationResultFates(&context, asked, &told).ok());
        return told;
    }
    // The one fate the backend answers for the sensor's kept results, by name.
    std::string fate() {
        const auto told = fates();
        return told.fates_size() == 1 ? cal::KeptResultFate::Fate_Name(told.fates(0).fate()) : told.DebugString();
    }
    // The sensor's record the one fate names.
    std::string fateRecord() {
        const auto told = fates();
        return told.fates_size() == 1 ? told.fates(0).sensor_calibration_id() : told.DebugString();
    }
    bool ends(cal::State state, std::chrono::seconds timeout) {
        return within(timeout, [&] { return served().current_state() == state; });
    }

    bool ready = false;

private:
    grpcserver::GrpcHost host;
    std::unique_ptr<Stub> stub;
};

class CondServedTest : public CondManagerTest {
protected:
    void SetUp() override {
        CondManagerTest::SetUp();
        manager = std::make_shared<CondCalibrationManager>(
            settingsDb, calibrationDb, sensors,
            std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()),
            CondStepTiming{std::chrono::milliseconds(2), 179}, keptDir.path().toStdString());
        // Another client's record in force.
        fake.setRouteBody("/condCalibration/cal-8", 200,
                          R"({"payloadType":"condCalibration","payload":{"calId":"cal-8","bDefault":false,"bValid":true,)"
                          R"("cellConstant":0.47,"completedAt":"2020-01-01T00:00:00+0000","userName":"other"}})");
    }
    // The run's record (cal-9) listed, before the other client's, once that many writes came in.
    void listRunsRecordFromWrite(int writes) {
        sensor->listed = [this, writes] {
            return posts("/condCalibration") >= writes ? std::vector<std::string>{"cal-9", "cal-8"}
                                                       : std::vector<std::string>{"cal-8"};
        };
    }
    const std::string written = std::string("/api/v1/sensors/") + kSensorId + "/condCalibration";
    QTemporaryDir keptDir;
};

// The record write refused (404), then, on Retry, held past the client's deadline and refused
// when it lands (412): each Retry writes the result again, so it stays kept after each (neither
// the run nor the kept-results pass, once the write can no longer land, calls it not taken). The
// last one lands, and it is stored once under the record the sensor then shows, its fate naming
// that record.
TEST_F(CondServedTest, ARetryAfterAWriteHeldPastItsDeadlineWritesTheResultAgainAndStoresItOnce) {
    using Stub = ServedCond::Stub;
    ServedCond service(manager);
    ASSERT_TRUE(service.ready);
    listRunsRecordFromWrite(3);
    ASSERT_NO_FATAL_FAILURE(runToResult());

    fake.setRouteBody("/condCalibration", 404, "Sensor not connected");
    ASSERT_TRUE(service.command(&Stub::TransferCondCalibrationResult));
    ASSERT_TRUE(service.ends(cal::kTransferring_ResultTransferFailed, std::chrono::seconds(5)));
    EXPECT_EQ(service.served().current_status_message(),
              "Cond Calibration result transferring failed: Failed to set calibration details to sensor.");
    // Whatever is asked while the run may retry, the result is kept.
    const auto staysKept = [&](std::chrono::steady_clock::time_point failedAt) {
        // Past the time the write could land, and a kept-results pass or two after it.
        const auto decided = failedAt + calib::kRecordLandingTime + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < decided) {
            if (service.fate() != "KEPT") return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return service.fate() == "KEPT";
    };
    EXPECT_TRUE(staysKept(std::chrono::steady_clock::now())) << service.fate();

    // Held past the client's time-out (2 s), then refused as past its deadline.
    fake.setRouteBody("/condCalibration", 412, "past its deadline");
    fake.stallTarget(written, std::chrono::milliseconds(3000));
    ASSERT_TRUE(service.command(&Stub::RetryTransferCondCalibrationResult));
    ASSERT_TRUE(service.ends(cal::kTransferring_ResultTransferFailed, std::chrono::seconds(10)));
    EXPECT_NE(service.served().current_status_message().find("whether it took it is asked again"), std::string::npos)
        << service.served().current_status_message();
    EXPECT_TRUE(staysKept(std::chrono::steady_clock::now())) << service.fate();
    EXPECT_EQ(storedResults(), 0);

    fake.setRouteBody("/condCalibration", 200, "{}");
    fake.stallTarget(written, std::chrono::milliseconds(0));
    ASSERT_TRUE(service.command(&Stub::RetryTransferCondCalibrationResult));
    ASSERT_TRUE(service.ends(cal::kSucceeded, std::chrono::seconds(10))) << service.served().current_status_message();
    EXPECT_EQ(posts("/condCalibration"), 3);
    EXPECT_EQ(storedResults(), 1);
    EXPECT_EQ(scalar("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE type = 'Cond'"), "cal-9");
    EXPECT_EQ(service.fate(), "STORED");
    EXPECT_EQ(service.fateRecord(), "cal-9");
}

// The record write held past the client's time-out (2 s) and refused when it lands (412), and a
// Retry at once, while that write may still land: the run stands transferring and writes nothing
// until the write can no longer land, then finds the sensor without the record and writes it
// again. The Retry stores the result, once.
TEST_F(CondServedTest, ARetryWhileALostWriteMayLandWritesTheResultOnceItCanNoLonger) {
    using Stub = ServedCond::Stub;
    ServedCond service(manager);
    ASSERT_TRUE(service.ready);
    listRunsRecordFromWrite(2);
    ASSERT_NO_FATAL_FAILURE(runToResult());

    fake.setRouteBody("/condCalibration", 412, "past its deadline");
    fake.stallTarget(written, std::chrono::milliseconds(3000));
    ASSERT_TRUE(service.command(&Stub::TransferCondCalibrationResult));
    ASSERT_TRUE(service.ends(cal::kTransferring_ResultTransferFailed, std::chrono::seconds(10)));
    const auto failedAt = std::chrono::steady_clock::now();
    EXPECT_NE(service.served().current_status_message().find("whether it took it is asked again"), std::string::npos)
        << service.served().current_status_message();

    fake.setRouteBody("/condCalibration", 200, "{}");
    fake.stallTarget(written, std::chrono::milliseconds(0));
    ASSERT_TRUE(service.command(&Stub::RetryTransferCondCalibrationResult));
    ASSERT_TRUE(service.ends(cal::kTransferring_TransferringResult, std::chrono::seconds(2)));
    // Still waiting well after the held write was refused: nothing written, nothing decided.
    std::this_thread::sleep_until(failedAt + std::chrono::seconds(3));
    const auto waiting = service.served();
    EXPECT_EQ(waiting.current_state(), cal::kTransferring_TransferringResult);
    EXPECT_EQ(waiting.current_status_message(), "");
    EXPECT_EQ(posts("/condCalibration"), 1);
    EXPECT_EQ(service.fate(), "KEPT");

    ASSERT_TRUE(service.ends(cal::kSucceeded, std::chrono::seconds(15))) << service.served().current_status_message();
    EXPECT_EQ(posts("/condCalibration"), 2);
    EXPECT_EQ(storedResults(), 1);
    EXPECT_EQ(scalar("SELECT sensor_internal_calibration_id FROM t_CalibrationResults WHERE type = 'Cond'"), "cal-9");
    EXPECT_EQ(service.fate(), "STORED");
}

// The one state of a failed transfer whose Retry cannot store the result: the sensor took the
// write (answered), its record could not be read, and then it left the sensor's list. The
// kept-results pass drops the result; the Retry writes nothing over the calibration in force and
// ends the run saying its result is not stored.
TEST_F(CondServedTest, ARetryAfterTheSensorLostTheRunsRecordEndsSayingItIsNotStored) {
    using Stub = ServedCond::Stub;
    ServedCond service(manager);
    ASSERT_TRUE(service.ready);
    std::atomic<bool> recordGone{false};
    sensor->listed = [&recordGone] {
        return recordGone ? std::vector<std::string>{"cal-8"} : std::vector<std::string>{"cal-9", "cal-8"};
    };
    fake.setRouteBody("/condCalibration/cal-9", 503, "busy");
    ASSERT_NO_FATAL_FAILURE(runToResult());

    ASSERT_TRUE(service.command(&Stub::TransferCondCalibrationResult));
    ASSERT_TRUE(service.ends(cal::kTransferring_ResultTransferFailed, std::chrono::seconds(5)));
    EXPECT_EQ(service.served().current_status_message(), "Cond Calibration FetchCalibrationList failed.");
    recordGone = true;
    EXPECT_TRUE(within(std::chrono::seconds(25), [&] { return service.fate() == "NOT_TAKEN"; })) << service.fate();

    ASSERT_TRUE(service.command(&Stub::RetryTransferCondCalibrationResult));
    ASSERT_TRUE(service.ends(cal::kFailed, std::chrono::seconds(10))) << service.served().current_status_message();
    EXPECT_EQ(service.served().current_status(), cal::kCalib_Failed_ForeignCalibrationInSensor);
    EXPECT_NE(service.served().current_status_message().find("this run's result is not stored"), std::string::npos)
        << service.served().current_status_message();
    EXPECT_EQ(posts("/condCalibration"), 1);
    EXPECT_EQ(storedResults(), 0);
}

}  // namespace
}  // namespace korvane::condcal::test
