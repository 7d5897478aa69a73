/*
 * Drives the conductivity, turbidity and oxygen setting layers through their request and response
 * messages and compares the replies with the rows in the database. A test obtains a layer on its
 * own cloned connection, while the fixture's db connection prepares rows, installs triggers and
 * counts results from outside. Insert creates an item with its first version, and update adds a
 * version to the item the layer looks up itself. After each case the tables are emptied, because
 * the lookup depends on which items exist.
 */
#include <gtest/gtest.h>

#include <Poco/Message.h>
#include <fstream>
#include <sstream>

#include "EntityTables.h"
#include "logging/Logger.h"
#include "dblayer/DbCondCalibrationManagement.h"
#include "dblayer/DbTurbCalibrationManagement.h"
#include "dblayer/DbO2CalibrationManagement.h"
#include "dbschema/Schema_0_0_13.h"
#include "projectconfig/TessaroProjectConfig.h"

using korvane::dblayer::DbCondCalibrationManagement;
using korvane::dblayer::DbTurbCalibrationManagement;
using korvane::dblayer::DbO2CalibrationManagement;
using korvane::entitytest::EntityDb;
using korvane::entitytest::runSql;

namespace {

// These ids are in the braced lowercase form that QUuid::toString() yields, so replies can be
// compared with them as plain text.
const char* const kCondItem = "{bbbbbbbb-0000-1000-c000-000000000000}";
const char* const kCondFirst = "{18ff3007-419e-4d89-b9c8-be1317d743d5}";
const char* const kTurbItem = "{bbbbbbbb-0000-1000-d000-000000000000}";
const char* const kTurbFirst = "{3f7c8b6a-9e4d-4b2a-8c91-5f6a3d2e1c47}";

QUuid id(const char* text) { return QUuid::fromString(QString(text)); }

// Keeps layers and their connections apart from the fixture's own db, so a layer can lose its
// session while the test can still query and clean up.
class SettingLayers : public EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("calibration_setting_layers"); }
    template <class Layer>
    std::unique_ptr<Layer> layer(const QString& name) {
        // A cloned connection starts closed, so it is opened here before the layer takes
        // ownership. The name is remembered because Qt keeps the connection registered after the
        // object is gone.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, name));
        EXPECT_TRUE(connection->open());
        names.push_back(name);
        return std::make_unique<Layer>(std::move(connection));
    }
    // Each case starts without a setting or result of another.
    void TearDown() override {
        // Locals of the test body are destroyed before TearDown runs, so the layers have released
        // their connections by now. Qt expects that before a connection is removed.
        for (const QString& name : names) QSqlDatabase::removeDatabase(name);
        EXPECT_EQ(runSql(db, "TRUNCATE t_ConductivityCalibrationSetting_version, t_ConductivityCalibrationSetting, "
                             "t_TurbidityCalibrationSetting_version, t_TurbidityCalibrationSetting, "
                             "t_O2CalibrationSetting_version, t_O2CalibrationSetting, t_CalibrationResults_version, "
                             "t_CalibrationResults CASCADE"),
                  "");
        // The prefix matches the device ids that storeResult makes; other devices stay.
        EXPECT_EQ(runSql(db, "DELETE FROM t_Known_devices WHERE known_devices_id LIKE 'dev-%'"), "");
    }
    static DbCondCalibrationManagement::CondCalibrationSetting condDefault() {
        // Returns a copy, taken while the temporary config object is still alive. Callers may
        // therefore change the message freely.
        return *korvane::tessaro::projectconfig::TessaroProjectConfig().getCondCalibrationSetting();
    }
    std::vector<QString> names;
};

// Occurrences of text in the debug log of a logger written to a private directory.
std::size_t logged(const std::string& directory, const std::string& text) {
    std::ifstream file(directory + "/korvane-settinglayers-debug.log");
    std::stringstream content;
    content << file.rdbuf();
    std::size_t n = 0;
    for (auto at = content.str().find(text); at != std::string::npos; at = content.str().find(text, at + 1)) ++n;
    return n;
}

