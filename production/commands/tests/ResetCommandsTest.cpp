#include <QProcess>

#include <algorithm>
#include <unistd.h>

#include "CommandsFixture.h"
#include "LogbookParser.h"

namespace {
class ResetCommands : public CommandsFixture {
protected:
    // Tests write the same state file that they later read back, so a stop or start of the unit
    // during a command shows up in it.
    void unitState(const std::string& unit, const std::string& value) const {
        write("/platform-state/units/" + unit + ".state", value + "\n");
    }
    std::string unitState(const std::string& unit) const {
        std::string value;
        // Reading a word drops the line end written above, and a missing file leaves the string
        // empty.
        std::ifstream(root() + "/platform-state/units/" + unit + ".state") >> value;
        return value;
    }
    bool exists(const std::string& fixedPath) const { return QFileInfo::exists(QString::fromStdString(root() + fixedPath)); }
    // A device after its production: identity, flags, records, imported commands, mounted data.
    void producedDevice() const {
        unitState("media-data.mount", "active");
        write("/mnt/emmc_config/dev_info/kvn_device_info.ini", "[General]\nserial_number=A1\n");
        write("/mnt/emmc_config/crypto_id/kvn_ssh_key.pub.b64", "c3No");
        // Hidden and nested entries are included because a wipe that lists only ordinary files
        // would leave them behind.
        write("/mnt/emmc_config/crypto_id/keys/.old", "x");
        // Of these flags only .korvane-bulp-configured is expected to survive a hard reset.
        for (const std::string name : {".korvane-sysinit-performed", ".korvane-endtest-performed", ".task-7",
                                       "stage-2/log", ".phase-a", ".korvane-bulp-configured"}) {
            write("/mnt/emmc_config/prod_flags/" + name, "");
        }
        write("/var/lib/korvane/prod/imported/PACK/program", "x");
        write("/media/data/db/PG_VERSION", "15");
        write("/media/data/mtp/.hidden", "x");
    }
    static bool databaseExists(const std::string& name) {
        QProcess psql;
        // The options -tA make psql print the bare value, so an existing database gives \"1\" and
        // an unknown one gives nothing.
        psql.start("psql", {"-h", qEnvironmentVariable("KORVANE_PG_HOST", "127.0.0.1"), "-p",
                            qEnvironmentVariable("KORVANE_PG_PORT", "5443"), "-U", "dbuser", "-d", "postgres", "-tAc",
                            QString::fromStdString("SELECT 1 FROM pg_database WHERE datname = '" + name + "'")});
        // EXPECT is used since ASSERT can return only from a function without a result.
        EXPECT_TRUE(psql.waitForFinished(30000));
        return psql.readAllStandardOutput().trimmed() == "1";
    }
    static bool createDatabase(const std::string& name) {
        return QProcess::execute("createdb", {"-h", qEnvironmentVariable("KORVANE_PG_HOST", "127.0.0.1"), "-p",
                                              qEnvironmentVariable("KORVANE_PG_PORT", "5443"), "-U", "dbuser",
                                              QString::fromStdString(name)}) == 0;
    }
};
}  // namespace

