// The end test's sensor measurement schema is the older revision, in its library and in the
// program that links it.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <fstream>
#include <iterator>
#include <string>

#include "korvane_datastructures_measurement_vex.pb.h"

namespace {

const google::protobuf::DescriptorPool& pool() { return *google::protobuf::DescriptorPool::generated_pool(); }

TEST(EndtestSensorSchema, TheOlderRevisionLacksWhatCameLater) {
    const auto* turbidity = pool().FindMessageTypeByName("proto.korvane.ds.measurement.vex.TurbidityPayloadData");
    ASSERT_NE(turbidity, nullptr);
    EXPECT_EQ(turbidity->field_count(), 8);
    ASSERT_NE(turbidity->FindFieldByNumber(8), nullptr);
    EXPECT_EQ(turbidity->FindFieldByNumber(8)->name(), "cal_points");
    EXPECT_EQ(turbidity->FindFieldByName("quality"), nullptr);
    EXPECT_EQ(turbidity->FindFieldByName("found_in_db"), nullptr);
    EXPECT_EQ(pool().FindMessageTypeByName("proto.korvane.ds.measurement.vex.SensorDiscoveryRequest"), nullptr);
    EXPECT_EQ(pool().FindMessageTypeByName("proto.korvane.ds.measurement.vex.SensorDiscoveryState"), nullptr);
    const auto* type = proto::korvane::ds::measurement::vex::SensorType_descriptor();
    EXPECT_EQ(type->FindValueByName("kSensor_Bod"), nullptr);
    EXPECT_EQ(type->FindValueByNumber(9), nullptr);
    EXPECT_NE(type->FindValueByName("kSensor_Orp"), nullptr);
    // The oxygen record keeps its own quality and found_in_db.
    const auto* lyr = pool().FindMessageTypeByName("proto.korvane.ds.measurement.vex.LyrCalibrationDetails");
    ASSERT_NE(lyr, nullptr);
    EXPECT_NE(lyr->FindFieldByName("found_in_db"), nullptr);
}

// The program carries the revision alone: the names only the current file declares are not in it.
TEST(EndtestSensorSchema, TheProgramCarriesNoCurrentRevision) {
    std::ifstream file(KVN_FACTORYPROBE, std::ios::binary);
    ASSERT_TRUE(file);
    const std::string program((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(program.find("TurbidityPayloadData"), std::string::npos);
    EXPECT_NE(program.find("korvane_datastructures_sensors_messages.proto"), std::string::npos);
    EXPECT_EQ(program.find("SensorDiscoveryRequest"), std::string::npos);
    EXPECT_EQ(program.find("kSensor_Bod"), std::string::npos);
}

}  // namespace
