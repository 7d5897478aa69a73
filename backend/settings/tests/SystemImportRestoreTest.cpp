// The system import's restore rule over a live and a restored database on the real server: a
// restored database with the trail on and user management off is refused whatever the live trail
// is; with the live trail on, one with user management off is refused untouched, and one with it
// on takes the entries of both trails, each once and numbered from 1, with their users where it
// holds them, and the import's entry after them; with the live trail off a restored database
// whose trail is on holds the same, and any other goes live as restored.
#include "PgTestDatabase.h"
#include "datastructures/ProtoJson.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dblayer/CalibrationResultConverters.h"
#include "dblayer/DbAuditTrail.h"
#include "dbschema/InitialSettingsRows.h"
#include "dbschema/Schema_0_0_1.h"
#include "settings/SystemImportRestore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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

// An entry as an export or the live instrument would hold it, at a time of its own.
void insertEntry(QSqlDatabase db, const std::string& id, int number, const char* at, const char* item,
                 const std::string& user = {}, const std::string& version = {}) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, "
                          "details, relationship_with_user, relationship_with_user_version) "
                          "VALUES (?, ?, ?, ?, 'Login', '{}', ?, ?)"));
    const auto orNull = [](const std::string& text) {
        return text.empty() ? QVariant(QVariant::String) : QVariant(QString::fromStdString(text));
    };
    for (const QVariant& value : {QVariant(QString::fromStdString(id)), QVariant(number), QVariant(at),
                                  QVariant(item), orNull(user), orNull(version)})
        q.addBindValue(value);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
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
    bool restoredTrailOn;
    bool restoredManagementOn;
    const char* refusal;  // nullptr: goes live
};
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

at::AuditTrail entryNumbered(QSqlDatabase db, int number);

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
    setSettings(restored->database(), c.restoredTrailOn, c.restoredManagementOn);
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
    EXPECT_EQ(goesLive, c.refusal == nullptr);
    {
        // A restore the rule let through that fails later leaves the live database live: its trail,
        // while on, records the import as refused, once; after a refusal there is nothing to record.
        const std::size_t liveEntries = trailOf(live->database()).size();
        for (int told = 0; told < 2; ++told) {
            korvane::applicationsettings::SystemImportRestore::failureOf(rule)(connection(*live, "failed_live"));
            QSqlDatabase::removeDatabase("failed_live");
        }
        const bool recorded = goesLive && c.liveTrailOn;
        ASSERT_EQ(trailOf(live->database()).size(), liveEntries + (recorded ? 1 : 0));
        if (recorded) {
            const at::AuditTrail failed = entryNumbered(live->database(), static_cast<int>(liveEntries) + 1);
            EXPECT_EQ(failed.product_event(), "System Import Refused");
            EXPECT_EQ(failed.user_name(), "ANN");
            std::map<std::string, std::string> details;
            for (const auto& detail : failed.detailslist().detailskeyvaluelist()) details[detail.key()] = detail.value();
            EXPECT_EQ(details["Reason"], korvane::applicationsettings::RESTORE_NOT_LIVE_TEXT);
        }
    }

    korvane::dblayer::ApplicationSettingsManagement store(std::make_unique<QSqlDatabase>(restored->database()));
    Settings::AuditTrailSettingsResponse trail;
    store.GetAuditTrailSettings(&trail);
    if (c.refusal && c.liveTrailOn) {
        // The live database stays live, its trail holding the refusal after its own entries.
        const auto liveTrail = trailOf(live->database());
        ASSERT_EQ(liveTrail.size(), 6u);
        EXPECT_EQ(liveTrail.at(6), "Data Import/Export|" + ANN);
        const at::AuditTrail refusal = entryNumbered(live->database(), 6);
        EXPECT_EQ(refusal.product_event(), "System Import Refused");
        EXPECT_EQ(refusal.event(), at::kSystemDataImported);
        EXPECT_EQ(refusal.user_name(), "ANN");
        std::map<std::string, std::string> details;
        for (const auto& detail : refusal.detailslist().detailskeyvaluelist()) details[detail.key()] = detail.value();
        EXPECT_EQ(details, (std::map<std::string, std::string>{{"File", "System_Data_20261220_004500.json"},
                                                               {"First Approver", "BOB (bob)"},
                                                               {"Second Approver", "CID (cid)"},
                                                               {"Reason", c.refusal}}));
    }
    if (c.refusal || (!c.liveTrailOn && !c.restoredTrailOn)) {
        EXPECT_EQ(trailOf(restored->database()), restoredBefore) << "as restored";
        EXPECT_EQ(trail.audittrailsettings().audit_trail_activated(), c.restoredTrailOn);
        EXPECT_EQ(rule->refusal(), c.refusal ? c.refusal : "");
        return;
    }
    EXPECT_TRUE(trail.audittrailsettings().audit_trail_activated());
    EXPECT_EQ(rule->refusal(), "");
    // The restored trail's own entries, logged after the live ones, follow them; the import's
    // entry comes last, also where the restored trail alone was on.
    const std::map<int, std::string> expected{{1, "l1|" + ANN}, {2, "l2|" + ANN}, {3, "l3|" + ANN},
                                              {4, "l4|-"},      {5, "l5|" + ANN}, {6, "r1|" + ANN},
                                              {7, "r2|" + ANN}, {8, "Data Import/Export|" + ANN}};
    EXPECT_EQ(trailOf(restored->database()), expected);
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(idOf(restored->database(), number), idOf(live->database(), number)) << "entry " << number;
    {
        QSqlQuery q(restored->database());
        ASSERT_TRUE(q.exec("SELECT details FROM t_audit_trail WHERE audit_trail_unique_id = 4") && q.next());
        at::AuditTrailDetailsList details;
        ASSERT_TRUE(korvane::datastructures::jsonToMessage(q.value(0).toString().toStdString(), &details));
        ASSERT_EQ(details.detailskeyvaluelist_size(), 1) << "the user the export does not hold";
        EXPECT_EQ(details.detailskeyvaluelist(0).key(), "Recorded User");
        EXPECT_EQ(details.detailskeyvaluelist(0).value(), "BOB (bob)");
    }

    korvane::dblayer::DbAuditTrail restoredTrail(std::make_unique<QSqlDatabase>(restored->database()));
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(idOf(restored->database(), 8));
    at::AuditTrailResponse entry;
    restoredTrail.GetASpecificAuditTrail(id, &entry);
    EXPECT_EQ(entry.audittrail().event(), at::kSystemDataImported);
    EXPECT_EQ(entry.audittrail().user_name(), "ANN");
    // Stored last first, as the trail's readers show details: the file, then the approvers in order.
    std::vector<std::pair<std::string, std::string>> details;
    for (const auto& detail : entry.audittrail().detailslist().detailskeyvaluelist())
        details.emplace_back(detail.key(), detail.value());
    const std::vector<std::pair<std::string, std::string>> expectedDetails{
        {"Second Approver", "CID (cid) (not in database)"},
        {"First Approver", "BOB (bob) (not in database)"},
        {"File", "System_Data_20261220_004500.json"}};
    EXPECT_EQ(details, expectedDetails);
}

