/*
 * Compares the protobuf schema linked into the test program with a layout written down here:
 * packages, type counts, imports, free field numbers and field presence. The lookups go by name
 * through the generated descriptor pool, which the small helpers wrap, so no generated class is
 * named. An intended schema change therefore needs the matching change in these tables. The last
 * case creates messages from their full names alone.
 */
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <set>
#include <string>
#include <vector>

#include "datastructures/ProtoAny.h"

using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptor;

namespace {

struct FileRow {
  std::string file;
  std::string package;
  // Counts top-level types; descriptors report nested messages and enums under their parent
  // message, so those do not add to it.
  int messages;
  int enums;
  // In the order of the import statements, as the comparison is by position.
  std::vector<std::string> imports;
};

// Gives nullptr when no file of that name is registered. The pool owns the descriptor, so callers
// must not delete it.
const FileDescriptor* fileOf(const std::string& name) {
  return DescriptorPool::generated_pool()->FindFileByName(name);
}

// Gives nullptr both for an unknown message and for a number the message does not use, so a null
// result alone does not tell the two apart.
const google::protobuf::FieldDescriptor* field(const std::string& message, int number) {
  const auto* type = DescriptorPool::generated_pool()->FindMessageTypeByName(message);
  return type ? type->FindFieldByNumber(number) : nullptr;
}

}  // namespace

// Every schema file is registered at load time with its package, counts and imports, even
// though this test names none of its generated classes.
TEST(SchemaLayout, FilesPackagesAndImports) {
  const std::string status = "korvane_datastructures_status.proto";
  const std::string common = "korvane_datastructures_common.proto";
  const std::string any = "google/protobuf/any.proto";
  const std::string vex = "korvane_datastructures_measurement_vex.proto";
  const std::string sm = "korvane_datastructures_sensors_messages.proto";
  const std::string cal = "korvane_datastructures_calibration.proto";
  const std::vector<FileRow> rows{
      {vex, "proto.korvane.ds.measurement.vex", 27, 4, {status, common}},
      {"korvane_datastructures_method_kind.proto", "proto.korvane.ds.method", 0, 1, {}},
      {sm, "proto.korvane.ds.sensorsmessages", 14, 3, {status}},
      {"korvane_datastructures_sensorsettings.proto", "proto.korvane.ds.sensorsetting", 17, 1,
       {status, common, sm, vex, cal, "korvane_vex_sensor_events.proto", any}},
      {"korvane_datastructures_wireless_sensors.proto", "proto.korvane.ds.wireless", 6, 1, {status, vex}},
      {"korvane_vex_sensor_events.proto", "proto.korvane.ds.sensorevents", 4, 6,
       {sm, "korvane_datastructures_wireless_sensors.proto", vex}},
      {"korvane_vex_audittrail.proto", "proto.korvane.vex.audittrail", 2, 0, {common}},
      {cal, "proto.korvane.ds.calibration", 6, 4, {common, any, status}},
      {"korvane_datastructures_phcalibration.proto", "proto.korvane.ds.phcal", 30, 2, {status, common, cal, vex}},
      {"korvane_datastructures_condcalibration.proto", "proto.korvane.ds.condcal", 11, 5, {status, common, cal, vex}},
      {"korvane_datastructures_o2calibration.proto", "proto.korvane.ds.o2cal", 8, 2, {status, common, vex, cal}},
      {"korvane_datastructures_bodcalibration.proto", "proto.korvane.ds.bodcal", 10, 1, {status, common, cal, vex}},
      {"korvane_datastructures_turbcalibration.proto", "proto.korvane.ds.turbcal", 7, 0, {status, common, cal, vex}},
  };
  for (const auto& row : rows) {
    const FileDescriptor* file = fileOf(row.file);
    // Stops the whole test at the first missing file, because the checks below dereference the
    // descriptor.
    ASSERT_NE(file, nullptr) << row.file;
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3) << row.file;
    EXPECT_EQ(file->package(), row.package) << row.file;
    EXPECT_EQ(file->message_type_count(), row.messages) << row.file;
    EXPECT_EQ(file->enum_type_count(), row.enums) << row.file;
    EXPECT_EQ(file->service_count(), 0) << row.file;
    std::vector<std::string> imports;
    for (int i = 0; i < file->dependency_count(); ++i) imports.push_back(file->dependency(i)->name());
    // Vectors compare by position, so swapped imports fail as well as missing ones; the condcal
    // row, for example, lists vex last while the o2cal row lists cal last.
    EXPECT_EQ(imports, row.imports) << row.file;
  }
}