TEST_F(ResetCommands, ResetDbFindsItsScriptOrIsNotAvailable) {
    const std::string flag = "/media/data/prod_flags/.korvane-db-initialized";
    write(flag, "");
    EXPECT_EQ(outcome({"RESET_DB", ""}), (Outcome{"ERROR", "RESET_DB takes no arguments."}));
    withoutStandIn("kvn_sys_db_init.sh");
    EXPECT_EQ(outcome({"RESET_DB"}),
              (Outcome{"ERROR", "RESET_DB is not available on this device (kvn_sys_db_init.sh not found)."}));
    EXPECT_TRUE(exists(flag)) << "nothing runs without the script";
    // The planted script exits with the number in the .code file beside it, or 0 when there is
    // none, so one script serves both the passing and the failing run.
    const std::string script = plant("/usr/bin/kvn_sys_db_init.sh", "exit \"$(cat \"$0.code\" 2>/dev/null || echo 0)\"");
    EXPECT_EQ(outcome({"RESET_DB"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    EXPECT_EQ(calls("sudo").back(), script);
    // The planted script never touches the flag, so it must have been the command that removed it.
    EXPECT_FALSE(exists(flag));
    std::ofstream(script + ".code") << "3";
    EXPECT_EQ(outcome({"RESET_DB"}), (Outcome{"ERROR", "Database reset failed (exit code: 3)."}));
}

// The platform stand-in, found through the program table, drops the development database and
// marks the database initialised again.
TEST_F(ResetCommands, ResetDbThroughTheStandInLeavesAFreshDatabase) {
    // The process id keeps test runs going on at the same time from dropping each other's
    // database.
    const std::string database = "t_reset_db_" + std::to_string(::getpid());
    ASSERT_TRUE(createDatabase(database));
    setenv("KORVANE_DB_NAME", database.c_str(), 1);
    const Outcome passed = outcome({"RESET_DB"});
    EXPECT_EQ(passed, (Outcome{"SUCCESSFUL", "PASSED"}));
    EXPECT_EQ(calls("sudo").back(), programs() + "/kvn_sys_db_init.sh");
    EXPECT_FALSE(databaseExists(database));
    EXPECT_TRUE(exists("/media/data/prod_flags/.korvane-db-initialized"));

    answer("kvn_sys_db_init.sh", "exit", "3");
    answer("kvn_sys_db_init.sh", "stderr", "initdb failed\n");
    EXPECT_EQ(outcome({"RESET_DB"}), (Outcome{"ERROR", "Database reset failed (exit code: 3)."}));
    EXPECT_FALSE(exists("/media/data/prod_flags/.korvane-db-initialized")) << "cleared before the script ran";
    unsetenv("KORVANE_DB_NAME");
}

TEST_F(ResetCommands, HardResetPrefersTheShareCopyBelowTheRoot) {
    unitState("media-data.mount", "active");
    EXPECT_EQ(outcome({"HARD_RESET", "secret"}), (Outcome{"ERROR", "HARD_RESET takes no arguments."}));
    // Even the refused call is logged, and its argument must appear there only as a mask.
    const auto masked = korvane::tools::prod::ParseLogbookLine(logbookLines().back());
    EXPECT_EQ(masked.extra.at(0), (std::pair<std::string, std::string>{"args", "***"}));
    withoutStandIn("kvn_sys_sd_card_init.sh");
    EXPECT_EQ(outcome({"HARD_RESET"}),
              (Outcome{"ERROR", "HARD_RESET is not available on this device (kvn_sys_sd_card_init.sh not found)."}));
    const std::string script = plant("/usr/share/korvane/prod/kvn_sys_sd_card_init.sh", "exit 0");
    // This copy would fail with code 9, so a passing run already shows that it was not the one
    // used.
    plant("/usr/bin/kvn_sys_sd_card_init.sh", "exit 9");
    EXPECT_EQ(outcome({"HARD_RESET"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    const auto sudo = calls("sudo");
    // The script is searched for in the whole list because it need not be the last sudo call.
    EXPECT_TRUE(std::find(sudo.begin(), sudo.end(), script) != sudo.end()) << "the share copy wins over /usr/bin";
}

// The data-partition stand-in formats <root>/media/data only once the mount unit is stopped.
TEST_F(ResetCommands, HardResetWipesDataIdentityFlagsRecordsAndImports) {
    producedDevice();
    EXPECT_EQ(outcome({"HARD_RESET"}), (Outcome{"SUCCESSFUL", "PASSED"}));
    const auto sudo = calls("sudo");
    EXPECT_TRUE(std::find(sudo.begin(), sudo.end(), programs() + "/kvn_sys_sd_card_init.sh") != sudo.end());
    // Keys, stage-2 and PACK are whole directories, so the wipe has to descend into them. The
    // crypto_id directory itself stays, only emptied.
    for (const std::string gone : {"/mnt/emmc_config/dev_info/kvn_device_info.ini",
                                   "/mnt/emmc_config/crypto_id/kvn_ssh_key.pub.b64", "/mnt/emmc_config/crypto_id/keys",
                                   "/mnt/emmc_config/prod_flags/.korvane-sysinit-performed",
                                   "/mnt/emmc_config/prod_flags/.korvane-endtest-performed",
                                   "/mnt/emmc_config/prod_flags/.task-7", "/mnt/emmc_config/prod_flags/stage-2",
                                   "/mnt/emmc_config/prod_flags/.phase-a", "/var/lib/korvane/prod/imported/PACK",
                                   "/media/data/db", "/media/data/mtp"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    EXPECT_TRUE(exists("/media/data/prod_flags/.korvane-sdcard-initialized")) << "a freshly formatted partition";
    EXPECT_TRUE(exists("/mnt/emmc_config/crypto_id"));
    EXPECT_TRUE(exists("/mnt/emmc_config/prod_flags/.korvane-bulp-configured"));
    EXPECT_EQ(unitState("media-data.mount"), "active") << "remounted";
    const auto systemctl = calls("systemctl");
    // Gives the position of a call's first occurrence, or the list's size if it is absent, so an
    // absent call on the left of a comparison fails it. The last start has no such check, but the
    // unit state above covers it.
    const auto at = [&](const std::string& call) {
        return std::find(systemctl.begin(), systemctl.end(), call) - systemctl.begin();
    };
    EXPECT_LT(at("stop\tkorvane-usb-mtp-setup"), at("stop\tmedia-data.mount"));
    // Formatting needs the partition unmounted, hence a stop first and a start only afterwards.
    EXPECT_LT(at("stop\tmedia-data.mount"), at("start\tmedia-data.mount"));
}

TEST_F(ResetCommands, FailedReinitialisationLeavesThePartitionUnmountedAndTheIdentity) {
    producedDevice();
    answer("kvn_sys_sd_card_init.sh", "exit", "2");
    answer("kvn_sys_sd_card_init.sh", "stderr", "formatting failed\n");
    EXPECT_EQ(outcome({"HARD_RESET"}), (Outcome{"ERROR", "Data partition re-initialization failed (exit code: 2)."}));
    // After a failure the partition is not mounted again, and the command stops before clearing
    // anything else. Identity and flags thus remain, since they go only once the partition has
    // been reinitialised.
    EXPECT_EQ(unitState("media-data.mount"), "inactive");
    EXPECT_TRUE(exists("/mnt/emmc_config/dev_info/kvn_device_info.ini"));
    EXPECT_TRUE(exists("/mnt/emmc_config/prod_flags/.korvane-endtest-performed"));
    EXPECT_TRUE(exists("/media/data/db/PG_VERSION"));
}
