/*
 * Checks how the entities for method settings, measurement results and measurement logs behave in
 * memory and after a trip through the database. The first two tests need no working connection;
 * the others write through the orm functions and read back into a second object that holds only
 * the id, or with plain SQL through scalar(). A version or log record points at its owner, the
 * owner holds a list of them, and either side is loaded on request. The database is created once
 * for the suite, so a read without a filter counts on no other test leaving rows in that table.
 */
#include <gtest/gtest.h>

#include "EntityTables.h"
#include "entities/MeasurementLog.h"
#include "entities/MeasurementResults.h"
#include "entities/MethodSetting.h"
#include "entities/TimeOrder.h"
#include "orm/Dao.h"

namespace orm = korvane::orm;
using korvane::entitytest::EntityDb;

namespace {

// QUuid::fromString gives a null id for text it cannot read, so the literal must stay well formed
// or the comparisons with it below lose their force.
const QUuid kUser = QUuid::fromString(QString("92b29708-4434-4bf8-93cf-384e53858ab2"));

class ResultAndLogEntities : public EntityDb {
protected:
    // GoogleTest calls this once, before the first test of the suite, and not before each test.
    static void SetUpTestSuite() { createDatabase("result_log_entities"); }
};

TEST_F(ResultAndLogEntities, DefaultsCopiesAndMoves) {
    MethodSetting item;
    EXPECT_TRUE(item.getMethodSetting_id().isNull());
    EXPECT_TRUE(item.getcurrent_version_id().isNull());
    EXPECT_EQ(item.getcreated_at_ts(), "");
    EXPECT_FALSE(item.getpredefined());
    EXPECT_TRUE(item.getrelationship_with_version().empty());
    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(MethodSetting(id).getMethodSetting_id(), id);
    MethodSetting_version version;
    EXPECT_EQ(version.getversion(), "");
    EXPECT_FALSE(version.getactive());
    // The link to the owner is a shared pointer to the owner object and not an id, so unset means
    // an empty pointer.
    EXPECT_FALSE(version.getMethodSetting_id());

    // Copies share their related objects; replacing a container stays local.
    auto shared = std::make_shared<MethodSetting_version>(QUuid::createUuid());
    item.setrelationship_with_version({shared});
    MethodSetting copy(item);
    copy.relationship_with_version().front()->setversion("9");
    EXPECT_EQ(item.getrelationship_with_version().front()->getversion(), "9");
    copy.setrelationship_with_version({});
    EXPECT_EQ(item.getrelationship_with_version().size(), 1u);
    copy = copy;  // self-assignment keeps the object
    EXPECT_TRUE(copy.getrelationship_with_version().empty());

    // A moved-from object can be assigned to again.
    MethodSetting moved(std::move(copy));
    copy = item;
    EXPECT_EQ(copy.getrelationship_with_version().size(), 1u);

    MeasurementResults results;
    // This entity keeps the current version id as text, where MethodSetting keeps a QUuid, so
    // unset is an empty string and not a null id.
    EXPECT_EQ(results.getcurrent_version_id(), "");
    MeasurementLogSession session;
    EXPECT_TRUE(session.getmethod_setting_id().isNull());
    EXPECT_EQ(session.getstatus(), "");
    EXPECT_EQ(session.getlist_of_MeasurementLogRecord().count(), 0);
}

TEST_F(ResultAndLogEntities, LazyAccessorsWithoutLoadingTouchNothing) {
    MeasurementResults results(QUuid::createUuid());
    // The error already holds something, so the check after the call shows that the accessor
    // resets it even when it loads nothing.
    QSqlError error("", "stale", QSqlError::UnknownError);
    // False as the first argument asks for the held list only, which is why a null connection is
    // acceptable here.
    EXPECT_TRUE(results.getrelationship_with_version(false, QString(), nullptr, &error).empty());
    EXPECT_FALSE(error.isValid());
    // A failed load (no such table on this connection's search path) keeps the held list.
    MeasurementLogSession session(QUuid::createUuid());
    auto record = std::make_shared<MeasurementLogRecord>(QUuid::createUuid());
    // The list is keyed by the record's id, so the key passed must be the id of the object passed
    // with it.
    session.list_of_MeasurementLogRecord().insert(record->getMeasurementLogRecord_id(), record);
    // A default-constructed QSqlDatabase has no usable driver, so the load below fails whatever
    // query it tries.
    QSqlDatabase closed;
    session.list_of_MeasurementLogRecord(true, QString(), &closed, &error);
    EXPECT_TRUE(error.isValid());
    EXPECT_EQ(session.getlist_of_MeasurementLogRecord().count(), 1);
}

TEST_F(ResultAndLogEntities, MethodSettingRoundTripsEveryColumnWithBracedIds) {
    auto item = std::make_shared<MethodSetting>(QUuid::createUuid());
    item->setcurrent_version_id(QUuid::createUuid());
    item->setcreated_by_user_uuid(kUser);
    item->setcreated_at_ts("2023-12-15T12:09:37+0000");
    item->setmethod_name("Method A");
    item->setpredefined(true);
    // The version takes the id the owner already names as its current one, so the two rows agree
    // as soon as they are written.
    MethodSetting_version version(item->getcurrent_version_id());
    version.setversion("1");
    version.setedited_by_user_uuid(kUser);
    version.setedited_at_ts("2023-12-15T12:10:00+0000");
    version.setmethod_setting_data("{\"a\":1}");
    version.setactive(true);
    version.setMethodSetting_id(item);
    // Naming the relation writes the owner along with the version; the test never inserts the
    // owner by itself.
    ASSERT_FALSE(orm::insert_with_relation(QStringList{"MethodSetting_id"}, version, &db).isValid());

    const QString itemId = item->getMethodSetting_id().toString();
    // Joining the columns in SQL checks the stored text itself. QUuid::toString keeps the braces,
    // so the ids must be stored with them. A single NULL column would make the whole concatenation
    // NULL and fail the comparison.
    EXPECT_EQ(scalar("SELECT MethodSetting_id || '|' || current_version_id || '|' || created_by_user_uuid || '|' || "
                     "method_name || '|' || predefined FROM t_MethodSetting WHERE MethodSetting_id = '" + itemId + "'"),
              itemId + "|" + item->getcurrent_version_id().toString() + "|" + kUser.toString() + "|Method A|true");
    EXPECT_EQ(scalar("SELECT MethodSetting_id FROM t_MethodSetting_version"), itemId);

    // Only the id is set, so the values compared below can come from nowhere but the database.
    MethodSetting loaded(item->getMethodSetting_id());
    ASSERT_FALSE(orm::fetch_by_id_with_relation(QStringList{"relationship_with_version"}, loaded, &db).isValid());
    EXPECT_EQ(loaded.getcreated_at_ts(), "2023-12-15T12:09:37+0000");
    EXPECT_EQ(loaded.getcreated_by_user_uuid(), kUser);
    EXPECT_TRUE(loaded.getpredefined());
    ASSERT_EQ(loaded.getrelationship_with_version().size(), 1u);
    const auto& v = *loaded.getrelationship_with_version().front();
    EXPECT_EQ(v.getversion(), "1");
    EXPECT_EQ(v.getedited_at_ts(), "2023-12-15T12:10:00+0000");
    EXPECT_EQ(v.getmethod_setting_data(), "{\"a\":1}");
    EXPECT_TRUE(v.getactive());

    // The link loads the other way.
    MethodSetting_version back(version.getMethodSetting_version_id());
    QSqlError error;
    auto owner = back.getMethodSetting_id(true, QString(), &db, &error);
    EXPECT_FALSE(error.isValid());
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->getmethod_name(), "Method A");
}

