#pragma once

#include <QSqlDatabase>
#include <QUuid>
#include <memory>

#include "dblayer/BaseDbManagementLayer.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_methodsetting.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::dblayer {

// The store of method settings: versioned method records over one connection of its own,
// following the thread rule of BaseDbManagementLayer. Failures go into the status it is given.
class DbMethodSettingManagement : public BaseDbManagementLayer {
public:
    using MethodSettingMessage = proto::korvane::ds::methodsetting::MethodSetting;
    using MethodSettingListResponse = proto::korvane::ds::methodsetting::MethodSettingListResponse;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;

    explicit DbMethodSettingManagement(std::unique_ptr<QSqlDatabase> database);

    // A new method: item and first version with the given identifiers, in one transaction.
    void CreateMethodSetting(const MethodSettingMessage& message, RequestStatus* status, const QUuid& itemId,
                             const QUuid& versionId);
    // Appends a version numbered one above the stored current version.
    void UpdateMethodSetting(const MethodSettingMessage& message, RequestStatus* status);
    // Removes the method and all its versions in one transaction.
    void DeleteMethodSetting(const UniqueID& id, RequestStatus* status);
    // The current version of every method; an empty table is a successful empty list.
    void GetAllMethodSettings(MethodSettingListResponse* response);
    void GetASpecificMethodSetting(const UniqueID& id, GenericResponse* response);
};

}  // namespace korvane::dblayer
