/*
 * Tests the application settings store against a real database: what it writes, what it reads back
 * and how it answers when something fails. The fixture empties both settings tables and gives the
 * store a connection of its own before each test. Tests act through the store, then look at the
 * rows through the fixture's separate connection, which also serves to plant content or a trigger
 * that the store itself would not produce. Settings are found by name, and a setting's current
 * version is the one its row points to.
 */
#include <gtest/gtest.h>

#include "EntityTables.h"
#include "datastructures/SettingsRecords.h"
#include "dblayer/ApplicationSettingsManagement.h"

using korvane::dblayer::ApplicationSettingsManagement;
using korvane::entitytest::EntityDb;
using korvane::entitytest::runSql;
using Store = ApplicationSettingsManagement;
namespace ds = korvane::datastructures;

namespace {

const char* const kUser = "92b29708-4434-4bf8-93cf-384e53858ab2";

// The database is created once for the suite and shared by its tests, so anything a test adds
// beyond rows in the two settings tables has to be removed by that test.
class SettingsStore : public EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("settings_store"); }
    void SetUp() override {
        EntityDb::SetUp();
        // Versions go first because they refer to their setting.
        ASSERT_EQ(runSql(db, "DELETE FROM t_ApplicationSettings_version"), "");
        ASSERT_EQ(runSql(db, "DELETE FROM t_ApplicationSettings"), "");
        // A clone copies the parameters but is not open yet. The store takes ownership of it.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "ApplicationSettings"));
        ASSERT_TRUE(connection->open());
        store = std::make_unique<Store>(std::move(connection));
    }
    void TearDown() override {
        // The store must let go of its connection before the name is removed; Qt warns about a
        // connection that is still in use.
        store.reset();
        QSqlDatabase::removeDatabase("ApplicationSettings");
    }
    template <class Settings>
    static Settings withHeader(Settings s, const std::string& version = "1") {
        auto* h = s.mutable_header();
        h->set_version(version);
        h->set_createdbyuseruuid(kUser);
        h->set_editedbyuseruuid(kUser);
        h->set_createdatts("2023-12-15T12:09:37+0000");
        h->set_editedatts("2023-12-15T12:09:37+0000");
        return s;
    }
    QString currentValue(const std::string& name) {
        return scalar(
            "SELECT v.settings_value FROM t_ApplicationSettings i JOIN t_ApplicationSettings_version v "
            "ON v.ApplicationSettings_version_id = i.current_version_id WHERE i.settings_name = '" +
            QString::fromStdString(name) + "'");
    }
    // Sorts as integers, so "10" would follow "9" and not "1".
    QString versionsOf(const std::string& name) {
        return scalar(
            "SELECT string_agg(v.version, ',' ORDER BY v.version::int) FROM t_ApplicationSettings i "
            "JOIN t_ApplicationSettings_version v USING (ApplicationSettings_id) WHERE i.settings_name = '" +
            QString::fromStdString(name) + "'");
    }
    // Overwrites the current version in place, so the store meets text it did not write. A failed
    // ASSERT in here ends this helper, not the calling test.
    void setCurrentValue(const std::string& name, const QString& value) {
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.prepare("UPDATE t_ApplicationSettings_version SET settings_value = :v WHERE "
                      "ApplicationSettings_version_id = (SELECT current_version_id FROM t_ApplicationSettings "
                      "WHERE settings_name = :n)"));
        q.bindValue(":v", value);
        q.bindValue(":n", QString::fromStdString(name));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Takes the outcome of the first create in a test; later calls use a status of their own.
    Store::RequestStatus created;
    std::unique_ptr<Store> store;
};

