/*
 * Runs the ORM entity types for oxygen settings, calibration results and known devices against a
 * real database and checks that rows are stored, linked and read back. Each fixture creates its
 * database once for its whole suite, so cases in one suite share tables and pick device ids that
 * do not collide. The ORM calls return an error object whose isValid() means failure, which is why
 * success is asserted as false. Most objects used for reading or linking are built from an id
 * alone, so other values seen in them after a fetch came from the database.
 */
#include <gtest/gtest.h>

#include "EntityTables.h"
#include "entities/CalibrationResults.h"
#include "entities/KnownDeviceStore.h"
#include "entities/KnownDevices.h"
#include "entities/O2CalibrationSetting.h"
#include "entities/VersionCount.h"
#include "helpers/CalibrationNames.h"
#include "helpers/CalibrationPayloads.h"
#include "orm/Dao.h"

namespace orm = korvane::orm;
namespace ent = korvane::entities;
using korvane::entitytest::EntityDb;
using korvane::entitytest::runSql;

namespace {

class OxygenSettingEntities : public EntityDb {
protected:
    // The false argument gives this suite oxygen tables that still lack zero_cal, so the upgrade
    // can be run in the middle of a test.
    static void SetUpTestSuite() { createDatabase("oxygen_setting_entities", false); }
};

// Follows one setting across the column upgrade: written through the _v1 row type, then read by
// the same version id through the current type. The order matters, because the refused insert
// needs the old table and the later reads need the new one.
TEST_F(OxygenSettingEntities, OlderMappingInsertsBeforeZeroCalAndReadsBackAfterIt) {
    O2CalibrationSetting_version fresh;
    EXPECT_FALSE(fresh.getzero_cal());
    EXPECT_FALSE(fresh.getlyr_check());
    EXPECT_EQ(fresh.getreference_value(), 0.0);
    EXPECT_FALSE(fresh.getO2CalibrationSetting_id());

    O2CalibrationSetting item(QUuid::createUuid());
    O2CalibrationSetting_version_v1 row;
    row.O2CalibrationSetting_version_id = QUuid::createUuid();
    // The item names its current version before that version is stored, so the item insert has to
    // succeed with an id that matches no row yet.
    item.setcurrent_version_id(row.O2CalibrationSetting_version_id);
    item.setcreated_at_ts("2023-12-15T12:09:37+0000");
    ASSERT_FALSE(orm::insert(item, &db).isValid());
    row.version = "1";
    row.edited_at_ts = "2023-12-15T12:09:37+0000";
    row.calib_procedure = "O2CALIB_PROCEDURE_DOSAT";
    row.reference_value = 9.2;
    // The _v1 row takes the parent's plain id, while the current type further down takes a shared
    // pointer to a parent object.
    row.O2CalibrationSetting_id = item.getO2CalibrationSetting_id();
    ASSERT_FALSE(orm::insert(row, &db).isValid());

    // The current mapping names zero_cal, which the table does not have yet.
    O2CalibrationSetting_version early(QUuid::createUuid());
    early.setO2CalibrationSetting_id(std::make_shared<O2CalibrationSetting>(item.getO2CalibrationSetting_id()));
    EXPECT_TRUE(orm::insert(early, &db).isValid());

    // The statement runs twice because it must be repeatable: the second pass finds the column
    // present and still has to return an empty error text.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(runSql(db, korvane::tessaro::dblayer::kO2CalibrationSettingVersionZeroCalColumn), "");
    }
    O2CalibrationSetting_version loaded(row.O2CalibrationSetting_version_id);
    ASSERT_FALSE(orm::fetch_by_id_with_relation(QStringList{"O2CalibrationSetting_id"}, loaded, &db).isValid());
    // This row was written before the column existed, so false here is what an upgraded row yields
    // without a value of its own.
    EXPECT_FALSE(loaded.getzero_cal());
    EXPECT_FALSE(loaded.getlyr_check());
    EXPECT_EQ(loaded.getversion(), "1");
    EXPECT_EQ(loaded.getcalib_procedure(), "O2CALIB_PROCEDURE_DOSAT");
    EXPECT_EQ(loaded.getreference_value(), 9.2);
    EXPECT_EQ(loaded.getedited_at_ts(), "2023-12-15T12:09:37+0000");
    ASSERT_TRUE(loaded.getO2CalibrationSetting_id());
    // Reading through the pointer works because the relation was named in the fetch.
    EXPECT_FALSE(loaded.getO2CalibrationSetting_id()->getpredefined());

