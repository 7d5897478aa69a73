/*
 * Fits the generic versioned-setting layer to the oxygen calibration tables. The traits struct
 * supplies the types, column names, message texts and converters, and the class gives the layer's
 * inherited operations their public names. The insert is the one operation written out separately,
 * in the .cpp file.
 */
#pragma once

#include "dblayer/CalibrationSettingConverters.h"
#include "dblayer/VersionedSettingLayer.h"

namespace korvane::dblayer {

// Handed to VersionedSettingLayer as a template argument, so everything is static and no object is
// needed. Types, column names and converters must all describe the same item and version pair.
struct O2SettingTraits {
    using Item = O2CalibrationSetting;
    using Version = O2CalibrationSetting_version;
    using Message = proto::korvane::ds::o2cal::O2CalibrationSetting;
    using Response = proto::korvane::ds::o2cal::O2CalibrationSettingResponse;
    static constexpr const char* kItemIdColumn = "O2CalibrationSetting_id";
    static constexpr const char* kVersionIdColumn = "O2CalibrationSetting_version_id";
    // The same text as kItemIdColumn but another role: there it names the item's id column, here
    // the version's relation to its item, the one that itemOf reads and link sets.
    static constexpr const char* kLinkRelation = "O2CalibrationSetting_id";
    static constexpr const char* kMissingIdText = "O2Calibration setting id is null";
    static constexpr const char* kForeignVersionText =
        "Error: Current Version of O2CalibationSetting does not belongs to valid O2CalibationSetting in db";
    static constexpr const char* kLookupSqlWarning = "Error while fetching o2calibration setting id: sql error.";
    static constexpr const char* kLookupSqlDebug = "Error while fetching o2calibration setting id: sql error ";
    static constexpr const char* kLookupExceptionWarning = "Exception while fetching id of o2calibration setting";
    static constexpr bool kLogsInsert = true;
    static std::shared_ptr<Item> itemOf(const Version& v) { return v.getO2CalibrationSetting_id(); }
    static void link(Version& v, std::shared_ptr<Item> item) { v.setO2CalibrationSetting_id(item); }
    // The response owns the returned message. A protobuf mutable_ accessor creates the field when
    // it is absent, so merely calling this marks the setting as present in the reply.
    static Message* settingOf(Response* r) { return r->mutable_o2calibrationsetting(); }
    static void toOrm(const Message& m, Version& v) {
        DbPhCalibrationManagementUtils::convert_o2CalibrationSetting_proto_to_orm(m, v);
    }
    static void toVersion(const Message& m, Version& v) {
        DbPhCalibrationManagementUtils::convert_o2CalibrationSetting_proto_to_version(m, v);
    }
    static void toMessage(const Version& v, Message* m) {
        DbPhCalibrationManagementUtils::convert_o2CalibrationSetting_orm_to_proto(v, m);
    }
};

// The oxygen calibration setting: one item with append-only versions.
class DbO2CalibrationManagement : public VersionedSettingLayer<O2SettingTraits> {
public:
    using O2CalibrationSetting = O2SettingTraits::Message;
    using O2CalibrationSettingResponse = O2SettingTraits::Response;

    // Leaving out the setting id hands the layer a null QUuid.
    DbO2CalibrationManagement(std::unique_ptr<QSqlDatabase> database, const QUuid& settingId = QUuid())
        : VersionedSettingLayer(std::move(database), settingId) {}

    // An empty optional lets the caller tell a count that could not be had from a count of zero.
    std::optional<long> GetO2CalibrationSettingVersionCount() { return versionCount(); }
    // The item and its first version through the column set before zero_cal existed, in one
    // transaction: the databases' creation writes it before that column is added.
    void InsertO2CalibrationSetting(const O2CalibrationSetting& setting, CreateUpateResponse* response,
                                    const QUuid& itemId, const QUuid& versionId);
    void GetAllVersionsOfO2CalibrationSetting(UniqueIDListResponse* response) { allVersions(response); }
    void GetASpecificVersionOfO2CalibrationSetting(const UniqueID& request, O2CalibrationSettingResponse* response) {
        specificVersion(request, response);
    }
    void GetO2CalibrationSetting(O2CalibrationSettingResponse* response) { currentSetting(response); }
    // The caller chooses the id of the new version, so it knows that id before the write.
    void UpdateO2CalibrationSetting(const O2CalibrationSetting& setting, CreateUpateResponse* response,
                                    const QUuid& newVersionId) {
        updateSetting(setting, response, newVersionId);
    }
};

}  // namespace korvane::dblayer