TEST_F(SettingsStore, PayloadsAreStoredInTheirGoldenFormAndReadBack) {
    auto keyboard = withHeader(ds::factoryKeyboardLayoutSettings());
    // The length is explicit: 13 bytes, with ü as two in UTF-8 and the control character as the
    // last.
    keyboard.set_keyboard_layout(std::string("q\"b\\s/t\tn\nü\x01", 13));
    store->CreateKeyboardLayoutSettings(keyboard, &created, QUuid::createUuid(), QUuid::createUuid());
    ASSERT_TRUE(created.successfull());
    EXPECT_EQ(currentValue(korvane::constants::KEYBOARD_LAYOUT_SETTINGS).toStdString(),
              "{\"keyboardLayout\":\"q\\\"b\\\\s/t\\tn\\nü\\u0001\"}");
    Store::KeyboardLayoutSettingsResponse readBack;
    store->GetKeyboardLayoutSettings(&readBack);
    ASSERT_TRUE(readBack.status().successfull());
    EXPECT_EQ(readBack.keyboardlayoutsettings().keyboard_layout(), keyboard.keyboard_layout());

    Store::DataTransferSetting log;
    log.set_datatype(proto::korvane::ds::common::kLog);
    Store::RequestStatus second;
    store->CreateDataExportSettings(withHeader(log), &second, QUuid::createUuid(), QUuid::createUuid());
    // The type is stored as its number, and the empty location and zero schedule are written out
    // too.
    EXPECT_EQ(currentValue(korvane::constants::SYSTEM_EXPORT_SETTINGS).toStdString(),
              R"({"dataExportType":3,"dataLocation":"","scheduleType":0})");
    Store::DataTransferSettingRequest asked;
    // Asking for the buffer type still returns the log setting stored above: the requested type
    // does not select a record.
    asked.set_datatype(proto::korvane::ds::common::kBuffer);
    Store::DataTransferSettingResponse exportSetting;
    store->GetDataExportSettings(asked, &exportSetting);
    EXPECT_EQ(exportSetting.datatransfer_setting().datatype(), proto::korvane::ds::common::kLog);

    Store::RequestStatus third;
    store->CreateNetworkSettings(withHeader(ds::factoryNetworkSettings()), &third, QUuid::createUuid(),
                                 QUuid::createUuid());
    EXPECT_EQ(currentValue(korvane::constants::NETWORK_SETTINGS).toStdString(), R"({"dhcp_status":true})");
}

// The answer depends on the kind of setting. Language comes back with neither status nor settings,
// display with a 404 error, and an update of language settings that were not created fails without
// an error.
TEST_F(SettingsStore, MissingRecordsAnswerByKind) {
    Store::LanguageSettingsResponse language;
    store->GetLanguageSettings(&language);
    EXPECT_FALSE(language.has_status());
    EXPECT_FALSE(language.has_languagesettings());
    Store::DisplaySettingsResponse display;
    store->GetDisplaySettings(&display);
    EXPECT_FALSE(display.status().successfull());
    EXPECT_EQ(display.status().error().code(), 404);
    EXPECT_EQ(display.status().error().text(), "Settings not found");
    Store::RequestStatus update;
    store->UpdateLanguageSettings(withHeader(ds::factoryLanguageSettings()), &update);
    EXPECT_FALSE(update.successfull());
    EXPECT_FALSE(update.has_error());
}

// The version in the header is ignored, even when it is no number: after the create, three updates
// with "1", "7 and more" and "" store versions 2, 3 and 4.
TEST_F(SettingsStore, UpdatesNumberByStoredVersionsWhateverTheHeaderSays) {
    const QUuid item = QUuid::createUuid();
    const QUuid first = QUuid::createUuid();
    store->CreateDateTimeSettings(withHeader(ds::factoryDateTimeSettings()), &created, item, first);
    ASSERT_TRUE(created.successfull());
    for (const char* stale : {"1", "7 and more", ""}) {
        Store::RequestStatus status;
        store->UpdateDateTimeSettings(withHeader(ds::factoryDateTimeSettings(), stale), &status);
        EXPECT_TRUE(status.successfull()) << stale;
    }
    EXPECT_EQ(versionsOf(korvane::constants::DATE_TIME_SETTINGS), "1,2,3,4");

    Store::DateTimeSettingsResponse reply;
    store->GetDateTimeSettings(&reply);
    ASSERT_TRUE(reply.status().successfull());
    const auto& header = reply.datetimesettings().header();
    // The item id stays the same through updates, while each new version gets its own id.
    EXPECT_EQ(header.itemuuid(), item.toString().toStdString());
    EXPECT_NE(header.itemversionuuid(), first.toString().toStdString());
    EXPECT_EQ(header.version(), "4");
    EXPECT_FALSE(reply.datetimesettings().predefined());

    Store::RequestStatus language;
    const QUuid languageVersion = QUuid::createUuid();
    store->CreateLanguageSettings(withHeader(ds::factoryLanguageSettings()), &language, QUuid::createUuid(),
                                  languageVersion);
    Store::LanguageSettingsResponse lang;
    store->GetLanguageSettings(&lang);
    // Language settings differ from date and time settings: the version id is returned in the item
    // id field, and the version id field stays unset.
    EXPECT_EQ(lang.languagesettings().header().itemuuid(), languageVersion.toString().toStdString());
    EXPECT_FALSE(lang.languagesettings().header().has_itemversionuuid());
}

