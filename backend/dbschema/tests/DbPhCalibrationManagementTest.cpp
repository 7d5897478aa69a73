/*
 * Runs the pH calibration layer against a real PostgreSQL database and checks what its writes
 * leave in the tables. The fixture gives the layer a connection of its own, while the inherited
 * one serves raw SQL that prepares awkward rows or reads back the outcome. A stored item points at
 * the version in force, so the tests watch two things together: which version rows exist and which
 * one the item points at. Buffers come first, then sets that refer to buffer versions, then
 * settings that refer to a set version, so a test has to create them in that order.
 */
#include <gtest/gtest.h>

#include "EntityTables.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "dblayer/PhBufferLookups.h"

using korvane::dblayer::DbPhCalibrationManagement;
using korvane::entitytest::EntityDb;
using korvane::entitytest::runSql;
namespace utils = korvane::dblayer::DbPhCalibrationManagementUtils;
using Layer = DbPhCalibrationManagement;

namespace {

// Goes into both the creator and the editor field of the headers built here. It has no braces,
// unlike the ids that text() writes.
const char* const kUser = "92b29708-4434-4bf8-93cf-384e53858ab2";

// QUuid writes 38 characters, lower case and in braces. Tests that need the bare form cut it out
// with substr(1, 36), which drops the brace at either end.
std::string text(const QUuid& id) { return id.toString().toStdString(); }

class PhCalibrationStore : public EntityDb {
protected:
    // Runs once for the suite, not once per test. Tests that look at row counts therefore compare
    // them with a count taken earlier in the same test, not with a fixed total.
    static void SetUpTestSuite() { createDatabase("ph_calibration_store"); }
    void SetUp() override {
        EntityDb::SetUp();
        // A clone copies the connection settings but is not open yet, hence the open() below.
        // Ownership then moves into the layer, so the fixture keeps no handle that could outlive
        // it.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "PhCalibration"));
        ASSERT_TRUE(connection->open());
        store = std::make_unique<Layer>(std::move(connection));
    }
    void TearDown() override {
        // The layer has to go first: Qt expects no open handle to a connection when
        // removeDatabase() is called on its name. The name must be free again because the next
        // SetUp() registers the same one.
        store.reset();
        QSqlDatabase::removeDatabase("PhCalibration");
    }
    // Leaves the item id unset, which suits a create, where the ids are passed as arguments. A
    // test that updates or deletes has to add set_itemuuid() itself.
    static void fillHeader(proto::korvane::ds::common::VersionHeader* header,
                           const std::string& name, const std::string& version) {
        header->set_name(name);
        header->set_version(version);
        header->set_createdbyuseruuid(kUser);
        header->set_editedbyuseruuid(kUser);
    }
    // Builds the smallest buffer the tests need: one point at 25 degrees, with the reference index
    // 0 naming that same point. A second point would need its own add_bufferpoints() call, and the
    // index would still mean the first.
    static Layer::PhBuffer buffer(const std::string& name, double ph, const std::string& version = "1") {
        Layer::PhBuffer b;
        fillHeader(b.mutable_header(), name, version);
        b.set_active(true);
        b.set_refrencebufferpointindex(0);
        auto* point = b.add_bufferpoints();
        point->set_tempincelsius(25);
        point->set_phvalue(ph);
        return b;
    }
    // Creates a buffer; returns its item and version ids.
    std::pair<QUuid, QUuid> createBuffer(const std::string& name, double ph) {
        // The caller picks both ids and the layer stores under them, so a test knows the ids
        // without reading the response.
        const QUuid item = QUuid::createUuid(), version = QUuid::createUuid();
        Layer::CreateUpateResponse response;
        store->CreatePhBuffer(buffer(name, ph), &response, item, version);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one. After a failed create the ids still come back, though nothing
        // may be stored under them.
        EXPECT_TRUE(response.status().successfull()) << response.DebugString();
        return {item, version};
    }
    // Adds the members in the order given, which is the order the set is expected to keep. With no
    // response argument the outcome lands in a local message and is dropped, so a test that cares
    // about success or refusal must pass its own. The ids are returned in either case.
    std::pair<QUuid, QUuid> createSet(const std::string& name, const std::vector<std::pair<QUuid, QUuid>>& members,
                                      Layer::CreateUpateResponse* response = nullptr) {
        Layer::PhBufferset set;
        fillHeader(set.mutable_header(), name, "1");
        set.set_active(true);
        for (const auto& [item, version] : members) {
            auto* pair = set.add_bufferuuids();
            pair->set_itemuuid(text(item));
            pair->set_versionuuid(text(version));
        }
        const QUuid item = QUuid::createUuid(), version = QUuid::createUuid();
        Layer::CreateUpateResponse own;
        store->CreatePhBufferset(set, response ? response : &own, item, version);
        return {item, version};
    }
    // Reads by item id, so the answer is the version in force. The status is not checked here;
    // callers compare the content, and a failed read shows up there as a mismatch.
    Layer::PhBufferResponse readBuffer(const QUuid& item) {
        Layer::UniqueID id;
        id.set_uuid(text(item));
        Layer::PhBufferResponse response;
        store->GetASpecificPhBuffer(id, &response);
        return response;
    }
    // "version active" of every version of the buffer, oldest first, and the one in force.
    QString bufferHistory(const QUuid& item) {
        // After create, update, delete and revival this gives "1:true 2:true 2:false 3:true @3".
        // Rows with the same edit time fall back to the number, compared as an integer so that 10
        // follows 9, and then to active before inactive. The cast makes the query fail on a
        // version text that is not a number, and an item without a version in force turns the
        // whole result into null.
        return scalar("SELECT string_agg(v.version || ':' || v.active::text, ' ' ORDER BY v.edited_at_ts, "
                      "v.version::int, v.active DESC) || ' @' || (SELECT w.version FROM t_PhBuffer_version w JOIN "
                      "t_PhBuffer i ON i.current_version_id = w.PhBuffer_version_id WHERE i.PhBuffer_id = '" +
                      item.toString() + "') FROM t_PhBuffer_version v WHERE v.PhBuffer_id = '" + item.toString() + "'");
    }
    // The number comes back as text, so two counts are compared as strings.
    QString count(const QString& table) { return scalar("SELECT COUNT(*) FROM " + table); }

