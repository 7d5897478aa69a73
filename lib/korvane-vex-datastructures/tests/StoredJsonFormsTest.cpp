/*
 * Pins the exact JSON text in which calibration payloads, settings payloads and audit descriptions
 * are stored, and checks that the text can be read back. Most tests build a message, compare its
 * printed form with a literal and, for payloads, parse the literal and compare the messages.
 * Others fix what happens with unknown types, foreign payloads, unknown keys and unknown labels.
 * The last group covers the protobuf printer and parser themselves, because the stored forms rest
 * on how they treat defaults, presence, special numbers and enumerations. A changed literal means
 * that records already stored would no longer match.
 */
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <cmath>
#include <limits>

#include "datastructures/ProtoJson.h"
#include "helpers/CalibrationAuditDescriptions.h"
#include "helpers/CalibrationPayloads.h"
#include "helpers/SensorReadings.h"
#include "helpers/SensorSettingsRules.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_vex_sensor_events.pb.h"

namespace calpb = proto::korvane::ds::calibration;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace sspb = proto::korvane::ds::sensorsetting;
namespace evpb = proto::korvane::ds::sensorevents;
namespace ds = korvane::datastructures;
using google::protobuf::util::MessageDifferencer;
using namespace korvane::vex;

namespace {

// The type is set apart from the packed payload and the two are not compared, so a test can also
// build a result whose type and content disagree.
template <typename T>
calpb::CalibrationResult resultOf(calpb::CalibrationType type, const T& payload) {
  calpb::CalibrationResult result;
  result.set_calib_type(type);
  result.mutable_calib_data()->PackFrom(payload);
  return result;
}

// UnpackTo returns false when the Any holds another message type. The expectation records that and
// the function still returns an empty payload.
template <typename T>
T unpacked(const calpb::CalibrationResult& result) {
  T payload;
  EXPECT_TRUE(result.calib_data().UnpackTo(&payload));
  return payload;
}

// Writes the result's payload, checks the text, reads it back and compares the payloads.
template <typename T>
void expectStoredBothWays(calpb::CalibrationType type, const T& payload, const std::string& golden) {
  const auto result = resultOf(type, payload);
  // The substitute text makes a failed conversion show up as a readable mismatch, where
  // dereferencing the empty optional would be undefined.
  EXPECT_EQ(calibrationPayloadJson(result).value_or("<failed>"), golden);
  calpb::CalibrationResult back;
  // A failed assertion leaves only this helper; the calling test goes on. ASSERT macros also need
  // the void return type.
  ASSERT_TRUE(readCalibrationPayload(type, golden, back));
  // The text was parsed from the literal, so this shows that the stored form alone is enough to
  // restore the payload.
  EXPECT_TRUE(MessageDifferencer::Equals(unpacked<T>(back), payload));
}

}  // namespace

TEST(CalibrationPayloadJson, PhPayloadPrintsEveryScalarUnderItsDeclaredName) {
  proto::korvane::ds::phcal::PhCalibrationResultInfo info;
  auto* p = info.mutable_payload();
  // A double with a whole value is printed without a decimal point, so -59.0 appears as -59.
  p->set_dslope(-59.0);
  p->set_doffset(1.25);
  p->set_nquality(4);
  p->set_buffersetname("DIN");
  p->set_completedat("2024-03-01T10:00:00+0100");
  p->set_username("Ann");
  auto* m = p->add_measurements();
  m->set_drefphvalue(7);
  m->set_dreftemperature(25);
  m->set_drawvalue(-1.5);
  m->set_dtemperature(24.8);
  p->set_bvalid(true);
  p->mutable_device()->set_serial_no("SN1");
  p->set_calid("cal-7");
  // Scalars that were never set, such as comment and foundInDB, are printed with their defaults,
  // and keys keep the spelling declared in the message. The device was given only a serial number,
  // yet its other texts appear as well.
  expectStoredBothWays(
      calpb::kPh, info,
      R"({"payloadType":"","payload":{"dSlope":-59,"dOffset":1.25,"nQuality":4,"buffersetName":"DIN",)"
      R"("completedAt":"2024-03-01T10:00:00+0100","userName":"Ann","measurements":[{"dRefPhValue":7,)"
      R"("dRefTemperature":25,"dRawValue":-1.5,"dTemperature":24.8,"bManualTemperature":false}],)"
      R"("bValid":true,"comment":"","device":{"serial_no":"SN1","model":"","reference_id":"","type":""},)"
      R"("foundInDB":false,"bDefault":false,"bHmkCal":false,"bHmkActive":false,"calId":"cal-7",)"
      R"("isManualTemperatureComp":false}})");
}