INSTANTIATE_TEST_SUITE_P(LiveAndRestored, SystemImportRestore,
                         ::testing::Values(
                             Case{"trailOnManagementOn", true, false, true, nullptr},
                             Case{"trailOnManagementOff", true, false, false,
                                  korvane::applicationsettings::USER_MANAGEMENT_OFF_REFUSAL_TEXT},
                             Case{"trailOnRestoredTrailOnManagementOff", true, true, false,
                                  korvane::applicationsettings::USER_MANAGEMENT_OFF_REFUSAL_TEXT},
                             Case{"trailOffManagementOff", false, false, false, nullptr},
                             Case{"trailOffRestoredTrailOnManagementOn", false, true, true, nullptr},
                             Case{"trailOffRestoredTrailOnManagementOff", false, true, false,
                                  korvane::applicationsettings::TRAIL_ON_USER_MANAGEMENT_OFF_REFUSAL_TEXT}));


// Both databases with the trail and user management on, as an instrument in use holds them.
struct Pair {
    std::unique_ptr<PgTestDatabase> live = schemaDatabase("import_live");
    std::unique_ptr<PgTestDatabase> restored = schemaDatabase("import_restored");
    Pair() {
        setSettings(live->database(), true, true);
        setSettings(restored->database(), true, true);
    }
    // The rule as the master service applies it, for an import by `importer`.
    bool apply(const std::string& importer = ANN, const std::string& refusal = "") {
        auto rule = std::make_shared<korvane::applicationsettings::SystemImportRestore>();
        proto::korvane::ds::datatransfer::DataImportRequest request;
        request.set_datatype(proto::korvane::ds::common::kSystem);
        request.set_datalocation("/media/usb/Orvel/Exports/System_Data_20261220_004500.json");
        request.set_useruuid(importer);
        rule->expect(request);
        const auto connection = [](const PgTestDatabase& pg, const QString& name) {
            auto db = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(pg.database(), name));
            EXPECT_TRUE(db->open());
            return db;
        };
        const bool goesLive = rule->apply(connection(*live, "rule_live"), connection(*restored, "rule_restored"));
        QSqlDatabase::removeDatabase("rule_live");
        QSqlDatabase::removeDatabase("rule_restored");
        EXPECT_EQ(rule->refusal(), refusal);
        notice = rule->notice();
        return goesLive;
    }
    std::string notice;  // the last apply's
};

