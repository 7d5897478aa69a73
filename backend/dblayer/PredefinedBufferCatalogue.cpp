/*
 * Builds protobuf messages from constant tables of predefined pH buffers, buffer sets and
 * calibration settings, and writes them through the DbPhCalibrationManagement layer. Identifiers
 * come from the constants too and are passed on explicitly, which lets later updates address the
 * same records. Buffers are written before sets, and the first insertion ends with the settings,
 * because sets name buffer versions and settings name a set version. CheckDbResponse looks at the
 * answer to each write and throws on a refusal, so the records after it are not written.
 */
#include "dblayer/PredefinedBufferCatalogue.h"

#include <google/protobuf/util/json_util.h>

#include <stdexcept>

#include "constants/PredefinedPhBuffers.h"
#include "constants/PredefinedRecords.h"
#include "dblayer/VersionHeaderMapping.h"
#include "logging/Logger.h"

namespace korvane::dblayer::DbPhCalibrationManagementUtils {

namespace constants = korvane::constants;

namespace {

// Keeps the table's order: a buffer's reference point is given as an index, so reordering the
// points would make it select a different one.
std::vector<std::pair<double, double>> pointsOf(const constants::BufferTable& table) {
    std::vector<std::pair<double, double>> points;
    for (const auto& point : table) points.emplace_back(point.temperatureCelsius, point.ph);
    return points;
}

// Set members are copied as item and version identifiers alone; nothing here checks that they
// match a buffer in the same data.
PredefinedBufferData messagesOf(const constants::PredefinedBufferData& data) {
    PredefinedBufferData messages;
    for (const auto& buffer : data.buffers) {
        messages.buffers.push_back(
            MakePredefinedBuffer(buffer.name, buffer.itemId, buffer.versionId, pointsOf(buffer.points)));
    }
    for (const auto& set : data.buffersets) {
        std::vector<std::pair<std::string, std::string>> members;
        for (const auto& member : set.members) members.emplace_back(member.itemId, member.versionId);
        messages.buffersets.push_back(MakePredefinedBufferset(set.name, set.itemId, set.versionId, members));
    }
    return messages;
}

PhCalibrationSettingMessage settingOf(const constants::PredefinedPhCalibrationSetting& setting) {
    return MakePhCalibrationSetting(setting.itemId, setting.versionId, setting.bufferset.itemId,
                                    setting.bufferset.versionId, setting.hmk, setting.calibrationType);
}

// Writes one record and stops the procedure when it was refused.
template <class Message, class Write>
void writeChecked(const Message& message, const std::string& logContext, const std::string& checkContext,
                  Write write) {
    // Logged before the write, so that a refused record's content has already been sent to the
    // debug log when CheckDbResponse throws.
    LogMessageAsJson(logContext, message);
    CreateUpateResponse response;
    write(message, response);
    CheckDbResponse(response, checkContext);
}

}  // namespace

// points holds temperature first, then pH; both are double, so a swapped pair would compile
// unnoticed.
PhBufferMessage MakePredefinedBuffer(const std::string& name, const std::string& itemId, const std::string& versionId,
                                     const std::vector<std::pair<double, double>>& points) {
    PhBufferMessage buffer;
    FillPredefinedVersionHeader(buffer.mutable_header(), name, itemId, versionId);
    buffer.set_predefined(true);
    buffer.set_active(true);
    buffer.set_refrencebufferpointindex(constants::BUFFER_REFERENCE_POINT_INDEX);
    for (const auto& [temperature, ph] : points) {
        auto* point = buffer.add_bufferpoints();
        point->set_tempincelsius(temperature);
        point->set_phvalue(ph);
    }
    return buffer;
}

// members holds item identifier, then version identifier. The set thus points to one exact version
// of each buffer, and a buffer's new version is used only once the set names it as well.
PhBuffersetMessage MakePredefinedBufferset(const std::string& name, const std::string& itemId,
                                           const std::string& versionId,
                                           const std::vector<std::pair<std::string, std::string>>& members) {
    PhBuffersetMessage set;
    FillPredefinedVersionHeader(set.mutable_header(), name, itemId, versionId);
    set.set_predefined(true);
    set.set_active(true);
    for (const auto& [memberItem, memberVersion] : members) {
        auto* pair = set.add_bufferuuids();
        pair->set_itemuuid(memberItem);
        pair->set_versionuuid(memberVersion);
    }
    return set;
}

// Creator and editor are the same constant, and so are both timestamps, so building a record twice
// from the same arguments gives equal headers.
void FillPredefinedVersionHeader(VersionHeader* header, const std::string& name, const std::string& itemId,
                                 const std::string& versionId) {
    header->set_itemuuid(itemId);
    header->set_name(name);
    header->set_itemversionuuid(versionId);
    header->set_version(constants::PREDEFINED_RECORD_VERSION);
    header->set_createdbyuseruuid(constants::PREDEFINED_RECORD_CREATOR_ID);
    header->set_editedbyuseruuid(constants::PREDEFINED_RECORD_CREATOR_ID);
    header->set_createdatts(constants::PREDEFINED_RECORD_TIMESTAMP);
    header->set_editedatts(constants::PREDEFINED_RECORD_TIMESTAMP);
}

// The name is left empty and autocal is true for each setting built here; hmk, calibrationType,
// the identifiers and the linked set make the difference.
PhCalibrationSettingMessage MakePhCalibrationSetting(const std::string& itemId, const std::string& versionId,
                                                     const std::string& buffersetId,
                                                     const std::string& buffersetVersionId, bool hmk,
                                                     const std::string& calibrationType) {
    PhCalibrationSettingMessage setting;
    FillPredefinedVersionHeader(setting.mutable_header(), "", itemId, versionId);
    setting.mutable_buffersetuuid()->set_itemuuid(buffersetId);
    setting.mutable_buffersetuuid()->set_versionuuid(buffersetVersionId);
    setting.set_autocal(true);
    setting.set_hmk(hmk);
    setting.set_calibrationtype(calibrationType);
    return setting;
}

PredefinedBufferData PredefinedBufferData_0_0_1() { return messagesOf(constants::PREDEFINED_BUFFER_DATA_0_0_1); }
PredefinedBufferData PredefinedBufferData_0_0_10() { return messagesOf(constants::PREDEFINED_BUFFER_DATA_0_0_10); }
PredefinedBufferData PredefinedBufferData_0_0_11() { return messagesOf(constants::PREDEFINED_BUFFER_DATA_0_0_11); }
PhCalibrationSettingMessage DefaultPhCalibrationSetting() { return settingOf(constants::PH_SETTING_AUTOCAL); }
PhCalibrationSettingMessage DefaultPhCalibrationHmkSetting() { return settingOf(constants::PH_SETTING_HMK); }
PhCalibrationSettingMessage DefaultPhCalibrationHmkSetting_0_0_10() {
    return settingOf(constants::PH_SETTING_HMK_0_0_10);
}

// Creates the 0_0_1 data; other data sets go through UpdatePredefinedBuffersAndBuffersets, whose
// caller chooses them. A refusal midway throws, and nothing here undoes the records created before
// it.
void InsertPredefinedBuffersAndSettings(DbPhCalibrationManagement& layer) {
    const PredefinedBufferData data = PredefinedBufferData_0_0_1();
    logging::logInformation() << "Database: inserting predefined buffers.";
    for (const auto& buffer : data.buffers) {
        writeChecked(buffer, "adding predefined Buffer", "inserting predefined buffer",
                     [&](const PhBufferMessage& m, CreateUpateResponse& r) {
                         layer.CreatePhBuffer(m, &r, UuidFromStdString(m.header().itemuuid()),
                                              UuidFromStdString(m.header().itemversionuuid()));
                     });
    }
    logging::logInformation() << "Database: inserting predefined buffersets.";
    for (const auto& set : data.buffersets) {
        writeChecked(set, "adding predefined Bufferset", "inserting predefined bufferset",
                     [&](const PhBuffersetMessage& m, CreateUpateResponse& r) {
                         layer.CreatePhBufferset(m, &r, UuidFromStdString(m.header().itemuuid()),
                                                 UuidFromStdString(m.header().itemversionuuid()));
                     });
    }
    logging::logInformation() << "Database: inserting default phcalibration settings.";
    InsertDefaultPhCalibrationSetting(layer, DefaultPhCalibrationSetting());
    logging::logInformation() << "Database: inserting default phcalibration HMK settings.";
    InsertDefaultPhCalibrationSetting(layer, DefaultPhCalibrationHmkSetting());
}

// Passes only the version identifier beside the message; the item's own identifier travels in the
// header inside it. The record's name is part of the check context, so the exception tells which
// one failed: a buffer named X gives "Error: while updating predefined buffer X."
void UpdatePredefinedBuffersAndBuffersets(DbPhCalibrationManagement& layer, const PredefinedBufferData& data) {
    for (const auto& buffer : data.buffers) {
        writeChecked(buffer, "updating predefined buffer", "updating predefined buffer " + buffer.header().name(),
                     [&](const PhBufferMessage& m, CreateUpateResponse& r) {
                         layer.UpdatePhBuffer(m, &r, UuidFromStdString(m.header().itemversionuuid()));
                     });
    }
    for (const auto& set : data.buffersets) {
        writeChecked(set, "updating predefined bufferset", "updating predefined bufferset " + set.header().name(),
                     [&](const PhBuffersetMessage& m, CreateUpateResponse& r) {
                         layer.UpdatePhBufferset(m, &r, UuidFromStdString(m.header().itemversionuuid()));
                     });
    }
}

// Unlike writeChecked, this does not log the setting's JSON; a refusal still throws.
void InsertDefaultPhCalibrationSetting(DbPhCalibrationManagement& layer, const PhCalibrationSettingMessage& setting) {
    CreateUpateResponse response;
    layer.CreatePhCalibrationSetting(setting, &response, UuidFromStdString(setting.header().itemuuid()),
                                     UuidFromStdString(setting.header().itemversionuuid()));
    CheckDbResponse(response, "inserting default phCalibration setting");
}

// Replaces the HMK setting only while its stored version is still PH_SETTING_HMK_VERSION_ID; a
// setting that has since moved to another version is left as it stands.
void UpdateDefaultPhCalibrationHmkSetting(DbPhCalibrationManagement& layer) {
    const PhCalibrationSettingMessage setting = DefaultPhCalibrationHmkSetting_0_0_10();
    DbPhCalibrationManagement::UniqueID id;
    id.set_uuid(setting.header().itemuuid());
    DbPhCalibrationManagement::PhCalibrationSettingResponse current;
    layer.GetPhCalibrationSetting(id, &current);
    // CheckDbResponse takes a CreateUpateResponse, so the read's status is copied into one; being
    // unsuccessful, it makes the check throw, and the comparison below runs only after a
    // successful read.
    if (!current.status().successfull()) {
        CreateUpateResponse failed;
        *failed.mutable_status() = current.status();
        CheckDbResponse(failed, "reading default phCalibration HMK setting");
    }
    // Compared as QUuid, not as text, so a difference in letter case alone does not count.
    if (UuidFromStdString(current.phcalibrationsetting().header().itemversionuuid()) !=
        UuidFromStdString(constants::PH_SETTING_HMK_VERSION_ID)) {
        return;
    }
    logging::logInformation() << "Database: linking default phcalibration HMK settings to the corrected HMK-Kit.";
    writeChecked(setting, "updating default phCalibration HMK setting", "updating default phCalibration HMK setting",
                 [&](const PhCalibrationSettingMessage& m, CreateUpateResponse& r) {
                     layer.UpdatePhCalibrationSetting(m, &r, UuidFromStdString(m.header().itemversionuuid()));
                 });
}

// A response without a status counts as a failure; reading its error then yields protobuf's
// default instance, thus an empty text. The database's error text goes to the log, while the
// exception carries just the context.
void CheckDbResponse(const CreateUpateResponse& response, const std::string& context) {
    if (response.has_status() && response.status().successfull()) return;
    const auto& error = response.status().error();
    logging::logError() << "Db Error: while " << context << ": " << error.text();
    logging::logDebug() << "Db Error: while " << context << ": " << error.debuginfo();
    throw std::runtime_error("Error: while " + context + ".");
}

// Prints fields at their default value too, which proto3 JSON would omit, so a false flag or a
// value of 0 shows up in the log. Field names stay as in the proto definition. A failed conversion
// does not stop the caller, since its status is discarded.
void LogMessageAsJson(const std::string& context, const google::protobuf::Message& message) {
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::string text;
    (void)google::protobuf::util::MessageToJsonString(message, &text, options);
    logging::logDebug() << context << ": " << text;
}

QUuid UuidFromStdString(const std::string& text) { return uuidFromText(text); }

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