    // Versions numbered by count; a failed count gives an error, never a made-up number.
    std::string next = "unset";
    // The next number is the row count plus one. One version is stored, as the refused insert left
    // nothing behind, so 1 + 1 gives "2".
    ASSERT_FALSE(ent::nextVersionByCount<O2CalibrationSetting_version>(
                     "O2CalibrationSetting_id", item.getO2CalibrationSetting_id().toString(), next, &db)
                     .isValid());
    EXPECT_EQ(next, "2");
    // A default-constructed QSqlDatabase has no driver, so the count query must fail. Resetting
    // next to "unset" first shows that the output stays untouched on that path.
    QSqlDatabase closed;
    next = "unset";
    EXPECT_TRUE(ent::nextVersionByCount<O2CalibrationSetting_version>(
                    "O2CalibrationSetting_id", item.getO2CalibrationSetting_id().toString(), next, &closed)
                    .isValid());
    EXPECT_EQ(next, "unset");

    // The same kind of insert that failed earlier now succeeds, since the table has gained the
    // column.
    O2CalibrationSetting_version second(QUuid::createUuid());
    second.setversion("2");
    second.setzero_cal(true);
    second.setO2CalibrationSetting_id(std::make_shared<O2CalibrationSetting>(item.getO2CalibrationSetting_id()));
    ASSERT_FALSE(orm::insert(second, &db).isValid());
    O2CalibrationSetting withVersions(item.getO2CalibrationSetting_id());
    // The reload through the database finds the row from the older mapping and this one, 2 in all;
    // how a version was written makes no difference to the relation.
    EXPECT_EQ(withVersions.relationship_with_version(true, QString(), &db).size(), 2u);
}

class CalibrationAndDeviceEntities : public EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("calibration_device_entities"); }
    // Stores a device whose serial number is derived from its id, so "Sensor-A" becomes
    // "SN-Sensor-A" and a later read can tell which row it got. EXPECT is used because a gtest
    // ASSERT cannot stand in a function that returns a value.
    Known_devices addDevice(const QString& id) {
        Known_devices device(id);
        device.settype("1");
        device.setserial_number("SN-" + id.toStdString());
        device.setmodel_name("Model");
        device.sethw_version("Default_Hw");
        device.setextended_info("{}");
        EXPECT_FALSE(orm::insert(device, &db).isValid());
        return device;
    }
    // A settings version linked to a fresh item, numbered "1".
    static Device_settings_version firstSettings(const std::string& name) {
        // Item and version refer to each other: the item holds the version's id, the version
        // shares ownership of the item. Nothing is stored here; the caller's addKnownDevice call
        // does that.
        auto item = std::make_shared<Device_settings>(QUuid::createUuid());
        Device_settings_version version(QUuid::createUuid());
        item->setcurrent_version_id(version.getDevice_settings_version_id());
        item->setcreated_at_ts("2024-01-01T00:00:00+0000");
        version.setversion("1");
        version.setedited_at_ts(item->getcreated_at_ts());
        version.setdevice_name(name);
        version.setextended_settings("{}");
        version.setcurrent_internal_calibration_version(
            QUuid::fromString(QString("aaaaaaaa-0000-4000-c000-000000000000")));
        version.setDevice_settings_id(item);
        return version;
    }
};

