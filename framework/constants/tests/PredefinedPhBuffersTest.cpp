/*
 * Pins the predefined pH buffer data, so that an accidental edit of a table, name or identifier
 * fails a test. Two helpers read the tables: one lists the temperatures, the other finds the pH at
 * a temperature. The tests go from single tables to the data sets that bundle buffers and buffer
 * sets, and end with the calibration settings that refer to a set by version. Expected values are
 * written out here, so an intended data change has to be made in both places.
 */
#include "UuidText.h"

#include "constants/PredefinedPhBuffers.h"
#include "constants/PredefinedRecords.h"

#include <gtest/gtest.h>

#include <map>

using namespace korvane::constants;

namespace {

std::vector<double> temperatures(const BufferTable& table)
{
    std::vector<double> result;
    for (const auto& point : table) {
        result.push_back(point.temperatureCelsius);
    }
    return result;
}

double phAt(const BufferTable& table, double temperature)
{
    for (const auto& point : table) {
        // Exact comparison works because the temperatures looked up are whole numbers, which a
        // double holds exactly.
        if (point.temperatureCelsius == temperature) {
            return point.ph;
        }
    }
    // Records a failure without ending the test; the 0 returned then also fails the caller's
    // comparison with the expected pH.
    ADD_FAILURE() << "no point at " << temperature;
    return 0;
}

// The steps are 5 degrees up to 30 and 10 degrees from there on, so an index cannot be turned into
// a temperature by one factor.
const std::vector<double> TEN_POINTS = {5, 10, 15, 20, 25, 30, 40, 50, 60, 70};

} // namespace

TEST(PredefinedPhBuffers, TenPointTablesReachSeventyDegrees)
{
    for (const BufferTable* table :
         {&BUFFER_TEC_2_00_TABLE, &BUFFER_TEC_4_01_TABLE, &BUFFER_TEC_7_00_TABLE, &BUFFER_DIN_1_679_TABLE,
          &BUFFER_DIN_4_006_TABLE, &BUFFER_DIN_6_865_TABLE, &BUFFER_DIN_9_180_TABLE,
          &BUFFER_DIN_4_006_VERSION2_TABLE, &BUFFER_DIN_6_865_VERSION2_TABLE, &BUFFER_DIN_9_180_VERSION2_TABLE}) {
        EXPECT_EQ(temperatures(*table), TEN_POINTS);
    }
    // These two tables end earlier, at 50 and 30 degrees, so code must not assume ten points for
    // each buffer.
    EXPECT_EQ(temperatures(BUFFER_TEC_10_01_TABLE), (std::vector<double>{5, 10, 15, 20, 25, 30, 40, 50}));
    EXPECT_EQ(temperatures(BUFFER_DIN_12_454_TABLE), (std::vector<double>{5, 10, 15, 20, 25, 30}));
}

TEST(PredefinedPhBuffers, StandardBufferValuesAtTheirTemperatures)
{
    struct Case {
        // A reference, so each case reads the real table and not a copy.
        const BufferTable& table;
        std::map<double, double> values;
    };
    const Case cases[] = {
        {BUFFER_DIN_1_679_TABLE, {{5, 1.668}, {25, 1.679}, {30, 1.683}, {40, 1.694}, {50, 1.707}, {60, 1.723}, {70, 1.743}}},
        {BUFFER_DIN_4_006_VERSION2_TABLE, {{25, 4.006}, {40, 4.031}, {50, 4.057}, {60, 4.087}, {70, 4.126}}},
        {BUFFER_DIN_6_865_VERSION2_TABLE, {{25, 6.865}, {40, 6.838}, {50, 6.833}, {60, 6.836}, {70, 6.845}}},
        {BUFFER_DIN_9_180_VERSION2_TABLE, {{25, 9.180}, {40, 9.068}, {50, 9.011}, {60, 8.962}, {70, 8.921}}},
        {BUFFER_DIN_12_454_TABLE, {{5, 13.207}, {25, 12.454}, {30, 12.289}}},
        {BUFFER_TEC_4_01_TABLE, {{25, 4.01}, {70, 4.16}}},
        {BUFFER_TEC_10_01_TABLE, {{25, 10.01}, {50, 9.83}}},
    };
    for (const auto& c : cases) {
        for (const auto& [temperature, ph] : c.values) {
            // Allows a few units in the last place; the streamed temperature shows which point
            // failed.
            EXPECT_DOUBLE_EQ(phAt(c.table, temperature), ph) << temperature;
        }
    }
}

