// The sensor backend module on a migrated database: the connections it opens and in what order,
// a failing connection, what its destruction releases, the settings it starts with and the
// refresh of a sensor's calibration summary when a result is stored.
#include <gtest/gtest.h>

#include "TestDbConfig.h"
#include "MigratedDatabase.h"
#include "UnaryCall.h"
#include "calibrationdata/SensorCalibrationDataManager.h"
#include "constants/ReportTemperatureUnit.h"
#include "dbcore/DbCoreManager.h"
#include "grpcserver/GrpcHost.h"
#include "korvane_condcalibration_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_turbcalibration_service.grpc.pb.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/SensorBackendModule.h"
#include "usermanagement/ActingUserCheck.h"
#include "usermanagement/ManagerStatus.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <algorithm>
#include <set>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>


using namespace korvane;

namespace {

// The optional is engaged and holds false, so the acting-user check gets a definite "off". The
// results below can therefore be stored under a user id that the tests create nowhere.
struct UserManagementOff : usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// The names in the exact order the module is expected to ask for them. The first test compares the
// whole list and then its prefixes, so a connection added or moved in the module has to be added
// or moved here too.
const std::vector<std::string> kConnections = {"SensorSchemaCheck",  "PhCalibration",  "Calibration",
                                               "CondCalibration",    "O2Calibration",  "TurbCalibration",
                                               "SensorSetting",      "MeasurementResults",
                                               "MeasurementResultsSensorSetting"};

}  // namespace

class SensorBackendModuleTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one database, and rows stored by one test are
    // still there for the next. The scratch database comes first because the migration needs its
    // name.
    static void SetUpTestSuite() {
        scratch = std::make_unique<dbtest::ScratchDatabase>("sensor_backend_module");
        db = korvane::testing::migratedDatabase(scratch->name);
        ASSERT_TRUE(db);
        // The sensors results are stored for.
        auto connection = db->createConnection("devices");
        // Declared after the connection and so destroyed before it; Qt wants a query gone before
        // the connection it runs on.
        QSqlQuery insert(*connection);
        ASSERT_TRUE(insert.exec("INSERT INTO t_known_devices (known_devices_id, serial_number) VALUES "
                                "('1105-PH1', 'PH1'), ('1103-C1', 'C1'), ('1155-T1', 'T1'), ('1120-O1', 'O1')"))
            << insert.lastError().text().toStdString();
    }
    // The reverse of the set-up: the manager is let go before the database it works on. Both are
    // static, so without the resets they would live on until the program ends.
    static void TearDownTestSuite() {
        db.reset();
        scratch.reset();
    }

    // The configuration the backend passes, against a sensor manager nobody answers for; the
    // names of the connections asked for are kept, and `refused` gets none.
    sensor::SensorBackendConfig config(const std::string& refused = {}) {
        sensor::SensorBackendConfig c;
        c.enabledSensorTypes = {1, 2, 3, 4, 5, 6};
        // Captures the fixture, which must outlive a module built from this configuration; the
        // modules are locals of the test bodies, so it does. `refused` is copied, because the
        // argument is gone by the time the module asks.
        c.connectionFactory = [this, refused](const std::string& name) -> std::unique_ptr<QSqlDatabase> {
            // Noted before the refusal is decided, so a refused name is still the last entry of
            // the list.
            opened.push_back(name);
            if (name == refused) return nullptr;
            return db->createConnection(name);
        };
        c.sensorManagerApiClient = std::make_shared<tessaro::vex::VexSensorManagerApiClient>("http://127.0.0.1:9", 1000);
        c.instrumentIdentityProvider = [] { return std::make_pair(std::string("Bench"), std::string("SN-1")); };
        // Held as an optional: a test that resets it switches the schema check off.
        c.expectedSensorSchemaVersion = 1;
        c.enableMeasurementResults = true;
        c.actingUser = std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>());
        return c;
    }
    // A fresh configuration for each module, but the same directory and the same `opened` list
    // within a test. The list is not cleared here, so a test that builds more than once clears it
    // itself.
    std::unique_ptr<sensor::SensorBackendModule> build(const std::string& refused = {}) {
        return std::make_unique<sensor::SensorBackendModule>(config(refused), dir.path().toStdString());
    }

    static inline std::unique_ptr<dbtest::ScratchDatabase> scratch;
    static inline std::shared_ptr<dbcore::DbCoreManager> db;
    // Belongs to the fixture object, which gtest makes anew for each test, so files written by one
    // test's modules are not seen by another's.
    QTemporaryDir dir;
    std::vector<std::string> opened;
};