// With the live trail off (after a factory reset), a restored database whose settings cannot be
// read counts as one with the trail on and user management off.
TEST(SystemImportRestoreSettings, UnreadableRestoredSettingsAreRefusedWithTheLiveTrailOff) {
    Pair db;
    setSettings(db.live->database(), false, false);
    EXPECT_EQ(exec(db.restored->database(),
                   "DELETE FROM t_ApplicationSettings_version; DELETE FROM t_ApplicationSettings"),
              "");
    EXPECT_FALSE(db.apply(ANN, korvane::applicationsettings::SETTINGS_UNREADABLE_REFUSAL_TEXT));
}

// A later version of a user (an edit of the user, or of a role of the user's, which keeps its name).
void addVersion(QSqlDatabase db, const std::string& user, const std::string& version, const char* name) {
    EXPECT_EQ(exec(db, QString("INSERT INTO t_user_version (User_version_id, version, fullname, User_id, is_active) "
                               "VALUES ('%1', '2', '%2', '%3', true)")
                           .arg(version.c_str(), QString(name).toUpper(), user.c_str())),
              "");
    EXPECT_EQ(exec(db, QString("UPDATE t_user SET current_version_id = '%1' WHERE User_id = '%2'")
                           .arg(version.c_str(), user.c_str())),
              "");
}

at::AuditTrail entryNumbered(QSqlDatabase db, int number) {
    korvane::dblayer::DbAuditTrail trail(std::make_unique<QSqlDatabase>(db));
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(idOf(db, number));
    at::AuditTrailResponse reply;
    trail.GetASpecificAuditTrail(id, &reply);
    EXPECT_TRUE(reply.status().successfull()) << "entry " << number;
    return reply.audittrail();
}

std::vector<std::string> detailKeys(const at::AuditTrail& entry) {
    std::vector<std::string> keys;
    for (const auto& detail : entry.detailslist().detailskeyvaluelist()) keys.push_back(detail.key());
    return keys;
}

const std::string ANN_EDITED = "{aaaaaaaa-0000-4000-a000-0000000000e1}";

std::string entryId(int n) { return QString("{00000000-0000-4000-a000-%1}").arg(n, 12, 10, QChar('0')).toStdString(); }

// A restored trail holding an entry whose time names no instant (no ranged list would show it) is
// refused with its reason whatever the live trail is, and the live trail records the refusal
// while it is on; one whose times all read goes live.
TEST(SystemImportRestoreSettings, ARestoredTrailWithATimeThatNamesNoInstantIsRefused) {
    const std::string fraction(150, '0');
    const std::string times[] = {"2026-01-04T01:00:01." + fraction, "2026-01-04T01:00:01.1234567Z",
                                 "2026-01-04T01:00:02+24:00",       "2026-02-30T01:00:04Z",
                                 "",                                "yesterday",
                                 "9999-12-31T23:59:59-12:00",       "0001-01-01T00:00:00+14:00"};
    for (const bool liveTrailOn : {true, false}) {
        for (const std::string& time : times) {
            Pair db;
            setSettings(db.live->database(), liveTrailOn, true);
            insertEntry(db.restored->database(), entryId(1), 1, "2026-01-04T01:00:00.123456Z", "sound");
            insertEntry(db.restored->database(), entryId(2), 2, time.c_str(), "unreadable");
            EXPECT_FALSE(db.apply(ANN, korvane::applicationsettings::TRAIL_TIMES_UNREADABLE_REFUSAL_TEXT))
                << time.substr(0, 40);
            EXPECT_EQ(trailOf(db.restored->database()).size(), 2u) << "untouched";
            EXPECT_EQ(trailOf(db.live->database()).size(), liveTrailOn ? 1u : 0u) << time.substr(0, 40);
        }
    }
    Pair db;
    insertEntry(db.restored->database(), entryId(1), 1, "2026-01-04T01:00:00.123456Z", "sound");
    insertEntry(db.restored->database(), entryId(2), 2, "9999-12-31T23:59:59+14:00", "last year shown");
    insertEntry(db.restored->database(), entryId(3), 3, "0001-01-01T00:00:00-12:00", "first year shown");
    EXPECT_TRUE(db.apply(ANN));
}