TEST(PredefinedPhBuffers, ReferencePointIsTwentyFiveDegrees)
{
    for (const auto* data : {&PREDEFINED_BUFFER_DATA_0_0_1, &PREDEFINED_BUFFER_DATA_0_0_10, &PREDEFINED_BUFFER_DATA_0_0_11}) {
        for (const auto& buffer : data->buffers) {
            // Must come before the subscript below: it ends the test when a table is too short,
            // where an EXPECT would go on and read past the end.
            ASSERT_GT(buffer.points.size(), BUFFER_REFERENCE_POINT_INDEX);
            // In the ten-point grid 5, 10, 15, 20, 25 the reference is the fifth entry, index 4.
            // Inserting a colder point would shift it and fail here.
            EXPECT_EQ(buffer.points[BUFFER_REFERENCE_POINT_INDEX].temperatureCelsius, 25.0) << buffer.name;
        }
    }
}

TEST(PredefinedPhBuffers, CorrectionsChangeOnlyTheFaultyPoints)
{
    const std::pair<const BufferTable&, const BufferTable&> corrected[] = {
        {BUFFER_DIN_4_006_TABLE, BUFFER_DIN_4_006_VERSION2_TABLE},
        {BUFFER_DIN_6_865_TABLE, BUFFER_DIN_6_865_VERSION2_TABLE},
        {BUFFER_DIN_9_180_TABLE, BUFFER_DIN_9_180_VERSION2_TABLE},
    };
    // One list for each pair above, in the same order: the first pair may differ only at 70
    // degrees, the second only at 50, the third at 60 and 70.
    const std::vector<std::vector<double>> changedAt = {{70}, {50}, {60, 70}};
    for (std::size_t i = 0; i < std::size(corrected); ++i) {
        std::vector<double> changed;
        for (std::size_t p = 0; p < corrected[i].first.size(); ++p) {
            // Compares by index, which relies on both tables having the same temperatures in the
            // same order; the ten-point test checks that.
            if (corrected[i].first[p].ph != corrected[i].second[p].ph) {
                changed.push_back(corrected[i].first[p].temperatureCelsius);
            }
        }
        EXPECT_EQ(changed, changedAt[i]);
    }
}