// Sends one result for each type number from 0 to 5 through the text and JSON conversions, the
// database and back. The device is stored first, because the result rows refer to it by id.
TEST_F(CalibrationAndDeviceEntities, ResultRecordsPerCalibrationType) {
    namespace cal = proto::korvane::ds::calibration;
    const QString deviceId = "pH-probe-1";
    addDevice(deviceId);
    for (int type = 0; type <= 5; ++type) {
        cal::CalibrationResult message;
        message.set_calib_type(static_cast<cal::CalibrationType>(type));
        // A null payload leaves calib_data unset, and PackFrom would otherwise record a type URL.
        // Type 0 is expected to come back without calib_data.
        if (auto payload = korvane::vex::newCalibrationPayload(type)) message.mutable_calib_data()->PackFrom(*payload);
        auto item = std::make_shared<CalibrationResults>(QUuid::createUuid());
        CalibrationResults_version version(QUuid::createUuid());
        item->setcurrent_version_id(version.getid());
        item->settype(korvane::vex::calibrationTypeText(type));
        item->setsensor_internal_calibration_id("internal-" + std::to_string(type));
        item->setrelationship_with_known_device(std::make_shared<Known_devices>(deviceId));
        version.setversion("1");
        // A failed conversion puts "<failed>" in the row, which is not JSON, so the fault shows in
        // the checks after the read instead of ending the loop here.
        version.setresults_value(korvane::vex::calibrationPayloadJson(message).value_or("<failed>"));
        version.setcalib_setting_version_id(QUuid::createUuid());
        version.setusername("anna");
        version.setmethod_name(type == 0 ? "Default_Cal" : "pH Calibration");
        version.setsample_id("");
        version.setItem_id(item);
        // Naming Item_id makes the call write the item along with the version. The device is not
        // named in the list and must already have its row.
        ASSERT_FALSE(orm::insert_with_relation(QStringList{"Item_id"}, version, &db).isValid());

        CalibrationResults_version loaded(version.getid());
        // The arrow path loads two levels, the item and then its device. The linking object held
        // just the device id, so the serial number checked below can have come only from the
        // stored row.
        ASSERT_FALSE(orm::fetch_by_id_with_relation(QStringList{"Item_id->relationship_with_known_device"}, loaded, &db)
                         .isValid());
        ASSERT_TRUE(loaded.getItem_id());
        const auto& loadedItem = *loaded.getItem_id();
        EXPECT_EQ(loadedItem.getsensor_internal_calibration_id(), "internal-" + std::to_string(type));
        ASSERT_TRUE(loadedItem.getrelationship_with_known_device());
        EXPECT_EQ(loadedItem.getrelationship_with_known_device()->getserial_number(), "SN-pH-probe-1");
        EXPECT_EQ(loaded.getcalib_setting_version_id(), version.getcalib_setting_version_id());
        EXPECT_EQ(loaded.getmethod_name(), version.getmethod_name());

        // The payload type is recovered from the stored text and then selects how the JSON is
        // read, so a wrong text mapping would also spoil the payload check.
        const int readType = korvane::vex::calibrationTypeFromText(loadedItem.gettype());
        EXPECT_EQ(readType, type);
        cal::CalibrationResult back;
        EXPECT_TRUE(korvane::vex::readCalibrationPayload(readType, loaded.getresults_value(), back));
        if (type == 0) {
            EXPECT_EQ(loadedItem.gettype(), "Unknown");
            EXPECT_EQ(loaded.getresults_value(), "{}");
            EXPECT_FALSE(back.has_calib_data());
        } else {
            // Equal type URLs show that the same message type was rebuilt; the field values inside
            // the payload are not compared.
            EXPECT_EQ(back.calib_data().type_url(), message.calib_data().type_url());
        }
    }
    // A text outside the known names falls back to 0, the number whose text is "Unknown".
    EXPECT_EQ(korvane::vex::calibrationTypeFromText("ph"), 0);

    Known_devices device(deviceId);
    // The loop ran for types 0 to 5 on one device, hence 6 results.
    EXPECT_EQ(device.list_of_CalibrationResults(true, QString(), &db).count(), 6);

    // The device must exist, and a version needs its item.
    CalibrationResults stray(QUuid::createUuid());
    stray.setrelationship_with_known_device(std::make_shared<Known_devices>("no-such-device"));
    EXPECT_TRUE(orm::insert(stray, &db).isValid());
    CalibrationResults_version early(QUuid::createUuid());
    // The parent gets a new id and is not stored, and a plain insert does not write it along, so
    // the version has nothing to refer to.
    early.setItem_id(std::make_shared<CalibrationResults>(QUuid::createUuid()));
    EXPECT_TRUE(orm::insert(early, &db).isValid());
}