    std::unique_ptr<Layer> store;
};

// Walks one buffer through its whole life. The steps build on each other: each expected history
// contains the one before it plus one new entry, so they cannot be reordered or run alone.
TEST_F(PhCalibrationStore, BufferCreateUpdateDeleteReviveAsVersions) {
    const auto [item, first] = createBuffer("Lab 4.00", 4.0);
    EXPECT_EQ(bufferHistory(item), "1:true @1");

    struct Step {
        const char* what;
        std::string headerVersion;
        // Picks the call: DeletePhBuffer when true, UpdatePhBuffer when false.
        bool deleting;
        // Sent in the message and also expected from the read after the step.
        bool active;
        const char* history;
        std::string itemId;  // as the header spells it
    };
    // A stale header ("7") or an older one never decides the number: the stored one does.
    const std::vector<Step> steps = {
        {"update from a stale header", "7", false, true, "1:true 2:true @2", text(item).substr(1, 36)},
        {"delete repeats the number", "1", true, false, "1:true 2:true 2:false @2", text(item).substr(1, 36)},
        {"revival", "1", false, true, "1:true 2:true 2:false 3:true @3", item.toString().toUpper().toStdString()},
    };
    // The number follows from the stored row: 1 becomes 2 although the header says 7, the delete
    // writes 2 again, and the revival goes from 2 to 3 although the header says 1.
    for (const auto& step : steps) {
        Layer::PhBuffer message = buffer("Lab 4.00", 4.01, step.headerVersion);
        message.mutable_header()->set_itemuuid(step.itemId);
        message.set_active(step.active);
        // Becomes the id of the version row that this step writes, for a delete as well as for an
        // update.
        const QUuid next = QUuid::createUuid();
        if (step.deleting) {
            Layer::RequestStatus status;
            // A delete removes no row. It appends an inactive version and puts that one in force,
            // which is why the buffer can still be read and later revived.
            store->DeletePhBuffer(message, &status, next);
            ASSERT_TRUE(status.successfull()) << step.what << status.DebugString();
        } else {
            Layer::CreateUpateResponse response;
            store->UpdatePhBuffer(message, &response, next);
            ASSERT_TRUE(response.status().successfull()) << step.what << response.DebugString();
            // The item comes back braced and lower case, however the header spelled it.
            EXPECT_EQ(response.itemversionuuidpair().itemuuid(), text(item)) << step.what;
            EXPECT_EQ(response.itemversionuuidpair().versionuuid(), text(next)) << step.what;
        }
        EXPECT_EQ(bufferHistory(item), step.history) << step.what;
        const auto read = readBuffer(item);
        EXPECT_EQ(read.buffer().active(), step.active) << step.what;
        // The id settles what the history cannot: after the delete two rows carry the number 2,
        // and "@2" alone does not tell which of them is in force.
        EXPECT_EQ(read.buffer().header().itemversionuuid(), text(next)) << step.what;
    }
    // The first version stays readable by id, with its own points.
    Layer::ItemVersionUuidPair pair;
    pair.set_itemuuid(text(item));
    pair.set_versionuuid(text(first));
    Layer::PhBufferResponse old;
    store->GetASpecificVersionOfASpecificPhBuffer(pair, &old);
    ASSERT_TRUE(old.status().successfull()) << old.DebugString();
    // The steps above wrote 4.01, so 4.0 shows that later versions got points of their own and did
    // not overwrite these.
    EXPECT_DOUBLE_EQ(old.buffer().bufferpoints(0).phvalue(), 4.0);

    Layer::UniqueID id;
    id.set_uuid(text(item));
    Layer::UniqueIDListResponse versions;
    store->GetAllVersionsOfASpecificPhBuffer(id, &versions);
    // One row each from the create, the update, the delete and the revival. The delete counts
    // although it repeated a number.
    EXPECT_EQ(versions.uuids_size(), 4);
}

TEST_F(PhCalibrationStore, RefusedWritesLeaveTheVersionInForce) {
    const auto [item, first] = createBuffer("Refusals", 7.0);
    // Both snapshots are taken before the first refusal and compared once at the end, so they
    // cover the three refused updates together.
    const QString before = bufferHistory(item);
    const QString versions = count("t_PhBuffer_version");

    // A version id that exists already is not rewritten.
    Layer::PhBuffer message = buffer("Refusals", 7.1);
    message.mutable_header()->set_itemuuid(text(item));
    Layer::CreateUpateResponse reused;
    // The id of the first version is offered as the id of the new one. Accepting it would replace
    // 7.0 by 7.1 in a version that other rows may refer to.
    store->UpdatePhBuffer(message, &reused, first);
    EXPECT_FALSE(reused.status().successfull());
    // A stored number that is not decimal fails the write.
    ASSERT_EQ(runSql(db, "UPDATE t_PhBuffer_version SET version = 'x' WHERE PhBuffer_version_id = '" +
                             first.toString() + "'"),
              "");
    Layer::CreateUpateResponse notDecimal;
    // With 'x' stored there is no next number to derive, so the update has to fail and not start
    // again from some default.
    store->UpdatePhBuffer(message, &notDecimal, QUuid::createUuid());
    EXPECT_FALSE(notDecimal.status().successfull());
    // Puts the number back before the history is read again: bufferHistory() casts it to an
    // integer, and the result has to equal the snapshot.
    ASSERT_EQ(runSql(db, "UPDATE t_PhBuffer_version SET version = '1' WHERE PhBuffer_version_id = '" +
                             first.toString() + "'"),
              "");
    // An item that does not exist.
    message.mutable_header()->set_itemuuid(text(QUuid::createUuid()));
    Layer::CreateUpateResponse missing;
    store->UpdatePhBuffer(message, &missing, QUuid::createUuid());
    // Looks for a part of the text, so the wording around it is free to change.
    EXPECT_NE(missing.status().error().text().find("(Error while fetching buffer.)"), std::string::npos);

    EXPECT_EQ(bufferHistory(item), before);
    // The history covers this one buffer. The count over the whole table would also show a version
    // row written for the item id that does not exist.
    EXPECT_EQ(count("t_PhBuffer_version"), versions);
    EXPECT_EQ(readBuffer(item).buffer().header().itemversionuuid(), text(first));
}

TEST_F(PhCalibrationStore, SetKeepsItsOrderAndRefusesUnknownBuffers) {
    // The order 7, 4, 10 matches neither a sort by name nor one by pH value, in either direction.
    // Reading it back unchanged means that the position itself is stored.
    const auto b7 = createBuffer("Set 7", 7), b4 = createBuffer("Set 4", 4), b10 = createBuffer("Set 10", 10);
    Layer::CreateUpateResponse created;
    const auto [set, setVersion] = createSet("Ordered set", {b7, b4, b10}, &created);
    ASSERT_TRUE(created.status().successfull()) << created.DebugString();

    Layer::UniqueID id;
    id.set_uuid(text(set));
    Layer::PhBufferSetResponse read;
    store->GetASpecificPhBufferset(id, &read);
    ASSERT_TRUE(read.status().successfull()) << read.DebugString();
    // ASSERT, because the lines below index up to 2 and must not run on a shorter list.
    ASSERT_EQ(read.bufferset().bufferuuids_size(), 3);
    // Members are told apart by version id: a set refers to a particular version of a buffer, not
    // just to the buffer.
    EXPECT_EQ(read.bufferset().bufferuuids(0).versionuuid(), text(b7.second));
    EXPECT_EQ(read.bufferset().bufferuuids(1).versionuuid(), text(b4.second));
    EXPECT_EQ(read.bufferset().bufferuuids(2).versionuuid(), text(b10.second));
    EXPECT_EQ(read.bufferset().bufferuuids(2).itemuuid(), text(b10.first));

    // An empty item id skips the owner test for a set, not for a buffer.
    Layer::ItemVersionUuidPair pair;
    pair.set_versionuuid(text(setVersion));
    Layer::PhBufferSetResponse byVersion;
    store->GetASpecificVersionOfASpecificPhBufferset(pair, &byVersion);
    EXPECT_TRUE(byVersion.status().successfull()) << byVersion.DebugString();
    // This id exists, but it belongs to a buffer, so it cannot own the set version. The refusal
    // comes from the owner test and not from a missing version.
    pair.set_itemuuid(text(b7.first));
    Layer::PhBufferSetResponse wrongOwner;
    store->GetASpecificVersionOfASpecificPhBufferset(pair, &wrongOwner);
    EXPECT_EQ(wrongOwner.status().error().text(),
              "Db: Unknown Error. Error: Current Version of Bufferset does not belongs to bufferset in db");
    Layer::ItemVersionUuidPair bufferPair;
    // Only the version id is set, as in the set case above, yet here the owner test runs and fails
    // on the missing item.
    bufferPair.set_versionuuid(text(b7.second));
    Layer::PhBufferResponse bufferWithoutItem;
    store->GetASpecificVersionOfASpecificPhBuffer(bufferPair, &bufferWithoutItem);
    EXPECT_EQ(bufferWithoutItem.status().error().text(),
              "Db: Unknown Error. Error: Current Version of Buffer does not belongs to buffer in db");

    const QString sets = count("t_PhBufferset"), setVersions = count("t_PhBufferset_version");
    Layer::CreateUpateResponse refused;
    // The first member is good. The second names a real buffer with a version id that is stored
    // nowhere, and that one member is enough to refuse the whole set.
    createSet("Unknown member", {b7, {b4.first, QUuid::createUuid()}}, &refused);
    EXPECT_FALSE(refused.status().successfull());
    EXPECT_EQ(refused.status().error().text(), "Db: Unknown Error. Buffer(s) can not be fetched.");
    // Neither the set nor its version may stay behind, or a set without its members could be read
    // later.
    EXPECT_EQ(count("t_PhBufferset"), sets);
    EXPECT_EQ(count("t_PhBufferset_version"), setVersions);

    Layer::UniqueIDListResponse all, user;
    store->GetAllPhBuffersets(&all);
    store->GetAllUserDefinedPhBuffersets(&user);
    EXPECT_TRUE(all.status().successfull());
    EXPECT_EQ(all.uuids_size(), user.uuids_size());  // none is predefined here
}

TEST_F(PhCalibrationStore, NameTestMatchesOlderNamesCaseInsensitiveInAsciiOnly) {
    const auto [item, first] = createBuffer("Ölbad pH 5", 5);
    Layer::PhBuffer renamed = buffer("Renamed 5", 5);
    renamed.mutable_header()->set_itemuuid(text(item));
    Layer::CreateUpateResponse response;
    // The rename adds version 2, so the item now has an older name and a current one. The cases
    // below look for both.
    store->UpdatePhBuffer(renamed, &response, QUuid::createUuid());
    ASSERT_TRUE(response.status().successfull());

    // The last case is only the start of a stored name, so it shows that the comparison takes the
    // whole name.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"öLBAD PH 5", false},  // Ö and ö differ outside ASCII
        {"Ölbad PH 5", true},  // older name, other ASCII case
        {"renamed 5", true},
        {"Renamed", false},
    };
    for (const auto& [name, expected] : cases) {
        Layer::CheckName check;
        check.set_name(name);
        Layer::CheckNameResponse answer;
        store->CheckIfPhBufferNameExist(check, &answer);
        EXPECT_EQ(answer.nameexist(), expected) << name;
        if (expected) {
            EXPECT_EQ(answer.header().itemuuid(), text(item)) << name;
            // A hit on the older name still answers with the version in force: "Ölbad PH 5"
            // matches version 1, but the header says 2.
            EXPECT_EQ(answer.header().version(), "2") << name;
            EXPECT_TRUE(answer.active()) << name;
        } else {
            // A miss sets no status at all, so a caller has to read nameexist and must not wait
            // for an error.
            EXPECT_FALSE(answer.has_status()) << name;
        }
    }
}

