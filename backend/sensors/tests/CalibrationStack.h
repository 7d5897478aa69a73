#pragma once

// A calibration service's stack: korvane-sim and korvane-probelinkd, a sensor list on the
// sensor manager's client, a database of the suite's own and the service on a loopback channel.
#include "EntityTables.h"
#include "SimulatedStack.h"

#include "grpcserver/GrpcHost.h"
#include "sensors/VexSensorManager.h"
#include "usermanagement/ActingUserCheck.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korvane::testing {

struct UserManagementOff : usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

class CalibrationStack : public SimulatedStack {
protected:
    // Called by each suite with its own database name.
    static void createDatabase(const QString& name) {
        pg = new testsupport::PgTestDatabase(name);
        entitytest::createEntityTables(*pg);
    }
    static void TearDownTestSuite() {
        orm::releaseStatements(pg->database());
        delete pg;
        pg = nullptr;
    }

    void TearDown() override {
        stopHost();
        SimulatedStack::TearDown();
    }

    // The stack of the scenario, listed through this client, with the sensor known to the database.
    void startSensors(const std::string& scenario, std::shared_ptr<tessaro::vex::IVexSensorManagerApiClient> client,
                      const std::string& sensorId) {
        startStack(scenario);
        sensors = std::make_shared<core::lib::measurement::vex::VexSensorManager>(std::move(client));
        sensors->StartUpdatingSensorlist();
        ASSERT_TRUE(eventually([&] { return sensors->GetSensor(sensorId) != nullptr; }, std::chrono::seconds(15)))
            << probelinkd->output();
        entitytest::runSql(pg->database(),
                           QString("INSERT INTO t_Known_devices (known_devices_id) VALUES ('%1') ON CONFLICT DO NOTHING")
                               .arg(QString::fromStdString(sensorId)));
    }

    // Serves the service on a loopback port; its channel.
    std::shared_ptr<::grpc::Channel> serve(std::shared_ptr<::grpc::Service> service) {
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Calibration test"});
        host->addService(std::move(service));
        EXPECT_TRUE(host->initialize());
        return ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials());
    }

    // A database connection of that name, removed when the test ends.
    std::unique_ptr<QSqlDatabase> connection(const QString& name) {
        connectionNames.push_back(name);
        auto db = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(pg->database(), name));
        EXPECT_TRUE(db->open());
        return db;
    }

    static std::shared_ptr<usermanagement::ActingUserCheck> anyActingUser() {
        return std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>());
    }

    // While refused, the database refuses every calibration result stored.
    static void refuseStores(bool refused) {
        if (refused) {
            entitytest::runSql(pg->database(),
                               "CREATE OR REPLACE FUNCTION refuse_results() RETURNS trigger AS $$ BEGIN RAISE "
                               "EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
            entitytest::runSql(pg->database(), "CREATE TRIGGER refuse_results BEFORE INSERT ON t_CalibrationResults "
                                               "FOR EACH ROW EXECUTE FUNCTION refuse_results()");
        } else {
            entitytest::runSql(pg->database(), "DROP TRIGGER IF EXISTS refuse_results ON t_CalibrationResults");
        }
    }

    // The sensor calibration ids of the stored results, in any order.
    using StoredIds = std::function<std::vector<std::string>()>;

    static bool nothingKeptIn(const std::string& directory) {
        return !std::filesystem::exists(directory) || std::filesystem::is_empty(directory);
    }

    // A cut run that cannot be settled yet: the history stays as it was, the result kept.
    static void expectNothingSettled(const std::vector<std::string>& history, const StoredIds& stored,
                                     const std::string& keptDirectory) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        EXPECT_EQ(stored(), history);
        EXPECT_FALSE(nothingKeptIn(keptDirectory));
    }

    // A cut run settled: the history holds what it held before and, when the sensor took the
    // run's calibration (inForce, no longer before), that one too; nothing is left kept.
    static void expectTheHistoryFollowsTheSensor(std::vector<std::string> history, const std::string& before, bool taken,
                                                 const std::string& inForce, const StoredIds& stored,
                                                 const std::string& keptDirectory) {
        if (taken) {
            EXPECT_NE(inForce, before);
            history.push_back(inForce);
        } else {
            EXPECT_EQ(inForce, before);
        }
        std::sort(history.begin(), history.end());
        EXPECT_TRUE(eventually(
            [&] {
                auto now = stored();
                std::sort(now.begin(), now.end());
                return now == history && nothingKeptIn(keptDirectory);
            },
            std::chrono::seconds(30)))
            << stored().size() << " results stored";
    }

    // Before the host stops: releases what the test's manager holds.
    virtual void releaseManager() {}

    inline static testsupport::PgTestDatabase* pg = nullptr;
    std::shared_ptr<core::lib::measurement::vex::VexSensorManager> sensors;
    std::shared_ptr<grpcserver::GrpcHost> host;

private:
    void stopHost() {
        if (host) host->uninitialize();
        host.reset();
        releaseManager();
        if (sensors) sensors->StopUpdatingSensorlist();
        sensors.reset();
        for (const auto& name : connectionNames) QSqlDatabase::removeDatabase(name);
    }

    std::vector<QString> connectionNames;
};

}  // namespace korvane::testing