// A result made or edited at a time no list shows is refused with its reason like a trail entry.
TEST(SystemImportRestoreSettings, ARestoredResultAtATimeNoListShowsIsRefused) {
    const char* const columns[][2] = {{"t_MeasurementResults", "created_at_ts"},
                                      {"t_MeasurementResults_version", "edited_at_ts"}};
    for (const auto& column : columns) {
        for (const char* time : {"9999-12-31T23:59:59-12:00", "2026-02-30T01:00:04Z", ""}) {
            Pair db;
            const char* const sound = "2026-01-04T01:00:00Z";
            const auto at = [&](const char* c) { return QString::fromLatin1(c == column[1] ? time : sound); };
            EXPECT_EQ(exec(db.restored->database(),
                           QString("INSERT INTO t_MeasurementResults (MeasurementResults_id, created_at_ts) "
                                   "VALUES ('r1', '%1'); INSERT INTO t_MeasurementResults_version "
                                   "(MeasurementResults_version_id, edited_at_ts, MeasurementResults_id) "
                                   "VALUES ('v1', '%2', 'r1')")
                               .arg(at("created_at_ts"), at("edited_at_ts"))),
                      "");
            EXPECT_FALSE(db.apply(ANN, korvane::applicationsettings::RESULT_TIMES_UNREADABLE_REFUSAL_TEXT))
                << column[0] << " " << time;
            EXPECT_EQ(trailOf(db.live->database()).size(), 1u) << "the refusal";
            EXPECT_EQ(trailOf(db.restored->database()).size(), 0u) << "untouched";
        }
    }
}

// An exported entry whose id the live trail holds with another content is left out for the live
// one, and both the import's answer and its own trail entry name it; one of the same content is
// simply the same entry.
TEST(SystemImportRestoreTrailIds, AnExportedEntryTheLiveOneOfItsIdStandsForIsNamed) {
    Pair db;
    insertEntry(db.live->database(), entryId(1), 1, "2026-01-04T01:00:00Z", "First A");
    insertEntry(db.live->database(), entryId(2), 2, "2026-01-04T01:00:01Z", "Shared");
    insertEntry(db.restored->database(), entryId(1), 1, "2026-01-04T01:00:00Z", "Second A");
    insertEntry(db.restored->database(), entryId(2), 2, "2026-01-04T01:00:01Z", "Shared");
    ASSERT_TRUE(db.apply(ANN));
    const std::string named = "1: " + entryId(1);
    EXPECT_EQ(db.notice, korvane::applicationsettings::LEFT_OUT_NOTICE_TEXT + ("1 (" + entryId(1) + ")"));
    const auto trail = trailOf(db.restored->database());
    ASSERT_EQ(trail.size(), 3u);
    EXPECT_EQ(trail.at(1), "First A|-");
    const at::AuditTrail import = entryNumbered(db.restored->database(), 3);
    std::map<std::string, std::string> details;
    for (const auto& detail : import.detailslist().detailskeyvaluelist()) details[detail.key()] = detail.value();
    EXPECT_EQ(details["Exported Entries Left Out"], named);

    Pair same;
    insertEntry(same.live->database(), entryId(2), 1, "2026-01-04T01:00:01Z", "Shared");
    insertEntry(same.restored->database(), entryId(2), 1, "2026-01-04T01:00:01Z", "Shared");
    ASSERT_TRUE(same.apply(ANN));
    EXPECT_EQ(same.notice, "");
    EXPECT_EQ(detailKeys(entryNumbered(same.restored->database(), 2)), (std::vector<std::string>{"File"}));
}