// Runs the calls on an empty table first and then on the same object after an insert. This shows
// that a failed id lookup is not remembered, and the log is used to count how often the lookup
// failed.
TEST_F(SettingLayers, WithoutAnItemEveryOperationReportsTheMissingIdAndLooksAgain) {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/korvane-settinglayers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    // The logger is set up before the layer is created, so the layer's messages land in the
    // private directory from the start.
    korvane::logging::Logger::instance().initialize("settinglayers", directory, false, Poco::Message::PRIO_TRACE,
                                                    Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
    {
        auto cond = layer<DbCondCalibrationManagement>("Cond1");
        EXPECT_FALSE(cond->GetCondCalibrationSettingVersionCount().has_value());
        DbCondCalibrationManagement::CondCalibrationSettingResponse current;
        cond->GetCondCalibrationSetting(&current);
        DbCondCalibrationManagement::UniqueIDListResponse all;
        cond->GetAllVersionsOfCondCalibrationSetting(&all);
        DbCondCalibrationManagement::CondCalibrationSettingResponse specific;
        DbCondCalibrationManagement::UniqueID request;
        request.set_uuid(kCondFirst);
        cond->GetASpecificVersionOfCondCalibrationSetting(request, &specific);
        DbCondCalibrationManagement::CreateUpateResponse updated;
        cond->UpdateCondCalibrationSetting(condDefault(), &updated, QUuid::createUuid());
        // All four replies must carry the same code and text, whichever operation was asked for.
        for (const auto* status : {&current.status(), &all.status(), &specific.status(), &updated.status()}) {
            EXPECT_FALSE(status->successfull());
            EXPECT_EQ(status->error().code(), 500);
            EXPECT_EQ(status->error().text(), "CondCalibration setting id is null");
        }
        // The update above must not have written a version that has no item.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_ConductivityCalibrationSetting_version"), "0");

        // Once an item exists the same object finds it; the insert dumps the version it writes.
        DbCondCalibrationManagement::CreateUpateResponse inserted;
        cond->InsertCondCalibrationSetting(condDefault(), &inserted, id(kCondItem), id(kCondFirst));
        ASSERT_TRUE(inserted.status().successfull()) << inserted.DebugString();
        // The logger is shut down before the file is read, so that the counts below see finished
        // output.
        korvane::logging::Logger::instance().shutdown();
        // One failed count plus four failed calls make 5; the insert, which is given its item id,
        // must add none.
        EXPECT_EQ(logged(directory, "Calibration setting id not found."), 5u);  // the count and the four calls
        EXPECT_EQ(logged(directory, "\"ConductivityCalibrationSetting_version_id\""), 1u);
        // The braced text has 38 characters, and substr(1, 36) cuts the braces off. The earlier
        // request carried this id as well, so a total of 1 means that just the insert logged it.
        EXPECT_EQ(logged(directory, std::string(kCondFirst).substr(1, 36)), 1u);
        EXPECT_EQ(logged(directory, "Writing Calibration to DB done successfully!"), 1u);
        EXPECT_EQ(inserted.itemversionuuidpair().itemuuid(), kCondItem);
        // The object that failed before now finds the item without being created anew.
        EXPECT_EQ(cond->GetCondCalibrationSettingVersionCount(), 1);
    }
    ASSERT_EQ(runSql(db, "DELETE FROM t_ConductivityCalibrationSetting_version"), "");
    ASSERT_EQ(runSql(db, "DELETE FROM t_ConductivityCalibrationSetting"), "");
}

// Builds a history of two versions and reads it as current, as a list and by id. What an update
// may change is kept apart from what stays with the stored item.
TEST_F(SettingLayers, ConductivityAppendsVersionsAndReadsThemWithTheStoredCreator) {
    auto cond = layer<DbCondCalibrationManagement>("Cond2");
    DbCondCalibrationManagement::CreateUpateResponse inserted;
    cond->InsertCondCalibrationSetting(condDefault(), &inserted, id(kCondItem), id(kCondFirst));
    ASSERT_TRUE(inserted.status().successfull());
    // The same version id again is refused by the database.
    DbCondCalibrationManagement::CreateUpateResponse again;
    cond->InsertCondCalibrationSetting(condDefault(), &again, id(kCondItem), id(kCondFirst));
    EXPECT_FALSE(again.status().successfull());
    // A refused insert must not hand out ids, since no new rows stand behind them.
    EXPECT_FALSE(again.has_itemversionuuidpair());

    auto changed = condDefault();
    changed.set_calibtempcomp(proto::korvane::ds::condcal::COND_CALIB_TEMP_COMP_UNKNOWN);
    changed.set_calibstandard(proto::korvane::ds::condcal::COND_CALIB_STANDARD_1_3);
    changed.mutable_header()->set_version("2");
    // The update belongs to the item found in the database, so the reply below still names
    // kCondItem.
    changed.mutable_header()->set_itemuuid("{11111111-0000-1000-c000-000000000000}");  // ignored
    // The empty creator sent here must not reach readers: the header read back below still has the
    // creator stored with the default setting.
    changed.mutable_header()->set_createdbyuseruuid("");
    const QUuid second = QUuid::createUuid();
    DbCondCalibrationManagement::CreateUpateResponse updated;
    cond->UpdateCondCalibrationSetting(changed, &updated, second);
    ASSERT_TRUE(updated.status().successfull()) << updated.DebugString();
    EXPECT_EQ(updated.itemversionuuidpair().itemuuid(), kCondItem);
    EXPECT_EQ(updated.itemversionuuidpair().versionuuid(), second.toString().toStdString());
    EXPECT_EQ(cond->GetCondCalibrationSettingVersionCount(), 2);
    // Enum values are stored as text. The one for the unknown compensation ends in an underscore,
    // unlike the constant set above, and the read below must still turn it into 0.
    EXPECT_EQ(scalar("SELECT temp_compensation || '/' || standard FROM t_ConductivityCalibrationSetting_version "
                     "WHERE version = '2'"),
              "COND_CALIB_TEMP_COMP_UNKNOWN_/COND_CALIB_STANDARD_1_3");

    DbCondCalibrationManagement::CondCalibrationSettingResponse current;
    cond->GetCondCalibrationSetting(&current);
    ASSERT_TRUE(current.status().successfull());
    const auto& header = current.condcalibrationsetting().header();
    EXPECT_EQ(header.itemversionuuid(), second.toString().toStdString());
    EXPECT_EQ(header.createdbyuseruuid(), "{92b29708-4434-4bf8-93cf-384e53858ab2}");  // as stored
    // The creation time is still that of the default setting, although the version now in force
    // was added by the update.
    EXPECT_EQ(header.createdatts(), "2023-12-15T12:09:37+0000");
    EXPECT_EQ(current.condcalibrationsetting().calibtempcomp(), 0);
    EXPECT_EQ(current.condcalibrationsetting().calibstandard(), 4);

    DbCondCalibrationManagement::UniqueIDListResponse all;
    // The entry put in beforehand shows that the call appends to the list: 1 existing entry plus 2
    // version ids give 3.
    all.add_uuids("kept");
    cond->GetAllVersionsOfCondCalibrationSetting(&all);
    ASSERT_TRUE(all.status().successfull());
    EXPECT_EQ(all.uuids_size(), 3);

    // Braced and bare ids name the same version; the first one is unchanged.
    for (const std::string& text : {std::string(kCondFirst), std::string(kCondFirst).substr(1, 36)}) {
        DbCondCalibrationManagement::UniqueID request;
        request.set_uuid(text);
        DbCondCalibrationManagement::CondCalibrationSettingResponse specific;
        cond->GetASpecificVersionOfCondCalibrationSetting(request, &specific);
        ASSERT_TRUE(specific.status().successfull()) << text;
        EXPECT_EQ(specific.condcalibrationsetting().header().version(), "1");
        EXPECT_EQ(specific.condcalibrationsetting().header().createdatts(), "2023-12-15T12:09:37+0000");
        EXPECT_EQ(specific.condcalibrationsetting().calibtempcomp(), 1);
    }

    // A version of another item is refused; a text that is no id fails in the fetch.
    ASSERT_EQ(runSql(db, "INSERT INTO t_ConductivityCalibrationSetting VALUES ('{0000000a-0000-0000-0000-000000000000}', "
                         "NULL, NULL, NULL, false)"),
              "");
    // Adds a second item with a version of its own. The version exists, so a refusal can only rest
    // on the item it belongs to.
    ASSERT_EQ(runSql(db, "INSERT INTO t_ConductivityCalibrationSetting_version (ConductivityCalibrationSetting_version_id, "
                         "ConductivityCalibrationSetting_id) VALUES ('{0000000b-0000-0000-0000-000000000000}', "
                         "'{0000000a-0000-0000-0000-000000000000}')"),
              "");
    for (const char* text : {"{0000000b-0000-0000-0000-000000000000}", "no id"}) {
        DbCondCalibrationManagement::UniqueID request;
        request.set_uuid(text);
        DbCondCalibrationManagement::CondCalibrationSettingResponse specific;
        cond->GetASpecificVersionOfCondCalibrationSetting(request, &specific);
        EXPECT_FALSE(specific.status().successfull());
        EXPECT_EQ(specific.status().error().code(), 500);
        // The exact text is checked for the foreign version alone; for the malformed id, failure
        // and code 500 are enough.
        if (std::string(text) != "no id") {
            EXPECT_EQ(specific.status().error().text(),
                      "Db: Unknown Error. Error: Current Version of CondCalibationSetting does not belongs to valid "
                      "CondCalibationSetting in db");
            EXPECT_FALSE(specific.has_condcalibrationsetting());
        }
    }
}

// Unlike the conductivity layer, this one answers a request for a version that belongs to another
// item, and it takes the creation time from that version's own item.
TEST_F(SettingLayers, TurbidityAnswersAnyStoredVersion) {
    auto turb = layer<DbTurbCalibrationManagement>("Turb1");
    const auto setting = *korvane::tessaro::projectconfig::TessaroProjectConfig().getTurbCalibrationSetting();
    DbTurbCalibrationManagement::CreateUpateResponse inserted;
    turb->InsertTurbCalibrationSetting(setting, &inserted, id(kTurbItem), id(kTurbFirst));
    ASSERT_TRUE(inserted.status().successfull()) << inserted.DebugString();
    auto changed = setting;
    // The type is free text here. Both kinds of quote must survive the trip, although a single
    // quote would end an SQL literal.
    changed.set_calibtype("any text \"'");
    changed.mutable_header()->set_version("2");
    DbTurbCalibrationManagement::CreateUpateResponse updated;
    turb->UpdateTurbCalibrationSetting(changed, &updated, QUuid::createUuid());
    ASSERT_TRUE(updated.status().successfull());
    EXPECT_EQ(turb->GetTurbCalibrationSettingVersionCount(), 2);
    DbTurbCalibrationManagement::TurbCalibrationSettingResponse current;
    turb->GetTurbCalibrationSetting(&current);
    EXPECT_EQ(current.turbcalibrationsetting().calibtype(), "any text \"'");
    EXPECT_EQ(current.turbcalibrationsetting().header().createdatts(), "2023-12-15T12:09:37+0000");

    // The values are given by position; 'other' is the creation time that the last check of this
    // test expects.
    ASSERT_EQ(runSql(db, "INSERT INTO t_TurbidityCalibrationSetting VALUES ('{0000000c-0000-0000-0000-000000000000}', "
                         "NULL, NULL, 'other', false)"),
              "");
    ASSERT_EQ(runSql(db, "INSERT INTO t_TurbidityCalibrationSetting_version (TurbidityCalibrationSetting_version_id, "
                         "calib_type, TurbidityCalibrationSetting_id) VALUES ('{0000000d-0000-0000-0000-000000000000}', "
                         "'TWO', '{0000000c-0000-0000-0000-000000000000}')"),
              "");
    DbTurbCalibrationManagement::UniqueID request;
    // The row was stored with braces and is asked for without them, so the layer has to bring ids
    // to one form.
    request.set_uuid("0000000d-0000-0000-0000-000000000000");
    DbTurbCalibrationManagement::TurbCalibrationSettingResponse specific;
    turb->GetASpecificVersionOfTurbCalibrationSetting(request, &specific);
    ASSERT_TRUE(specific.status().successfull());
    EXPECT_EQ(specific.turbcalibrationsetting().calibtype(), "TWO");
    EXPECT_EQ(specific.turbcalibrationsetting().header().createdatts(), "other");
}

// A result with the given number of versions on a known device.
void storeResult(QSqlDatabase db, const QString& item, int versions = 3) {
    ASSERT_EQ(runSql(db, "INSERT INTO t_Known_devices (known_devices_id) VALUES ('dev-" + item + "')"), "");
    ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults (id, relationship_with_known_device) VALUES ('" + item +
                             "', 'dev-" + item + "')"),
              "");
    for (int i = 1; i <= versions; ++i) {
        ASSERT_EQ(runSql(db, QString("INSERT INTO t_CalibrationResults_version (id, version, Item_id) VALUES "
                                     "('%1', '%2', '%3')")
                                 .arg(QUuid::createUuid().toString())
                                 .arg(i)
                                 .arg(item)),
                  "");
    }
}