TEST_F(PhCalibrationStore, SettingsNumberFromTheStoredVersion) {
    const auto b = createBuffer("Setting buffer", 7);
    Layer::CreateUpateResponse setCreated;
    const auto [set, setVersion] = createSet("Setting set", {b}, &setCreated);
    ASSERT_TRUE(setCreated.status().successfull());

    Layer::PhCalibrationSetting setting;
    fillHeader(setting.mutable_header(), "", "1");
    // A setting refers to a set by item and version id together. Both must exist before the
    // setting is written, hence the set created above.
    setting.mutable_buffersetuuid()->set_itemuuid(text(set));
    setting.mutable_buffersetuuid()->set_versionuuid(text(setVersion));
    setting.set_autocal(true);
    setting.set_calibrationtype("2");
    const QUuid item = QUuid::createUuid(), first = QUuid::createUuid();
    Layer::CreateUpateResponse created;
    store->CreatePhCalibrationSetting(setting, &created, item, first);
    ASSERT_TRUE(created.status().successfull()) << created.DebugString();

    setting.mutable_header()->set_itemuuid(text(item));
    // The stored number is 1, so the update is expected to give 2 and to ignore this 7.
    setting.mutable_header()->set_version("7");
    // Set between the two writes, so it tells the versions apart: true in the second, false in the
    // first.
    setting.set_hmk(true);
    const QUuid second = QUuid::createUuid();
    Layer::CreateUpateResponse updated;
    store->UpdatePhCalibrationSetting(setting, &updated, second);
    ASSERT_TRUE(updated.status().successfull()) << updated.DebugString();

    Layer::UniqueID id;
    id.set_uuid(text(item));
    Layer::PhCalibrationSettingResponse current;
    store->GetPhCalibrationSetting(id, &current);
    ASSERT_TRUE(current.status().successfull()) << current.DebugString();
    EXPECT_EQ(current.phcalibrationsetting().header().version(), "2");
    EXPECT_EQ(current.phcalibrationsetting().header().itemversionuuid(), text(second));
    EXPECT_TRUE(current.phcalibrationsetting().hmk());
    EXPECT_EQ(current.phcalibrationsetting().buffersetuuid().versionuuid(), text(setVersion));

    Layer::UniqueID old;
    // This call takes a version id in the same message type that GetPhCalibrationSetting() uses
    // for an item id. Swapping the two compiles without a warning.
    old.set_uuid(text(first));
    Layer::PhCalibrationSettingResponse firstVersion;
    store->GetASpecificVersionOfPhCalibrationSetting(old, &firstVersion);
    ASSERT_TRUE(firstVersion.status().successfull()) << firstVersion.DebugString();
    EXPECT_EQ(firstVersion.phcalibrationsetting().header().version(), "1");
    // The caller gave no item id, so it has to come from the stored version.
    EXPECT_EQ(firstVersion.phcalibrationsetting().header().itemuuid(), text(item));
    EXPECT_FALSE(firstVersion.phcalibrationsetting().hmk());

    // A missing buffer-set version writes nothing.
    const QString versions = count("t_PhCalibrationSetting_version");
    // Only the version id is exchanged; the set's item id remains valid. An existing set is thus
    // not enough for the reference to be accepted.
    setting.mutable_buffersetuuid()->set_versionuuid(text(QUuid::createUuid()));
    Layer::CreateUpateResponse refused;
    store->UpdatePhCalibrationSetting(setting, &refused, QUuid::createUuid());
    EXPECT_FALSE(refused.status().successfull());
    Layer::CreateUpateResponse refusedCreate;
    // The create gets fresh ids, so it cannot fail over a duplicate, and the bad set reference is
    // what remains to refuse it.
    store->CreatePhCalibrationSetting(setting, &refusedCreate, QUuid::createUuid(), QUuid::createUuid());
    EXPECT_FALSE(refusedCreate.status().successfull());
    EXPECT_EQ(count("t_PhCalibrationSetting_version"), versions);
    store->GetPhCalibrationSetting(id, &current);
    EXPECT_EQ(current.phcalibrationsetting().header().itemversionuuid(), text(second));
}