// A restored calibration result read by the rules a client's new result is held to: one that does
// not read, a number no finite number or a NUL character refuses the import whole with its reason;
// 1e308 and the least denormal are finite numbers and come in.
TEST(SystemImportRestoreSettings, ARestoredCalibrationAClientCouldNotStoreIsRefused) {
    const auto payload = [](const std::string& members) {
        return R"({"payloadType":"ph","payload":{"dSlope":-58.1,"dOffset":2.5,"completedAt":"2026-01-04T01:00:00+0000",)" +
               members + R"("buffersetName":"Set 1"}})";
    };
    const struct {
        std::string json;
        const char* refusal;  // the reason after the result's name; nullptr: goes live
    } cases[] = {
        {payload(R"("dSlope":"NaN",)"), "The result's payload.dSlope is no finite number."},
        {payload(R"("dOffset":"-Infinity",)"), "The result's payload.dOffset is no finite number."},
        {payload(R"("dSlope":"Infinity",)"), "The result's payload.dSlope is no finite number."},
        {R"({"payloadType":"ph","payload":{"dSlope":-58.1,"buffersetName":"Set\u00001"}})",
         "The result's payload.buffersetName holds a NUL character."},
        {R"({"payload":{"dSlope":NaN}})", "The result does not read: "},
        {payload(R"("dSlope":1e308,"dOffset":5e-324,)"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Pair db;
        QSqlQuery q(db.restored->database());
        ASSERT_TRUE(q.prepare("INSERT INTO t_CalibrationResults (id, created_at_ts, type) VALUES "
                              "('c1', '2026-01-04T01:00:00Z', ?)"));
        q.addBindValue(QString::fromStdString(korvane::dblayer::ConvertCalibrationTypeToString(
            proto::korvane::ds::calibration::kPh)));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.prepare("INSERT INTO t_CalibrationResults_version (id, edited_at_ts, results_value, Item_id) "
                              "VALUES ('c1v1', '2026-01-04T01:00:00Z', ?, 'c1')"));
        q.addBindValue(QString::fromStdString(c.json));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        if (!c.refusal) {
            EXPECT_TRUE(db.apply(ANN));
            continue;
        }
        auto rule = std::make_shared<korvane::applicationsettings::SystemImportRestore>();
        auto live = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db.live->database(), "cal_live"));
        auto restored =
            std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db.restored->database(), "cal_restored"));
        ASSERT_TRUE(live->open() && restored->open());
        EXPECT_FALSE(rule->apply(std::move(live), std::move(restored)));
        QSqlDatabase::removeDatabase("cal_live");
        QSqlDatabase::removeDatabase("cal_restored");
        const std::string prefix = "The calibration result c1v1 of the export cannot be imported: ";
        EXPECT_EQ(rule->refusal().rfind(prefix + c.refusal, 0), 0u) << rule->refusal();
        EXPECT_EQ(trailOf(db.restored->database()).size(), 0u) << "untouched";
    }
}

// A restored database whose tables lack a key of the schema, whether or not their rows share an
// id or a number, is refused whole with its reason, and neither database changes but for the
// live trail's refusal; one holding every key goes live with them.
TEST(SystemImportRestoreSettings, ARestoredDatabaseWithoutTheSchemasKeysIsRefused) {
    struct KeysCase {
        const char* drop;
        bool sharedRows;
        const char* refusal;
    };
    const KeysCase cases[] = {
        {"ALTER TABLE t_audit_trail DROP CONSTRAINT t_audit_trail_pkey; "
         "ALTER TABLE t_audit_trail DROP CONSTRAINT t_audit_trail_audit_trail_unique_id_key",
         true, "The export's table t_audit_trail holds rows that share or lack audit_trail_id, so it cannot be imported."},
        {"ALTER TABLE t_audit_trail DROP CONSTRAINT t_audit_trail_audit_trail_unique_id_key", false,
         "The export's table t_audit_trail lacks its key on audit_trail_unique_id, so it cannot be imported."},
        {"ALTER TABLE t_audit_trail DROP CONSTRAINT fk_t_audit_trail_relationship_with_user", false,
         "The export's table t_audit_trail lacks its key on relationship_with_user, so it cannot be imported."},
        {"ALTER TABLE t_audit_trail DROP CONSTRAINT t_audit_trail_pkey; "
         "ALTER TABLE t_audit_trail ALTER COLUMN audit_trail_id DROP NOT NULL",
         false, "The export's table t_audit_trail lacks its key on audit_trail_id, so it cannot be imported."},
        {"ALTER TABLE t_MeasurementResults DROP CONSTRAINT t_measurementresults_pkey CASCADE", false,
         "The export's table t_measurementresults lacks its key on measurementresults_id, so it cannot be "
         "imported."},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.drop);
        Pair db;
        insertEntry(db.restored->database(), entryId(1), 1, "2026-01-04T01:00:00Z", "First A");
        ASSERT_EQ(exec(db.restored->database(), c.drop), "");
        if (c.sharedRows) {
            insertEntry(db.restored->database(), entryId(1), 1, "2026-01-04T01:00:01Z", "Second A");
        }
        const auto restoredBefore = trailOf(db.restored->database());
        EXPECT_FALSE(db.apply(ANN, c.refusal));
        EXPECT_EQ(trailOf(db.restored->database()), restoredBefore) << "untouched";
        const auto liveTrail = trailOf(db.live->database());
        ASSERT_EQ(liveTrail.size(), 1u);
        EXPECT_EQ(entryNumbered(db.live->database(), 1).product_event(), "System Import Refused");
    }
    Pair db;
    insertEntry(db.restored->database(), entryId(1), 1, "2026-01-04T01:00:00Z", "First A");
    ASSERT_TRUE(db.apply(ANN));
    EXPECT_NE(exec(db.restored->database(), QString("INSERT INTO t_audit_trail (Audit_trail_id, "
                                                    "audit_trail_unique_id) VALUES ('%1', 99)")
                                                .arg(entryId(1).c_str())),
              "")
        << "the key holds after the import";
}