TEST(CalibrationPayloadJson, EmptyPhPayloadHasAnEmptyMeasurementListAndNoDevice) {
  proto::korvane::ds::phcal::PhCalibrationResultInfo info;
  // Calling mutable_payload marks the payload as present although nothing is set in it; without
  // this call the whole member would be absent. In the text an empty list is printed as [], while
  // the unset device message is left out.
  info.mutable_payload();
  expectStoredBothWays(
      calpb::kPh, info,
      R"({"payloadType":"","payload":{"dSlope":0,"dOffset":0,"nQuality":0,"buffersetName":"",)"
      R"("completedAt":"","userName":"","measurements":[],"bValid":false,"comment":"","foundInDB":false,)"
      R"("bDefault":false,"bHmkCal":false,"bHmkActive":false,"calId":"","isManualTemperatureComp":false}})");
}

TEST(CalibrationPayloadJson, OxygenResultWritesItsRatingByName) {
  proto::korvane::ds::o2cal::LyrCalibrationResult lyr;
  // This rating is an enumeration and is printed by name, while the quality inside the details is
  // a plain number.
  lyr.set_quality(proto::korvane::ds::o2cal::kTripplePlus);
  auto* d = lyr.mutable_lyr_calibration_details();
  // 1.02 has no exact float value, so widening the float to double gives 1.0199999809265137 in the
  // text. Setting the double 1.02 directly would print 1.02 and break the comparison.
  d->set_slope(static_cast<double>(1.02f));
  d->set_quality(3);
  d->set_is_valid(true);
  *d->add_measurements() = oxygenCalibrationReadings("2024-03-01T10:00:00+0100", 1013, 21.5);
  // The readings helper turns 1013 and 21.5 into two parameters with the units mbar and °C and
  // adds the tag seen in the text. The degree sign is written as it is, not as an escape.
  expectStoredBothWays(
      calpb::kLyr, lyr,
      R"({"quality":"kTripplePlus","lyr_calibration_details":{"slope":1.0199999809265137,)"
      R"("is_valid":true,"ts":"","quality":3,"sensor_cap_name":"","sensor_cap_serial":"",)"
      R"("measurements":[{"ts":"2024-03-01T10:00:00+0100","parameters":[{"parameter_name":"AirPressure",)"
      R"("parameter_modes":[{"name":"AirPressure","unit":"mbar","value":1013}]},)"
      R"({"parameter_name":"Temperature","parameter_modes":[{"name":"Temperature","unit":"°C",)"
      R"("value":21.5}]}],"tag":"O2CalibrationPerformedAt"}],"user_name":"","comment":"",)"
      R"("found_in_db":false,"is_default":false,"calId":""}})");
}

TEST(CalibrationPayloadJson, ConductivityPayloadKeepsEmptyTexts) {
  proto::korvane::ds::condcal::CondCalibrationResultInfo info;
  auto* p = info.mutable_payload();
  p->set_nquality(1);
  p->set_bvalid(true);
  p->set_cellconstant(0.475);
  p->set_calibstandard(1413);
  p->set_calibstandardtemp(25);
  p->set_bautocal(true);
  p->set_calibstandardunit("µS/cm");
  p->set_temperaturecompensation("Linear");
  // The reference temperature is a text field and appears as "25" in quotes, while
  // calibStandardTemp is a number and appears as 25.
  p->set_reftemperature("25");
  expectStoredBothWays(
      calpb::kCond, info,
      R"({"payloadType":"","payloadVersion":"","payload":{"calId":"","nQuality":1,"completedAt":"",)"
      R"("userName":"","bValid":true,"comment":"","foundInDB":false,"bDefault":false,"cellConstant":0.475,)"
      R"("measurements":[],"calibStandard":1413,"calibStandardTemp":25,"bAutoCal":true,)"
      R"("calibStandardUnit":"µS/cm","temperatureCompensation":"Linear","refTemperature":"25"}})");
}