TEST(PredefinedPhBuffers, DataSetsListTheRightVersions)
{
    const auto& initial = PREDEFINED_BUFFER_DATA_0_0_1;
    ASSERT_EQ(initial.buffers.size(), 9u);
    ASSERT_EQ(initial.buffersets.size(), 4u);
    EXPECT_EQ(initial.buffers[4].name, "DIN/NIST 1.680");
    EXPECT_EQ(initial.buffers[4].itemId, "f865fac6-9b40-11ee-b9d1-0242ac120002");
    EXPECT_EQ(initial.buffersets[1].name, "AutoCal ZP");
    EXPECT_EQ(initial.buffersets[1].members.size(), 3u);
    // Both sets refer to the same buffer version, at index 0 here and index 1 in the first set.
    EXPECT_EQ(initial.buffersets[1].members[0].versionId, initial.buffersets[0].members[1].versionId);

    const auto& renamed = PREDEFINED_BUFFER_DATA_0_0_11;
    ASSERT_EQ(renamed.buffers.size(), 1u);
    EXPECT_EQ(renamed.buffers[0].name, "DIN/NIST 1.679");
    // The rename keeps the item identifier and gets a new version identifier, so it is a further
    // version of the same buffer and not a new one.
    EXPECT_EQ(renamed.buffers[0].itemId, initial.buffers[4].itemId);
    EXPECT_EQ(renamed.buffers[0].versionId, "bdc2a868-67e5-4a98-b567-e701bd9a1065");
    EXPECT_EQ(temperatures(renamed.buffers[0].points), temperatures(initial.buffers[4].points));
    ASSERT_EQ(renamed.buffersets.size(), 1u);
    const auto& din3 = renamed.buffersets[0];
    EXPECT_EQ(din3.versionId, "9ac3e58a-4464-41f9-bf0c-501becb39989");
    // The order matters, as members are compared by index. The first entry is the renamed buffer's
    // version checked above, which ties the set to the new name.
    const std::vector<std::string> din3Members = {
        "bdc2a868-67e5-4a98-b567-e701bd9a1065", "14dd885b-1241-4266-b7ef-037db33e9e56",
        "5d9fc089-d472-4f93-8ebc-9940cc0a9b45", "d5e9e6c5-3cd1-468b-8dc9-ba61c05c9447",
        "1abb658e-9b41-11ee-b9d1-0242ac120002"};
    ASSERT_EQ(din3.members.size(), din3Members.size());
    for (std::size_t i = 0; i < din3Members.size(); ++i) {
        EXPECT_EQ(din3.members[i].versionId, din3Members[i]);
    }

    const auto& fix = PREDEFINED_BUFFER_DATA_0_0_10;
    ASSERT_EQ(fix.buffersets.size(), 2u);
    EXPECT_EQ(fix.buffersets[0].members[0].versionId, "fbb6f4fa-9b40-11ee-b9d1-0242ac120002");
    EXPECT_EQ(fix.buffersets[1].versionId, "6c0a07a6-970d-4ec7-baf9-0d02f84cfc68");

    for (const auto* data : {&initial, &fix, &renamed}) {
        for (const auto& buffer : data->buffers) {
            // Identifiers are compared as text, so an upper-case digit would make the same UUID a
            // different key.
            EXPECT_TRUE(isLowerCaseUuidText(buffer.itemId) && isLowerCaseUuidText(buffer.versionId)) << buffer.name;
        }
        for (const auto& set : data->buffersets) {
            EXPECT_TRUE(isLowerCaseUuidText(set.itemId) && isLowerCaseUuidText(set.versionId)) << set.name;
        }
    }
}

TEST(PredefinedPhBuffers, CalibrationSettingsPointAtFirstSetVersions)
{
    EXPECT_EQ(PH_SETTING_AUTOCAL.itemId, "bbbbbbbb-0000-1000-a000-000000000000");
    EXPECT_EQ(PH_SETTING_AUTOCAL.versionId, "8140ce39-2949-4d29-b99b-d08ef406a73b");
    EXPECT_EQ(PH_SETTING_AUTOCAL.bufferset.versionId, "7016ef3a-9b41-11ee-b9d1-0242ac120002");
    EXPECT_FALSE(PH_SETTING_AUTOCAL.hmk);
    EXPECT_EQ(PH_SETTING_AUTOCAL.calibrationType, "2");
    // The item identifier is shared with the conductivity setting, so the version identifier on
    // the next line is what distinguishes this record.
    EXPECT_EQ(PH_SETTING_HMK.itemId, COND_CALIBRATION_SETTING_ID);
    EXPECT_EQ(PH_SETTING_HMK.versionId, "6893190f-aa53-49e7-920b-4fddbfd46aac");
    EXPECT_EQ(PH_SETTING_HMK.bufferset.versionId, "8823b2e1-9b41-11ee-b9d1-0242ac120002");
    EXPECT_TRUE(PH_SETTING_HMK.autoCal && PH_SETTING_HMK.hmk);
    // The type is text, "3" here against "2" for the setting without HMK.
    EXPECT_EQ(PH_SETTING_HMK.calibrationType, "3");
}
