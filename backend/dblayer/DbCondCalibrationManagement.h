/*
 * Binds the generic versioned-setting code to the conductivity calibration setting and adds the
 * removal of calibration results. CondSettingTraits supplies the types, column names, message
 * texts and conversions, and VersionedSettingLayer receives it as its template argument. The
 * setting methods pass their arguments unchanged to the base. The removal stands apart: it works
 * on calibration result items, not on the setting.
 */
#pragma once

#include "dblayer/CalibrationSettingConverters.h"
#include "dblayer/VersionedSettingLayer.h"

#include "korvane_datastructures_status.pb.h"

namespace korvane::dblayer {

// Holds no state, and its functions are static, so the layer can use it as a type without creating
// an object.
struct CondSettingTraits {
    using Item = ConductivityCalibrationSetting;
    using Version = ConductivityCalibrationSetting_version;
    using Message = proto::korvane::ds::condcal::CondCalibrationSetting;
    using Response = proto::korvane::ds::condcal::CondCalibrationSettingResponse;
    static constexpr const char* kItemIdColumn = "ConductivityCalibrationSetting_id";
    static constexpr const char* kVersionIdColumn = "ConductivityCalibrationSetting_version_id";
    // The same text as kItemIdColumn but a separate constant: this one names the version's link to
    // its item, the relation that itemOf reads and link sets.
    static constexpr const char* kLinkRelation = "ConductivityCalibrationSetting_id";
    static constexpr const char* kMissingIdText = "CondCalibration setting id is null";
    static constexpr const char* kForeignVersionText =
        "Error: Current Version of CondCalibationSetting does not belongs to valid CondCalibationSetting in db";
    static constexpr const char* kLookupSqlWarning = "Error while fetching condcalibration setting id: sql error.";
    static constexpr const char* kLookupSqlDebug = "Errorwhile fetching condcalibration setting id: sql error";
    static constexpr const char* kLookupExceptionWarning = "Exception while fetching id of condcalibration setting";
    static constexpr bool kLogsInsert = true;
    static std::shared_ptr<Item> itemOf(const Version& v) { return v.getConductivityCalibrationSetting_id(); }
    static void link(Version& v, std::shared_ptr<Item> item) { v.setConductivityCalibrationSetting_id(item); }
    // The mutable accessor creates the submessage when it is unset and marks it present. The
    // response keeps ownership, so the pointer must not outlive it.
    static Message* settingOf(Response* r) { return r->mutable_condcalibrationsetting(); }
    static void toOrm(const Message& m, Version& v) {
        DbPhCalibrationManagementUtils::convert_condCalibrationSetting_proto_to_orm(m, v);
    }
    static void toVersion(const Message& m, Version& v) {
        DbPhCalibrationManagementUtils::convert_condCalibrationSetting_proto_to_version(m, v);
    }
    static void toMessage(const Version& v, Message* m) {
        DbPhCalibrationManagementUtils::convert_condCalibrationSetting_orm_to_proto(v, m);
    }
};

// The conductivity calibration setting (one item with append-only versions) and the removal
// of calibration results.
class DbCondCalibrationManagement : public VersionedSettingLayer<CondSettingTraits> {
public:
    using CondCalibrationSetting = CondSettingTraits::Message;
    using CondCalibrationSettingResponse = CondSettingTraits::Response;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;

    // Takes over the database connection. A caller that gives no settingId passes a null QUuid on
    // to the base.
    DbCondCalibrationManagement(std::unique_ptr<QSqlDatabase> database, const QUuid& settingId = QUuid())
        : VersionedSettingLayer(std::move(database), settingId) {}

    std::optional<long> GetCondCalibrationSettingVersionCount() { return versionCount(); }
    void GetAllVersionsOfCondCalibrationSetting(UniqueIDListResponse* response) { allVersions(response); }
    void GetASpecificVersionOfCondCalibrationSetting(const UniqueID& request, CondCalibrationSettingResponse* response) {
        specificVersion(request, response);
    }
    void GetCondCalibrationSetting(CondCalibrationSettingResponse* response) { currentSetting(response); }
    // The caller chooses both ids, since an insert names the item as well as its first version.
    void InsertCondCalibrationSetting(const CondCalibrationSetting& setting, CreateUpateResponse* response,
                                      const QUuid& itemId, const QUuid& versionId) {
        insertSetting(setting, response, itemId, versionId);
    }
    // Takes no item id, unlike the insert: the caller names only the version to be added.
    void UpdateCondCalibrationSetting(const CondCalibrationSetting& setting, CreateUpateResponse* response,
                                      const QUuid& newVersionId) {
        updateSetting(setting, response, newVersionId);
    }
    // Removes a calibration result with all its versions in one transaction.
    void DeleteCondCalibrationResult(const UniqueID& request, RequestStatus* status);
};

}  // namespace korvane::dblayer
