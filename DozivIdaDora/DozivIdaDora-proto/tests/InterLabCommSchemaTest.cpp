#include "korvane_inter_lab_comm.pb.h"

#include <google/protobuf/util/json_util.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> enumNames(const google::protobuf::EnumDescriptor* descriptor) {
    std::vector<std::string> names;
    for (int i = 0; i < descriptor->value_count(); ++i) names.push_back(descriptor->value(i)->name());
    return names;
}

}  // namespace

TEST(InterLabCommSchema, FileLayout) {
    const auto* file = TrmMessageReply::descriptor()->file();
    EXPECT_EQ(file->name(), "korvane_inter_lab_comm.proto");
    EXPECT_EQ(file->package(), "");
    EXPECT_EQ(file->dependency_count(), 0);
    ASSERT_EQ(file->message_type_count(), 32);
    EXPECT_EQ(file->message_type(0)->name(), "TrmSoftwareVersion");
    EXPECT_EQ(file->message_type(18)->name(), "TrmGetMeasurementVals");
    EXPECT_EQ(file->message_type(26)->name(), "TrmAnalogCalibData_KF");
    EXPECT_EQ(file->message_type(29)->name(), "TrmMessageReply");
    EXPECT_EQ(file->message_type(31)->name(), "BulpConfig");
    const std::vector<std::string> enums{"TrmCommand",        "TrmError",       "TrmReplyCode",  "TrmDeviceType",
                                         "TrmAnalogMeasMode", "TrmAttenuation", "TrmDosingState"};
    ASSERT_EQ(file->enum_type_count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(file->enum_type(i)->name(), enums[static_cast<std::size_t>(i)]);
    EXPECT_EQ(TrmCommand_descriptor()->value_count(), 99);
    EXPECT_EQ(TrmError_descriptor()->value_count(), 31);
}

TEST(InterLabCommSchema, EnumValuesAndNames) {
    EXPECT_EQ(enumNames(TrmReplyCode_descriptor()),
              (std::vector<std::string>{"NO_REPLY", "REPLY_EXECUTED", "REPLY_BUSY", "REPLY_ALREADY_DONE"}));
    EXPECT_EQ(REPLY_BUSY, 187);
    EXPECT_EQ(REPLY_ALREADY_DONE, 221);
    EXPECT_EQ(enumNames(TrmAnalogMeasMode_descriptor()),
              (std::vector<std::string>{"NO_MODE", "mV_MODE", "pH_MODE", "KF_uA_MODE", "KF_mV_MODE", "NTC30_MODE",
                                        "PT1000_MODE", "TEMP_MANUAL_MODE"}));
    EXPECT_EQ(TrmDeviceType_Name(DEVICETYPE_TITRATOR_ANALOG_BOARD), "DEVICETYPE_TITRATOR_ANALOG_BOARD");
    EXPECT_EQ(TrmDeviceType_Name(static_cast<TrmDeviceType>(1202)), "DEVICETYPE_TITRATOR_MAINBOARD_PD");
    EXPECT_EQ(TrmDeviceType_Name(static_cast<TrmDeviceType>(4711)), "");
    EXPECT_EQ(TrmError_Name(ERROR_ANALOGBOARD), "ERROR_ANALOGBOARD");
    EXPECT_TRUE(TrmAnalogMeasMode_IsValid(7));
    EXPECT_FALSE(TrmAnalogMeasMode_IsValid(8));
    EXPECT_FALSE(TrmAttenuation_IsValid(4));
    EXPECT_FALSE(TrmError_IsValid(1));
    EXPECT_EQ(ANALOG_GET_PH_SENSOR_CAL, 1301);
    EXPECT_EQ(EINK_CUSTOM_FUNC_STATUS, 1779);
    EXPECT_EQ(TrmDosingState_descriptor()->value_count(), 7);
}

TEST(InterLabCommSchema, WireEncoding) {
    TrmSetBootloaderState bootloader;
    bootloader.set_load_new_programm(false);
    EXPECT_EQ(bootloader.ByteSizeLong(), 0u);
    TrmMessageReply dataRole;
    dataRole.set_payload(0);
    EXPECT_EQ(dataRole.SerializeAsString(), "");
    TrmAnalogCalibData parsed;
    ASSERT_TRUE(parsed.ParseFromArray(nullptr, 0));
    EXPECT_EQ(parsed.gradient_ph(), 0.0f);

    // Floats are fixed32, enums varints.
    TrmGetMeasurementVals values;
    values.set_mode_primary_meas(pH_MODE);
    values.set_mv(1.0f);
    EXPECT_EQ(values.SerializeAsString(), std::string("\x08\x02\x25\x00\x00\x80\x3f", 7));

    // An enum value a newer board may send still parses.
    TrmMessageReply reply;
    ASSERT_TRUE(reply.ParseFromString(std::string("\x18\x90\x03", 3)));
    EXPECT_EQ(static_cast<int>(reply.error()), 400);
    EXPECT_EQ(TrmError_Name(reply.error()), "");

    // Strings must be UTF-8.
    TrmEInkDeviceName name;
    EXPECT_FALSE(name.ParseFromString(std::string("\x0a\x02\xc3\x28", 4)));
}

TEST(InterLabCommSchema, JsonFileSchemas) {
    BulpConfig config;
    const auto status = google::protobuf::util::JsonStringToMessage(
        R"({"always_on": {"active": true}, "timer_intervals": {"short_press_ms": 200, "reset_delay_ms": 5000}})", &config);
    ASSERT_TRUE(status.ok()) << status.ToString();
    EXPECT_TRUE(config.always_on().active());
    EXPECT_EQ(config.timer_intervals().short_press_ms(), 200u);
    EXPECT_EQ(config.timer_intervals().reset_delay_ms(), 5000u);
}
