// The system import's restore rule over a live and a restored database on the real server: with
// the live trail on, a restored database with user management off is refused untouched; one with
// it on takes the live trail under its numbers and the import's entry after it; with the live trail
// off the restored database goes live as restored.
#include "PgTestDatabase.h"
#include "datastructures/ProtoJson.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dblayer/DbAuditTrail.h"
#include "dbschema/InitialSettingsRows.h"
#include "dbschema/Schema_0_0_1.h"
#include "settings/SystemImportRestore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

namespace {

using korvane::testsupport::PgTestDatabase;
using Settings = korvane::applicationsettings::SettingsMessages;
namespace at = proto::korvane::ds::audittrail;

const std::string ANN = "{aaaaaaaa-0000-4000-a000-000000000001}";
const std::string ANN_VERSION = "{aaaaaaaa-0000-4000-a000-0000000000f1}";
const std::string BOB = "{bbbbbbbb-0000-4000-a000-000000000002}";
const std::string BOB_VERSION = "{bbbbbbbb-0000-4000-a000-0000000000f2}";
const std::string CID = "{cccccccc-0000-4000-a000-000000000003}";
const std::string CID_VERSION = "{cccccccc-0000-4000-a000-0000000000f3}";

QString exec(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    return q.exec(sql) ? QString() : q.lastError().text();
}

void addUser(QSqlDatabase db, const std::string& user, const std::string& version, const char* name) {
    EXPECT_EQ(exec(db, QString("INSERT INTO t_user (User_id, current_version_id, username, predefined) "
                               "VALUES ('%1', '%2', '%3', false)")
                           .arg(user.c_str(), version.c_str(), name)),
              "");
    EXPECT_EQ(exec(db, QString("INSERT INTO t_user_version (User_version_id, version, fullname, User_id, is_active) "
                               "VALUES ('%1', '1', '%2', '%3', true)")
                           .arg(version.c_str(), QString(name).toUpper(), user.c_str())),
              "");
}

void log(QSqlDatabase db, const std::string& user, const std::string& version, const char* item) {
    korvane::dblayer::DbAuditTrail trail(std::make_unique<QSqlDatabase>(db));
    at::AuditTrail entry;
    entry.set_event(at::kUserLogin);
    entry.set_item(item);
    entry.mutable_useruuidpair()->set_itemuuid(user);
    entry.mutable_useruuidpair()->set_versionuuid(version);
    Settings::RequestStatus status;
    trail.LogAuditTrail(entry, &status);
    EXPECT_TRUE(status.successfull()) << status.ShortDebugString();
}

void setSettings(QSqlDatabase db, bool trailOn, bool managementOn) {
    korvane::dblayer::ApplicationSettingsManagement store(std::make_unique<QSqlDatabase>(db));
    Settings::RequestStatus status;
    Settings::AuditTrailSettings trail;
    trail.set_audit_trail_activated(trailOn);
    trail.mutable_header()->set_createdbyuseruuid(ANN);
    store.UpdateAuditTrailSettings(trail, &status);
    EXPECT_TRUE(status.successfull()) << status.ShortDebugString();
    Settings::UserManagementSettings management;
    management.set_enabled(managementOn);
    management.mutable_header()->set_createdbyuseruuid(ANN);
    store.UpdateUserManagementSettings(management, &status);
    EXPECT_TRUE(status.successfull()) << status.ShortDebugString();
}

std::unique_ptr<PgTestDatabase> schemaDatabase(const QString& name) {
    auto pg = std::make_unique<PgTestDatabase>(name);
    EXPECT_EQ(exec(pg->database(), korvane::tessaro::dblayer::kSchema_0_0_1), "");
    korvane::tessaro::dblayer::writeInitialSettingsRows(pg->database());
    return pg;
}

// number -> "item|user" of every entry, the user link's item id or "-".
std::map<int, std::string> trailOf(QSqlDatabase db) {
    std::map<int, std::string> rows;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("SELECT audit_trail_unique_id, item, COALESCE(relationship_with_user, '-') FROM t_audit_trail"));
    while (q.next())
        rows[q.value(0).toInt()] = (q.value(1).toString() + "|" + q.value(2).toString()).toStdString();
    return rows;
}

std::string idOf(QSqlDatabase db, int number) {
    QSqlQuery q(db);
    q.exec(QString("SELECT Audit_trail_id FROM t_audit_trail WHERE audit_trail_unique_id = %1").arg(number));
    return q.next() ? q.value(0).toString().toStdString() : "";
}

struct Case {
    const char* name;
    bool liveTrailOn;
    bool restoredManagementOn;
    bool goesLive;
};
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class SystemImportRestore : public ::testing::TestWithParam<Case> {};