// Deletes results with their versions and breaks the operation in different ways. After each
// failure the combined row count must be what it was before, which shows that no half of the work
// remained.
TEST_F(SettingLayers, ResultRemovalIsOneTransaction) {
    auto cond = layer<DbCondCalibrationManagement>("Cond3");
    const QString first = QUuid::createUuid().toString();
    const QString second = QUuid::createUuid().toString();
    storeResult(db, first);
    storeResult(db, second);
    // Adds both tables up, so one number reveals a partial delete. A result with 3 versions counts
    // 4, and two of them count 8.
    const QString rows = "SELECT (SELECT COUNT(*) FROM t_CalibrationResults) + (SELECT COUNT(*) FROM "
                         "t_CalibrationResults_version)";
    EXPECT_EQ(scalar(rows), "8");

    DbCondCalibrationManagement::UniqueID request;
    // mid(1, 36) drops the braces, so this delete is asked for with a bare id; the later ones use
    // the braced form.
    request.set_uuid(first.mid(1, 36).toStdString());
    DbCondCalibrationManagement::RequestStatus status;
    cond->DeleteCondCalibrationResult(request, &status);
    ASSERT_TRUE(status.successfull()) << status.DebugString();
    EXPECT_EQ(scalar(rows), "4");

    // A result without versions goes alone.
    const QString bare = QUuid::createUuid().toString();
    // With 0 versions the deletion of versions matches no row, and that must not count as a
    // failure. The total goes from 4 to 5 and back to 4.
    storeResult(db, bare, 0);
    DbCondCalibrationManagement::UniqueID bareRequest;
    bareRequest.set_uuid(bare.toStdString());
    DbCondCalibrationManagement::RequestStatus bareStatus;
    cond->DeleteCondCalibrationResult(bareRequest, &bareStatus);
    ASSERT_TRUE(bareStatus.successfull()) << bareStatus.DebugString();
    EXPECT_EQ(scalar(rows), "4");

    // An unknown id fails in the fetch; a delete refused inside the transaction changes nothing.
    DbCondCalibrationManagement::RequestStatus unknown;
    // The request still holds the first id, whose rows were deleted above.
    cond->DeleteCondCalibrationResult(request, &unknown);
    EXPECT_FALSE(unknown.successfull());
    ASSERT_EQ(runSql(db, "CREATE FUNCTION refuse_delete() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; "
                         "END $$ LANGUAGE plpgsql"),
              "");
    // The trigger guards the results table alone, so deleting versions would still work. An
    // unchanged total of 4 therefore proves that their removal did not outlast the failure.
    ASSERT_EQ(runSql(db, "CREATE TRIGGER refuse BEFORE DELETE ON t_CalibrationResults FOR EACH ROW EXECUTE FUNCTION "
                         "refuse_delete()"),
              "");
    request.set_uuid(second.toStdString());
    DbCondCalibrationManagement::RequestStatus refused;
    cond->DeleteCondCalibrationResult(request, &refused);
    EXPECT_FALSE(refused.successfull());
    EXPECT_NE(refused.error().text().find("(Transaction failed: Rollback.)"), std::string::npos) << refused.DebugString();
    EXPECT_EQ(scalar(rows), "4");
    // This trigger has to go before the next step, or its refusal could still stand in the way of
    // the final delete.
    ASSERT_EQ(runSql(db, "DROP TRIGGER refuse ON t_CalibrationResults"), "");

    // A session lost inside the transaction: the rollback fails as well and says so.
    ASSERT_EQ(runSql(db, "CREATE FUNCTION end_session() RETURNS trigger AS $$ BEGIN "
                         "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN OLD; END $$ LANGUAGE plpgsql"),
              "");
    // The trigger sits on the versions table and fires per row, which works because this result
    // has 3 versions. It ends the session that runs the delete, the layer's own, and leaves the
    // fixture's db connection usable.
    ASSERT_EQ(runSql(db, "CREATE TRIGGER end_session BEFORE DELETE ON t_CalibrationResults_version FOR EACH ROW "
                         "EXECUTE FUNCTION end_session()"),
              "");
    DbCondCalibrationManagement::RequestStatus lost;
    cond->DeleteCondCalibrationResult(request, &lost);
    EXPECT_FALSE(lost.successfull());
    EXPECT_NE(lost.error().text().find("(Transaction failed and Rollback also failed.)"), std::string::npos)
        << lost.DebugString();
    // PostgreSQL discards an open transaction when its session ends, so the rows survive even
    // though the client could not roll back.
    EXPECT_EQ(scalar(rows), "4");
    ASSERT_EQ(runSql(db, "DROP TRIGGER end_session ON t_CalibrationResults_version"), "");

    // No transaction is left open: the next write commits.
    DbCondCalibrationManagement::RequestStatus deleted;
    // The same layer object is used after its session was ended, so it must get a working session
    // again before this delete can succeed.
    cond->DeleteCondCalibrationResult(request, &deleted);
    ASSERT_TRUE(deleted.successfull()) << deleted.DebugString();
    EXPECT_EQ(scalar(rows), "0");
}