TEST_F(PhCalibrationStore, ResultIsRemovedWholeOrNotAtAll) {
    const QString result = QUuid::createUuid().toString();
    ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults (id, type) VALUES ('" + result + "', 'Ph')"), "");
    // The result gets three versions, so a delete has to clear several dependent rows before the
    // result row itself.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults_version (id, version, Item_id) VALUES ('" +
                                 QUuid::createUuid().toString() + "', '" + QString::number(i + 1) + "', '" + result +
                                 "')"),
                  "");
    }
    // Adds the result row and its versions into one number: 1 + 3 = 4 when whole, 0 when gone. Any
    // value between the two means a partial delete.
    const auto rows = [&] {
        return scalar("SELECT (SELECT COUNT(*) FROM t_CalibrationResults WHERE id = '" + result +
                      "') + (SELECT COUNT(*) FROM t_CalibrationResults_version WHERE Item_id = '" + result + "')");
    };
    ASSERT_EQ(rows(), "4");

    // A refused delete rolls back: the version deletes do not stay.
    ASSERT_EQ(runSql(db, "CREATE TABLE t_result_guard (id TEXT REFERENCES t_CalibrationResults (id))"), "");
    // This foreign key makes the database refuse to delete the result row. The layer thus fails
    // after its version deletes, which is the point where a rollback matters.
    ASSERT_EQ(runSql(db, "INSERT INTO t_result_guard VALUES ('" + result + "')"), "");
    Layer::UniqueID id;
    id.set_uuid(result.toStdString());
    Layer::RequestStatus refused;
    store->DeletePhCalibrationResult(id, &refused);
    EXPECT_FALSE(refused.successfull());
    EXPECT_NE(refused.error().text().find("(Transaction failed: Rollback.)"), std::string::npos) << refused.DebugString();
    EXPECT_EQ(rows(), "4");
    // The reference has to go before the second attempt, which would otherwise be refused in the
    // same way.
    ASSERT_EQ(runSql(db, "DROP TABLE t_result_guard"), "");

    Layer::RequestStatus removed;
    store->DeletePhCalibrationResult(id, &removed);
    EXPECT_TRUE(removed.successfull()) << removed.DebugString();
    EXPECT_EQ(rows(), "0");
    Layer::RequestStatus again;
    store->DeletePhCalibrationResult(id, &again);
    // Deleting a result that is already gone is reported as a failure, not as a success without
    // effect.
    EXPECT_FALSE(again.successfull());
}

