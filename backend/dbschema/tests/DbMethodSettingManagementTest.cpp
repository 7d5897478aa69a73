/*
 * Drives DbMethodSettingManagement through creating, updating, listing, fetching and deleting
 * methods, and checks the rows of t_MethodSetting and t_MethodSetting_version with direct SQL. The
 * database lives for the whole suite and is not cleared between tests, so checks go by ids made
 * within the test or by counts taken from the tables; only the empty-list test deletes everything
 * first. An item names its current version through current_version_id, and several checks depend
 * on that link.
 */
#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>

#include "EntityTables.h"
#include "dblayer/DbMethodSettingManagement.h"
#include "korvane_datastructures_genericmethod.pb.h"

using korvane::dblayer::DbMethodSettingManagement;
using korvane::entitytest::EntityDb;
using Message = DbMethodSettingManagement::MethodSettingMessage;

namespace {

// Written without braces; the listing returns it with them, so the check there adds them.
const char* const kUser = "92b29708-4434-4bf8-93cf-384e53858ab2";

class MethodSettingStore : public EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("method_setting_store"); }
    void SetUp() override {
        EntityDb::SetUp();
        // The store gets a connection of its own, separate from the db handle on which the tests
        // run their SQL. The clone starts closed and has to be opened before it is handed over.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "MethodSetting"));
        ASSERT_TRUE(connection->open());
        store = std::make_unique<DbMethodSettingManagement>(std::move(connection));
    }
    void TearDown() override {
        // The store owns the connection and must release it before the name is removed.
        store.reset();
        QSqlDatabase::removeDatabase("MethodSetting");
    }
    // Leaves the item id, the version id and the times unset. CreateMethodSetting takes both ids
    // as arguments, while tests that update put the item id into the header themselves.
    static Message method(const std::string& name, const std::string& payload = {}) {
        Message m;
        m.mutable_header()->set_name(name);
        m.mutable_header()->set_version("1");
        m.mutable_header()->set_createdbyuseruuid(kUser);
        m.mutable_header()->set_editedbyuseruuid(kUser);
        m.set_methodsetting(payload);
        return m;
    }
    // Follows current_version_id, so it returns the payload of the version the item points to.
    std::string storedPayload(const QUuid& item) {
        return scalar("SELECT v.method_setting_data FROM t_MethodSetting i JOIN t_MethodSetting_version v "
                      "ON v.MethodSetting_version_id = i.current_version_id WHERE i.MethodSetting_id = '" +
                      item.toString() + "'")
            .toStdString();
    }
    // Gives items and versions as one text: "1/1" is a method with a single version, "0/0" means
    // that neither table has a row for the id.
    QString rowsOf(const QUuid& item) {
        return scalar("SELECT (SELECT COUNT(*) FROM t_MethodSetting WHERE MethodSetting_id = '" + item.toString() +
                      "') || '/' || (SELECT COUNT(*) FROM t_MethodSetting_version WHERE MethodSetting_id = '" +
                      item.toString() + "')");
    }

    std::unique_ptr<DbMethodSettingManagement> store;
};

TEST_F(MethodSettingStore, EmptyTableIsASuccessfulEmptyList) {
    // Version rows carry the id of their item, so they are deleted first. Other tests may have
    // left methods behind, and the list has to be empty here.
    ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_MethodSetting_version"), "");
    ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_MethodSetting"), "");
    DbMethodSettingManagement::MethodSettingListResponse list;
    store->GetAllMethodSettings(&list);
    EXPECT_TRUE(list.status().successfull());
    EXPECT_EQ(list.methodsettings_size(), 0);
}

