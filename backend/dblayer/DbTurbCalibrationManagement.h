/*
 * Fits turbidity calibration settings to the generic versioned-setting layer. TurbSettingTraits
 * gives the template its entity and message types, column names, texts and conversions, while
 * DbTurbCalibrationManagement puts turbidity names on the inherited operations and forwards their
 * arguments unchanged. Storage behaviour therefore belongs in VersionedSettingLayer, and what is
 * particular to turbidity belongs in the traits.
 */
#pragma once

#include "dblayer/CalibrationSettingConverters.h"
#include "dblayer/VersionedSettingLayer.h"

namespace korvane::dblayer {

// Holds types, constants and static functions but no state, so it serves purely as a template
// argument and needs no object.
struct TurbSettingTraits {
    using Item = TurbidityCalibrationSetting;
    using Version = TurbidityCalibrationSetting_version;
    using Message = proto::korvane::ds::turbcal::TurbCalibrationSetting;
    using Response = proto::korvane::ds::turbcal::TurbCalibrationSettingResponse;
    static constexpr const char* kItemIdColumn = "TurbidityCalibrationSetting_id";
    static constexpr const char* kVersionIdColumn = "TurbidityCalibrationSetting_version_id";
    // Same text as kItemIdColumn, yet a separate constant: one names the column, the other the
    // relation, so a rename has to look at both.
    static constexpr const char* kLinkRelation = "TurbidityCalibrationSetting_id";
    static constexpr const char* kMissingIdText = "TurbCalibration setting id is null";
    // Any stored turbidity version is answered.
    static constexpr const char* kForeignVersionText = nullptr;
    static constexpr const char* kLookupSqlWarning = "Error while fetching turbcalibration setting id: sql error.";
    static constexpr const char* kLookupSqlDebug = "Error while fetching turbcalibration setting id: sql error ";
    static constexpr const char* kLookupExceptionWarning = "Exception while fetching id of turbcalibration setting";
    static constexpr bool kLogsInsert = false;
    static std::shared_ptr<Item> itemOf(const Version& v) { return v.getTurbidityCalibrationSetting_id(); }
    static void link(Version& v, std::shared_ptr<Item> item) { v.setTurbidityCalibrationSetting_id(item); }
    // The mutable_ accessor creates the sub-message when it is absent, so merely calling this
    // makes the response count as having a setting.
    static Message* settingOf(Response* r) { return r->mutable_turbcalibrationsetting(); }
    static void toOrm(const Message& m, Version& v) {
        DbPhCalibrationManagementUtils::convert_turbCalibrationSetting_proto_to_orm(m, v);
    }
    static void toVersion(const Message& m, Version& v) {
        DbPhCalibrationManagementUtils::convert_turbCalibrationSetting_proto_to_version(m, v);
    }
    // The way back from a stored version to the message; a field added to the setting has to be
    // handled here as well as in toOrm and toVersion.
    static void toMessage(const Version& v, Message* m) {
        DbPhCalibrationManagementUtils::convert_turbCalibrationSetting_orm_to_proto(v, m);
    }
};

// The turbidity calibration setting: one item with append-only versions.
class DbTurbCalibrationManagement : public VersionedSettingLayer<TurbSettingTraits> {
public:
    using TurbCalibrationSetting = TurbSettingTraits::Message;
    using TurbCalibrationSettingResponse = TurbSettingTraits::Response;

    // Takes over the connection. Without a settingId the base receives a null QUuid.
    DbTurbCalibrationManagement(std::unique_ptr<QSqlDatabase> database, const QUuid& settingId = QUuid())
        : VersionedSettingLayer(std::move(database), settingId) {}

    std::optional<long> GetTurbCalibrationSettingVersionCount() { return versionCount(); }
    void GetAllVersionsOfTurbCalibrationSetting(UniqueIDListResponse* response) { allVersions(response); }
    void GetASpecificVersionOfTurbCalibrationSetting(const UniqueID& request, TurbCalibrationSettingResponse* response) {
        specificVersion(request, response);
    }
    void GetTurbCalibrationSetting(TurbCalibrationSettingResponse* response) { currentSetting(response); }
    // The caller chooses both identifiers, whereas an update brings just the new version's.
    void InsertTurbCalibrationSetting(const TurbCalibrationSetting& setting, CreateUpateResponse* response,
                                      const QUuid& itemId, const QUuid& versionId) {
        insertSetting(setting, response, itemId, versionId);
    }
    void UpdateTurbCalibrationSetting(const TurbCalibrationSetting& setting, CreateUpateResponse* response,
                                      const QUuid& newVersionId) {
        updateSetting(setting, response, newVersionId);
    }
};

}  // namespace korvane::dblayer