TEST(CalibrationPayloadJson, BodAndTurbidityPayloads) {
  proto::korvane::ds::bodcal::BodCalibrationResultInfo bod;
  // Setting one field through mutable_payload is enough to make the payload present, and its other
  // scalars then follow as defaults.
  bod.mutable_payload()->set_slopevalue(0.98);
  expectStoredBothWays(
      calpb::kBod, bod,
      R"({"payloadType":"","payloadVersion":"","payload":{"calId":"","completedAt":"","userName":"",)"
      R"("bDefault":false,"bValid":false,"comment":"","foundInDB":false,"slopeValue":0.98,)"
      R"("calPointCount":0,"measurements":[],"cap_serial":"","cap_name":""}})");

  vexpb::TurbidityCalibrationResultInfo turbidity;
  turbidity.set_payloadtype("turbidityCalibration");
  turbidity.set_payloadversion("0.0.1");
  auto* p = turbidity.mutable_payload();
  p->set_cal_id("c1");
  p->set_comment("sensor reset");
  // The count is stored as given and not derived from the list: it says 2 here although one point
  // is added.
  p->set_cal_point_count(2);
  p->set_quality(2);
  auto* point = p->add_cal_points();
  point->set_cal_point(2);
  // The accessor is lower case, but the key keeps the declared spelling, standard_in_NTU.
  point->set_standard_in_ntu(124);
  expectStoredBothWays(
      calpb::kTurbidity, turbidity,
      R"({"payloadType":"turbidityCalibration","payloadVersion":"0.0.1","payload":{"cal_id":"c1",)"
      R"("completed_at":"","user_name":"","comment":"sensor reset","is_default":false,"is_valid":false,)"
      R"("cal_point_count":2,"cal_points":[{"cal_point":2,"standard_in_NTU":124}],"quality":2,)"
      R"("found_in_db":false}})");
}

TEST(CalibrationPayloadJson, UnknownTypesAndForeignPayloads) {
  calpb::CalibrationResult unknown;
  // The type alone selects the message to print. No type is set here, so the result is "{}" even
  // though a payload is packed.
  unknown.mutable_calib_data()->PackFrom(proto::korvane::ds::bodcal::BodCalibrationResultInfo());
  EXPECT_EQ(calibrationPayloadJson(unknown).value_or("<failed>"), "{}");
  // Protobuf enumerations of this syntax can hold undeclared numbers, and 9 is handled like a type
  // that was never set.
  unknown.set_calib_type(static_cast<calpb::CalibrationType>(9));
  EXPECT_EQ(calibrationPayloadJson(unknown).value_or("<failed>"), "{}");

  calpb::CalibrationResult back;
  // The data member is made present first, so its absence afterwards shows that reading an unknown
  // type clears it and does not merely leave it alone.
  back.mutable_calib_data();
  EXPECT_TRUE(readCalibrationPayload(calpb::kUnknown, "{}", back));
  EXPECT_FALSE(back.has_calib_data());

  // A pH result whose Any holds another type stores the empty pH payload.
  const auto foreign = resultOf(calpb::kPh, proto::korvane::ds::bodcal::BodCalibrationResultInfo());
  // The foreign content is dropped without an error: the printed pH message is empty and has no
  // payload member.
  EXPECT_EQ(calibrationPayloadJson(foreign).value_or("<failed>"), R"({"payloadType":""})");
  calpb::CalibrationResult noData;
  // A result without any data gives the same kind of empty message for its type.
  noData.set_calib_type(calpb::kCond);
  EXPECT_EQ(calibrationPayloadJson(noData).value_or("<failed>"), R"({"payloadType":"","payloadVersion":""})");
}

TEST(CalibrationPayloadJson, ReadingUsesTheLibraryDefaults) {
  calpb::CalibrationResult result;
  // A single unknown key makes the whole read fail, and the result is left without calibration
  // data.
  EXPECT_FALSE(readCalibrationPayload(calpb::kPh, R"({"payloadType":"","extra":1})", result));
  EXPECT_FALSE(result.has_calib_data());
  EXPECT_FALSE(readCalibrationPayload(calpb::kPh, "not json", result));
  // Lower-camel keys and enumeration numbers are accepted.
  ASSERT_TRUE(readCalibrationPayload(calpb::kLyr,
                                     R"({"quality":2,"lyrCalibrationDetails":{"isValid":true}})", result));
  // The text used the number 2 for the rating and camel-case keys, neither of which the writer
  // produces, so the reader accepts more than is stored.
  const auto lyr = unpacked<proto::korvane::ds::o2cal::LyrCalibrationResult>(result);
  EXPECT_EQ(lyr.quality(), proto::korvane::ds::o2cal::kDoublePlus);
  EXPECT_TRUE(lyr.lyr_calibration_details().is_valid());
}