// A null result marks a number that is left free. Giving such a number to a new field could make
// data written with an older meaning be read as the new field.
TEST(SchemaLayout, GapsInFieldNumbersAndPresence) {
  EXPECT_EQ(field("proto.korvane.ds.measurement.vex.ConnectionInfo", 2), nullptr);
  EXPECT_EQ(field("proto.korvane.ds.measurement.vex.SensorInfo", 3), nullptr);
  EXPECT_EQ(field("proto.korvane.ds.measurement.vex.CalibDeviceInfo", 4), nullptr);
  EXPECT_EQ(field("proto.korvane.ds.phcal.PhBufferPoint", 1), nullptr);
  EXPECT_EQ(field("proto.korvane.ds.phcal.PhBuffer", 4), nullptr);
  for (int n : {14, 15, 16}) EXPECT_EQ(field("proto.korvane.ds.calibration.CalibrationResult", n), nullptr);
  // The numbering goes on at 17 after the three free numbers; closing the gap would change the
  // stored form of this field.
  EXPECT_EQ(field("proto.korvane.ds.calibration.CalibrationResult", 17)->name(), "isManualTemperatureComp");
  EXPECT_EQ(field("proto.korvane.ds.calibration.CalibRequestStatus", 1), nullptr);
  for (int n : {1, 2, 3}) EXPECT_EQ(field("proto.korvane.ds.o2cal.LyrCalibrationResult", n), nullptr);
  EXPECT_EQ(field("proto.korvane.ds.o2cal.O2CalibrationResultResponse", 2), nullptr);
  // Names are compared exactly as declared. Binary data carries the number, but generated
  // accessors and the JSON form depend on the name, so a rename would reach the code that uses
  // them.
  EXPECT_EQ(field("proto.korvane.ds.o2cal.O2CalibrationResult", 4)->name(), "qualty");
  EXPECT_EQ(field("proto.korvane.ds.phcal.PhBuffer", 5)->name(), "refrenceBufferPointIndex");

  // These fields can tell unset from a default value. A plain proto3 scalar cannot: a 0 that was
  // set and a field never set look the same.
  const std::vector<std::pair<std::string, int>> explicitPresence{
      {"proto.korvane.ds.measurement.vex.MeasurementData", 3},
      {"proto.korvane.ds.measurement.vex.SensorLiveData", 3},
      {"proto.korvane.ds.measurement.vex.SensorAutoReadState", 2},
      {"proto.korvane.ds.measurement.vex.LyrSensorRuntimeSettings", 7},
      {"proto.korvane.ds.measurement.vex.BodSensorRuntimeSettings", 3},
      {"proto.korvane.ds.calibration.CalibRequestStatus", 3},
      {"proto.korvane.ds.phcal.PhCalibrationInitRequest", 4},
      {"proto.korvane.ds.phcal.CalibHMKOptions", 3},
      {"proto.korvane.ds.o2cal.O2CalibrationSetting", 4},
      {"proto.korvane.ds.turbcal.TurbCalibrationInitRequest", 4},
      {"proto.korvane.vex.audittrail.AuditTrailCalibrationFinished", 2}};
  for (const auto& [message, number] : explicitPresence) {
    const auto* f = field(message, number);
    // A missing field ends the test here, before has_presence is called on a null pointer.
    ASSERT_NE(f, nullptr) << message;
    EXPECT_TRUE(f->has_presence()) << message << " " << number;
  }
  // The counterpart without presence: field 1 of this message has none while field 2, listed
  // above, does. Adding "optional" to it in the schema would fail here.
  EXPECT_FALSE(field("proto.korvane.ds.measurement.vex.SensorAutoReadState", 1)->has_presence());
  EXPECT_FALSE(field("proto.korvane.ds.sensorsetting.SensorSettingsPh", 1)->has_presence());
}

TEST(SchemaLayout, EveryMessageIsFoundByItsFullName) {
  // One message from each of five packages. Creating it by name works only if its schema file is
  // linked in, which is what a null result would disprove.
  for (const char* name : {"proto.korvane.ds.bodcal.BodCalibrationResultInfo",
                           "proto.korvane.ds.turbcal.AddTurbCalibrationResult",
                           "proto.korvane.ds.sensorsetting.SensorSettingsBod",
                           "proto.korvane.vex.audittrail.AuditTrailCalibrationStarted",
                           "proto.korvane.ds.phcal.CalibStateResp"}) {
    EXPECT_NE(korvane::datastructures::newMessageByFullName(name), nullptr) << name;
  }
}
