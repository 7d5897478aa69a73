/*
 * Converts the packed calib_data of a calibration result to stored JSON text and back. Both
 * directions choose the message class from the calibration type through one switch, create an
 * empty message of it by protobuf reflection, and fill that message from the Any or from the text.
 * A further calibration type therefore needs a case in that switch alone.
 */
#include "helpers/CalibrationPayloads.h"

#include "datastructures/ProtoJson.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

namespace korvane::vex {

namespace calpb = proto::korvane::ds::calibration;
namespace ds = korvane::datastructures;

namespace {
constexpr const char* kEmptyPayload = "{}";
}

const google::protobuf::Descriptor* calibrationPayloadType(int calibrationType) {
  switch (calibrationType) {
    case calpb::kPh:
      return proto::korvane::ds::phcal::PhCalibrationResultInfo::descriptor();
    case calpb::kLyr:
      return proto::korvane::ds::o2cal::LyrCalibrationResult::descriptor();
    case calpb::kCond:
      return proto::korvane::ds::condcal::CondCalibrationResultInfo::descriptor();
    case calpb::kTurbidity:
      return proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo::descriptor();
    case calpb::kBod:
      return proto::korvane::ds::bodcal::BodCalibrationResultInfo::descriptor();
    default:
      return nullptr;
  }
}

std::unique_ptr<google::protobuf::Message> newCalibrationPayload(int calibrationType) {
  const google::protobuf::Descriptor* type = calibrationPayloadType(calibrationType);
  if (!type) return nullptr;
  const google::protobuf::Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  // The prototype stays with the factory, so New() makes a separate instance that the caller owns.
  return std::unique_ptr<google::protobuf::Message>(prototype->New());
}

std::string calibrationPayloadJson(const CalibrationResult& result) {
  std::unique_ptr<google::protobuf::Message> payload = newCalibrationPayload(result.calib_type());
  if (!payload) return kEmptyPayload;
  // UnpackTo checks the packed type name before parsing, so a payload of another type leaves the
  // message empty.
  if (result.has_calib_data()) result.calib_data().UnpackTo(payload.get());
  return ds::messageToJson(*payload, ds::JsonForm::Compact).value_or(kEmptyPayload);
}

bool readCalibrationPayload(int calibrationType, const std::string& json,
                            CalibrationResult& result) {
  // Cleared before the first return, so an unlisted type or a failed parse cannot leave an earlier
  // payload behind.
  result.clear_calib_data();
  std::unique_ptr<google::protobuf::Message> payload = newCalibrationPayload(calibrationType);
  if (!payload) return true;
  if (!ds::jsonToMessage(json, payload.get())) return false;
  // Only calib_data is written. calibrationPayloadJson selects by calib_type, so the caller has to
  // set that field to the same type for a round trip.
  result.mutable_calib_data()->PackFrom(*payload);
  return true;
}

}  // namespace korvane::vex