TEST(SettingsPayloadJson, StoredTextIsReadableWithAnEmptyResultMember) {
  sspb::SensorSettingsPh ph;
  ph.set_decimal_point(2);
  ph.set_calibration_interval(7);
  ph.set_calibration_interval_active_status(true);
  ph.mutable_sensor_setting_info()->set_unique_id("u1");
  SensorSettingsPayload payload;
  payload.mutable_header()->set_version("1");
  payload.set_sensor_type(smpb::TYPE_PH);
  payload.mutable_sensor_setting()->PackFrom(ph);
  // The stored text must not contain the previous one. If this member were printed as it is, each
  // save would nest the older text inside the new one.
  payload.set_resultjsonstd("stale text");

  // The one-space indentation and the final line break belong to the expected text. The packed
  // setting is written out with an "@type" member, and the sensor type that was never set inside
  // the setting info appears by name as TYPE_UNKNOWN.
  const std::string golden = R"({
 "header": {
  "itemUuid": "",
  "name": "",
  "version": "1"
 },
 "sensor_type": "TYPE_PH",
 "sensor_setting": {
  "@type": "type.googleapis.com/proto.korvane.ds.sensorsetting.SensorSettingsPh",
  "is_on_default": false,
  "sensor_name": "",
  "measurement_mode": "",
  "decimal_point": 2,
  "calibration_interval": 7,
  "calibration_interval_active_status": true,
  "sensor_setting_info": {
   "unique_id": "u1",
   "sensor_type": "TYPE_UNKNOWN",
   "type": "",
   "model": "",
   "serial_no": "",
   "sw_version": ""
  }
 },
 "resultJsonStd": ""
}
)";
  EXPECT_EQ(storedSettingsPayloadJson(payload).value_or("<failed>"), golden);
  // The message returned carries its own JSON in resultjsonstd. That text shows the member as
  // empty, so message and text differ in this one member by design.
  const auto stored = withStoredJson(payload);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->resultjsonstd(), golden);

  SensorSettingsPayload back;
  ASSERT_TRUE(readStoredSettingsPayload(golden, back));
  EXPECT_EQ(back.sensor_type(), smpb::TYPE_PH);
  // Reading the text back does not refill the member; a caller that needs the text there has to
  // set it again.
  EXPECT_TRUE(back.resultjsonstd().empty());
  sspb::SensorSettingsPh backPh;
  ASSERT_TRUE(back.sensor_setting().UnpackTo(&backPh));
  EXPECT_TRUE(MessageDifferencer::Equals(backPh, ph));
}

TEST(SettingsPayloadJson, UnknownPackedTypeIsNotStoredAsEmptyText) {
  SensorSettingsPayload payload;
  // Printing an Any as JSON needs the description of the packed type. This name cannot be
  // resolved, so both functions return an empty optional, which keeps a failure apart from an
  // empty text.
  payload.mutable_sensor_setting()->set_type_url("type.googleapis.com/proto.korvane.ds.sensorsetting.Nothing");
  EXPECT_FALSE(storedSettingsPayloadJson(payload).has_value());
  EXPECT_FALSE(withStoredJson(payload).has_value());
}

TEST(SettingsPayloadJson, ReaderRefusesUnknownKeysAndTakesCamelCase) {
  SensorSettingsPayload payload;
  EXPECT_FALSE(readStoredSettingsPayload(R"({"sensor_type":"TYPE_PH","colour":"red"})", payload));
  // Enumeration names must match by exact case.
  EXPECT_FALSE(readStoredSettingsPayload(R"({"sensor_type":"TYPE_ph"})", payload));
  // The camel-case key and the number 8 are both accepted, and a result text that is present in
  // the input is kept as it is.
  ASSERT_TRUE(readStoredSettingsPayload(R"({"sensorType":8,"resultJsonStd":"{}"})", payload));
  EXPECT_EQ(payload.sensor_type(), smpb::TYPE_ORP);
  EXPECT_EQ(payload.resultjsonstd(), "{}");
}