TEST_P(SystemImportRestore, HoldsTheRestoredDatabaseToTheLiveTrail) {
    const Case& c = GetParam();
    // Live: Ann and Bob, five entries (one by Bob, who came after the export).
    const auto live = schemaDatabase("import_live");
    addUser(live->database(), ANN, ANN_VERSION, "ann");
    addUser(live->database(), BOB, BOB_VERSION, "bob");
    addUser(live->database(), CID, CID_VERSION, "cid");
    setSettings(live->database(), c.liveTrailOn, true);
    for (const char* item : {"l1", "l2", "l3"}) log(live->database(), ANN, ANN_VERSION, item);
    log(live->database(), BOB, BOB_VERSION, "l4");
    log(live->database(), ANN, ANN_VERSION, "l5");
    // Restored: the export's Ann and two entries of its own.
    const auto restored = schemaDatabase("import_restored");
    addUser(restored->database(), ANN, ANN_VERSION, "ann");
    setSettings(restored->database(), false, c.restoredManagementOn);
    for (const char* item : {"r1", "r2"}) log(restored->database(), ANN, ANN_VERSION, item);
    const auto restoredBefore = trailOf(restored->database());

    auto rule = std::make_shared<korvane::applicationsettings::SystemImportRestore>();
    proto::korvane::ds::datatransfer::DataImportRequest request;
    request.set_datatype(proto::korvane::ds::common::kSystem);
    request.set_datalocation("/media/usb/Orvel/Exports/System_Data_20261220_004500.json");
    request.set_useruuid(ANN);
    request.add_approveruuids(BOB);
    request.add_approveruuids(CID);
    rule->expect(request);
    const auto apply = korvane::applicationsettings::SystemImportRestore::ruleOf(rule);
    const auto connection = [](const PgTestDatabase& pg, const QString& name) {
        auto db = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(pg.database(), name));
        EXPECT_TRUE(db->open());
        return db;
    };
    const bool goesLive = apply(connection(*live, "rule_live"), connection(*restored, "rule_restored"));
    QSqlDatabase::removeDatabase("rule_live");
    QSqlDatabase::removeDatabase("rule_restored");
    EXPECT_EQ(goesLive, c.goesLive);

    korvane::dblayer::ApplicationSettingsManagement store(std::make_unique<QSqlDatabase>(restored->database()));
    Settings::AuditTrailSettingsResponse trail;
    store.GetAuditTrailSettings(&trail);
    if (!c.liveTrailOn || !c.goesLive) {
        EXPECT_EQ(trailOf(restored->database()), restoredBefore) << "as restored";
        EXPECT_FALSE(trail.audittrailsettings().audit_trail_activated());
        EXPECT_EQ(rule->refusal(), c.goesLive ? "" : korvane::applicationsettings::USER_MANAGEMENT_OFF_REFUSAL_TEXT);
        return;
    }
    EXPECT_TRUE(trail.audittrailsettings().audit_trail_activated());
    EXPECT_EQ(rule->refusal(), "");
    const std::map<int, std::string> expected{{1, "l1|" + ANN}, {2, "l2|" + ANN}, {3, "l3|" + ANN}, {4, "l4|-"},
                                              {5, "l5|" + ANN}, {6, "Data Import/Export|" + ANN}};
    EXPECT_EQ(trailOf(restored->database()), expected);
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(idOf(restored->database(), number), idOf(live->database(), number)) << "entry " << number;
    {
        QSqlQuery q(restored->database());
        ASSERT_TRUE(q.exec("SELECT details FROM t_audit_trail WHERE audit_trail_unique_id = 4") && q.next());
        at::AuditTrailDetailsList details;
        ASSERT_TRUE(korvane::datastructures::jsonToMessage(q.value(0).toString().toStdString(), &details));
        ASSERT_EQ(details.detailskeyvaluelist_size(), 1) << "the name of the user the export does not hold";
        EXPECT_EQ(details.detailskeyvaluelist(0).key(), "Full User Name");
        EXPECT_EQ(details.detailskeyvaluelist(0).value(), "BOB");
    }

    korvane::dblayer::DbAuditTrail restoredTrail(std::make_unique<QSqlDatabase>(restored->database()));
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(idOf(restored->database(), 6));
    at::AuditTrailResponse entry;
    restoredTrail.GetASpecificAuditTrail(id, &entry);
    EXPECT_EQ(entry.audittrail().event(), at::kSystemDataImported);
    EXPECT_EQ(entry.audittrail().user_name(), "ANN");
    std::map<std::string, std::string> details;
    for (const auto& detail : entry.audittrail().detailslist().detailskeyvaluelist())
        details[detail.key()] = detail.value();
    const std::map<std::string, std::string> expectedDetails{
        {"File", "System_Data_20261220_004500.json"}, {"First Approver", "BOB"}, {"Second Approver", "CID"}};
    EXPECT_EQ(details, expectedDetails);
}

INSTANTIATE_TEST_SUITE_P(LiveAndRestored, SystemImportRestore,
                         ::testing::Values(Case{"trailOnManagementOn", true, true, true},
                                           Case{"trailOnManagementOff", true, false, false},
                                           Case{"trailOffManagementOff", false, false, true}));

}  // namespace
