/*
 * Translates calibration results between their message and the item and version rows, with a
 * payload whose class depends on the calibration type. The type picks an empty protobuf message,
 * which acts as the go-between for the packed calib_data and the stored JSON text. When writing,
 * calib_data is unpacked into it and printed; when reading, the text is parsed into it and packed
 * again. A type without a payload class is no error in either direction, while a payload that
 * cannot be converted makes the function return false.
 */
#include "dblayer/CalibrationResultConverters.h"

#include "datastructures/ProtoJson.h"
#include "dblayer/VersionHeaderMapping.h"
#include "entities/KnownDevices.h"
#include "helpers/CalibrationNames.h"
#include "logging/Logger.h"

#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

namespace korvane::dblayer {

namespace {

namespace cal = proto::korvane::ds::calibration;
namespace ds = korvane::datastructures;
using DbPhCalibrationManagementUtils::uuidFromText;
using DbPhCalibrationManagementUtils::uuidText;

// Pairs a calibration type with the text that is logged when a stored payload of that type is
// read.
struct TypeEntry {
    int type;
    const char* readLog;
};

// Has to list the same types as the switch in CalibrationPayloadOf. A type missing here is still
// written with its payload, but reading it back takes the default path and leaves calib_data out.
const TypeEntry kTypes[] = {
    {cal::kPh, "DbCalibrationManagement::CalibrationType::kPh"},
    {cal::kLyr, "DbCalibrationManagement::CalibrationType::kLyr"},
    {cal::kCond, "DbCalibrationManagement::CalibrationType::kCond"},
    {cal::kTurbidity, "DbCalibrationManagement::CalibrationType::kTurbidity"},
    {cal::kBod, "DbCalibrationManagement::CalibrationType::kBod"},
};

// Linear search; the result points into the static table, so it stays valid and must not be
// deleted. Null means the type has no entry.
const TypeEntry* entryOf(int type) {
    for (const TypeEntry& e : kTypes) {
        if (e.type == type) return &e;
    }
    return nullptr;
}

}  // namespace

// The caller owns the new message. A new calibration type needs a case here, an entry in kTypes
// and a text in the name helpers, or it will not survive a round trip.
std::unique_ptr<google::protobuf::Message> CalibrationPayloadOf(int type) {
    switch (type) {
        case cal::kPh: return std::make_unique<proto::korvane::ds::phcal::PhCalibrationResultInfo>();
        case cal::kLyr: return std::make_unique<proto::korvane::ds::o2cal::LyrCalibrationResult>();
        case cal::kCond: return std::make_unique<proto::korvane::ds::condcal::CondCalibrationResultInfo>();
        case cal::kTurbidity: return std::make_unique<proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo>();
        case cal::kBod: return std::make_unique<proto::korvane::ds::bodcal::BodCalibrationResultInfo>();
        default: return nullptr;
    }
}

std::string ConvertCalibrationTypeToString(int type) { return vex::calibrationTypeText(type); }

CalibrationType ConvertStringToCalibrationType(const std::string& text) { return vex::calibrationTypeFromText(text); }

// The version pointer must not be null, as it is used without a check. Plain fields are copied
// before the payload is tried, so after false the item and version already hold new values and
// should not be saved.
bool ConvertCalibrationResultProtoToOrm(const CalibrationResultMessage& message,
                                        std::shared_ptr<CalibrationResults_version>& version) {
    const auto& header = message.header();
    if (auto item = version->getItem_id()) {
        item->setid(uuidFromText(header.itemuuid()));
        // The same header id becomes the version's own id further down, so the item points to the
        // version being filled as its current one.
        item->setcurrent_version_id(uuidFromText(header.itemversionuuid()));
        item->setcreated_at_ts(header.createdatts());
        item->setcreated_by_user_uuid(uuidFromText(header.createdbyuseruuid()));
        item->settype(ConvertCalibrationTypeToString(message.calib_type()));
        item->setsensor_internal_calibration_id(message.sensor_calibration_internal_id());
        // Only the device id is known here, so the relation gets an entity with just that key, not
        // a loaded device.
        item->setrelationship_with_known_device(
            std::make_shared<Known_devices>(QString::fromStdString(message.device_id())));
    }
    version->setid(uuidFromText(header.itemversionuuid()));
    version->setedited_at_ts(header.editedatts());
    version->setedited_by_user_uuid(uuidFromText(header.editedbyuseruuid()));
    version->setversion(header.version());
    version->setcalib_setting_version_id(uuidFromText(message.calib_setting_version_id()));
    version->setmethod_name(message.methodname());
    version->setusername(message.username());
    version->setsample_id(message.sample_id());

    auto payload = CalibrationPayloadOf(message.calib_type());
    if (!payload) {
        // Succeeds without looking at calib_data, so whatever the message carried there is not
        // stored.
        logging::logDebug() << "ConvertCalibrationResultProtoToOrm::default";
        version->setresults_value("{}");
        return true;
    }
    // UnpackTo fails when the packed type differs from the payload class or its bytes do not
    // parse. For example, a kPh result that carries a LyrCalibrationResult returns false here. An
    // absent calib_data skips the unpacking, and the empty payload is printed.
    if (message.has_calib_data() && !message.calib_data().UnpackTo(payload.get())) return false;
    const auto json = ds::messageToJson(*payload, ds::JsonForm::Compact);
    if (!json) return false;
    version->setresults_value(*json);
    return true;
}

bool ConvertCalibrationResultOrmToProto(const std::shared_ptr<CalibrationResults_version>& version,
                                        CalibrationResultMessage* message) {
    auto& header = *message->mutable_header();
    // Without an item, its fields in the message stay as they were, calib_type among them. The
    // payload class is then chosen by whatever type the message already had, which is 0 for a
    // fresh one.
    if (const auto item = version->getItem_id()) {
        header.set_itemuuid(uuidText(item->getid()));
        header.set_createdatts(item->getcreated_at_ts());
        header.set_createdbyuseruuid(uuidText(item->getcreated_by_user_uuid()));
        // Must be set before the payload is chosen below, since that step reads the type back from
        // the message.
        message->set_calib_type(ConvertStringToCalibrationType(item->gettype()));
        message->set_sensor_calibration_internal_id(item->getsensor_internal_calibration_id());
        const auto device = item->getrelationship_with_known_device();
        // A result without a device gives an empty id.
        message->set_device_id(device ? device->getknown_devices_id().toStdString() : std::string());
    }
    header.set_itemversionuuid(uuidText(version->getid()));
    header.set_editedatts(version->getedited_at_ts());
    header.set_editedbyuseruuid(uuidText(version->getedited_by_user_uuid()));
    header.set_version(version->getversion());
    message->set_calib_setting_version_id(uuidText(version->getcalib_setting_version_id()));
    message->set_username(version->getusername());
    message->set_methodname(version->getmethod_name());
    message->set_sample_id(version->getsample_id());

    const TypeEntry* entry = entryOf(message->calib_type());
    auto payload = CalibrationPayloadOf(message->calib_type());
    // Still a success: the header and plain fields are filled, but the stored text is not parsed
    // and calib_data is not touched.
    if (!entry || !payload) {
        logging::logDebug() << "DbCalibrationManagement::default";
        return true;
    }
    logging::logDebug() << entry->readLog;
    // On false the other fields are already set and only calib_data is missing, so the caller has
    // to go by the return value, not by the look of the message.
    if (!ds::jsonToMessage(version->getresults_value(), payload.get())) return false;
    // Packing records the message type next to the bytes, which is what a later UnpackTo checks
    // against.
    message->mutable_calib_data()->PackFrom(*payload);
    return true;
}

}  // namespace korvane::dblayer