TEST(AuditDescriptionJson, BuildersAndStoredForms) {
  ItemVersionUuidPair pair;
  pair.set_itemuuid("{a1}");
  pair.set_versionuuid("{v1}");
  // An empty pair is still stored, with both of its members as empty texts.
  const auto started = makeCalibrationStartedDescription("", ItemVersionUuidPair());
  EXPECT_EQ(calibrationDescriptionJson(started).value_or("<failed>"),
            R"({"sensor_uuid":"","settingsUuidPair":{"itemUuid":"","versionUuid":""}})");
  EXPECT_EQ(calibrationDescriptionJson(makeCalibrationStartedDescription("s-1", pair)).value_or("<failed>"),
            R"({"sensor_uuid":"s-1","settingsUuidPair":{"itemUuid":"{a1}","versionUuid":"{v1}"}})");

  // The exact status "canceled" drops the uuid pair even though one is passed in. Other statuses
  // keep it, including the empty one and "Canceled" with a capital letter.
  const auto canceled = makeCalibrationFinishedDescription("canceled", pair);
  EXPECT_FALSE(canceled.has_calibrationresultuuidpair());
  EXPECT_EQ(calibrationDescriptionJson(canceled).value_or("<failed>"), R"({"status":"canceled"})");
  EXPECT_EQ(calibrationDescriptionJson(makeCalibrationFinishedDescription("", ItemVersionUuidPair())).value_or("<failed>"),
            R"({"status":"","calibrationResultUuidPair":{"itemUuid":"","versionUuid":""}})");
  EXPECT_TRUE(makeCalibrationFinishedDescription("Canceled", pair).has_calibrationresultuuidpair());
}

TEST(AuditDescriptionJson, LabelsBindTheirTypes) {
  // versionUuid is left out on purpose, for the presence check below.
  const std::string startedJson = R"({"sensor_uuid":"s-1","settingsUuidPair":{"itemUuid":"i"}})";
  for (const char* label : {"Calibration Started", "LYR Check Started"}) {
    // The label chooses which message the JSON is parsed into, and two labels share each message.
    // The result is a pointer to the base type and is null when reading fails.
    auto message = readCalibrationDescription(label, startedJson);
    ASSERT_NE(message, nullptr) << label;
    EXPECT_EQ(message->GetDescriptor()->full_name(),
              "proto.korvane.vex.audittrail.AuditTrailCalibrationStarted");
    // The cast does no check of its own; it rests on the label having selected the started
    // message.
    const auto& started = static_cast<const AuditTrailCalibrationStarted&>(*message);
    // A key missing from the JSON leaves the field unset, which is not the same as an empty text.
    EXPECT_FALSE(started.settingsuuidpair().has_versionuuid());
  }
  for (const char* label : {"Calibration Finished", "LYR Check Finished"}) {
    auto message = readCalibrationDescription(label, R"({"status":"canceled"})");
    ASSERT_NE(message, nullptr) << label;
    EXPECT_EQ(message->GetDescriptor()->full_name(),
              "proto.korvane.vex.audittrail.AuditTrailCalibrationFinished");
  }
  // Labels match by exact case, so even the valid JSON "{}" gives null here.
  EXPECT_EQ(readCalibrationDescription("Calibration started", "{}"), nullptr);
  // The label is known, but the key belongs to the finished message, so parsing fails.
  EXPECT_EQ(readCalibrationDescription("Calibration Started", R"({"status":"x"})"), nullptr);
}