TEST_F(MethodSettingStore, CreateUpdateTwiceListGetDelete) {
    const QUuid item = QUuid::createUuid();
    const QUuid first = QUuid::createUuid();
    Message created = method("Titration A");
    created.set_active(false);  // a new method is stored active whatever the message says
    DbMethodSettingManagement::RequestStatus status;
    store->CreateMethodSetting(created, &status, item, first);
    ASSERT_TRUE(status.successfull()) << status.DebugString();
    // Without times in the header, creation and version carry the same current time.
    EXPECT_EQ(scalar("SELECT i.created_at_ts = v.edited_at_ts AND v.active FROM t_MethodSetting i JOIN "
                     "t_MethodSetting_version v ON v.MethodSetting_id = i.MethodSetting_id WHERE i.MethodSetting_id = '" +
                     item.toString() + "'"),
              "true");

    // Two updates from a client that still holds version "1": numbering follows the store.
    for (const char* name : {"Titration B", "Titration C"}) {
        Message update = method(name, "");
        // The id is sent without braces and without a version id, so the store has to find the
        // item in this form and give each new version an id itself.
        update.mutable_header()->set_itemuuid(item.toString(QUuid::WithoutBraces).toStdString());
        // An unset flag would be sent as false, and the listed method is expected to be active
        // below.
        update.set_active(true);
        DbMethodSettingManagement::RequestStatus s;
        store->UpdateMethodSetting(update, &s);
        ASSERT_TRUE(s.successfull()) << s.DebugString();
    }
    // The messages said "1" both times, yet the rows are numbered 1, 2 and 3.
    EXPECT_EQ(scalar("SELECT string_agg(version, ',' ORDER BY version) FROM t_MethodSetting_version WHERE "
                     "MethodSetting_id = '" + item.toString() + "'"),
              "1,2,3");

    DbMethodSettingManagement::MethodSettingListResponse list;
    store->GetAllMethodSettings(&list);
    ASSERT_TRUE(list.status().successfull());
    const Message* listed = nullptr;
    for (const auto& m : list.methodsettings()) {
        // Methods of other tests may be in the list too, so the item is picked by its id. The
        // pointer refers into list and holds only as long as list is left unchanged.
        if (m.header().itemuuid() == item.toString().toStdString()) listed = &m;
    }
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->header().version(), "3");
    EXPECT_EQ(listed->header().name(), "Titration C");
    EXPECT_EQ(listed->header().createdbyuseruuid(), "{" + std::string(kUser) + "}");
    EXPECT_TRUE(listed->active());

    DbMethodSettingManagement::UniqueID id;
    id.set_uuid(item.toString().toStdString());
    DbMethodSettingManagement::GenericResponse got;
    store->GetASpecificMethodSetting(id, &got);
    ASSERT_TRUE(got.status().successfull());
    Message unpacked;
    // The response carries the method packed in an Any; UnpackTo returns false if it holds another
    // message type.
    ASSERT_TRUE(got.data().UnpackTo(&unpacked));
    // Listing and single fetch have to agree on the current version, here the one from the second
    // update.
    EXPECT_EQ(unpacked.header().itemversionuuid(), listed->header().itemversionuuid());
    EXPECT_EQ(unpacked.header().version(), "3");

    DbMethodSettingManagement::RequestStatus deleted;
    store->DeleteMethodSetting(id, &deleted);
    EXPECT_TRUE(deleted.successfull());
    // The delete takes all three versions along with the item.
    EXPECT_EQ(rowsOf(item), "0/0");
}