TEST_F(ResultAndLogEntities, MeasurementResultsVersionsJoinOnTheCurrentVersionText) {
    auto item = std::make_shared<MeasurementResults>(QUuid::createUuid());
    item->setcreated_by_user_uuid(kUser);
    item->setcreated_at_ts("2024-01-01T10:00:00+0100");
    for (int n = 1; n <= 3; ++n) {
        MeasurementResults_version version(QUuid::createUuid());
        version.setversion(std::to_string(n));
        version.setedited_by_user_uuid(kUser);
        version.setedited_at_ts("2024-01-01T10:00:0" + std::to_string(n) + "+0100");
        version.setresults_value("{\"payload_version\":\"1\"}");
        version.setusername("anna");
        version.setmethod_name("pH");
        version.setsample_id("S" + std::to_string(n));
        // This is set before the save, so the owner row is written with the id of the version
        // saved beside it. After the third pass it names version 3 with sample S3.
        item->setcurrent_version_id(version.getMeasurementResults_version_id().toString().toStdString());
        version.setMeasurementResults_id(item);
        // The owner is written again on each pass, so this has to be a save: a plain insert would
        // meet the owner's existing primary key on the second pass.
        ASSERT_FALSE(orm::save_with_relation(QStringList{"MeasurementResults_id"}, version, &db).isValid());
    }
    MeasurementResults loaded(item->getMeasurementResults_id());
    ASSERT_FALSE(loaded.relationship_with_version(true, QString(), &db).empty());
    ASSERT_EQ(loaded.getrelationship_with_version().size(), 3u);
    std::string current;
    // No order of the loaded versions is assumed. The current one is found by comparing ids as
    // braced text, the form the owner holds.
    for (const auto& v : loaded.getrelationship_with_version()) {
        EXPECT_EQ(v->getusername(), "anna");
        if (v->getMeasurementResults_version_id().toString().toStdString() == item->getcurrent_version_id()) {
            current = v->getversion();
            EXPECT_EQ(v->getsample_id(), "S3");
        }
    }
    EXPECT_EQ(current, "3");
    // The database makes the same match by text equality, which finds a row only if both columns
    // spell the id alike, braces included.
    EXPECT_EQ(scalar("SELECT v.version FROM t_MeasurementResults i JOIN t_MeasurementResults_version v "
                     "ON v.MeasurementResults_version_id = i.current_version_id"),
              "3");
}

