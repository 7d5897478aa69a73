/*
 * Tests the predefined pH buffers, buffer sets and calibration settings, first as data in memory
 * and then as rows written by the schema steps 0.0.1, 0.0.10 and 0.0.11. The in-memory tests
 * compare the messages with the constants they stand for. The database tests run the steps through
 * a shared fixture and read the result back as text, so that one comparison covers ids, version
 * numbers and links together. Corrections must add versions beside the delivered ones, and a
 * refused write must leave the rows as they were.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "PgTestDatabase.h"
#include "StepRun.h"
#include "TestDbConfig.h"
#include "constants/PredefinedPhBuffers.h"
#include "dbcore/DbCoreManager.h"
#include "dbcore/SchemaUpdaterBase.h"
#include "dblayer/PredefinedBufferCatalogue.h"
#include "dbschema/SchemaUpdater_0_0_1.h"
#include "dbschema/SchemaUpdater_0_0_10.h"
#include "dbschema/SchemaUpdater_0_0_11.h"
#include "dbutils/PostgresDbProvider.h"

using namespace korvane;
namespace steps = korvane::tessaro::dblayer;
namespace phutils = korvane::dblayer::DbPhCalibrationManagementUtils;
namespace k = korvane::constants;

namespace {

using schematest::runStep;

// Walks through the three data sets and compares each message with the constant at the same
// position, so the order of buffers, points and set members counts as well as their values.
TEST(PredefinedBufferCatalogue, DataSetsAreTheConstants) {
    using Pair = std::pair<phutils::PredefinedBufferData, const k::PredefinedBufferData*>;
    const std::vector<Pair> sets = {
        {phutils::PredefinedBufferData_0_0_1(), &k::PREDEFINED_BUFFER_DATA_0_0_1},
        {phutils::PredefinedBufferData_0_0_10(), &k::PREDEFINED_BUFFER_DATA_0_0_10},
        {phutils::PredefinedBufferData_0_0_11(), &k::PREDEFINED_BUFFER_DATA_0_0_11}};
    for (const auto& [messages, data] : sets) {
        // The sizes are asserted first because the loop below uses one index for both lists.
        ASSERT_EQ(messages.buffers.size(), data->buffers.size());
        for (std::size_t i = 0; i < data->buffers.size(); ++i) {
            const auto& m = messages.buffers[i];
            const auto& c = data->buffers[i];
            EXPECT_EQ(m.header().name(), c.name);
            EXPECT_EQ(m.header().itemuuid(), c.itemId);
            EXPECT_EQ(m.header().itemversionuuid(), c.versionId);
            EXPECT_EQ(m.header().version(), "1");
            EXPECT_EQ(m.header().createdbyuseruuid(), "92b29708-4434-4bf8-93cf-384e53858ab2");
            EXPECT_EQ(m.header().editedatts(), "2023-12-15T12:09:37+0000");
            EXPECT_TRUE(m.predefined() && m.active());
            // The reference point is given by position, not by temperature. Index 4 has to be the
            // 25 °C point, as checked after the loop, so inserting or removing a point before it
            // would break the meaning of the index.
            EXPECT_EQ(m.refrencebufferpointindex(), 4u);
            ASSERT_EQ(m.bufferpoints_size(), static_cast<int>(c.points.size()));
            for (int p = 0; p < m.bufferpoints_size(); ++p) {
                EXPECT_EQ(m.bufferpoints(p).tempincelsius(), c.points[p].temperatureCelsius);
                EXPECT_EQ(m.bufferpoints(p).phvalue(), c.points[p].ph);
                // No data set may contain a point at 35 or 45 °C; the loop checks this for each
                // point of each buffer.
                EXPECT_NE(m.bufferpoints(p).tempincelsius(), 35);
                EXPECT_NE(m.bufferpoints(p).tempincelsius(), 45);
            }
            EXPECT_EQ(m.bufferpoints(4).tempincelsius(), 25);
        }
        ASSERT_EQ(messages.buffersets.size(), data->buffersets.size());
        for (std::size_t i = 0; i < data->buffersets.size(); ++i) {
            const auto& m = messages.buffersets[i];
            const auto& c = data->buffersets[i];
            EXPECT_EQ(m.header().name(), c.name);
            ASSERT_EQ(m.bufferuuids_size(), static_cast<int>(c.members.size()));
            for (int b = 0; b < m.bufferuuids_size(); ++b) {
                // A set refers to exact buffer versions. When a buffer is corrected, a set keeps
                // the old points until it gets a new version with new links.
                EXPECT_EQ(m.bufferuuids(b).itemuuid(), c.members[b].itemId);
                EXPECT_EQ(m.bufferuuids(b).versionuuid(), c.members[b].versionId);
            }
        }
    }
    // The two default settings are told apart by the hmk flag and the calibration type, "3"
    // against "2". The HMK setting names the first version of its buffer set, which the chain test
    // later sees replaced by the second.
    const auto hmk = phutils::DefaultPhCalibrationHmkSetting();
    EXPECT_EQ(hmk.header().itemuuid(), "bbbbbbbb-0000-1000-c000-000000000000");
    EXPECT_EQ(hmk.buffersetuuid().versionuuid(), k::BUFFERSET_HMK_KIT_VERSION_ID);
    EXPECT_TRUE(hmk.hmk() && hmk.autocal());
    EXPECT_EQ(hmk.calibrationtype(), "3");
    EXPECT_EQ(hmk.header().name(), "");
    const auto autocal = phutils::DefaultPhCalibrationSetting();
    EXPECT_FALSE(autocal.hmk());
    EXPECT_EQ(autocal.calibrationtype(), "2");
}

// A response in which nothing was set must count as a failure, so a call that never filled in its
// reply can't pass for a success. The message is built from the given text: "Error: while " + text
// + ".".
TEST(PredefinedBufferCatalogue, ResponseWithoutStatusIsAFailure) {
    try {
        phutils::CheckDbResponse(phutils::CreateUpateResponse(), "inserting predefined buffer");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error: while inserting predefined buffer.");
    }
}

// Adds to the step database some queries that turn the stored catalogue into text. In their
// results the columns of a row are separated by a blank and the rows by a line break, which the
// expected strings below rely on.
class PhBufferSteps : public schematest::StepDatabase {
protected:
    PhBufferSteps() : StepDatabase("ph_buffer_steps") {}
    // Per buffer: the names of its versions with their numbers, oldest first, and the version in force.
    QString buffers() {
        // The version is stored as text and cast to int, so 10 would sort after 9. Each buffer
        // gives one line, with * after the version in force. Lines are sorted by the smallest name
        // among a buffer's versions, which is why the buffer that starts as "DIN/NIST 1.680" and
        // is renamed to 1.679 comes first.
        return query(
            "SELECT string_agg(v.name || '=' || v.version || (CASE WHEN v.PhBuffer_version_id = i.current_version_id "
            "THEN '*' ELSE '' END), ', ' ORDER BY v.version::int, v.edited_at_ts) FROM t_PhBuffer i JOIN "
            "t_PhBuffer_version v USING (PhBuffer_id) GROUP BY i.PhBuffer_id ORDER BY MIN(v.name)");
    }
    // Returns the stored JSON text of one version. The id constants have no braces, so they are
    // added here to match the stored form.
    QString bufferPoints(const std::string& versionId) {
        return query("SELECT bufferpoints_json FROM t_PhBuffer_version WHERE PhBuffer_version_id = '{" +
                     QString::fromStdString(versionId) + "}'");
    }
    // Per set version: name, number, members in link order.
    QString setLinks(const std::string& itemId) {
        return query("SELECT v.PhBufferset_version_id, v.version FROM t_PhBufferset_version v WHERE "
                     "v.PhBufferset_id = '{" +
                     QString::fromStdString(itemId) + "}' ORDER BY v.version, v.PhBufferset_version_id");
    }
    // One line per version: its id, its number and the buffer set version it is linked to, with "
    // *" after the version in force.
    QString settingVersions(const std::string& itemId) {
        return query("SELECT v.PhCalibrationSetting_version_id || ' ' || v.version || ' ' || "
                     "v.relationship_with_bufferset || (CASE WHEN v.PhCalibrationSetting_version_id = "
                     "i.current_version_id THEN ' *' ELSE '' END) FROM t_PhCalibrationSetting_version v JOIN "
                     "t_PhCalibrationSetting i USING (PhCalibrationSetting_id) WHERE i.PhCalibrationSetting_id = '{" +
                     QString::fromStdString(itemId) + "}' ORDER BY v.version");
    }
    // Five counts in one row, compared as a single string before and after a refused write. Items,
    // versions and links are counted separately, so a leftover in any of these tables shows up.
    QString rowCounts() {
        return query(
            "SELECT (SELECT COUNT(*) FROM t_PhBuffer), (SELECT COUNT(*) FROM t_PhBuffer_version), (SELECT COUNT(*) "
            "FROM t_PhBufferset_version), (SELECT COUNT(*) FROM t_qxee_PhBufferset_version_PhBuffer_version), "
            "(SELECT COUNT(*) FROM t_PhCalibrationSetting_version)");
    }
    // The corrections build on the rows of the first step, so the order is fixed. A failed ASSERT
    // leaves only this helper; the caller goes on and its own expectations then fail too.
    void runChain() {
        steps::SchemaUpdater_0_0_1 first(manager);
        steps::SchemaUpdater_0_0_10 tenth(manager);
        steps::SchemaUpdater_0_0_11 eleventh(manager);
        ASSERT_TRUE(runStep(first, db));
        ASSERT_TRUE(runStep(tenth, db));
        ASSERT_TRUE(runStep(eleventh, db));
    }

};

// Runs all three steps and compares the final catalogue: which versions exist, which are in force,
// and which buffer versions the sets and settings point to.
TEST_F(PhBufferSteps, ChainLeavesTheCorrectedCatalogue) {
    runChain();
    EXPECT_EQ(buffers(),
              "DIN/NIST 1.680=1, DIN/NIST 1.679=2*\n"
              "DIN/NIST 12.454=1*\n"
              "DIN/NIST 4.006=1, DIN/NIST 4.006=2*\n"
              "DIN/NIST 6.865=1, DIN/NIST 6.865=2*\n"
              "DIN/NIST 9.180=1, DIN/NIST 9.180=2*\n"
              "TEC 10.01=1*\n"
              "TEC 2.00=1*\n"
              "TEC 4.01=1*\n"
              "TEC 7.00=1*");
    // The delivered first versions keep their points; the versions in force read to 70 °C.
    EXPECT_TRUE(bufferPoints(k::BUFFER_DIN_4_006_VERSION_ID).contains("{\"phValue\":4.426,\"tempInCelsius\":70.0}"));
    // The same point in both versions: at 70 °C the first has pH 4.426 and the second 4.126. The
    // first stays readable for anything that refers to its version id.
    EXPECT_TRUE(bufferPoints(k::BUFFER_DIN_4_006_VERSION2_ID).contains("{\"phValue\":4.126,\"tempInCelsius\":70.0}"));
    EXPECT_TRUE(bufferPoints(k::BUFFER_DIN_6_865_VERSION2_ID).contains("{\"phValue\":6.833,\"tempInCelsius\":50.0}"));
    EXPECT_TRUE(bufferPoints(k::BUFFER_DIN_9_180_VERSION2_ID).contains("{\"phValue\":8.921,\"tempInCelsius\":70.0}"));
    // The temperature is the last value of each point in the stored JSON, so ":35.0}" matches a
    // point at 35 °C and not a pH value. All versions are joined into one text, the superseded
    // ones included.
    EXPECT_FALSE(query("SELECT string_agg(bufferpoints_json, '') FROM t_PhBuffer_version").contains(":35.0}"));
    // This correction changes the buffer's name only; its points must be carried over unchanged.
    EXPECT_EQ(bufferPoints(k::BUFFER_DIN_1_679_VERSION2_ID), bufferPoints(k::BUFFER_DIN_1_679_VERSION_ID));

    // "AutoCal DIN/NIST" is numbered from the stored version: 1, 2, 3.
    EXPECT_EQ(setLinks(k::BUFFERSET_AUTOCAL_DIN_ID), "{" + QString::fromStdString(k::BUFFERSET_AUTOCAL_DIN_VERSION_ID) +
                                                         "} 1\n{" +
                                                         QString::fromStdString(k::BUFFERSET_AUTOCAL_DIN_VERSION2_ID) +
                                                         "} 2\n{" +
                                                         QString::fromStdString(k::BUFFERSET_AUTOCAL_DIN_VERSION3_ID) +
                                                         "} 3");
    // The third set version links the second versions of four buffers, but the first version of
    // 12.454, which was never corrected and has no other.
    EXPECT_EQ(query("SELECT string_agg(PhBuffer_version_id, ' ') FROM t_qxee_PhBufferset_version_PhBuffer_version "
                    "WHERE PhBufferset_version_id = '{" +
                    QString::fromStdString(k::BUFFERSET_AUTOCAL_DIN_VERSION3_ID) + "}'"),
              QString::fromStdString("{" + k::BUFFER_DIN_1_679_VERSION2_ID + "} {" + k::BUFFER_DIN_4_006_VERSION2_ID +
                                     "} {" + k::BUFFER_DIN_6_865_VERSION2_ID + "} {" + k::BUFFER_DIN_9_180_VERSION2_ID +
                                     "} {" + k::BUFFER_DIN_12_454_VERSION_ID + "}"));
    EXPECT_EQ(setLinks(k::BUFFERSET_AUTOCAL_TEC_ID), "{" + QString::fromStdString(k::BUFFERSET_AUTOCAL_TEC_VERSION_ID) + "} 1");

    // The HMK setting follows the corrected "HMK-Kit"; its first version stays.
    EXPECT_EQ(settingVersions(k::PH_SETTING_HMK_ID),
              QString::fromStdString("{" + k::PH_SETTING_HMK_VERSION_ID + "} 1 {" + k::BUFFERSET_HMK_KIT_VERSION_ID +
                                     "}\n{" + k::PH_SETTING_HMK_VERSION2_ID + "} 2 {" +
                                     k::BUFFERSET_HMK_KIT_VERSION2_ID + "} *"));
    // The TEC buffer set gets no new version, so the setting that uses it stays at version 1 and
    // in force.
    EXPECT_EQ(settingVersions(k::PH_SETTING_AUTOCAL_ID),
              QString::fromStdString("{" + k::PH_SETTING_AUTOCAL_VERSION_ID + "} 1 {" +
                                     k::BUFFERSET_AUTOCAL_TEC_VERSION_ID + "} *"));
}

// Checks the other default rows of the first step: the oxygen setting, the default device and its
// settings, and the calibration result. Each comparison is against a single line, so a duplicate
// row would fail it as well.
TEST_F(PhBufferSteps, FirstStepWritesTheCalibrationRows) {
    steps::SchemaUpdater_0_0_1 first(manager);
    ASSERT_TRUE(runStep(first, db));
    EXPECT_EQ(query("SELECT i.O2CalibrationSetting_id || ' ' || v.O2CalibrationSetting_version_id || ' ' || v.version "
                    "FROM t_O2CalibrationSetting i JOIN t_O2CalibrationSetting_version v USING "
                    "(O2CalibrationSetting_id)"),
              "{bbbbbbbb-0000-1000-b000-000000000000} {b001e79c-466c-47e3-85e9-1abe83b78b01} 1");
    EXPECT_EQ(query("SELECT serial_number || ' ' || model_name FROM t_Known_devices"), "Default_Serial Default_Model");
    EXPECT_EQ(query("SELECT i.id || ' ' || v.id FROM t_CalibrationResults i JOIN t_CalibrationResults_version v "
                    "ON v.Item_id = i.id"),
              "{aaaaaaaa-0000-4000-b000-000000000000} {aaaaaaaa-0000-4000-c000-000000000000}");
    // The default device's settings in force name the default result.
    EXPECT_EQ(query("SELECT v.current_internal_calibration_version FROM t_Device_settings i JOIN "
                    "t_Device_settings_version v ON v.Device_settings_version_id = i.current_version_id"),
              "{aaaaaaaa-0000-4000-c000-000000000000}");
}

// The first step has already written the catalogue, so inserting it again is refused at the first
// buffer. The text of the exception tells which write stopped.
TEST_F(PhBufferSteps, SecondInsertStopsAtItsFirstWrite) {
    steps::SchemaUpdater_0_0_1 first(manager);
    ASSERT_TRUE(runStep(first, db));
    const QString before = rowCounts();
    // The layer works on the connection of the fixture, so its writes and the counts below concern
    // the same database.
    korvane::dblayer::DbPhCalibrationManagement layer(dbcore::SchemaUpdaterBase::shareConnection(db));
    try {
        phutils::InsertPredefinedBuffersAndSettings(layer);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error: while inserting predefined buffer.");
    }
    EXPECT_EQ(rowCounts(), before);
}

TEST_F(PhBufferSteps, RefusedCorrectionLeavesThePreviousVersionAndRunsAgain) {
    steps::SchemaUpdater_0_0_1 first(manager);
    ASSERT_TRUE(runStep(first, db));
    // Counted before the blocking row goes in, so that row has to be deleted again before the
    // counts are compared.
    const QString before = rowCounts();
    // A row that takes the id of the corrected "HMK-Kit" version: the set write is refused.
    const QString blocker = QString::fromStdString("{" + k::BUFFERSET_HMK_KIT_VERSION2_ID + "}");
    // The row only needs to occupy the version id, as the id is what makes the later insert
    // collide. Buffers can be written before the step reaches this set, which lets the test check
    // that they are undone.
    query("INSERT INTO t_PhBufferset_version (PhBufferset_version_id, version, name) VALUES ('" + blocker +
          "', '9', 'blocker')");
    steps::SchemaUpdater_0_0_10 tenth(manager);
    EXPECT_FALSE(runStep(tenth, db));
    query("DELETE FROM t_PhBufferset_version WHERE PhBufferset_version_id = '" + blocker + "'");
    EXPECT_EQ(rowCounts(), before);
    // The counts alone would miss a changed row. This shows that no buffer version with another
    // number than '1' was left behind.
    EXPECT_EQ(query("SELECT COUNT(*) FROM t_PhBuffer_version WHERE version <> '1'"), "0");

    steps::SchemaUpdater_0_0_10 again(manager);
    EXPECT_TRUE(runStep(again, db));
    // Three buffers are corrected by this step. The full chain ends with four second versions, so
    // the fourth comes from 0.0.11.
    EXPECT_EQ(query("SELECT COUNT(*) FROM t_PhBuffer_version WHERE version = '2'"), "3");
}

}  // namespace