TEST_F(MethodSettingStore, FailuresReportTheirContextAndWriteNothing) {
    Message update = method("Nobody");
    update.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    DbMethodSettingManagement::RequestStatus status;
    store->UpdateMethodSetting(update, &status);
    EXPECT_FALSE(status.successfull());
    EXPECT_EQ(status.error().text(), "Db: Unknown Error. (Error while fetching Method Setting.)");
    EXPECT_EQ(status.error().code(), 500);
    EXPECT_EQ(status.error().error_source(), "dblayer");

    // Counted before the failing delete and fetch, and compared after them, because the table may
    // hold rows of other tests.
    const QString before = scalar("SELECT COUNT(*) FROM t_MethodSetting_version");
    DbMethodSettingManagement::UniqueID missing;
    missing.set_uuid(QUuid::createUuid().toString().toStdString());
    DbMethodSettingManagement::RequestStatus deleted;
    store->DeleteMethodSetting(missing, &deleted);
    EXPECT_FALSE(deleted.successfull());
    DbMethodSettingManagement::GenericResponse got;
    store->GetASpecificMethodSetting(missing, &got);
    EXPECT_FALSE(got.status().successfull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_MethodSetting_version"), before);

    // A stored version number that is not decimal ends the update before anything is written.
    const QUuid item = QUuid::createUuid();
    DbMethodSettingManagement::RequestStatus created;
    store->CreateMethodSetting(method("Broken"), &created, item, QUuid::createUuid());
    ASSERT_TRUE(created.successfull());
    // Set by direct SQL, since versions created through the store are numbered in decimal. The
    // next number cannot be worked out from "x".
    ASSERT_EQ(korvane::entitytest::runSql(db, "UPDATE t_MethodSetting_version SET version = 'x' WHERE "
                                              "MethodSetting_id = '" + item.toString() + "'"),
              "");
    // Reuses the message that failed above, now aimed at an existing item, so only the stored
    // version number can stop it.
    update.mutable_header()->set_itemuuid(item.toString().toStdString());
    QSqlDatabase& connection = *store->getDatabase();  // leaves a failed commit as the connection's last error
    ASSERT_TRUE(connection.transaction());
    // After a failed statement PostgreSQL refuses to commit the transaction, so commit() returns
    // false. The transaction is over by then, and the update below starts without one open.
    QSqlQuery(connection).exec("SELECT * FROM no_such_table");
    ASSERT_FALSE(connection.commit());
    DbMethodSettingManagement::RequestStatus broken;
    store->UpdateMethodSetting(update, &broken);
    EXPECT_FALSE(broken.successfull());
    // No context follows the text and debuginfo is empty: the error left over from the failed
    // commit must not be reported as the cause of this failure.
    EXPECT_EQ(broken.error().text(), "Db: Unknown Error. ");
    EXPECT_EQ(broken.error().debuginfo(), "");
    EXPECT_EQ(rowsOf(item), "1/1");

    // A method whose current version is missing fails the listing; the methods read before it stay.
    DbMethodSettingManagement::RequestStatus kept;
    // Ensures that the table holds at least one readable method besides the one about to be
    // broken.
    store->CreateMethodSetting(method("Kept"), &kept, QUuid::createUuid(), QUuid::createUuid());
    ASSERT_TRUE(kept.successfull());
    // Points the item at a version id that no row has; its own version row stays in place.
    ASSERT_EQ(korvane::entitytest::runSql(db, "UPDATE t_MethodSetting SET current_version_id = '" +
                                              QUuid::createUuid().toString() + "' WHERE MethodSetting_id = '" +
                                              item.toString() + "'"),
              "");
    DbMethodSettingManagement::MethodSettingListResponse list;
    store->GetAllMethodSettings(&list);
    EXPECT_FALSE(list.status().successfull());
    ASSERT_GE(list.methodsettings_size(), 1);
    // Taken from the table instead of a fixed 1, because earlier tests may have left methods: with
    // five items, four have to be listed.
    EXPECT_EQ(list.methodsettings_size(), scalar("SELECT COUNT(*) FROM t_MethodSetting").toInt() - 1);
}

TEST_F(MethodSettingStore, CreationWritesItemAndVersionTogetherOrNothing) {
    const QUuid firstItem = QUuid::createUuid();
    const QUuid version = QUuid::createUuid();
    DbMethodSettingManagement::RequestStatus ok;
    store->CreateMethodSetting(method("One"), &ok, firstItem, version);
    ASSERT_TRUE(ok.successfull());
    // The second method's version id collides: its item must not stay behind.
    const QUuid secondItem = QUuid::createUuid();
    DbMethodSettingManagement::RequestStatus failed;
    // The item id is new and only the version id is taken, so the failure arises at the version
    // row and the item row has to be undone with it.
    store->CreateMethodSetting(method("Two"), &failed, secondItem, version);
    EXPECT_FALSE(failed.successfull());
    EXPECT_EQ(failed.error().text(), "Db: Statement Error. ");
    // The version row with the shared id belongs to firstItem, so it does not count here.
    EXPECT_EQ(rowsOf(secondItem), "0/0");
}

TEST_F(MethodSettingStore, GenericMethodPayloadsGetTheirKind) {
    namespace gm = proto::korvane::ds::tessaro::methodsetting;
    // Builds the payload as compact JSON. MessageToJsonString leaves out default values, so with
    // kind 0 the text has no method kind at all.
    auto genericText = [](const std::string& name, int kind) {
        gm::GenericMethod m;
        m.mutable_header()->set_name(name);
        m.set_producttype("tessaro");
        m.set_method_kind(static_cast<proto::korvane::ds::method::MethodKind>(kind));
        std::string text;
        google::protobuf::util::MessageToJsonString(m, &text);
        return text;
    };
    struct Case {
        std::string payload;
        int storedKind;  // -1: stored unchanged
    };
    // A generic method without a kind gets one from its name: "OUR_SOUR" becomes 3 and "My logger"
    // becomes 5. A kind already set, JSON of another shape and an empty payload are stored as they
    // came.
    const Case cases[] = {
        {genericText("OUR_SOUR", 0), 3},
        {genericText("My logger", 0), 5},
        {genericText("Titration", 1), -1},
        {"{\"methodType\":\"OUR\",\"dilutionFactor\":1}", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const QUuid item = QUuid::createUuid();
        DbMethodSettingManagement::RequestStatus status;
        // The outer method is called "m" in every case, so the kind can only come from the name
        // inside the payload.
        store->CreateMethodSetting(method("m", c.payload), &status, item, QUuid::createUuid());
        ASSERT_TRUE(status.successfull());
        const std::string stored = storedPayload(item);
        if (c.storedKind < 0) {
            // Compares the text itself, so a payload that is parsed and written out again in
            // another layout would fail.
            EXPECT_EQ(stored, c.payload);
            continue;
        }
        gm::GenericMethod parsed;
        ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(stored, &parsed).ok()) << stored;
        EXPECT_EQ(parsed.method_kind(), c.storedKind) << c.payload;
        // The rewritten payload uses the field names as declared, so "method_kind" and not the
        // default JSON form "methodKind". The parser accepts both, which is why the text is
        // checked as well.
        EXPECT_NE(stored.find("\"method_kind\""), std::string::npos);
        EXPECT_NE(stored.find("\"productType\""), std::string::npos);
        EXPECT_NE(stored.find('\n'), std::string::npos);  // indented
    }
}

}  // namespace