// Ann's role was changed after the export, which gave her a version the export lacks; Bob came
// after the export. Ann's entries stay hers; Bob's name the trail's readers show as their user
// from what the details of his recorded.
TEST(SystemImportRestoreUsers, EntriesOfUsersTheExportHoldsStayTheirsWhateverTheirVersion) {
    {
        Pair db;
        addUser(db.live->database(), ANN, ANN_VERSION, "ann");
        addVersion(db.live->database(), ANN, ANN_EDITED, "ann");
        addUser(db.live->database(), BOB, BOB_VERSION, "bob");
        addUser(db.restored->database(), ANN, ANN_VERSION, "ann");
        const std::string exported = "{eeeeeeee-0000-4000-a000-000000000001}";
        for (QSqlDatabase trail : {db.live->database(), db.restored->database()})
            insertEntry(trail, exported, 1, "2026-12-01T09:00:00+0100", "before the export", ANN, ANN_VERSION);
        insertEntry(db.live->database(), "{eeeeeeee-0000-4000-a000-000000000002}", 2, "2026-12-02T09:00:00+0100",
                    "after the role change", ANN, ANN_EDITED);
        insertEntry(db.live->database(), "{eeeeeeee-0000-4000-a000-000000000003}", 3, "2026-12-03T09:00:00+0100",
                    "by Bob", BOB, BOB_VERSION);
        ASSERT_TRUE(db.apply(ANN));

        const std::map<int, std::string> expected{{1, "before the export|" + ANN}, {2, "after the role change|" + ANN},
                                                  {3, "by Bob|-"}, {4, "Data Import/Export|" + ANN}};
        EXPECT_EQ(trailOf(db.restored->database()), expected);
        for (const int number : {1, 2, 4}) {
            SCOPED_TRACE(number);
            const at::AuditTrail entry = entryNumbered(db.restored->database(), number);
            EXPECT_EQ(entry.user_name(), "ANN");
            EXPECT_EQ(entry.useruuidpair().versionuuid(), ANN_VERSION) << "her version the export holds";
            for (const std::string& key : detailKeys(entry)) EXPECT_NE(key, "Recorded User");
        }
        const at::AuditTrail bobs = entryNumbered(db.restored->database(), 3);
        EXPECT_EQ(bobs.user_name(), "BOB (bob)");
        EXPECT_EQ(bobs.useruuidpair().itemuuid(), "") << "a user the database does not hold";
        EXPECT_EQ(bobs.detailslist().detailskeyvaluelist_size(), 0) << "the recorded user is the entry's user";
    }
    // Bob imports next: the export lacks him, so the import's entry records him.
    Pair next;
    addUser(next.live->database(), BOB, BOB_VERSION, "bob");
    ASSERT_TRUE(next.apply(BOB));
    const at::AuditTrail import = entryNumbered(next.restored->database(), 1);
    EXPECT_EQ(import.user_name(), "BOB (bob)");
    EXPECT_EQ(import.useruuidpair().itemuuid(), "");
    EXPECT_EQ(detailKeys(import), (std::vector<std::string>{"File"}));
}