TEST_F(PhCalibrationStore, LookUps) {
    const auto [item, version] = createBuffer("Look-up buffer", 9);
    Layer::CreateUpateResponse setCreated;
    const auto [set, setVersion] = createSet("Look-up set", {{item, version}}, &setCreated);
    const std::string missing = text(QUuid::createUuid());

    Layer::RequestStatus status;
    // A found item leaves the status without an error, which is what lets the same object be used
    // again for the miss below.
    EXPECT_TRUE(store->CheckIfPhBufferExists(text(item), &status));
    EXPECT_FALSE(status.has_error());
    EXPECT_FALSE(store->CheckIfPhBufferExists(missing, &status));
    // A missing item gives an error with text but code 0. The version look-ups further down use
    // 500, so a caller cannot detect a miss by a nonzero code alone.
    EXPECT_EQ(status.error().code(), 0);
    EXPECT_TRUE(status.error().has_text());
    Layer::RequestStatus notUuid;
    // Text that does not parse as an id is answered like an id that is not found.
    EXPECT_FALSE(store->CheckIfPhBuffersetExists("not a uuid", &notUuid));
    // Takes the bare 36 characters as well as the braced form, and a null status when the caller
    // wants just the answer.
    EXPECT_TRUE(store->CheckIfPhBuffersetExists(text(set).substr(1, 36), nullptr));
    EXPECT_FALSE(store->CheckIfPhBuffersetExists(missing, nullptr));

    EXPECT_EQ(store->GetCurrentVersionUuidOfPhBuffer(text(item), nullptr), text(version));
    EXPECT_EQ(store->GetCurrentVersionUuidOfPhBufferset(text(set), nullptr), text(setVersion));
    Layer::RequestStatus missingStatus;
    // A failed look-up returns the null id as text, not an empty string, so callers must compare
    // with that value or check the status.
    EXPECT_EQ(store->GetCurrentVersionUuidOfPhBuffer(missing, &missingStatus),
              "{00000000-0000-0000-0000-000000000000}");
    EXPECT_FALSE(missingStatus.successfull());
    EXPECT_EQ(missingStatus.error().code(), 500);
    EXPECT_EQ(store->GetCurrentVersionUuidOfPhBufferset("x", nullptr), "{00000000-0000-0000-0000-000000000000}");

    EXPECT_TRUE(store->CheckIfPhBufferVersionBelongsToPhBuffer(text(item).substr(1, 36), text(version), nullptr));
    // The set's id is real but does not own this version, so the answer is a plain no.
    EXPECT_FALSE(store->CheckIfPhBufferVersionBelongsToPhBuffer(text(set), text(version), nullptr));
    Layer::RequestStatus noVersion;
    // Here the version itself is missing, and that is reported as an error with code 500 besides
    // the false result.
    EXPECT_FALSE(store->CheckIfPhBuffersetVersionBelongsToPhBufferset(text(set), missing, &noVersion));
    EXPECT_EQ(noVersion.error().code(), 500);
    EXPECT_TRUE(store->CheckIfPhBuffersetVersionBelongsToPhBufferset(text(set), text(setVersion), nullptr));
    EXPECT_FALSE(store->CheckIfPhBuffersetVersionBelongsToPhBufferset("no uuid", text(setVersion), nullptr));
}

}  // namespace
