// The audit trail's one rule before a restored database goes live, over two real settings stores:
// a trail that is on (or cannot be read) in the live database is on in the restored one, which
// otherwise stays as restored; a restored database that cannot be switched on must not go live.
#include "PgTestDatabase.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dbschema/InitialSettingsRows.h"
#include "dbschema/Schema_0_0_1.h"
#include "settings/AuditTrailStaysOn.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using korvane::testsupport::PgTestDatabase;
using Settings = korvane::applicationsettings::SettingsMessages;

// Written as the creator of the live activation and expected back as the editor of the version
// added to the restored record.
const std::string LIVE_EDITOR = "{aaaaaaaa-0000-4000-a000-000000000001}";

enum class Trail { Off, On, Unreadable };

// A database whose settings hold the audit trail as asked; Unreadable: without settings tables.
std::unique_ptr<PgTestDatabase> databaseWith(const QString& name, Trail trail) {
    auto pg = std::make_unique<PgTestDatabase>(name);
    // Returning before the schema is created leaves a database that opens normally but fails each
    // settings query.
    if (trail == Trail::Unreadable) return pg;
    QSqlQuery schema(pg->database());
    EXPECT_TRUE(schema.exec(korvane::tessaro::dblayer::kSchema_0_0_1)) << schema.lastError().text().toStdString();
    korvane::tessaro::dblayer::writeInitialSettingsRows(pg->database());
    if (trail == Trail::On) {
        korvane::dblayer::ApplicationSettingsManagement store(std::make_unique<QSqlDatabase>(pg->database()));
        Settings::AuditTrailSettings on;
        on.set_audit_trail_activated(true);
        on.mutable_header()->set_createdbyuseruuid(LIVE_EDITOR);
        Settings::RequestStatus status;
        store.UpdateAuditTrailSettings(on, &status);
        EXPECT_TRUE(status.successfull()) << status.ShortDebugString();
    }
    return pg;
}

// The clone shares only the connection parameters, so it has to be opened itself. Its name stays
// registered with Qt until the caller removes it, which must wait until the returned object is
// gone.
std::unique_ptr<QSqlDatabase> connectionTo(const PgTestDatabase& pg, const QString& name) {
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(pg.database(), name));
    EXPECT_TRUE(connection->open());
    return connection;
}

int auditTrailVersions(const PgTestDatabase& pg) {
    QSqlQuery q(pg.database());
    const bool read = q.exec("SELECT COUNT(*) FROM t_ApplicationSettings_version v JOIN t_ApplicationSettings i "
                             "ON v.ApplicationSettings_id = i.ApplicationSettings_id "
                             "WHERE i.settings_name = 'AuditTrailSettings'") &&
                      q.next();
    // -1 keeps a failed query, as on a database without the tables, apart from a record with 0
    // versions.
    return read ? q.value(0).toInt() : -1;
}

struct RestoreCase {
    const char* name;
    Trail live;
    Trail restored;
    bool goesLive;
    int versionsAdded;  // to the restored audit-trail record
};

// GoogleTest prints the parameter of a failing case through this operator, so the report shows
// "onOverOff" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RestoreCase& c) { return out << c.name; }

class KeepAuditTrailOn : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(KeepAuditTrailOn, BeforeTheRestoredDatabaseGoesLive) {
    const RestoreCase& c = GetParam();
    const auto live = databaseWith("trail_live", c.live);
    const auto restored = databaseWith("trail_restored", c.restored);
    const int versionsBefore = auditTrailVersions(*restored);

    // Both connections are passed as temporaries, which end with this statement. Only then can
    // their names be removed without Qt warning that a connection is still in use.
    const bool goesLive = korvane::applicationsettings::keepAuditTrailOnRestore(
        connectionTo(*live, "rule_live"), connectionTo(*restored, "rule_restored"));
    QSqlDatabase::removeDatabase("rule_live");
    QSqlDatabase::removeDatabase("rule_restored");
    EXPECT_EQ(goesLive, c.goesLive);
    // Without settings tables there is no version to count and no record to read, so the verdict
    // above is all this case can check.
    if (c.restored == Trail::Unreadable) return;

    // The exact count also catches a needless write: with both trails on, the restored record must
    // gain no version.
    EXPECT_EQ(auditTrailVersions(*restored), versionsBefore + c.versionsAdded);
    korvane::dblayer::ApplicationSettingsManagement store(std::make_unique<QSqlDatabase>(restored->database()));
    Settings::AuditTrailSettingsResponse after;
    store.GetAuditTrailSettings(&after);
    ASSERT_TRUE(after.status().successfull()) << after.ShortDebugString();
    // An unreadable live trail counts as on: Unreadable over Off expects true, and only Off over
    // Off expects false.
    EXPECT_EQ(after.audittrailsettings().audit_trail_activated(), c.live != Trail::Off || c.restored == Trail::On);
    // Only a readable live trail can supply a name, so Unreadable over Off, which also adds a
    // version, is left out here.
    if (c.live == Trail::On && c.restored == Trail::Off) {
        EXPECT_EQ(after.audittrailsettings().header().editedbyuseruuid(), LIVE_EDITOR) << "in the activator's name";
    }
}

// The last two fields are the expected verdict and the versions added. For onOverUnreadable the 0
// is never compared, as the test returns first.
INSTANTIATE_TEST_SUITE_P(
    LiveAndRestored, KeepAuditTrailOn,
    ::testing::Values(RestoreCase{"onOverOff", Trail::On, Trail::Off, true, 1},
                      RestoreCase{"onOverOn", Trail::On, Trail::On, true, 0},
                      RestoreCase{"offOverOff", Trail::Off, Trail::Off, true, 0},
                      RestoreCase{"offOverOn", Trail::Off, Trail::On, true, 0},
                      RestoreCase{"unreadableOverOff", Trail::Unreadable, Trail::Off, true, 1},
                      RestoreCase{"onOverUnreadable", Trail::On, Trail::Unreadable, false, 0}));

}  // namespace
