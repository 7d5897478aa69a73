/*
 * Checks how sensor manager DTOs become protobuf messages and back, using hand-filled DTOs, so no
 * server or database takes part. Type codes, slot texts and connection states go through tables of
 * inputs with their expected outputs. Whole live-data documents go through toSensorData and
 * toSensorLiveData, which build two different message families from the same DTO. The last test
 * covers which optional fields are present after a round trip and how a calibration id is chosen.
 * The tests share no state and can run in any order.
 */
#include "sensors/SensorConversions.h"

#include "sensors/CalibrationDetailsConversions.h"

#include <gtest/gtest.h>

using namespace korvane::core::lib::measurement::vex;

// The two numberings agree only for 1 to 3: code 4 is proto 8 and code 5 is proto 4, so a value
// must never be passed on unconverted. Anything without a counterpart becomes 0 in both
// directions. Proto 5, 6 and 7 are in the second table because they are valid codes but not valid
// proto types.
TEST(SensorConversions, TypeSlotAndAvailabilityMappings) {
    const std::pair<int, int> types[] = {{1, 1}, {2, 2}, {3, 3}, {4, 8}, {5, 4}, {6, 9}, {7, 256}, {0, 0}, {8, 0}, {-1, 0}};
    for (const auto& [code, proto] : types) EXPECT_EQ(toProtoSensorType(code), proto) << code;
    const std::pair<int, int> back[] = {{1, 1}, {2, 2}, {3, 3}, {8, 4}, {4, 5}, {9, 6}, {256, 7}, {5, 0}, {6, 0}, {7, 0}, {0, 0}};
    for (const auto& [proto, code] : back) EXPECT_EQ(fromProtoSensorType(proto), code) << proto;

    // A slot text has to match as a whole and in its case: "A" is channel 1, while "a", "AB" and
    // "AnalogA" are unknown.
    struct Slot {
        const char* text;
        int channel;
        vexpb::ChannelType measurement;
    } slots[] = {{"A", 1, vexpb::kCh_A_VEX}, {"D", 4, vexpb::kCh_D_VEX}, {"ZOV", 5, vexpb::kCh_Wireless},
                 {"a", 0, vexpb::kCh_Unknown}, {"AB", 0, vexpb::kCh_Unknown}, {"", 0, vexpb::kCh_Unknown},
                 {"AnalogA", 0, vexpb::kCh_Unknown}};
    for (const auto& s : slots) {
        EXPECT_EQ(toChannelType(s.text), s.channel) << s.text;
        dto::LiveDataDto live;
        live.MeasureInfo.slot = s.text;
        EXPECT_EQ(toSensorLiveData(live, 1, kAvailable).sensor_info().connection_info().channel_type(), s.measurement)
            << s.text;
    }
    EXPECT_EQ(toConnectionState(1), vexpb::kState_Connected);
    EXPECT_EQ(toConnectionState(2), vexpb::kState_Disconnected);
    EXPECT_EQ(toConnectionState(0), vexpb::kState_Unknown);
    // Connecting has no code of its own and goes back as 0, the code that reads as unknown.
    EXPECT_EQ(fromConnectionState(vexpb::kState_Connecting), 0);
    EXPECT_EQ(fromConnectionState(vexpb::kState_Disconnected), 2);
}

TEST(SensorConversions, LiveDataToSensorData) {
    dto::LiveDataDto live;
    live.MeasureInfo.type = "pH";
    live.MeasureInfo.uniqueId = "1105-PH1";
    live.MeasureInfo.model = "PH-SIM";
    live.MeasureInfo.serialNo = "PH1";
    live.MeasureInfo.slot = "B";
    live.autoReadRequested = true;
    live.parameters.resize(1);
    live.parameters[0].name = "pH";
    live.parameters[0].modes.resize(2);
    live.parameters[0].modes[1].unit = "mV";
    live.parameters[0].modes[1].value = -3;
    live.measuredAtMs = 4711;
    const auto data = toSensorData(live, 1, false);
    EXPECT_EQ(data.measured_at_ms(), 4711);
    const auto& measure = data.measure_info();
    EXPECT_EQ(measure.sensor_info().sensor_type(), smpb::TYPE_PH);
    EXPECT_EQ(measure.channel_type(), smpb::CH_B_VEX);
    // The DTO's own flag is enough here although the third argument is false. The empty DTO below
    // gets its true from the argument.
    EXPECT_TRUE(measure.autoread_requested());
    EXPECT_EQ(measure.measurment_interval(), -1);
    EXPECT_TRUE(measure.sensor_settings().is_on_default());
    EXPECT_EQ(measure.sensor_settings().sensor_name(), "PH-SIM PH1");
    ASSERT_EQ(data.parameters(0).parameter_modes_size(), 2);
    EXPECT_EQ(data.parameters(0).parameter_modes(1).mode_unit(), "mV");
    // The name is model, space, serial number, without trimming, so two empty parts leave a single
    // space.
    EXPECT_EQ(toSensorData(dto::LiveDataDto{}, 0, false).measure_info().sensor_settings().sensor_name(), " ");
    EXPECT_TRUE(toSensorData(dto::LiveDataDto{}, 0, true).measure_info().autoread_requested());

    const auto liveData = toSensorLiveData(live, 1, kDisconnected);
    EXPECT_EQ(liveData.sensor_info().connection_info().connection_state(), vexpb::kState_Disconnected);
    EXPECT_EQ(liveData.measurement_data().parameters(0).parameter_modes(1).value(), -3);
}

TEST(SensorConversions, RuntimeSettingsAndTurbidityResults) {
    const auto empty = toLyrRuntimeSettingsDto(vexpb::LyrSensorRuntimeSettings{});
    EXPECT_EQ(empty.slopeAdjust, 0);
    EXPECT_TRUE(empty.capName.empty());
    EXPECT_FALSE(empty.salinityProvidingSensor || empty.salinityAdjustmentState || empty.salinityAdjustment);
    // Presence is not kept over the round trip: slope, t90 and the cap fields are set even from
    // zero or empty values, while the salinity fields stay unset.
    const auto back = toLyrSensorRuntimeSettings(empty);
    EXPECT_TRUE(back.has_slope() && back.has_t90() && back.has_cap_name() && back.has_cap_serial());
    EXPECT_FALSE(back.has_salinity_providing_sensor() || back.has_salinity_adjustment());

    dto::TurbCalibrationDetailsDto turb;
    turb.calPointCount = 3;
    // The asked id is used only while the DTO has no calId; "own" replaces it further down. The
    // point count is copied from its field, not taken from the list, so it is 3 with no points.
    EXPECT_EQ(korvane::sensor::toTurbidityCalibrationResultInfo(turb, "asked").payload().cal_id(), "asked");
    EXPECT_EQ(korvane::sensor::toTurbidityCalibrationResultInfo(turb, "asked").payload().cal_point_count(), 3);
    EXPECT_EQ(korvane::sensor::toTurbidityCalibrationResultInfo(turb, "asked").payload().cal_points_size(), 0);
    turb.calId = "own";
    turb.calPoints.resize(1);
    turb.calPoints[0].standardInNTU = 10;
    const auto info = korvane::sensor::toTurbidityCalibrationResultInfo(turb, "asked");
    EXPECT_EQ(info.payloadtype(), "turbidityCalibration");
    EXPECT_EQ(info.payload().cal_id(), "own");
    EXPECT_EQ(info.payload().cal_points(0).standard_in_ntu(), 10);
}