TEST_F(ResultAndLogEntities, LogRecordsBelongToAnExistingSession) {
    MeasurementLogSession session(QUuid::createUuid());
    session.setmethod_setting_id(QUuid::createUuid());
    session.setcreated_at_ts("2024-02-01T08:00:00+0000");
    session.setcreated_by_user_uuid(kUser);
    session.setsession_data("{\"startedAtTs\":\"x\"}");
    session.setstatus("RUNNING");
    ASSERT_FALSE(orm::insert(session, &db).isValid());

    // A session without records loads as an empty list with no error, so callers can tell it from
    // a failed load.
    MeasurementLogSession empty(session.getMeasurementLogSession_id());
    QSqlError error;
    EXPECT_EQ(empty.list_of_MeasurementLogRecord(true, QString(), &db, &error).count(), 0);
    EXPECT_FALSE(error.isValid());

    for (int n = 0; n < 2; ++n) {
        MeasurementLogRecord record(QUuid::createUuid());
        record.setedited_at_ts("2024-02-01T08:00:0" + std::to_string(n) + "+0000");
        record.setrecord_data("{\"values\":[]}");
        // The owner here is a stub that carries only the id, enough to fill the foreign key. The
        // plain insert must not write the stub itself: the status RUNNING checked below would then
        // be lost.
        record.setMeasurementLogSession_id(std::make_shared<MeasurementLogSession>(session.getMeasurementLogSession_id()));
        ASSERT_FALSE(orm::insert(record, &db).isValid());
    }
    MeasurementLogSession loaded(session.getMeasurementLogSession_id());
    ASSERT_FALSE(orm::fetch_by_id_with_relation(QStringList{"list_of_MeasurementLogRecord"}, loaded, &db).isValid());
    EXPECT_EQ(loaded.getstatus(), "RUNNING");
    EXPECT_EQ(loaded.getmethod_setting_id(), session.getmethod_setting_id());
    EXPECT_EQ(loaded.getsession_data(), "{\"startedAtTs\":\"x\"}");
    ASSERT_EQ(loaded.getlist_of_MeasurementLogRecord().count(), 2);
    // Both records carry the same data, so this holds whichever of them comes first.
    EXPECT_EQ(loaded.getlist_of_MeasurementLogRecord().getByIndex(0)->getrecord_data(), "{\"values\":[]}");

    // Orphans are refused, and a session with records cannot be removed.
    MeasurementLogRecord orphan(QUuid::createUuid());
    orphan.setMeasurementLogSession_id(std::make_shared<MeasurementLogSession>(QUuid::createUuid()));
    EXPECT_TRUE(orm::insert(orphan, &db).isValid());
    // The two records stored above still refer to this session, so the delete has to report an
    // error and not take them along.
    EXPECT_TRUE(orm::delete_by_id(session, &db).isValid());
    MeasurementResults_version orphanVersion(QUuid::createUuid());
    orphanVersion.setMeasurementResults_id(std::make_shared<MeasurementResults>(QUuid::createUuid()));
    EXPECT_TRUE(orm::insert(orphanVersion, &db).isValid());
}