// An entry an earlier import left without its user, the user's full name in its details, reads
// with that name as its user, but for a user's event, whose details name the user it concerns.
TEST(SystemImportRestoreUsers, EntriesAnEarlierImportLeftWithAFullNameReadWithIt) {
    Pair db;
    const auto insert = [&db](const std::string& id, int number, const char* event) {
        QSqlQuery q(db.restored->database());
        ASSERT_TRUE(q.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, "
                              "details) VALUES (?, ?, '2026-12-01T09:00:00+0100', 'x', ?, ?)"));
        for (const QVariant& value :
             {QVariant(QString::fromStdString(id)), QVariant(number), QVariant(event),
              QVariant("{\"detailsKeyValueList\": [{\"key\": \"Full User Name\", \"value\": \"BOB\"}]}")})
            q.addBindValue(value);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    };
    insert(entryId(1), 1, "Login");
    insert(entryId(2), 2, "User Created");
    EXPECT_EQ(entryNumbered(db.restored->database(), 1).user_name(), "BOB");
    EXPECT_EQ(entryNumbered(db.restored->database(), 2).user_name(), "");
}


struct TrailCase {
    const char* name;
    // Entry numbers with their times, as each trail holds them in order; an entry both hold has
    // one number.
    std::vector<std::pair<int, std::string>> live;
    std::vector<std::pair<int, std::string>> restored;
    std::vector<int> merged;
};
std::ostream& operator<<(std::ostream& out, const TrailCase& c) { return out << c.name; }

class SystemImportRestoreTrails : public ::testing::TestWithParam<TrailCase> {};

TEST_P(SystemImportRestoreTrails, KeepEveryEntryOfBothOnceNumberedInOrder) {
    const TrailCase& c = GetParam();
    Pair db;
    addUser(db.live->database(), ANN, ANN_VERSION, "ann");
    addUser(db.restored->database(), ANN, ANN_VERSION, "ann");
    const auto fill = [](QSqlDatabase trail, const std::vector<std::pair<int, std::string>>& entries) {
        int number = 0;
        for (const auto& [n, at] : entries)
            insertEntry(trail, entryId(n), ++number, at.c_str(), std::to_string(n).c_str(), ANN, ANN_VERSION);
    };
    fill(db.live->database(), c.live);
    fill(db.restored->database(), c.restored);
    ASSERT_TRUE(db.apply());

    std::map<int, std::string> expected;
    int number = 0;
    for (const int n : c.merged) expected[++number] = std::to_string(n) + "|" + ANN;
    expected[++number] = "Data Import/Export|" + ANN;
    EXPECT_EQ(trailOf(db.restored->database()), expected);
    for (size_t i = 0; i < c.merged.size(); ++i)
        EXPECT_EQ(idOf(db.restored->database(), static_cast<int>(i) + 1), entryId(c.merged[i])) << "the entry's own id";
}

// `count` entries from number `first` on, a minute apart from 09:00 of `day`.
std::vector<std::pair<int, std::string>> entriesFrom(int first, int count, const char* day) {
    std::vector<std::pair<int, std::string>> entries;
    for (int i = 0; i < count; ++i)
        entries.emplace_back(first + i, QString("%1T09:%2:00+0100").arg(day).arg(i, 2, 10, QChar('0')).toStdString());
    return entries;
}

std::vector<int> numbers(int first, int last) {
    std::vector<int> list;
    for (int n = first; n <= last; ++n) list.push_back(n);
    return list;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Imports, SystemImportRestoreTrails,
    ::testing::Values(
        // A reset, the trail switched on again (3 entries), then an export made before the reset.
        TrailCase{"exportMadeBeforeAReset", entriesFrom(101, 3, "2027-01-02"), entriesFrom(1, 21, "2026-12-01"),
                  joined(numbers(1, 21), numbers(101, 103))},
        // An export of this instrument: the live trail holds all of its entries.
        TrailCase{"exportOfThisInstrument", entriesFrom(1, 6, "2026-12-01"), entriesFrom(1, 4, "2026-12-01"),
                  numbers(1, 6)},
        // Two entries both hold, then each trail's own, told apart by their instants: 09:30+0100 is
        // after 10:20+0200.
        TrailCase{"interleavedByTheirInstants",
                  {{1, "2026-12-01T09:00:00+0100"},
                   {2, "2026-12-01T09:10:00+0100"},
                   {11, "2026-12-01T09:30:00+0100"},
                   {12, "2026-12-01T09:50:00+0100"}},
                  {{1, "2026-12-01T09:00:00+0100"},
                   {2, "2026-12-01T09:10:00+0100"},
                   {21, "2026-12-01T10:20:00+0200"},
                   {22, "2026-12-01T10:40:00+0200"}},
                  {1, 2, 21, 11, 22, 12}},
        // Entries both hold in crossed order: each comes once, where the live trail has it first.
        TrailCase{"entriesBothHoldCrossed",
                  {{1, "2026-12-01T09:00:00+0100"}, {2, "2026-12-01T09:10:00+0100"}, {11, "2026-12-01T09:30:00+0100"}},
                  {{2, "2026-12-01T09:10:00+0100"}, {21, "2026-12-01T09:20:00+0100"}, {1, "2026-12-01T09:00:00+0100"}},
                  {1, 2, 21, 11}}));