// Covers the links between devices and settings in both directions, with a history of two versions
// under one settings item. It also checks how errors are handed back through a pointer argument.
TEST_F(CalibrationAndDeviceEntities, DevicesKeyedByExactTextWithSettingsHistory) {
    Known_devices fresh;
    EXPECT_TRUE(fresh.getknown_devices_id().isEmpty());
    EXPECT_EQ(fresh.getlist_of_Device_settings().count(), 0);
    Device_settings freshSettings;
    EXPECT_FALSE(freshSettings.getpredefined());
    // The error starts out valid on purpose: the call below must clear it, even though it is told
    // not to load and gets a null database.
    QSqlError error("", "stale", QSqlError::UnknownError);
    EXPECT_FALSE(freshSettings.getrelationship_with_known_devices(false, QString(), nullptr, &error));
    EXPECT_FALSE(error.isValid());

    addDevice("Sensor-A");
    addDevice("sensor-a");  // another letter case is another device
    // Lowercasing in the query folds both ids together, so a count of 2 proves that they are
    // separate rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_Known_devices WHERE lower(known_devices_id) = 'sensor-a'"), "2");

    Known_devices device("Sensor-A");
    // The device row exists from addDevice and the object here carries just the id. The serial
    // number read further down is still "SN-Sensor-A", so adding settings must not blank the
    // stored fields.
    auto first = firstSettings("probe");
    std::shared_ptr<Device_settings> inForce;
    ASSERT_FALSE(ent::addKnownDevice(device, first, inForce, &db).isValid());
    ASSERT_TRUE(inForce);
    // The device had no settings before, so the item in force is the one passed in.
    EXPECT_EQ(inForce->getDevice_settings_id(), first.getDevice_settings_id()->getDevice_settings_id());

    // A second version of the same settings item.
    Device_settings_version second(QUuid::createUuid());
    second.setversion("2");
    second.setdevice_name("probe renamed");
    second.setcurrent_internal_calibration_version(first.getcurrent_internal_calibration_version());
    // The item must point at the new version before the save, because save_with_relation writes
    // the item and the version in one call.
    inForce->setcurrent_version_id(second.getDevice_settings_version_id());
    second.setDevice_settings_id(inForce);
    ASSERT_FALSE(orm::save_with_relation(QStringList{"Device_settings_id"}, second, &db).isValid());

    Known_devices loaded("Sensor-A");
    ASSERT_FALSE(orm::fetch_by_id_with_relation(QStringList{"list_of_Device_settings->relationship_with_version"},
                                                loaded, &db)
                     .isValid());
    EXPECT_EQ(loaded.getserial_number(), "SN-Sensor-A");
    EXPECT_EQ(loaded.gethw_version(), "Default_Hw");
    // One item with two versions below it: a new version extends the history and does not create
    // another settings item.
    ASSERT_EQ(loaded.getlist_of_Device_settings().count(), 1);
    const auto settings = loaded.getlist_of_Device_settings().getByIndex(0);
    EXPECT_EQ(settings->getcurrent_version_id(), second.getDevice_settings_version_id());
    const auto& versions = settings->relationship_with_version();
    ASSERT_EQ(versions.count(), 2);
    // Versions are looked up by id, so the check does not depend on the order in which the rows
    // arrive.
    EXPECT_EQ(versions.getByKey(second.getDevice_settings_version_id())->getversion(), "2");
    EXPECT_EQ(versions.getByKey(first.getDevice_settings_version_id())->getcurrent_internal_calibration_version(),
              QUuid::fromString(QString("aaaaaaaa-0000-4000-c000-000000000000")));

    // The settings item reaches its device.
    Device_settings item(settings->getDevice_settings_id());
    // The item is built from its id alone, so the owner has to be loaded from the database in this
    // call.
    auto owner = item.getrelationship_with_known_devices(true, QString(), &db, &error);
    EXPECT_FALSE(error.isValid());
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->getknown_devices_id(), "Sensor-A");

    // A device that names no row: failure through daoError, collections kept.
    Known_devices missing("nobody");
    // The error was checked as clear above, so a valid one now must come from this load.
    missing.list_of_Device_settings(true, QString(), &db, &error);
    EXPECT_TRUE(error.isValid());

    // Settings of an unknown device are refused.
    Device_settings orphan(QUuid::createUuid());
    orphan.setrelationship_with_known_devices(std::make_shared<Known_devices>("no-such-device"));
    EXPECT_TRUE(orm::insert(orphan, &db).isValid());
}

// Calls addKnownDevice twice with one device id and different content. The second call must hand
// back the first settings item and leave the device, item and version rows as they were.
TEST_F(CalibrationAndDeviceEntities, AddingAKnownDeviceAgainReusesItsSettings) {
    Known_devices device("aaaaaaaa-0000-4000-a000-000000000000");
    device.settype("0");
    device.setserial_number("Default_Serial");
    device.setmodel_name("Default_Model");
    device.sethw_version("Default_Hw");
    device.setextended_info("{}");
    auto first = firstSettings("default");
    std::shared_ptr<Device_settings> inForce;
    ASSERT_FALSE(ent::addKnownDevice(device, first, inForce, &db).isValid());
    // The id is copied now because the next call assigns inForce again.
    const QUuid kept = inForce->getDevice_settings_id();

    Known_devices again("aaaaaaaa-0000-4000-a000-000000000000");
    again.setextended_info("{\"changed\":true}");
    // These settings carry new random ids, so storing them would not clash with a key; it would
    // show up as a count of 2 below.
    auto other = firstSettings("second attempt");
    ASSERT_FALSE(ent::addKnownDevice(again, other, inForce, &db).isValid());
    EXPECT_EQ(inForce->getDevice_settings_id(), kept);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_Device_settings WHERE relationship_with_known_devices = "
                     "'aaaaaaaa-0000-4000-a000-000000000000'"),
              "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_Device_settings_version WHERE Device_settings_id = '" + kept.toString() +
                     "'"),
              "1");
    // Joining the columns checks the whole row at once. Had the second call written its object,
    // extended_info would read {"changed":true} in place of {}.
    EXPECT_EQ(scalar("SELECT type || '|' || serial_number || '|' || model_name || '|' || hw_version || '|' || "
                     "extended_info FROM t_Known_devices WHERE known_devices_id = 'aaaaaaaa-0000-4000-a000-000000000000'"),
              "0|Default_Serial|Default_Model|Default_Hw|{}");
    EXPECT_EQ(scalar("SELECT version || '|' || extended_settings || '|' || current_internal_calibration_version FROM "
                     "t_Device_settings_version WHERE Device_settings_id = '" + kept.toString() + "'"),
              "1|{}|{aaaaaaaa-0000-4000-c000-000000000000}");
}

}  // namespace
