// The user-management switch read from real dumps of pg_dump: the application's schema counts
// whatever another schema holds, and a settings row of tens of megabytes is refused with its
// reason while the reading process stays within a few megabytes.
#include <gtest/gtest.h>

#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "datatransfer/DumpedUserManagement.h"
#include "dbutils/DbUtils.h"
#include "dbutils/PostgresDbProvider.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace korvane;

namespace {

// ru_maxrss is the highest resident size the whole process has reached, in kilobytes on Linux. It
// does not fall when memory is freed, so the difference of two readings is growth beyond the
// earlier peak.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class DumpedSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pg = new testsupport::PgTestDatabase("dumpedsettings");
        QSqlQuery q(pg->database());
        // Both schemas get the same tables, ids and record name, so only the schema name tells
        // their rows apart. A new database already has public, so only aaa is created.
        for (const QString schema : {"public", "aaa"}) {
            if (schema != "public") {
                ASSERT_TRUE(q.exec("CREATE SCHEMA " + schema));
            }
            ASSERT_TRUE(q.exec("CREATE TABLE " + schema +
                               ".t_applicationsettings (applicationsettings_id TEXT PRIMARY KEY, current_version_id "
                               "TEXT, settings_name TEXT, predefined BOOLEAN)"));
            ASSERT_TRUE(q.exec("CREATE TABLE " + schema +
                               ".t_applicationsettings_version (applicationsettings_version_id TEXT PRIMARY KEY, "
                               "applicationsettings_id TEXT, version INTEGER, settings_value TEXT)"));
            ASSERT_TRUE(q.exec("INSERT INTO " + schema +
                               ".t_applicationsettings VALUES ('{a1}', '{v1}', 'UserManagementSettings', true)"));
            ASSERT_TRUE(q.exec("INSERT INTO " + schema + ".t_applicationsettings_version VALUES ('{v1}', '{a1}', 1, '')"));
        }
    }
    static void TearDownTestSuite() {
        delete pg;
        pg = nullptr;
    }

    // valueSql goes into the statement as an SQL expression: a literal must bring its own quotes,
    // and a call such as repeat() works too. The UPDATE has no WHERE because each version table
    // holds a single row.
    void store(const QString& schema, const QString& valueSql) {
        QSqlQuery q(pg->database());
        ASSERT_TRUE(q.exec("UPDATE " + schema + ".t_applicationsettings_version SET settings_value = " + valueSql))
            << q.lastError().text().toStdString();
    }
    // The counter gives every dump of a test its own file, settings_1.dump, then settings_2.dump.
    // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    QString dump() {
        auto config = std::make_shared<dbtest::ClusterConfigFactory>(pg->name().toStdString());
        utils::DbUtils utils(config, std::make_shared<dbutils::PostgresDbProviderFactory>(config));
        const QString path = folder.filePath(QString("settings_%1.dump").arg(++dumps));
        EXPECT_TRUE(utils.exportDatabaseToFile(path, pg->name()));
        return path;
    }

    // One database serves the whole suite, so rows outlive a test; each test therefore stores both
    // schemas' values before it dumps.
    static inline testsupport::PgTestDatabase* pg = nullptr;
    QTemporaryDir folder;
    int dumps = 0;
};

TEST_F(DumpedSettings, TheApplicationSchemaTellsWhateverAnotherSchemaHolds) {
    // The two schemas hold opposite values in both rounds, so a reader that took the wrong schema,
    // or let any true win, would fail one of them.
    for (const bool on : {false, true}) {
        store("aaa", QString("'{\"userManagementEnabled\":%1}'").arg(on ? "false" : "true"));
        store("public", QString("'{\"userManagementEnabled\":%1}'").arg(on ? "true" : "false"));
        const datatransfer::DumpedUserManagement dumped = datatransfer::dumpedUserManagementEnabled(dump());
        EXPECT_EQ(dumped.enabled, std::optional<bool>(on));
        EXPECT_EQ(dumped.refusal, "");
    }
}

TEST_F(DumpedSettings, ARowOfTensOfMegabytesIsRefusedWithinBoundedMemory) {
    store("aaa", "'{\"userManagementEnabled\":true}'");
    // The server builds the 48 MiB text, so the test process does not raise its own peak by
    // composing it.
    store("public", "'{\"userManagementEnabled\":true,\"x\":\"' || repeat('x', 48 * 1024 * 1024) || '\"}'");
    const QString path = dump();
    // Read after the dump is written, so that the cost of exporting does not count as growth.
    const long before = peakKilobytes();
    const datatransfer::DumpedUserManagement dumped = datatransfer::dumpedUserManagementEnabled(path);
    // The limit is 8 MiB, a sixth of the row.
    EXPECT_LT(peakKilobytes() - before, 8 * 1024);
    // The small row in aaa says true, yet it must not stand in for the refused one.
    EXPECT_EQ(dumped.enabled, std::nullopt);
    EXPECT_EQ(dumped.refusal, datatransfer::DUMPED_SETTINGS_TOO_LARGE_REFUSAL_TEXT);
}

}  // namespace