// How the protobuf 3.21 printer writes the values that stored records rely on.
TEST(PrinterBehaviour, NotANumberWholeDoublesAnd64BitIntegers) {
  vexpb::AirPressure air;
  air.set_pressure_in_mbar(952);
  // The compact form prints defaults under the declared names; the default form used below leaves
  // defaults out and writes keys in camel case.
  EXPECT_EQ(*ds::messageToJson(air, ds::JsonForm::Compact),
            R"({"web_server":"","payload_type":"","payload_version":"","pressure_in_mbar":952,)"
            R"("air_pressure_origin":""})");
  air.set_pressure_in_mbar(std::numeric_limits<double>::quiet_NaN());
  const std::string nanJson = *ds::messageToJson(air, ds::JsonForm::Default);
  // JSON has no number for NaN or infinity, so protobuf writes them as text, and a reader of this
  // field must be ready for a string.
  EXPECT_EQ(nanJson, R"({"pressureInMbar":"NaN"})");
  vexpb::AirPressure back;
  ASSERT_TRUE(ds::jsonToMessage(nanJson, &back));
  // NaN does not compare equal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(back.pressure_in_mbar()));
  air.set_pressure_in_mbar(-std::numeric_limits<double>::infinity());
  EXPECT_EQ(*ds::messageToJson(air, ds::JsonForm::Default), R"({"pressureInMbar":"-Infinity"})");
  air.set_pressure_in_mbar(1e21);
  EXPECT_EQ(*ds::messageToJson(air, ds::JsonForm::Default), R"({"pressureInMbar":1e+21})");

  evpb::SensorEvent event;
  event.set_timestamp_ms(1700000000000);
  // Protobuf writes 64-bit integers as quoted text, since many JSON readers would lose digits
  // beyond 2 to the power of 53. When reading, it takes a bare number as well.
  EXPECT_EQ(*ds::messageToJson(event, ds::JsonForm::Default), R"({"timestampMs":"1700000000000"})");
  ASSERT_TRUE(ds::jsonToMessage(R"({"timestamp_ms":1700000000001})", &event));
  EXPECT_EQ(event.timestamp_ms(), 1700000000001);
}

TEST(PrinterBehaviour, DefaultsAndPresence) {
  vexpb::SensorAutoReadState state;
  // autoread_active does not track presence: false is its default, so it vanishes from the default
  // form and from the wire.
  EXPECT_EQ(*ds::messageToJson(state, ds::JsonForm::Compact), R"({"autoread_active":false})");
  EXPECT_EQ(*ds::messageToJson(state, ds::JsonForm::Default), "{}");
  EXPECT_TRUE(state.SerializeAsString().empty());
  // This field tracks presence. Once set, even to false, it appears in each JSON form and takes up
  // bytes on the wire; before that, the compact form leaves it out too.
  state.set_reset_autoread_request(false);
  EXPECT_EQ(*ds::messageToJson(state, ds::JsonForm::Compact),
            R"({"autoread_active":false,"reset_autoread_request":false})");
  EXPECT_EQ(*ds::messageToJson(state, ds::JsonForm::Default), R"({"resetAutoreadRequest":false})");
  EXPECT_FALSE(state.SerializeAsString().empty());
  EXPECT_EQ(*ds::messageToJson(state, ds::JsonForm::Readable),
            "{\n \"autoread_active\": false,\n \"reset_autoread_request\": false\n}\n");

  vexpb::MeasurementData untagged;
  vexpb::MeasurementData emptyTag;
  emptyTag.set_tag("");
  // Both messages return an empty tag, but only one has it set, and the wire format keeps that
  // difference. Comparing serialized bytes would therefore treat them as different.
  EXPECT_NE(untagged.SerializeAsString(), emptyTag.SerializeAsString());
  EXPECT_EQ(*ds::messageToJson(emptyTag, ds::JsonForm::Compact), R"({"ts":"","parameters":[],"tag":""})");
}

TEST(PrinterBehaviour, OpenEnumerationsSurviveWireAndJson) {
  vexpb::SensorInfo info;
  info.set_sensor_type(vexpb::kSensor_Initializing);
  vexpb::SensorInfo wire;
  ASSERT_TRUE(wire.ParseFromString(info.SerializeAsString()));
  EXPECT_EQ(wire.sensor_type(), 256);
  EXPECT_EQ(*ds::messageToJson(info, ds::JsonForm::Default), R"({"sensorType":"kSensor_Initializing"})");

  // 10 is not declared in the enumeration, but such a number survives the wire unchanged and is
  // printed as a number because it has no name.
  info.set_sensor_type(static_cast<vexpb::SensorType>(10));
  ASSERT_TRUE(wire.ParseFromString(info.SerializeAsString()));
  EXPECT_EQ(wire.sensor_type(), 10);
  EXPECT_FALSE(vexpb::SensorType_IsValid(10));
  EXPECT_EQ(*ds::messageToJson(info, ds::JsonForm::Default), R"({"sensorType":10})");
  ASSERT_TRUE(ds::jsonToMessage(R"({"sensor_type":10})", &wire));
  EXPECT_EQ(wire.sensor_type(), 10);
  // An undeclared number is accepted, but an undeclared name makes the read fail.
  EXPECT_FALSE(ds::jsonToMessage(R"({"sensor_type":"kSensor_Other"})", &wire));
}
