/*
 * Exercises the storage of known sensors, their versioned settings and the calibration results
 * linked to them, against a real PostgreSQL database. A device id leads to one or more settings
 * items, each pointing at its version in force, and each version carries the id of a calibration
 * version. The layer writes through its own connection, while raw SQL on the inherited one plants
 * calibration results, odd version texts and triggers that refuse inserts. Checks then compare
 * both the layer's answers and the stored rows. The tables are emptied after each test, so
 * expected counts can be absolute.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "EntityTables.h"
#include "dblayer/DbSenorSettingManagement.h"

using korvane::dblayer::DbSenorSettingManagement;
using korvane::entitytest::EntityDb;
using korvane::entitytest::runSql;
using Payload = DbSenorSettingManagement::SensorSettingsPayload;
namespace sm = proto::korvane::ds::sensorsmessages;

namespace {

const char* const kUser = "92b29708-4434-4bf8-93cf-384e53858ab2";

class KnownDevices : public EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("known_devices"); }
    void SetUp() override {
        EntityDb::SetUp();
        // The clone has to be opened separately. Once moved into the layer, the connection lives
        // exactly as long as the layer does.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "SensorSetting"));
        ASSERT_TRUE(connection->open());
        layer = std::make_unique<DbSenorSettingManagement>(std::move(connection));
    }
    // Each case finds only the devices it added.
    void TearDown() override {
        // The layer's connection is given up before the tables are emptied. TRUNCATE needs an
        // exclusive lock and would wait for a transaction still open on that connection.
        layer.reset();
        QSqlDatabase::removeDatabase("SensorSetting");
        // CASCADE extends the clearing to tables that refer to these. Triggers on the tables
        // survive it, so a test that creates one has to drop it itself.
        EXPECT_EQ(runSql(db, "TRUNCATE t_Device_settings_version, t_Device_settings, t_CalibrationResults_version, "
                             "t_CalibrationResults, t_Known_devices CASCADE"),
                  "");
    }
    // The type argument reaches only the outer sensor_type; the packed message stays TYPE_PH
    // whatever is passed. It is an int, so a test can hand over a bare number such as 5. The json
    // text is passed on unchecked, which the tests with unreadable settings rely on.
    static Payload payload(const std::string& uniqueId, int type, const std::string& json) {
        proto::korvane::ds::sensorsetting::SensorSettingsPh ph;
        ph.set_sensor_name("name of " + uniqueId);
        ph.mutable_sensor_setting_info()->set_unique_id(uniqueId);
        ph.mutable_sensor_setting_info()->set_sensor_type(sm::TYPE_PH);
        ph.mutable_sensor_setting_info()->set_model("model");
        ph.mutable_sensor_setting_info()->set_serial_no("serial");
        Payload p;
        p.set_sensor_type(static_cast<sm::SENSOR_TYPE>(type));
        // PackFrom() stores the message together with its type name, so the fields of ph must be
        // filled before this line. Later changes to ph would not reach the payload.
        p.mutable_sensor_setting()->PackFrom(ph);
        p.mutable_header()->set_version("1");
        p.mutable_header()->set_createdbyuseruuid(kUser);
        p.mutable_header()->set_editedbyuseruuid(kUser);
        p.set_resultjsonstd(json);
        return p;
    }
    // Returns false for a refused write and also when the layer sets no status, since an unset
    // status reads as not successful. The ids are random and not kept, so later look-ups go by the
    // device id.
    bool add(const std::string& uniqueId, int type = sm::TYPE_PH) {
        DbSenorSettingManagement::CreateUpateResponse response;
        layer->AddAKnownSensor(payload(uniqueId, type, "{}"), &response, QUuid::createUuid(), QUuid::createUuid());
        return response.status().successfull();
    }
    // Gives "number:in force:calibration link" for the versions of a device, joined by commas. The
    // numbers are sorted as text, where "10" comes before "2"; the tests stay with short histories
    // where this does not matter. string_agg skips nulls, so a version with a null link would be
    // absent from the result.
    std::string versions(const std::string& uniqueId) {
        return scalar("SELECT string_agg(v.version || ':' || (v.Device_settings_version_id = i.current_version_id) || ':' "
                      "|| v.current_internal_calibration_version, ',' ORDER BY v.version) FROM t_Device_settings i JOIN "
                      "t_Device_settings_version v ON v.Device_settings_id = i.Device_settings_id WHERE "
                      "i.relationship_with_known_devices = '" +
                      QString::fromStdString(uniqueId).replace("'", "''") + "'")
            .toStdString();
    }
    std::unique_ptr<DbSenorSettingManagement> layer;
};

TEST_F(KnownDevices, AddUpdateLinkAndFindTheCalibrationInForce) {
    // The quote in the id shows that the layer passes it as data. Pasted into a statement
    // unchanged, it would end the string literal early.
    ASSERT_TRUE(add("dev'1"));
    ASSERT_TRUE(add("dev'1"));  // known: a success that writes nothing
    ASSERT_TRUE(add("dev-0", sm::TYPE_UNKNOWN));
    DbSenorSettingManagement::CreateUpateResponse unknownType;
    layer->AddAKnownSensor(payload("dev-5", 5, "{}"), &unknownType, QUuid::createUuid(), QUuid::createUuid());
    // A type the layer does not handle leaves the response untouched. There is no error to look
    // for, just a missing status.
    EXPECT_FALSE(unknownType.has_status());
    // Two devices, because the repeated add and the one of type 5 wrote nothing. The smallest type
    // is 1 although dev-0 came in as TYPE_UNKNOWN, so that value is not stored as 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) || '/' || MIN(hw_version) || '/' || MIN(type) FROM t_Known_devices"), "2/Default_Hw/1");
    // A new device starts with version 1 in force and a fixed default calibration link, before any
    // calibration exists.
    EXPECT_EQ(versions("dev'1"), "1:true:{aaaaaaaa-0000-4000-c000-000000000000}");

    // The calibration link of the current version, found as the latest; inherited by updates.
    const QString result = QUuid::createUuid().toString();
    // The result and its version have different ids. The link is made with this one, while the
    // look-up for the latest calibration answers with the id of the result.
    const QString resultVersion = QUuid::createUuid().toString();
    ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults (id, current_version_id, created_at_ts, "
                         "relationship_with_known_device) VALUES ('" + result + "', '" + resultVersion +
                             "', '2024-01-01T10:00:00+0000', 'dev''1')"),
              "");
    ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults_version (id, Item_id) VALUES ('" + resultVersion + "', '" +
                             result + "')"),
              "");
    DbSenorSettingManagement::CalibrationResult calibration;
    calibration.set_device_id("dev'1");
    calibration.mutable_header()->set_itemversionuuid(resultVersion.toStdString());
    DbSenorSettingManagement::RequestStatus linked;
    // Writes the link into the version in force and creates no new one: the next histories still
    // start at 1, now with this link.
    layer->UpdateCalibrationVersionUuidInDeviceSettingVersion(calibration, &linked);
    ASSERT_TRUE(linked.successfull()) << linked.DebugString();

    // Each pass adds one version, 1 to 2 and then 2 to 3. The payload says nothing about the
    // calibration, so the link must be copied from the version before.
    for (const char* json : {R"({"resultJsonStd":"2"})", R"({"resultJsonStd":"3"})"}) {
        DbSenorSettingManagement::CreateUpateResponse updated;
        layer->UpdateSensorSetting(payload("dev'1", sm::TYPE_PH, json), &updated);
        ASSERT_TRUE(updated.status().successfull()) << updated.DebugString();
    }
    const std::string link = resultVersion.toStdString();
    EXPECT_EQ(versions("dev'1"), "1:false:" + link + ",2:false:" + link + ",3:true:" + link);
    // The device row itself keeps just the last JSON text, while the serial number comes from the
    // message packed inside the payload.
    EXPECT_EQ(scalar("SELECT extended_info || '/' || serial_number FROM t_Known_devices WHERE known_devices_id = 'dev''1'"),
              R"({"resultJsonStd":"3"}/serial)");

    DbSenorSettingManagement::UniqueID device;
    device.set_uuid("dev'1");
    DbSenorSettingManagement::UniqueIDResponse latest;
    layer->GetLatestCalibrationUuidFromKnownDeviceId(device, &latest);
    EXPECT_TRUE(latest.status().successfull());
    // The id of the result, not of the version that the settings link to. The layer has to go from
    // the link to its owner.
    EXPECT_EQ(latest.uuid(), result.toStdString());
    device.set_uuid("dev-0");  // still on the default calibration, which no result carries
    DbSenorSettingManagement::UniqueIDResponse none;
    layer->GetLatestCalibrationUuidFromKnownDeviceId(device, &none);
    EXPECT_FALSE(none.status().successfull());
    EXPECT_TRUE(none.uuid().empty());

    DbSenorSettingManagement::UniqueIDListResponse all;
    layer->GetAllKnownSensors(&all);
    EXPECT_TRUE(all.status().successfull());
    EXPECT_EQ(all.uuids_size(), 2);
    DbSenorSettingManagement::SensorSettingResponse setting;
    device.set_uuid("dev'1");
    layer->GetASpecificKnownSensor(device, &setting);
    EXPECT_TRUE(setting.status().successfull());
    // The stored text {"resultJsonStd":"3"} is read back as a payload message, so the field holds
    // the inner 3 and not the whole JSON.
    EXPECT_EQ(setting.sensor_setting_payload().resultjsonstd(), "3");
    device.set_uuid("nobody");
    DbSenorSettingManagement::SensorSettingResponse missing;
    layer->GetSettingOfSpecificKnownSensor(device, &missing);
    EXPECT_FALSE(missing.status().successfull());
    // An unknown device gives an unsuccessful status without an error object, so a caller cannot
    // rely on an error text being there.
    EXPECT_FALSE(missing.status().has_error());
}

// Stored settings that do not read as strict protobuf JSON are refused with a clear status, at
// once, whatever protobuf's reader alone would have made of them (a fatal check, minutes).
TEST_F(KnownDevices, StoredSettingsThatDoNotReadAreRefusedClearly) {
    // 50000 nested arrays inside an Any. The brackets are balanced, so the depth is the problem
    // and not the syntax.
    const std::string deep = R"({"@type": "type.googleapis.com/google.protobuf.Value", "value": )" +
                             std::string(50000, '[') + std::string(50000, ']') + "}";
    // The first case has a key that does not belong in a wrapped number. The next two have a key
    // in single quotes or in none, which strict JSON forbids, in front of the deep value. The last
    // is well-formed and just deep.
    const struct {
        const char* id;
        std::string json;
    } cases[] = {
        {"any", R"({"sensorSetting":{"@type":"type.googleapis.com/google.protobuf.Int32Value","value":1,"b":2}})"},
        {"quote", "{'resultJsonStd': \"x\", \"sensorSetting\": " + deep + "}"},
        {"key", "{resultJsonStd: \"x\", \"sensorSetting\": " + deep + "}"},
        {"deep", "{\"sensorSetting\": " + deep + "}"},
    };
    for (const auto& c : cases) {
        DbSenorSettingManagement::CreateUpateResponse added;
        layer->AddAKnownSensor(payload(c.id, sm::TYPE_PH, c.json), &added, QUuid::createUuid(), QUuid::createUuid());
        // Adding succeeds because the text is stored as it came. The refusal belongs to the read,
        // so the write must pass for the test to mean anything.
        ASSERT_TRUE(added.status().successfull()) << c.id;
        DbSenorSettingManagement::UniqueID device;
        device.set_uuid(c.id);
        DbSenorSettingManagement::SensorSettingResponse setting;
        // A steady clock does not jump when the system time is set, and it starts after the add,
        // so the limit covers the read alone.
        const auto started = std::chrono::steady_clock::now();
        layer->GetSettingOfSpecificKnownSensor(device, &setting);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.id;
        EXPECT_FALSE(setting.status().successfull()) << c.id;
        EXPECT_EQ(setting.status().error().code(), 500) << c.id;
        EXPECT_EQ(setting.status().error().text(), "The stored settings of the sensor do not read") << c.id;
        // The text is the same in the four cases; what differs between them can go into the debug
        // info, which must not be empty.
        EXPECT_FALSE(setting.status().error().debuginfo().empty()) << c.id;
        // No half-read payload may be handed out next to the error.
        EXPECT_FALSE(setting.has_sensor_setting_payload()) << c.id;
    }
}

TEST_F(KnownDevices, AFailedVersionInsertLeavesThePreviousVersionInForce) {
    ASSERT_TRUE(add("dev-2"));
    // The function raises an exception whenever it is called, so an insert that fires it fails
    // inside the database and not in the layer.
    ASSERT_EQ(runSql(db, "CREATE FUNCTION refuse_insert() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                         "LANGUAGE plpgsql"),
              "");
    // Set on the version table alone. The other statements of an update can still succeed, which
    // leaves room for a partial write if they were not undone.
    ASSERT_EQ(runSql(db, "CREATE TRIGGER refuse BEFORE INSERT ON t_Device_settings_version FOR EACH ROW EXECUTE "
                         "FUNCTION refuse_insert()"),
              "");
    DbSenorSettingManagement::CreateUpateResponse refused;
    layer->UpdateSensorSetting(payload("dev-2", sm::TYPE_PH, "{}"), &refused);
    EXPECT_FALSE(refused.status().successfull());
    // The middle field has to stay true. Had the settings item already been moved to the version
    // that was refused, it would read false.
    EXPECT_EQ(versions("dev-2"), "1:true:{aaaaaaaa-0000-4000-c000-000000000000}");
    // A version text that is no number, or whose next number does not fit, fails as well, writing nothing.
    ASSERT_EQ(runSql(db, "DROP TRIGGER refuse ON t_Device_settings_version"), "");
    // "x" has no leading digit to read. 2147483647 is the largest 32-bit integer, so its successor
    // 2147483648 does not fit.
    for (const QString stored : {"x", "2147483647"}) {
        // No WHERE is needed, since dev-2 has the only version in the table at this point.
        ASSERT_EQ(runSql(db, "UPDATE t_Device_settings_version SET version = '" + stored + "'"), "");
        DbSenorSettingManagement::CreateUpateResponse notANumber;
        layer->UpdateSensorSetting(payload("dev-2", sm::TYPE_PH, "{}"), &notANumber);
        EXPECT_FALSE(notANumber.status().successfull()) << stored.toStdString();
        // One row, still in force and with its text unchanged, so the failure neither added a
        // version nor repaired the stored one.
        EXPECT_EQ(versions("dev-2"), stored.toStdString() + ":true:{aaaaaaaa-0000-4000-c000-000000000000}");
    }

    // A refused version of one settings item does not keep the next item from its new version.
    ASSERT_TRUE(add("dev-3"));
    // A fixed id, because the trigger function below has to name this item in its text.
    const QString second = "{5e5e5e5e-0000-4000-8000-000000000001}";
    // Gives dev-3 a second settings item next to the one from add(). One update of the device then
    // has to write a new version for both.
    ASSERT_EQ(runSql(db, "INSERT INTO t_Device_settings (Device_settings_id, current_version_id, "
                         "relationship_with_known_devices) VALUES ('" + second +
                             "', '{5e5e5e5e-0000-4000-8000-000000000002}', 'dev-3')"),
              "");
    ASSERT_EQ(runSql(db, "INSERT INTO t_Device_settings_version (Device_settings_version_id, version, "
                         "Device_settings_id) VALUES ('{5e5e5e5e-0000-4000-8000-000000000002}', '1', '" + second +
                             "')"),
              "");
    // Refuses versions of any item but the second. RETURN NEW is what lets the permitted row
    // through, since a BEFORE trigger that returns null would silently drop it.
    ASSERT_EQ(runSql(db, "CREATE FUNCTION refuse_first() RETURNS trigger AS $$ BEGIN IF NEW.Device_settings_id <> '" +
                             second + "' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"),
              "");
    ASSERT_EQ(runSql(db, "CREATE TRIGGER refuse_first BEFORE INSERT ON t_Device_settings_version FOR EACH ROW EXECUTE "
                         "FUNCTION refuse_first()"),
              "");
    DbSenorSettingManagement::CreateUpateResponse partly;
    layer->UpdateSensorSetting(payload("dev-3", sm::TYPE_PH, "{}"), &partly);
    // The error is reported although one of the two items got its version, so an error here does
    // not mean that nothing was written.
    EXPECT_TRUE(partly.status().has_error()) << partly.DebugString();
    // Its first version from the insert above, plus the one the update added.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_Device_settings_version WHERE Device_settings_id = '" + second + "'"), "2");
    // Both items together: 1 for the refused item and 2 for the other. A fourth row would mean
    // that the refused insert had stayed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_Device_settings_version v JOIN t_Device_settings i ON "
                     "i.Device_settings_id = v.Device_settings_id WHERE i.relationship_with_known_devices = 'dev-3'"),
              "3");
    // Clearing the tables leaves triggers in place, and this one would refuse the settings of
    // devices added by later tests.
    ASSERT_EQ(runSql(db, "DROP TRIGGER refuse_first ON t_Device_settings_version"), "");
}

TEST_F(KnownDevices, IdentifiersAndVersionTextsThatAreNotWellFormed) {
    // The null id as QUuid writes it, expected below wherever a text could not be read as an id.
    const std::string zero = "{00000000-0000-0000-0000-000000000000}";
    for (const char* creator : {"", "not a user"}) {
        // Each pass needs a device of its own, because adding a known device is a success that
        // writes nothing.
        const std::string device = std::string("dev-creator-") + (*creator ? "text" : "empty");
        auto p = payload(device, sm::TYPE_PH, "{}");
        // Replaces the creator alone; the editor in the header is still a proper id. The first
        // version nevertheless shows the null id as its editor, so adding a sensor takes both from
        // the creator field.
        p.mutable_header()->set_createdbyuseruuid(creator);
        DbSenorSettingManagement::CreateUpateResponse added;
        layer->AddAKnownSensor(p, &added, QUuid::createUuid(), QUuid::createUuid());
        ASSERT_TRUE(added.status().successfull()) << creator;
        EXPECT_EQ(scalar("SELECT i.created_by_user_uuid || '/' || v.edited_by_user_uuid FROM t_Device_settings i JOIN "
                         "t_Device_settings_version v ON v.Device_settings_id = i.Device_settings_id WHERE "
                         "i.relationship_with_known_devices = '" + QString::fromStdString(device) + "'")
                      .toStdString(),
                  zero + "/" + zero)
            << creator;
    }

    // The settings update reads the version text up to its first non-digit; type 0 is not updated.
    ASSERT_TRUE(add("dev-6"));
    // The versions of the two devices above match as well, but they are not read again.
    ASSERT_EQ(runSql(db, "UPDATE t_Device_settings_version SET version = '3b' WHERE version = '1'"), "");
    DbSenorSettingManagement::CreateUpateResponse untyped;
    layer->UpdateSensorSetting(payload("dev-6", sm::TYPE_UNKNOWN, "{}"), &untyped);
    // As with an add of an unhandled type, the response keeps no status, and the history below
    // shows that no version was added.
    EXPECT_FALSE(untyped.has_status());
    EXPECT_EQ(versions("dev-6"), "3b:true:{aaaaaaaa-0000-4000-c000-000000000000}");
    DbSenorSettingManagement::CreateUpateResponse updated;
    layer->UpdateSensorSetting(payload("dev-6", sm::TYPE_PH, "{}"), &updated);
    ASSERT_TRUE(updated.status().successfull()) << updated.DebugString();
    // "3b" is read as 3, so the new version is 4. The odd text stays as it was in the old row,
    // which is merely no longer in force.
    EXPECT_EQ(versions("dev-6"), "3b:false:{aaaaaaaa-0000-4000-c000-000000000000},4:true:{aaaaaaaa-0000-4000-c000-000000000000}");

    // A calibration link: no settings leave the status untouched, a version that is no id links the null id.
    DbSenorSettingManagement::CalibrationResult calibration;
    calibration.set_device_id("dev-none");
    calibration.mutable_header()->set_itemversionuuid("no id");
    DbSenorSettingManagement::RequestStatus none;
    layer->UpdateCalibrationVersionUuidInDeviceSettingVersion(calibration, &none);
    EXPECT_FALSE(none.successfull());
    EXPECT_FALSE(none.has_error());
    calibration.set_device_id("dev-6");
    DbSenorSettingManagement::RequestStatus linked;
    // The device now has settings, so the same calibration message succeeds where it found nothing
    // before.
    layer->UpdateCalibrationVersionUuidInDeviceSettingVersion(calibration, &linked);
    ASSERT_TRUE(linked.successfull()) << linked.DebugString();
    // The unreadable version id was written as the null id, and only into the version in force.
    // The older one keeps its default link, so linking does not rewrite history.
    EXPECT_EQ(versions("dev-6"), "3b:false:{aaaaaaaa-0000-4000-c000-000000000000},4:true:" + zero);
}

TEST_F(KnownDevices, FilterGivesAtMostNOfTheDeviceOrderedByInstant) {
    ASSERT_TRUE(add("dev-3"));
    ASSERT_TRUE(add("dev-4"));
    // The times are text with an offset, as the columns receive them, so rows of different time
    // zones can be mixed.
    struct Stored {
        const char* device;
        const char* created;
        const char* edited;
    };
    // The second row looks later than the first, yet 10:00 at +0200 is 08:00 UTC and comes before
    // 09:30. Sorting the text would swap them. The dev-4 row lies between the others in time and
    // must not turn up.
    const Stored rows[] = {{"dev-3", "2024-01-01T09:30:00+0000", "2024-01-01T09:30:00+0000"},
                           {"dev-3", "2024-01-01T10:00:00+0200", "2024-01-01T10:00:00+0200"},
                           {"dev-3", "2024-01-02T00:00:00+0000", "2024-01-02T00:00:00+0000"},
                           {"dev-4", "2024-01-01T09:45:00+0000", "2024-01-01T09:45:00+0000"}};
    std::vector<std::string> ids;
    for (const Stored& r : rows) {
        const QString item = QUuid::createUuid().toString();
        const QString version = QUuid::createUuid().toString();
        ASSERT_EQ(runSql(db, QString("INSERT INTO t_CalibrationResults (id, current_version_id, created_at_ts, "
                                     "relationship_with_known_device) VALUES ('%1', '%2', '%3', '%4')")
                                 .arg(item, version, r.created, r.device)),
                  "");
        ASSERT_EQ(runSql(db, QString("INSERT INTO t_CalibrationResults_version (id, edited_at_ts, Item_id) VALUES "
                                     "('%1', '%2', '%3')")
                                 .arg(version, r.edited, item)),
                  "");
        // Follows the order of the rows, so ids[0] to ids[2] belong to dev-3 and ids[3] to dev-4.
        // The last one is in no expected list.
        ids.push_back(item.toStdString());
    }
    struct Case {
        // An upper limit applied after sorting: 2 in descending order keeps the two latest
        // results. Zero means no results, not "no limit".
        unsigned n;
        bool asc;
        const char* from;
        const char* to;
        std::vector<std::string> expected;
    };
    // Both bounds include their own instant: from 09:30 to 09:30 still finds ids[0]. A lower bound
    // of 09:00 UTC drops ids[1], which was created at 08:00 UTC.
    const Case cases[] = {
        {10, true, "", "", {ids[1], ids[0], ids[2]}},  // 10:00+0200 is 08:00 UTC
        {10, false, "", "", {ids[2], ids[0], ids[1]}},
        {2, false, "", "", {ids[2], ids[0]}},
        {0, false, "", "", {}},
        {10, true, "2024-01-01T09:00:00+0000", "", {ids[0], ids[2]}},
        {10, true, "", "2024-01-01T09:30:00+0000", {ids[1], ids[0]}},
        {10, true, "2024-01-01T09:30:00+0000", "2024-01-01T09:30:00+0000", {ids[0]}},
    };
    for (const Case& c : cases) {
        DbSenorSettingManagement::CalibrationResultFilters filters;
        filters.set_sensoruuid("dev-3");
        filters.set_number_of_records(c.n);
        filters.set_asc_sort(c.asc);
        // A bound that is not wanted is left unset in the message, which leaves that side open.
        if (*c.from) filters.set_data_from(c.from);
        if (*c.to) filters.set_data_to(c.to);
        DbSenorSettingManagement::UniqueIDListResponse found;
        layer->FilterCalibrationResult(filters, &found);
        ASSERT_TRUE(found.status().successfull()) << found.DebugString();
        // Compares the lists element by element, so the order counts as well as the content.
        EXPECT_EQ(std::vector<std::string>(found.uuids().begin(), found.uuids().end()), c.expected)
            << c.n << c.asc << c.from << c.to;
    }
    DbSenorSettingManagement::CalibrationResultFilters quoted;
    // Taken as data, this is the id of a device nobody has, so the answer is a success with an
    // empty list. Taken as SQL, the condition would hold for every row.
    quoted.set_sensoruuid("dev-3' OR '1'='1");
    quoted.set_number_of_records(10);
    DbSenorSettingManagement::UniqueIDListResponse nothing;
    layer->FilterCalibrationResult(quoted, &nothing);
    EXPECT_TRUE(nothing.status().successfull());
    EXPECT_EQ(nothing.uuids_size(), 0);
    DbSenorSettingManagement::CalibrationResultFilters badBound;
    badBound.set_sensoruuid("dev-3");
    // A bound that is not a time is an error and is not treated as if it were unset. The number of
    // records is left at 0 here, so the bound is refused even when no results are asked for.
    badBound.set_data_from("yesterday-ish");
    DbSenorSettingManagement::UniqueIDListResponse refused;
    layer->FilterCalibrationResult(badBound, &refused);
    EXPECT_FALSE(refused.status().successfull());
    EXPECT_TRUE(refused.status().has_error());
}

}  // namespace
