/*
 * Holds the predefined pH buffers as constant data that builds up in layers: point tables go into
 * buffer versions, buffer versions are referenced by sets, and a set version is referenced by a
 * calibration setting. An item identifier stays the same through its corrections, while each
 * correction gets a version identifier of its own, so a reference always names both. The later
 * data sets list only the buffers and sets that change and rely on versions from the earlier ones.
 * The constants copy values from those above them, so identifiers and tables have to stay ahead of
 * the data sets and settings that use them.
 */
#pragma once

#include <string>
#include <vector>

// The catalogue of predefined pH buffers, buffer sets and pH calibration settings: names,
// fixed identifiers, point tables and the three data sets that build the catalogue
// (initial, and the corrections of schema versions 0.0.10 and 0.0.11).
namespace korvane::constants {

// One row of a table, the pH a buffer has at one temperature. Rows are written by position,
// temperature first: {25, 4.01} means pH 4.01 at 25 °C.
struct BufferPoint {
    double temperatureCelsius;
    double ph;
};
using BufferTable = std::vector<BufferPoint>;

// Index of the 25 °C point in every table.
inline constexpr unsigned BUFFER_REFERENCE_POINT_INDEX = 4;

// The number in a buffer name is its pH at 25 °C, the value its table holds at
// BUFFER_REFERENCE_POINT_INDEX.
inline const std::string BUFFER_TEC_2_00_NAME = "TEC 2.00";
inline const std::string BUFFER_TEC_2_00_ID = "2c8d28de-9b40-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_TEC_2_00_VERSION_ID = "399160fe-9b40-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_TEC_4_01_NAME = "TEC 4.01";
inline const std::string BUFFER_TEC_4_01_ID = "db9e5e7e-9b40-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_TEC_4_01_VERSION_ID = "e09fe8b6-9b40-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_TEC_7_00_NAME = "TEC 7.00";
inline const std::string BUFFER_TEC_7_00_ID = "e677fada-9b40-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_TEC_7_00_VERSION_ID = "eb969760-9b40-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_TEC_10_01_NAME = "TEC 10.01";
inline const std::string BUFFER_TEC_10_01_ID = "f189d1aa-9b40-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_TEC_10_01_VERSION_ID = "f4cfa006-9b40-11ee-b9d1-0242ac120002";
// Goes with the item identifier of 1.679 below; there is no item for 1.680. The initial data set
// gives the item this name, and the 0.0.11 data set names it DIN/NIST 1.679.
inline const std::string BUFFER_DIN_1_680_NAME = "DIN/NIST 1.680";
inline const std::string BUFFER_DIN_1_679_NAME = "DIN/NIST 1.679";
inline const std::string BUFFER_DIN_1_679_ID = "f865fac6-9b40-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_DIN_1_679_VERSION_ID = "fbb6f4fa-9b40-11ee-b9d1-0242ac120002";
// This version changes the name only; it uses the same point table as the first version.
inline const std::string BUFFER_DIN_1_679_VERSION2_ID = "bdc2a868-67e5-4a98-b567-e701bd9a1065";
inline const std::string BUFFER_DIN_4_006_NAME = "DIN/NIST 4.006";
inline const std::string BUFFER_DIN_4_006_ID = "063ce70e-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_DIN_4_006_VERSION_ID = "0a4b6e9c-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_DIN_4_006_VERSION2_ID = "14dd885b-1241-4266-b7ef-037db33e9e56";
inline const std::string BUFFER_DIN_6_865_NAME = "DIN/NIST 6.865";
inline const std::string BUFFER_DIN_6_865_ID = "0d0f8000-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_DIN_6_865_VERSION_ID = "0ff1696e-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_DIN_6_865_VERSION2_ID = "5d9fc089-d472-4f93-8ebc-9940cc0a9b45";
inline const std::string BUFFER_DIN_9_180_NAME = "DIN/NIST 9.180";
inline const std::string BUFFER_DIN_9_180_ID = "129317e4-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_DIN_9_180_VERSION_ID = "1554540c-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFER_DIN_9_180_VERSION2_ID = "d5e9e6c5-3cd1-468b-8dc9-ba61c05c9447";
inline const std::string BUFFER_DIN_12_454_NAME = "DIN/NIST 12.454";
inline const std::string BUFFER_DIN_12_454_ID = "17f6505c-9b41-11ee-b9d1-0242ac120002";
// This buffer has a single version, so the later versions of the AutoCal DIN/NIST set keep
// referring to this identifier.
inline const std::string BUFFER_DIN_12_454_VERSION_ID = "1abb658e-9b41-11ee-b9d1-0242ac120002";

inline const std::string BUFFERSET_AUTOCAL_TEC_NAME = "AutoCal TEC";
inline const std::string BUFFERSET_AUTOCAL_TEC_ID = "62b9251a-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFERSET_AUTOCAL_TEC_VERSION_ID = "7016ef3a-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFERSET_AUTOCAL_ZP_NAME = "AutoCal ZP";
inline const std::string BUFFERSET_AUTOCAL_ZP_ID = "664e3cc4-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFERSET_AUTOCAL_ZP_VERSION_ID = "743b4e8a-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFERSET_AUTOCAL_DIN_NAME = "AutoCal DIN/NIST";
inline const std::string BUFFERSET_AUTOCAL_DIN_ID = "69d303ac-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFERSET_AUTOCAL_DIN_VERSION_ID = "7712a1d0-9b41-11ee-b9d1-0242ac120002";
// The set gets a new version whenever one of its members does, because it refers to exact buffer
// versions: version 2 takes up the corrected 4.006, 6.865 and 9.180, version 3 the renamed 1.679.
inline const std::string BUFFERSET_AUTOCAL_DIN_VERSION2_ID = "706b757b-07ba-41ea-9abc-a5aa01aa6f06";
inline const std::string BUFFERSET_AUTOCAL_DIN_VERSION3_ID = "9ac3e58a-4464-41f9-bf0c-501becb39989";
inline const std::string BUFFERSET_HMK_KIT_NAME = "HMK-Kit";
inline const std::string BUFFERSET_HMK_KIT_ID = "70e414bd-9b41-11ee-b9d1-0242ac120002";
inline const std::string BUFFERSET_HMK_KIT_VERSION_ID = "8823b2e1-9b41-11ee-b9d1-0242ac120002";
// The kit has no third version, because the buffer renamed in 0.0.11 is not one of its members.
inline const std::string BUFFERSET_HMK_KIT_VERSION2_ID = "6c0a07a6-970d-4ec7-baf9-0d02f84cfc68";

inline const std::string PH_SETTING_AUTOCAL_ID = "bbbbbbbb-0000-1000-a000-000000000000";
inline const std::string PH_SETTING_AUTOCAL_VERSION_ID = "8140ce39-2949-4d29-b99b-d08ef406a73b";
inline const std::string PH_SETTING_HMK_ID = "bbbbbbbb-0000-1000-c000-000000000000";
inline const std::string PH_SETTING_HMK_VERSION_ID = "6893190f-aa53-49e7-920b-4fddbfd46aac";
// Version of the HMK setting that links the corrected "HMK-Kit" (schema version 0.0.10).
inline const std::string PH_SETTING_HMK_VERSION2_ID = "ea8e831f-f811-45a0-9247-7d22a3a59294";

// Point tables, (°C, pH) in rising temperature. The ten-point standard tables run
// 5 to 30 °C in steps of 5, then 40, 50, 60 and 70 °C.
inline const BufferTable BUFFER_TEC_2_00_TABLE = {
    {5, 2.02}, {10, 2.01}, {15, 2.00}, {20, 2.00}, {25, 2.00},
    {30, 1.99}, {40, 1.98}, {50, 1.98}, {60, 1.98}, {70, 1.99}};
inline const BufferTable BUFFER_TEC_4_01_TABLE = {
    {5, 4.01}, {10, 4.00}, {15, 4.00}, {20, 4.00}, {25, 4.01},
    {30, 4.01}, {40, 4.03}, {50, 4.06}, {60, 4.10}, {70, 4.16}};
// The pH falls to 6.97 and rises again, and 7.00 occurs at both 25 and 70 °C. A temperature
// therefore cannot be found from a pH value.
inline const BufferTable BUFFER_TEC_7_00_TABLE = {
    {5, 7.09}, {10, 7.06}, {15, 7.04}, {20, 7.02}, {25, 7.00},
    {30, 6.99}, {40, 6.97}, {50, 6.97}, {60, 6.98}, {70, 7.00}};
// Ends at 50 °C with eight points, so code that walks a table has to use its size and not assume
// ten.
inline const BufferTable BUFFER_TEC_10_01_TABLE = {
    {5, 10.25}, {10, 10.18}, {15, 10.12}, {20, 10.06}, {25, 10.01},
    {30, 9.97}, {40, 9.89}, {50, 9.83}};
inline const BufferTable BUFFER_DIN_1_679_TABLE = {
    {5, 1.668}, {10, 1.670}, {15, 1.672}, {20, 1.675}, {25, 1.679},
    {30, 1.683}, {40, 1.694}, {50, 1.707}, {60, 1.723}, {70, 1.743}};
// First versions of 4.006, 6.865 and 9.180 as the initial catalogue shipped them; their
// second versions below correct the faulty points.
inline const BufferTable BUFFER_DIN_4_006_TABLE = {
    {5, 4.004}, {10, 4.000}, {15, 3.999}, {20, 4.001}, {25, 4.006},
    {30, 4.012}, {40, 4.031}, {50, 4.057}, {60, 4.087}, {70, 4.426}};
inline const BufferTable BUFFER_DIN_6_865_TABLE = {
    {5, 6.951}, {10, 6.923}, {15, 6.900}, {20, 6.881}, {25, 6.865},
    {30, 6.853}, {40, 6.838}, {50, 6.733}, {60, 6.836}, {70, 6.845}};
inline const BufferTable BUFFER_DIN_9_180_TABLE = {
    {5, 9.395}, {10, 9.332}, {15, 9.276}, {20, 9.225}, {25, 9.180},
    {30, 9.139}, {40, 9.068}, {50, 9.011}, {60, 9.962}, {70, 9.921}};
// Differs from the first version only at 70 °C, with 4.126 in place of 4.426.
inline const BufferTable BUFFER_DIN_4_006_VERSION2_TABLE = {
    {5, 4.004}, {10, 4.000}, {15, 3.999}, {20, 4.001}, {25, 4.006},
    {30, 4.012}, {40, 4.031}, {50, 4.057}, {60, 4.087}, {70, 4.126}};
// Differs from the first version only at 50 °C, with 6.833 in place of 6.733, which restores a
// smooth run between 6.838 and 6.836.
inline const BufferTable BUFFER_DIN_6_865_VERSION2_TABLE = {
    {5, 6.951}, {10, 6.923}, {15, 6.900}, {20, 6.881}, {25, 6.865},
    {30, 6.853}, {40, 6.838}, {50, 6.833}, {60, 6.836}, {70, 6.845}};
// Differs from the first version at 60 and 70 °C, with 8.962 and 8.921 in place of 9.962 and
// 9.921, so the pH now falls over the whole range.
inline const BufferTable BUFFER_DIN_9_180_VERSION2_TABLE = {
    {5, 9.395}, {10, 9.332}, {15, 9.276}, {20, 9.225}, {25, 9.180},
    {30, 9.139}, {40, 9.068}, {50, 9.011}, {60, 8.962}, {70, 8.921}};
// The shortest table, with six points up to 30 °C. Index 4 is still within it and gives 12.454 at
// 25 °C.
inline const BufferTable BUFFER_DIN_12_454_TABLE = {
    {5, 13.207}, {10, 13.003}, {15, 12.810}, {20, 12.627}, {25, 12.454}, {30, 12.289}};

// One version of a predefined buffer.
struct PredefinedBuffer {
    // The three texts are filled by position in the data sets below. Reordering them here would
    // still compile, but names and identifiers would silently change places.
    std::string name;
    std::string itemId;
    std::string versionId;
    // A copy of the table, held by this buffer version itself.
    BufferTable points;
};

// A buffer version as a set lists it.
struct BufferVersionRef {
    std::string itemId;
    // Pins one exact version, so a set keeps its old members when a buffer gets a newer version,
    // until the set gets a new version too.
    std::string versionId;
};

// One version of a predefined buffer set; members in listed order.
struct PredefinedBufferset {
    std::string name;
    std::string itemId;
    std::string versionId;
    // Holds references and not the buffers themselves; a member's name and points have to be
    // looked up by its identifiers.
    std::vector<BufferVersionRef> members;
};

// One data set of the catalogue, in processing order.
struct PredefinedBufferData {
    // Buffers come before the sets, because a set refers to buffer versions from this list or from
    // an earlier data set.
    std::vector<PredefinedBuffer> buffers;
    std::vector<PredefinedBufferset> buffersets;
};

// A predefined pH calibration setting; its header name stays empty.
struct PredefinedPhCalibrationSetting {
    std::string itemId;
    std::string versionId;
    // Refers to one exact version of the set, so a corrected set reaches a setting only through a
    // new version of that setting.
    BufferVersionRef bufferset;
    // Two neighbouring flags filled by position: {true, false} in the AutoCal setting and {true,
    // true} in the HMK settings. Swapping them would compile unnoticed.
    bool autoCal;
    bool hmk;
    // The type is kept as text, so it is compared with "2" or "3" and not with a number.
    std::string calibrationType;
};

// The full starting catalogue of nine buffers and four sets, each in its first version. AutoCal ZP
// is the TEC set without TEC 2.00, and HMK-Kit takes three of the five DIN/NIST buffers, so a
// buffer can belong to several sets.
inline const PredefinedBufferData PREDEFINED_BUFFER_DATA_0_0_1 = {
    {
        {BUFFER_TEC_2_00_NAME, BUFFER_TEC_2_00_ID, BUFFER_TEC_2_00_VERSION_ID, BUFFER_TEC_2_00_TABLE},
        {BUFFER_TEC_4_01_NAME, BUFFER_TEC_4_01_ID, BUFFER_TEC_4_01_VERSION_ID, BUFFER_TEC_4_01_TABLE},
        {BUFFER_TEC_7_00_NAME, BUFFER_TEC_7_00_ID, BUFFER_TEC_7_00_VERSION_ID, BUFFER_TEC_7_00_TABLE},
        {BUFFER_TEC_10_01_NAME, BUFFER_TEC_10_01_ID, BUFFER_TEC_10_01_VERSION_ID, BUFFER_TEC_10_01_TABLE},
        {BUFFER_DIN_1_680_NAME, BUFFER_DIN_1_679_ID, BUFFER_DIN_1_679_VERSION_ID, BUFFER_DIN_1_679_TABLE},
        {BUFFER_DIN_4_006_NAME, BUFFER_DIN_4_006_ID, BUFFER_DIN_4_006_VERSION_ID, BUFFER_DIN_4_006_TABLE},
        {BUFFER_DIN_6_865_NAME, BUFFER_DIN_6_865_ID, BUFFER_DIN_6_865_VERSION_ID, BUFFER_DIN_6_865_TABLE},
        {BUFFER_DIN_9_180_NAME, BUFFER_DIN_9_180_ID, BUFFER_DIN_9_180_VERSION_ID, BUFFER_DIN_9_180_TABLE},
        {BUFFER_DIN_12_454_NAME, BUFFER_DIN_12_454_ID, BUFFER_DIN_12_454_VERSION_ID, BUFFER_DIN_12_454_TABLE},
    },
    {
        {BUFFERSET_AUTOCAL_TEC_NAME, BUFFERSET_AUTOCAL_TEC_ID, BUFFERSET_AUTOCAL_TEC_VERSION_ID,
         {{BUFFER_TEC_2_00_ID, BUFFER_TEC_2_00_VERSION_ID},
          {BUFFER_TEC_4_01_ID, BUFFER_TEC_4_01_VERSION_ID},
          {BUFFER_TEC_7_00_ID, BUFFER_TEC_7_00_VERSION_ID},
          {BUFFER_TEC_10_01_ID, BUFFER_TEC_10_01_VERSION_ID}}},
        {BUFFERSET_AUTOCAL_ZP_NAME, BUFFERSET_AUTOCAL_ZP_ID, BUFFERSET_AUTOCAL_ZP_VERSION_ID,
         {{BUFFER_TEC_4_01_ID, BUFFER_TEC_4_01_VERSION_ID},
          {BUFFER_TEC_7_00_ID, BUFFER_TEC_7_00_VERSION_ID},
          {BUFFER_TEC_10_01_ID, BUFFER_TEC_10_01_VERSION_ID}}},
        {BUFFERSET_AUTOCAL_DIN_NAME, BUFFERSET_AUTOCAL_DIN_ID, BUFFERSET_AUTOCAL_DIN_VERSION_ID,
         {{BUFFER_DIN_1_679_ID, BUFFER_DIN_1_679_VERSION_ID},
          {BUFFER_DIN_4_006_ID, BUFFER_DIN_4_006_VERSION_ID},
          {BUFFER_DIN_6_865_ID, BUFFER_DIN_6_865_VERSION_ID},
          {BUFFER_DIN_9_180_ID, BUFFER_DIN_9_180_VERSION_ID},
          {BUFFER_DIN_12_454_ID, BUFFER_DIN_12_454_VERSION_ID}}},
        {BUFFERSET_HMK_KIT_NAME, BUFFERSET_HMK_KIT_ID, BUFFERSET_HMK_KIT_VERSION_ID,
         {{BUFFER_DIN_4_006_ID, BUFFER_DIN_4_006_VERSION_ID},
          {BUFFER_DIN_6_865_ID, BUFFER_DIN_6_865_VERSION_ID},
          {BUFFER_DIN_9_180_ID, BUFFER_DIN_9_180_VERSION_ID}}},
    }};

inline const PredefinedBufferData PREDEFINED_BUFFER_DATA_0_0_10 = {
    {
        {BUFFER_DIN_4_006_NAME, BUFFER_DIN_4_006_ID, BUFFER_DIN_4_006_VERSION2_ID, BUFFER_DIN_4_006_VERSION2_TABLE},
        {BUFFER_DIN_6_865_NAME, BUFFER_DIN_6_865_ID, BUFFER_DIN_6_865_VERSION2_ID, BUFFER_DIN_6_865_VERSION2_TABLE},
        {BUFFER_DIN_9_180_NAME, BUFFER_DIN_9_180_ID, BUFFER_DIN_9_180_VERSION2_ID, BUFFER_DIN_9_180_VERSION2_TABLE},
    },
    {
        {BUFFERSET_AUTOCAL_DIN_NAME, BUFFERSET_AUTOCAL_DIN_ID, BUFFERSET_AUTOCAL_DIN_VERSION2_ID,
         {{BUFFER_DIN_1_679_ID, BUFFER_DIN_1_679_VERSION_ID},
          {BUFFER_DIN_4_006_ID, BUFFER_DIN_4_006_VERSION2_ID},
          {BUFFER_DIN_6_865_ID, BUFFER_DIN_6_865_VERSION2_ID},
          {BUFFER_DIN_9_180_ID, BUFFER_DIN_9_180_VERSION2_ID},
          {BUFFER_DIN_12_454_ID, BUFFER_DIN_12_454_VERSION_ID}}},
        {BUFFERSET_HMK_KIT_NAME, BUFFERSET_HMK_KIT_ID, BUFFERSET_HMK_KIT_VERSION2_ID,
         {{BUFFER_DIN_4_006_ID, BUFFER_DIN_4_006_VERSION2_ID},
          {BUFFER_DIN_6_865_ID, BUFFER_DIN_6_865_VERSION2_ID},
          {BUFFER_DIN_9_180_ID, BUFFER_DIN_9_180_VERSION2_ID}}},
    }};

// Renames the 1.680 buffer to 1.679 under the same item identifier and moves the AutoCal DIN/NIST
// set on to that version. The other members keep the versions they had in 0.0.10, so this data set
// relies on both earlier ones.
inline const PredefinedBufferData PREDEFINED_BUFFER_DATA_0_0_11 = {
    {
        {BUFFER_DIN_1_679_NAME, BUFFER_DIN_1_679_ID, BUFFER_DIN_1_679_VERSION2_ID, BUFFER_DIN_1_679_TABLE},
    },
    {
        {BUFFERSET_AUTOCAL_DIN_NAME, BUFFERSET_AUTOCAL_DIN_ID, BUFFERSET_AUTOCAL_DIN_VERSION3_ID,
         {{BUFFER_DIN_1_679_ID, BUFFER_DIN_1_679_VERSION2_ID},
          {BUFFER_DIN_4_006_ID, BUFFER_DIN_4_006_VERSION2_ID},
          {BUFFER_DIN_6_865_ID, BUFFER_DIN_6_865_VERSION2_ID},
          {BUFFER_DIN_9_180_ID, BUFFER_DIN_9_180_VERSION2_ID},
          {BUFFER_DIN_12_454_ID, BUFFER_DIN_12_454_VERSION_ID}}},
    }};

// Linked to the TEC set, which has only one version, so no data set here calls for a second
// version of this setting.
inline const PredefinedPhCalibrationSetting PH_SETTING_AUTOCAL = {
    PH_SETTING_AUTOCAL_ID, PH_SETTING_AUTOCAL_VERSION_ID,
    {BUFFERSET_AUTOCAL_TEC_ID, BUFFERSET_AUTOCAL_TEC_VERSION_ID}, true, false, "2"};
// Refers to the first version of HMK-Kit, whose members use the uncorrected tables.
inline const PredefinedPhCalibrationSetting PH_SETTING_HMK = {
    PH_SETTING_HMK_ID, PH_SETTING_HMK_VERSION_ID,
    {BUFFERSET_HMK_KIT_ID, BUFFERSET_HMK_KIT_VERSION_ID}, true, true, "3"};
// The same setting under the same item identifier. Only its own version and the linked kit version
// differ, which brings the corrected buffers to it.
inline const PredefinedPhCalibrationSetting PH_SETTING_HMK_0_0_10 = {
    PH_SETTING_HMK_ID, PH_SETTING_HMK_VERSION2_ID,
    {BUFFERSET_HMK_KIT_ID, BUFFERSET_HMK_KIT_VERSION2_ID}, true, true, "3"};

} // namespace korvane::constants