// The oxygen tables as they are before schema version 0.0.13.
class O2SettingLayer : public SettingLayers {
protected:
    static void SetUpTestSuite() { createDatabase("o2_setting_layer", false); }
};

// Writes through the layer before the zero_cal column exists, adds the column, and goes on with
// the same layer object. The layer therefore has to cope with both table forms without being
// created again.
TEST_F(O2SettingLayer, TheOlderColumnSetWritesTheDefaultAndTheVersionsFollow) {
    auto o2 = layer<DbO2CalibrationManagement>("O2");
    const auto setting = *korvane::tessaro::projectconfig::TessaroProjectConfig().getO2CalibrationSetting();
    const QUuid item = id("{bbbbbbbb-0000-1000-b000-000000000000}");
    const QUuid first = id("{b001e79c-466c-47e3-85e9-1abe83b78b01}");
    DbO2CalibrationManagement::CreateUpateResponse inserted;
    o2->InsertO2CalibrationSetting(setting, &inserted, item, first);
    ASSERT_TRUE(inserted.status().successfull()) << inserted.DebugString();
    // The same item again: refused, and no version is written without it.
    DbO2CalibrationManagement::CreateUpateResponse again;
    // The version id is new this time, so the refusal can only come from the repeated item id. The
    // count of 1 shows that the version was not written on its own.
    o2->InsertO2CalibrationSetting(setting, &again, item, QUuid::createUuid());
    EXPECT_FALSE(again.status().successfull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_O2CalibrationSetting_version"), "1");

    ASSERT_EQ(runSql(db, korvane::tessaro::dblayer::kO2CalibrationSettingVersionZeroCalColumn), "");
    DbO2CalibrationManagement::O2CalibrationSettingResponse current;
    o2->GetO2CalibrationSetting(&current);
    ASSERT_TRUE(current.status().successfull()) << current.DebugString();
    const auto& read = current.o2calibrationsetting();
    // Presence and value are checked apart: the field must be set in the reply even though it is
    // false for a row written before the column existed.
    EXPECT_TRUE(read.has_zero_cal());
    EXPECT_FALSE(read.zero_cal());
    EXPECT_EQ(read.calibprocedure(), proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_DOSAT);
    EXPECT_EQ(read.referencevalue(), 9.2);
    EXPECT_EQ(read.header().createdbyuseruuid(), "{92b29708-4434-4bf8-93cf-384e53858ab2}");
    EXPECT_EQ(read.header().createdatts(), "2023-12-15T12:09:37+0000");
    EXPECT_EQ(read.header().itemversionuuid(), first.toString().toStdString());

    // An update naming another item still belongs to the looked-up one; procedure 0 is "".
    auto changed = setting;
    changed.mutable_header()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    changed.mutable_header()->set_version("2");
    // The unknown procedure is stored as an empty text and must read back as 0.
    changed.set_calibprocedure(proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_UNKNOWN);
    changed.set_zero_cal(true);
    const QUuid second = QUuid::createUuid();
    DbO2CalibrationManagement::CreateUpateResponse updated;
    o2->UpdateO2CalibrationSetting(changed, &updated, second);
    ASSERT_TRUE(updated.status().successfull()) << updated.DebugString();
    EXPECT_EQ(updated.itemversionuuidpair().itemuuid(), item.toString().toStdString());
    EXPECT_EQ(o2->GetO2CalibrationSettingVersionCount(), 2);
    // The brackets make an empty text visible. A NULL in either column would turn the whole joined
    // value into NULL, so "[]true" also shows that both were written.
    EXPECT_EQ(scalar("SELECT '[' || calib_procedure || ']' || zero_cal FROM t_O2CalibrationSetting_version WHERE "
                     "version = '2'"),
              "[]true");
    DbO2CalibrationManagement::UniqueID request;
    request.set_uuid(second.toString(QUuid::WithoutBraces).toStdString());
    DbO2CalibrationManagement::O2CalibrationSettingResponse specific;
    o2->GetASpecificVersionOfO2CalibrationSetting(request, &specific);
    ASSERT_TRUE(specific.status().successfull());
    EXPECT_EQ(specific.o2calibrationsetting().calibprocedure(), 0);
    EXPECT_TRUE(specific.o2calibrationsetting().zero_cal());
    // The creation time comes with the item, so the second version reports the same time as the
    // first.
    EXPECT_EQ(specific.o2calibrationsetting().header().createdatts(), "2023-12-15T12:09:37+0000");
    DbO2CalibrationManagement::UniqueIDListResponse all;
    o2->GetAllVersionsOfO2CalibrationSetting(&all);
    // The list starts out empty here, so 2 stands for the two stored versions, and the refused
    // insert has added nothing.
    EXPECT_EQ(all.uuids_size(), 2);
}

}  // namespace