TEST_F(ResultAndLogEntities, TimeOrderComparesInstantsNotText) {
    // As text "09:30+0000" sorts before "10:00+0200", yet 10:00+0200 is 08:00 UTC.
    const std::pair<const char*, const char*> sessions[] = {
        {"{00000000-0000-4000-8000-0000000000a1}", "2024-03-01T09:30:00+0000"},
        {"{00000000-0000-4000-8000-0000000000a2}", "2024-03-01T10:00:00+0200"},
        {"{00000000-0000-4000-8000-0000000000a3}", "2024-03-01T09:45:00+0000"},
        {"{00000000-0000-4000-8000-0000000000a4}", "2024-03-01T11:45:00+0200"},  // the instant of a3
    };
    for (const auto& s : sessions) {
        MeasurementLogSession session(QUuid::fromString(QString(s.first)));
        session.setcreated_at_ts(s.second);
        ASSERT_FALSE(orm::insert(session, &db).isValid());
    }
    std::vector<std::shared_ptr<MeasurementLogSession>> newestFirst;
    // The LIKE pattern keeps the session of 1 February, stored by another test, out of the result.
    orm::SqlQuery query("WHERE t_MeasurementLogSession.created_at_ts LIKE '2024-03-01%' " +
                        korvane::entities::orderByInstant("t_MeasurementLogSession.created_at_ts", true,
                                                          "t_MeasurementLogSession.MeasurementLogSession_id"));
    ASSERT_FALSE(orm::fetch_by_query(query, newestFirst, &db).isValid());
    // In UTC the four are a1 09:30, a2 08:00, a3 09:45 and a4 09:45. Newest first gives a4, a3,
    // a1, a2, with the higher id first in the tie. Sorted as text, a2 would come second and not
    // last.
    ASSERT_EQ(newestFirst.size(), 4u);
    EXPECT_EQ(newestFirst[0]->getcreated_at_ts(), "2024-03-01T11:45:00+0200");  // a tie goes by the id
    EXPECT_EQ(newestFirst[1]->getcreated_at_ts(), "2024-03-01T09:45:00+0000");
    EXPECT_EQ(newestFirst[2]->getcreated_at_ts(), "2024-03-01T09:30:00+0000");
    EXPECT_EQ(newestFirst[3]->getcreated_at_ts(), "2024-03-01T10:00:00+0200");
}

}  // namespace
