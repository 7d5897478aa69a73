#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "EntityTables.h"
#include "SysgovSim.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dbschema/InitialSettingsRows.h"
#include "usermanagement/ActingUserCheck.h"

namespace korvane::settingstest {

struct UserManagementOff : usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// The check as it stands while user management is off: every acting user passes.
inline std::shared_ptr<const usermanagement::ActingUserCheck> anyActingUser() {
    return std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>());
}

// Suite fixture: a database of its own whose settings tables hold the factory rows afresh for
// each test, the settings store on a connection of its own and, when a test starts it, the
// system service's stand-in on a free loopback port, recording its calls.
class SettingsDb : public entitytest::EntityDb {
protected:
    void SetUp() override {
        EntityDb::SetUp();
        ASSERT_EQ(entitytest::runSql(db, "DELETE FROM t_ApplicationSettings_version"), "");
        ASSERT_EQ(entitytest::runSql(db, "DELETE FROM t_ApplicationSettings"), "");
        tessaro::dblayer::writeInitialSettingsRows(db);
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, STORE_CONNECTION));
        ASSERT_TRUE(connection->open());
        store = std::make_shared<dblayer::ApplicationSettingsManagement>(std::move(connection));
    }
    void TearDown() override {
        systemService.reset();
        store.reset();
        QSqlDatabase::removeDatabase(STORE_CONNECTION);
        ::unlink(recordPath.c_str());
    }

    // Starts the stand-in; its target for a client.
    std::string startSystemService(sim::sysgov::SysgovOptions options = {}) {
        options.listen = "127.0.0.1:0";
        options.recordPath = recordPath;
        systemService = std::make_unique<sim::sysgov::SysgovSim>(options);
        EXPECT_TRUE(systemService->start());
        return systemService->target();
    }
    sim::sysgov::SysgovState& systemState() { return systemService->calls().state(); }
    // The stand-in's record of calls, one JSON line each.
    std::string recordedCalls() const {
        std::ifstream in(recordPath);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // While set, every new settings version is refused by the database.
    void refuseVersionInserts() {
        ASSERT_EQ(entitytest::runSql(db,
                                     "CREATE OR REPLACE FUNCTION refuse_version() RETURNS trigger "
                                     "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$"),
                  "");
        ASSERT_EQ(entitytest::runSql(db,
                                     "CREATE TRIGGER refuse_version BEFORE INSERT ON "
                                     "t_ApplicationSettings_version FOR EACH ROW EXECUTE FUNCTION refuse_version()"),
                  "");
    }
    void allowVersionInserts() {
        ASSERT_EQ(entitytest::runSql(db, "DROP TRIGGER refuse_version ON t_ApplicationSettings_version"), "");
    }

    static constexpr const char* STORE_CONNECTION = "SettingsTestStore";
    std::string recordPath = "/tmp/settings_test_calls_" + std::to_string(::getpid()) + ".jsonl";
    std::shared_ptr<dblayer::ApplicationSettingsManagement> store;
    std::unique_ptr<sim::sysgov::SysgovSim> systemService;
};

}  // namespace korvane::settingstest
