// The access functions by identifier, against sensors of the simulator on real
// pseudo-terminals: an unknown identifier gives false or 0, a known one the state's result.
#include "SimulatedAdapters.h"

#include "VEX_Comm/SensorAccess.h"

#include <gtest/gtest.h>

using namespace sensorstatetest;

namespace {

TEST(SensorAccess, UnknownIdentifierGivesFalseAndKnownOneForwardsToItsState) {
    SimulatedAdapters adapters(R"({"slots": {
        "A1": {"kind": "ph", "serial": "P1", "value": 7, "temperature": 25},
        "B1": {"kind": "oxygen", "serial": "O1", "historyRecords": 2, "value": 200}}})");
    ASSERT_TRUE(adapters.started);
    const auto ph = adapters.await("1105-P1");
    const auto oxygen = adapters.await("7001-O1");
    ASSERT_TRUE(ph && oxygen);

    const std::string unknown = "9999-NONE";
    uint8_t block[160] = {};
    uint8_t record64[64] = {}, record48[48] = {}, record36[36] = {}, record52[52] = {};
    PhSettingsRecord phSettings;
    CondSettingsRecord condSettings;
    TurbiditySettingsRecord turbSettings;
    LyrCapInfo cap;
    VT_CALSETTING calSetting{};
    VEX_VT_CALDATA calData{};
    VEX_MEASUREMENT pair;
    std::string a, b, c;
    float f = 0;
    uint64_t flags = 0;
    const std::vector<std::pair<const char*, bool>> calls = {
        {"SetSensorAlias", VEX_SetSensorAlias(unknown, "x")},
        {"GetCalibrationBlock", VEX_GetCalibrationBlock(unknown, block)},
        {"WriteCalibrationBlock", VEX_WriteCalibrationBlock(unknown, block)},
        {"PhSaveCal", VEX_PhSaveCal(unknown, block)},
        {"GetPhSettings", VEX_GetPhSettings(unknown, phSettings)},
        {"PhSaveSettings", VEX_PhSaveSettings(unknown, phSettings)},
        {"LyrSaveCal", VEX_LyrSaveCal(unknown, record64)},
        {"GetLyrSettings", VEX_GetLyrSettings(unknown, cap)},
        {"SetLyrSlope", VEX_SetLyrSlope(unknown, 1)},
        {"SetLyrT90", VEX_SetLyrT90(unknown, 30)},
        {"IsNewCapDetected", VEX_IsNewCapDetected(unknown)},
        {"IsStatusFlagSet", VEX_IsStatusFlagSet(unknown)},
        {"GetCondSettings", VEX_GetCondSettings(unknown, condSettings)},
        {"CondSaveSettings", VEX_CondSaveSettings(unknown, condSettings)},
        {"CondSaveCal", VEX_CondSaveCal(unknown, record48)},
        {"GetTurbSettings", VEX_GetTurbSettings(unknown, turbSettings)},
        {"TurbSaveSettings", VEX_TurbSaveSettings(unknown, turbSettings)},
        {"TurbStartCal", VEX_TurbStartCal(unknown, calSetting)},
        {"TurbStartCalPoint", VEX_TurbStartCalPoint(unknown, 1, 10)},
        {"TurbReadCalQuality", VEX_TurbReadCalQuality(unknown, calData)},
        {"TurbCompleteCal", VEX_TurbCompleteCal(unknown, 0)},
        {"TurbCancelCal", VEX_TurbCancelCal(unknown)},
        {"TurbCalFactoryReset", VEX_TurbCalFactoryReset(unknown)},
        {"TurbStoreCalibration", VEX_TurbStoreCalibration(unknown, record36)},
        {"TurbSetCalibratedInMenu", VEX_TurbSetCalibratedInMenu(unknown, 1)},
        {"TurbMeasurementFlagsValid", VEX_TurbMeasurementFlagsValid(unknown, flags)},
        {"RalvixReadCapData", VEX_RalvixReadCapData(unknown, a, b, c)},
        {"RalvixWriteCapCoeffs", VEX_RalvixWriteCapCoeffs(unknown, "x")},
        {"RalvixReadFactoryT0", VEX_RalvixReadFactoryT0(unknown, f)},
        {"RalvixReadCurrentPhase", VEX_RalvixReadCurrentPhase(unknown, f)},
        {"RalvixUncalibrate", VEX_RalvixUncalibrate(unknown)},
        {"RalvixWriteZeroPhase", VEX_RalvixWriteZeroPhase(unknown, 1)},
        {"RalvixWriteDoSat", VEX_RalvixWriteDoSat(unknown, 1)},
        {"RalvixWriteBaroPressure", VEX_RalvixWriteBaroPressure(unknown, 1013)},
        {"RalvixStoreCalibration", VEX_RalvixStoreCalibration(unknown, record52)},
        {"RalvixPollMeasurementFlags", VEX_RalvixPollMeasurementFlags(unknown, pair, flags)},
    };
    for (const auto& [name, result] : calls) EXPECT_FALSE(result) << name;

    ASSERT_TRUE(waitUntil([&] { return ph->settingsAreRead() && oxygen->settingsAreRead(); }, 5s));
    ASSERT_TRUE(VEX_GetPhSettings(ph->identifier(), phSettings));
    EXPECT_TRUE(phSettings.isOnDefault);
    ASSERT_TRUE(VEX_PhSaveSettings(ph->identifier(), {false, 1, 3, 14}));
    ASSERT_TRUE(VEX_GetPhSettings(ph->identifier(), phSettings));
    EXPECT_FALSE(phSettings.isOnDefault);
    EXPECT_EQ(phSettings.calIntervalInDays, 14);
    EXPECT_EQ(VEX_GetCalibrationBlock(ph->identifier(), block), ph->getPhCurrentCal(block));

    ASSERT_TRUE(VEX_GetLyrSettings(oxygen->identifier(), cap));
    EXPECT_FLOAT_EQ(cap.t90, 30.0f);
    ASSERT_TRUE(VEX_SetLyrSlope(oxygen->identifier(), 1.25f));
    ASSERT_TRUE(VEX_GetLyrSettings(oxygen->identifier(), cap));
    EXPECT_FLOAT_EQ(cap.slope, 1.25f);
    EXPECT_EQ(VEX_IsNewCapDetected(oxygen->identifier()), oxygen->isNewCapSeen());
}

}  // namespace