// 100 000 live entries, 60 000 of them in the export: all carried, in one statement per batch.
TEST(SystemImportRestoreLarge, CarriesAHundredThousandEntries) {
    Pair db;
    addUser(db.live->database(), ANN, ANN_VERSION, "ann");
    addUser(db.restored->database(), ANN, ANN_VERSION, "ann");
    const QString entries =
        "INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
        "relationship_with_user, relationship_with_user_version) "
        "SELECT '{' || md5(n::text)::uuid || '}', n, '2026-12-01T09:00:00+0100', 'Login', 'Login', "
        "'{\"detailsKeyValueList\": [{\"key\": \"Old Value\", \"value\": \"' || n || '\"}]}', "
        "CASE WHEN n % 2 = 0 THEN '%1' END, CASE WHEN n % 2 = 0 THEN '%2' END FROM generate_series(1, %3) AS n";
    ASSERT_EQ(exec(db.live->database(), entries.arg(ANN.c_str(), ANN_VERSION.c_str()).arg(100000)), "");
    ASSERT_EQ(exec(db.restored->database(), entries.arg(ANN.c_str(), ANN_VERSION.c_str()).arg(60000)), "");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(db.apply());
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "restore rule over 100000 live and 60000 restored entries: " << took.count() << " ms" << std::endl;
    QSqlQuery q(db.restored->database());
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(DISTINCT Audit_trail_id), MIN(audit_trail_unique_id), "
                       "MAX(audit_trail_unique_id), COUNT(relationship_with_user) FROM t_audit_trail") &&
                q.next());
    EXPECT_EQ(q.value(0).toInt(), 100001);
    EXPECT_EQ(q.value(1).toInt(), 100001);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 100001);
    EXPECT_EQ(q.value(4).toInt(), 50001) << "every second entry and the import are Ann's";
}

// A line of /proc/self/status in KiB, e.g. "VmHWM".
long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

// 50 000 live and 50 000 restored entries, 25 000 of them in both, an entry a second: the merge
// keeps them in order of their instants while the process's memory stays near where it was (the
// trails read whole took over 150 MiB more).
TEST(SystemImportRestoreLarge, MergesFiftyThousandAndFiftyThousandInBoundedMemory) {
    Pair db;
    addUser(db.live->database(), ANN, ANN_VERSION, "ann");
    addUser(db.restored->database(), ANN, ANN_VERSION, "ann");
    const QString entries =
        "INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
        "relationship_with_user, relationship_with_user_version) "
        "SELECT '{' || md5(n::text)::uuid || '}', n - %1, "
        "to_char(timestamp '2026-12-01 09:00:00' + n * interval '1 second', 'YYYY-MM-DD\"T\"HH24:MI:SS+0100'), "
        "n, 'Login', '{\"detailsKeyValueList\": [{\"key\": \"Old Value\", \"value\": \"' || repeat('v', 200) || "
        "'\"}]}', '%2', '%3' FROM generate_series(%1 + 1, %1 + 50000) AS n";
    ASSERT_EQ(exec(db.live->database(), entries.arg(0).arg(ANN.c_str(), ANN_VERSION.c_str())), "");
    ASSERT_EQ(exec(db.restored->database(), entries.arg(25000).arg(ANN.c_str(), ANN_VERSION.c_str())), "");
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";  // the peak starts again from here
    }
    const long before = statusKiB("VmRSS");
    ASSERT_TRUE(db.apply());
    const long grown = statusKiB("VmHWM") - before;
    std::cout << "peak memory growth over 50000 + 50000 entries: " << grown / 1024 << " MiB" << std::endl;
    EXPECT_LT(grown, 24 * 1024);

    QSqlQuery q(db.restored->database());
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(*) FILTER (WHERE item::int <> audit_trail_unique_id) FROM t_audit_trail "
                       "WHERE item <> 'Data Import/Export'") &&
                q.next());
    EXPECT_EQ(q.value(0).toInt(), 75000);
    EXPECT_EQ(q.value(1).toInt(), 0) << "each entry numbered in the order of the instants";
}
}  // namespace
