/*
 * Builds the typed descriptions of calibration audit entries, turns them into JSON and reads them
 * back. The JSON is parsed as the type bound to the entry's label, so a description must be stored
 * under a label whose type matches its builder. The label table in calibrationDescriptionType is
 * the one place that holds this binding.
 */
#include "helpers/CalibrationAuditDescriptions.h"

#include <array>
#include <utility>

#include "datastructures/ProtoJson.h"

namespace korvane::vex {

namespace ds = korvane::datastructures;
namespace labels = calibration_audit_labels;

namespace {

// A pair with itemUuid copied and versionUuid copied and marked present.
ItemVersionUuidPair presentPair(const ItemVersionUuidPair& source) {
  // Both setters run even when the source fields are empty, so versionUuid counts as present in
  // the copy whether or not it was in the source.
  ItemVersionUuidPair pair;
  pair.set_itemuuid(source.itemuuid());
  pair.set_versionuuid(source.versionuuid());
  return pair;
}

}  // namespace

AuditTrailCalibrationStarted makeCalibrationStartedDescription(const std::string& sensorUuid,
                                                               const ItemVersionUuidPair& settings) {
  AuditTrailCalibrationStarted description;
  description.set_sensor_uuid(sensorUuid);
  *description.mutable_settingsuuidpair() = presentPair(settings);
  return description;
}

AuditTrailCalibrationFinished makeCalibrationFinishedDescription(const std::string& status,
                                                                 const ItemVersionUuidPair& result) {
  AuditTrailCalibrationFinished description;
  description.set_status(status);
  // The comparison is exact and case-sensitive; any other spelling gets a result pair. For a
  // canceled run the result argument is ignored.
  if (status != kCalibrationCanceledStatus) {
    *description.mutable_calibrationresultuuidpair() = presentPair(result);
  }
  return description;
}

const google::protobuf::Descriptor* calibrationDescriptionType(const std::string& productEvent) {
  // Built once, on the first call. The length of 4 is fixed, so a new label has to raise it as
  // well.
  static const std::array<std::pair<const char*, const google::protobuf::Descriptor*>, 4> kLabels{{
      {labels::kCalibrationStarted, AuditTrailCalibrationStarted::descriptor()},
      {labels::kLyrCheckStarted, AuditTrailCalibrationStarted::descriptor()},
      {labels::kCalibrationFinished, AuditTrailCalibrationFinished::descriptor()},
      {labels::kLyrCheckFinished, AuditTrailCalibrationFinished::descriptor()},
  }};
  for (const auto& [label, type] : kLabels) {
    // productEvent is a std::string, so this compares text and not pointers.
    if (productEvent == label) return type;
  }
  return nullptr;
}

std::string calibrationDescriptionJson(const google::protobuf::Message& description) {
  return ds::convertProtoMessageToJsonString(description, ds::JsonForm::Compact);
}

std::unique_ptr<google::protobuf::Message> readCalibrationDescription(
    const std::string& productEvent, const std::string& json) {
  const google::protobuf::Descriptor* type = calibrationDescriptionType(productEvent);
  if (!type) return nullptr;
  // The prototype belongs to the generated factory; New() creates a separate message that the
  // unique_ptr owns, and it is freed if parsing fails below.
  std::unique_ptr<google::protobuf::Message> message(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
  if (!ds::jsonToMessage(json, message.get())) return nullptr;
  return message;
}

}  // namespace korvane::vex