TEST_F(SensorBackendModuleTest, OpensItsConnectionsInOrderAndStopsAtTheFirstThatFails) {
    // The returned module is dropped at once; only the names left in `opened` matter here.
    build();
    EXPECT_EQ(opened, kConnections);

    // Refuses one connection per round. With failing = 2 the refused name is "Calibration", and
    // the expected list is the first three names: "SensorSchemaCheck", "PhCalibration" and
    // "Calibration".
    for (size_t failing = 0; failing < kConnections.size(); ++failing) {
        const std::string& name = kConnections[failing];
        SCOPED_TRACE(name);
        opened.clear();
        try {
            build(name);
            // Does not end the test, so the remaining names are still tried. An exception of
            // another type is not caught below and fails the test.
            ADD_FAILURE() << "built without " << name;
        } catch (const sensor::SensorBackendStartupError& e) {
            EXPECT_EQ(std::string(e.what()), "Sensor database unavailable (connection '" + name + "')");
        }
        // The end iterator is exclusive, hence the + 1 that takes in the refused name itself. A
        // longer list would mean that the module went on opening connections after the failure.
        EXPECT_EQ(opened, std::vector<std::string>(kConnections.begin(), kConnections.begin() + failing + 1));
    }
}

// What the configuration switches on: the schema check, the measurement results and the
// sensor types with a handler.
TEST_F(SensorBackendModuleTest, TheConfigurationDecidesTheConnectionsAndTheHandlers) {
    const struct {
        const char* what;
        // The codes handed to the configuration; `handled` is what the registry must then know.
        // The two differ where the set is empty and where it names code 9.
        std::set<int> types;
        bool schemaCheck, results;
        std::set<int> handled;  // of the codes 0 to 9
    } cases[] = {
        {"everything", {1, 2, 3, 4, 5, 6}, true, true, {1, 2, 3, 4, 5, 6}},
        {"no types named gives all six", {}, true, true, {1, 2, 3, 4, 5, 6}},
        {"an unknown type has no handler", {1, 9}, true, true, {1}},
        {"no schema check, no results", {3}, false, false, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        auto settings = config();
        settings.enabledSensorTypes = c.types;
        if (!c.schemaCheck) settings.expectedSensorSchemaVersion.reset();
        settings.enableMeasurementResults = c.results;
        // The report writer's unit provider is replaced, by an empty one too, only with the results.
        constants::setReportTemperatureUnitProvider([] { return true; });
        // Lives for one round of the loop and is destroyed before the next one sets the unit
        // provider again.
        sensor::SensorBackendModule module(std::move(settings), dir.path().toStdString());
        // The provider set just above answers true. In the last case results are off, so it is
        // still in place and true is expected; in the other three the module has replaced it and
        // the answer is false.
        EXPECT_EQ(constants::ReportTemperatureUnit(), !c.results);
        // Exactly one opening counts, so a connection asked for twice fails just as a missing one
        // does.
        const auto has = [&](const char* name) { return std::count(opened.begin(), opened.end(), name) == 1; };
        EXPECT_EQ(has("SensorSchemaCheck"), c.schemaCheck);
        EXPECT_EQ(has("MeasurementResults"), c.results);
        EXPECT_EQ(has("MeasurementResultsSensorSetting"), c.results);
        EXPECT_TRUE(has("PhCalibration") && has("SensorSetting"));
        std::set<int> handled;
        // The range has to reach 9, or the unknown type in the third case would never be asked
        // for.
        for (int code = 0; code <= 9; ++code)
            if (module.sensorTypeRegistry()->handlerFor(code)) handled.insert(code);
        EXPECT_EQ(handled, c.handled);
    }
    // The provider is shared by the whole process, so the test's own one is taken out again before
    // other tests run.
    constants::setReportTemperatureUnitProvider({});
}

TEST_F(SensorBackendModuleTest, DestructionStopsPollingAndReleasesEverythingItBuilt) {
    auto module = build();
    // Weak pointers to const void can watch parts of different types in one list without keeping
    // them alive. A failure prints the index in this order: part 0 is the sensor manager, part 3
    // the O2 calibration database.
    std::vector<std::weak_ptr<const void>> parts = {
        module->sensorManager(),  module->measurementManager(), module->phCalibrationDb(),
        module->o2CalibrationDb(), module->sensorSettingDb(),   module->calibrationDb(),
        module->sensorCalibrationDataManager(), module->sensorTypeRegistry()};
    auto host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Module test"});
    module->registerServices(*host);
    ASSERT_TRUE(host->initialize());
    module->startPolling();
    EXPECT_TRUE(module->isSensorDiscoveryActive());
    // The host is shut down and released first, so nothing it holds from registerServices can keep
    // a part alive and blur the result.
    host->uninitialize();
    host.reset();

    // Polling was started and is not stopped by the test, so the destructor has to end it. A part
    // still alive afterwards has an owner outside the module or sits in a cycle of shared
    // pointers.
    module.reset();
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_TRUE(parts[i].expired()) << "part " << i << " outlived the module";
}

TEST_F(SensorBackendModuleTest, ExternalCalibrationsAreRefusedUntilTheSettingsArrive) {
    EXPECT_FALSE(sensor::SensorMiscSettings{}.externalCalibrationAccepted);
    auto module = build();
    EXPECT_FALSE(module->miscSettings().externalCalibrationAccepted);
    EXPECT_FALSE(module->miscSettings().manualTemperature.has_value());
    // Fills the fields in order: external calibrations accepted, then the manual temperature.
    module->updateMiscSettings({true, 21.5});
    EXPECT_TRUE(module->miscSettings().externalCalibrationAccepted);
    EXPECT_EQ(module->miscSettings().manualTemperature, 21.5);
}

// Results stored over the calibration services and through the calibration-data manager each
// drop the sensor's cached summary; the event pass builds it again.
TEST_F(SensorBackendModuleTest, StoredResultsRefreshTheSensorsCalibrationSummary) {
    // Declared first and so destroyed last, after the host and the data manager pointer; the cache
    // reference below also depends on it.
    auto module = build();
    const auto data = module->sensorCalibrationDataManager();
    ASSERT_TRUE(data);
    EXPECT_EQ(module->sensorCalibrationDataManager(), data);
    auto host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Module test"});
    module->registerServices(*host);
    ASSERT_TRUE(host->initialize());
    const auto channel = ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials());
    sensor::CalibrationSummaryCache& cache = module->calibrationSummaryCache();

    // Compares the sensor's generation before and after the store. Greater is enough, so a path
    // that drops the summary more than once passes too. The store's own success is checked
    // separately, so a failed store and a missing refresh can be told apart.
    const auto storedBumps = [&](const std::string& sensorId, const std::function<bool()>& store) {
        const uint64_t before = cache.generation(sensorId);
        EXPECT_TRUE(store()) << sensorId;
        return cache.generation(sensorId) > before;
    };
    const std::string user = "11111111-0000-4000-8000-000000000001";

    auto ph = grpc::korvane::phcalibration::PhCalibrationService::NewStub(channel);
    EXPECT_TRUE(storedBumps("1105-PH1", [&] {
        proto::korvane::ds::phcal::AddPhCalibrationResult add;
        add.set_sensor_uniqueid("1105-PH1");
        add.mutable_header()->set_createdbyuseruuid(user);
        add.set_resultjsonstd(R"({"payload":{"bHmkCal":true,"dSlope":-58.1}})");
        return testsupport::unaryCall(*ph, &grpc::korvane::phcalibration::PhCalibrationService::Stub::AddNewPhCalibrationResult, add)
            .status()
            .successfull();
    }));
    auto cond = grpc::korvane::condcalibration::CondCalibrationService::NewStub(channel);
    EXPECT_TRUE(storedBumps("1103-C1", [&] {
        proto::korvane::ds::condcal::AddCondCalibrationResult add;
        add.set_sensor_uniqueid("1103-C1");
        add.mutable_header()->set_createdbyuseruuid(user);
        add.set_resultjsonstd("{}");
        return testsupport::unaryCall(*cond, &grpc::korvane::condcalibration::CondCalibrationService::Stub::AddNewCondCalibrationResult, add)
            .status()
            .successfull();
    }));
    auto turb = grpc::korvane::turbcalibration::TurbCalibrationService::NewStub(channel);
    EXPECT_TRUE(storedBumps("1155-T1", [&] {
        proto::korvane::ds::turbcal::AddTurbCalibrationResult add;
        add.set_sensor_uniqueid("1155-T1");
        add.mutable_header()->set_createdbyuseruuid(user);
        add.set_resultjsonstd("{}");
        return testsupport::unaryCall(*turb, &grpc::korvane::turbcalibration::TurbCalibrationService::Stub::AddNewTurbCalibrationResult, add)
            .status()
            .successfull();
    }));
    // Oxygen goes straight to the data manager, without the channel, and the outcome comes back in
    // the response argument.
    EXPECT_TRUE(storedBumps("1120-O1", [&] {
        proto::korvane::ds::calibration::CalibrationResult result;
        result.set_device_id("1120-O1");
        result.mutable_header()->set_createdbyuseruuid(user);
        proto::korvane::ds::o2cal::O2CalibrationResultResponse response;
        data->AddNewO2CalibrationResult(result, response);
        return response.status().successfull();
    }));

    // The calibration-data manager's own hook, by itself, drops exactly one summary.
    ASSERT_TRUE(data->onCalibrationStored);
    // Read again here because the store above has already raised this sensor's generation; the
    // hook is then held to exactly one step.
    const uint64_t before = cache.generation("1120-O1");
    data->onCalibrationStored("1120-O1");
    EXPECT_EQ(cache.generation("1120-O1"), before + 1);
    // Generations are kept per sensor: an id for which nothing was stored is still at 0.
    EXPECT_EQ(cache.generation("1105-NONE"), 0u);

    host->uninitialize();
}