TEST_F(SettingsStore, UnreadablePayloadIsAFailureNotDefaults) {
    auto users = withHeader(ds::factoryUserManagementSettings());
    users.set_enabled(true);
    store->CreateUserManagementSettings(users, &created, QUuid::createUuid(), QUuid::createUuid());
    // Covers text that is no JSON, valid JSON that is no object, and an empty value. Each gives a
    // 500 error and no settings, so a caller cannot take defaults for stored values.
    for (const char* stored : {"not json", "[true]", ""}) {
        setCurrentValue(korvane::constants::USER_MANAGEMENT_SETTINGS, stored);
        Store::UserManagementSettingsResponse reply;
        store->GetUserManagementSettings(&reply);
        EXPECT_FALSE(reply.status().successfull()) << stored;
        EXPECT_EQ(reply.status().error().code(), 500);
        EXPECT_EQ(reply.status().error().text(), "Failed to convert json string to proto message");
        EXPECT_FALSE(reply.has_usermanagementsettings());
    }
    Store::RequestStatus network;
    store->CreateNetworkSettings(withHeader(ds::factoryNetworkSettings()), &network, QUuid::createUuid(),
                                 QUuid::createUuid());
    // A member the message does not know makes the whole payload unreadable, although dhcp_status
    // itself is valid.
    setCurrentValue(korvane::constants::NETWORK_SETTINGS, R"({"dhcp_status":true,"speed":1})");
    Store::NetworkSettingsResponse reply;
    store->GetNetworkSettings(&reply);
    EXPECT_EQ(reply.status().error().text(), "Failed to convert json string to proto message");
}

TEST_F(SettingsStore, SecondCreateForANameIsRefusedAndWritesNothing) {
    Store::GenericSetting misc = ds::factoryMiscSettings();
    store->CreateGenericSetting(misc, &created, QUuid::createUuid(), QUuid::createUuid());
    ASSERT_TRUE(created.successfull());
    Store::RequestStatus again;
    store->CreateGenericSetting(misc, &again, QUuid::createUuid(), QUuid::createUuid());
    EXPECT_FALSE(again.successfull());
    EXPECT_EQ(again.error().code(), 409);
    EXPECT_EQ(again.error().text(), "Settings already exist");
    // Both tables are counted: the refused create must leave neither a setting row nor a version
    // without one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApplicationSettings"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApplicationSettings_version"), "1");

    Store::GenericSettingRequest request;
    request.set_name(korvane::constants::MISC_SETTINGS);
    Store::GenericSettingResponse reply;
    store->GetGenericSetting(request, &reply);
    ASSERT_TRUE(reply.status().successfull());
    EXPECT_EQ(reply.setting().json_payload(), misc.json_payload());
    EXPECT_EQ(reply.setting().header().name(), korvane::constants::MISC_SETTINGS);
    // The id was sent without braces and comes back with them.
    EXPECT_EQ(reply.setting().header().createdbyuseruuid(), "{" + std::string(kUser) + "}");
}

// A trigger makes the version insert fail, so the test shows whether the change to the settings
// row is undone with it, for an update and for a create.
TEST_F(SettingsStore, FailedVersionInsertLeavesNothing) {
    store->CreateDisplaySettings(withHeader(ds::factoryDisplaySettings()), &created, QUuid::createUuid(),
                                 QUuid::createUuid());
    const QString before = scalar("SELECT current_version_id || predefined::text FROM t_ApplicationSettings");
    ASSERT_EQ(runSql(db,
                     "CREATE FUNCTION refuse_version() RETURNS trigger LANGUAGE plpgsql AS "
                     "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"),
              "");
    ASSERT_EQ(runSql(db,
                     "CREATE TRIGGER refuse_version BEFORE INSERT ON t_ApplicationSettings_version "
                     "FOR EACH ROW EXECUTE FUNCTION refuse_version()"),
              "");
    Store::RequestStatus update;
    store->UpdateDisplaySettings(withHeader(ds::factoryDisplaySettings()), &update);
    Store::RequestStatus create;
    store->CreateCSVExportSettings(withHeader(ds::factoryCsvExportSettings()), &create, QUuid::createUuid(),
                                   QUuid::createUuid());
    // The trigger depends on the function and has to be dropped first. Both must be gone before
    // the retry and before other tests use this database.
    ASSERT_EQ(runSql(db, "DROP TRIGGER refuse_version ON t_ApplicationSettings_version"), "");
    ASSERT_EQ(runSql(db, "DROP FUNCTION refuse_version()"), "");
    EXPECT_FALSE(update.successfull());
    EXPECT_FALSE(create.successfull());
    EXPECT_EQ(scalar("SELECT current_version_id || predefined::text FROM t_ApplicationSettings"), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ApplicationSettings"), "1");

    Store::RequestStatus retry;
    store->UpdateDisplaySettings(withHeader(ds::factoryDisplaySettings()), &retry);
    EXPECT_TRUE(retry.successfull());
    // The retry gets version 2, so the failed update used up no number.
    EXPECT_EQ(versionsOf(korvane::constants::DISPLAY_SCREEN_SETTINGS), "1,2");
}

}  // namespace
