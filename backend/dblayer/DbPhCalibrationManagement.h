#pragma once

#include <QSqlDatabase>
#include <QUuid>
#include <memory>
#include <string>

#include "dblayer/BaseDbManagementLayer.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::dblayer {

// The store of pH calibration data: calibration settings, buffers and buffer sets, all
// versioned records, over one connection of its own (thread rule of BaseDbManagementLayer).
// A new version is numbered one above the stored version in force; every write of an
// operation commits together or not at all. Failures go into the status it is given.
class DbPhCalibrationManagement : public BaseDbManagementLayer {
public:
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using ItemVersionUuidPair = proto::korvane::ds::common::ItemVersionUuidPair;
    using PhCalibrationSetting = proto::korvane::ds::phcal::PhCalibrationSetting;
    using PhCalibrationSettingResponse = proto::korvane::ds::phcal::PhCalibrationSettingResponse;
    using PhBuffer = proto::korvane::ds::phcal::PhBuffer;
    using PhBufferResponse = proto::korvane::ds::phcal::PhBufferResponse;
    using PhBufferset = proto::korvane::ds::phcal::PhBufferset;
    using PhBufferSetResponse = proto::korvane::ds::phcal::PhBufferSetResponse;
    using CheckName = proto::korvane::ds::phcal::CheckName;
    using CheckNameResponse = proto::korvane::ds::phcal::CheckNameResponse;

    explicit DbPhCalibrationManagement(std::unique_ptr<QSqlDatabase> database);

    // Calibration settings.
    void GetPhCalibrationSetting(const UniqueID& itemId, PhCalibrationSettingResponse* response);
    void GetASpecificVersionOfPhCalibrationSetting(const UniqueID& versionId, PhCalibrationSettingResponse* response);
    void CreatePhCalibrationSetting(const PhCalibrationSetting& message, CreateUpateResponse* response,
                                    const QUuid& itemId, const QUuid& versionId);
    void UpdatePhCalibrationSetting(const PhCalibrationSetting& message, CreateUpateResponse* response,
                                    const QUuid& newVersionId);
    // Removes a calibration result item with all its versions.
    void DeletePhCalibrationResult(const UniqueID& resultId, RequestStatus* status);

    // The look-ups, under the layer's lock; status may be null.
    bool CheckIfPhBufferExists(const std::string& bufferId, RequestStatus* status);
    bool CheckIfPhBufferVersionBelongsToPhBuffer(const std::string& bufferId, const std::string& versionId,
                                                 RequestStatus* status);
    std::string GetCurrentVersionUuidOfPhBuffer(const std::string& bufferId, RequestStatus* status);
    bool CheckIfPhBuffersetExists(const std::string& buffersetId, RequestStatus* status);
    std::string GetCurrentVersionUuidOfPhBufferset(const std::string& buffersetId, RequestStatus* status);
    bool CheckIfPhBuffersetVersionBelongsToPhBufferset(const std::string& buffersetId, const std::string& versionId,
                                                       RequestStatus* status);

    // Buffers. Lists include deleted records; a delete is an inactive version.
    void GetAllPhBuffers(UniqueIDListResponse* response);
    void GetASpecificPhBuffer(const UniqueID& itemId, PhBufferResponse* response);
    void GetAllVersionsOfASpecificPhBuffer(const UniqueID& itemId, UniqueIDListResponse* response);
    void GetASpecificVersionOfASpecificPhBuffer(const ItemVersionUuidPair& pair, PhBufferResponse* response);
    void CheckIfPhBufferNameExist(const CheckName& name, CheckNameResponse* response);
    void CreatePhBuffer(const PhBuffer& message, CreateUpateResponse* response, const QUuid& itemId,
                        const QUuid& versionId);
    void UpdatePhBuffer(const PhBuffer& message, CreateUpateResponse* response, const QUuid& newVersionId);
    void DeletePhBuffer(const PhBuffer& current, RequestStatus* status, const QUuid& newVersionId);

    // Buffer sets; their buffer versions keep the order they were saved in.
    void GetAllPhBuffersets(UniqueIDListResponse* response);
    void GetAllUserDefinedPhBuffersets(UniqueIDListResponse* response);
    void GetASpecificPhBufferset(const UniqueID& itemId, PhBufferSetResponse* response);
    void GetAllVersionsOfASpecificPhBufferset(const UniqueID& itemId, UniqueIDListResponse* response);
    void GetASpecificVersionOfASpecificPhBufferset(const ItemVersionUuidPair& pair, PhBufferSetResponse* response);
    void CheckIfPhBuffersetNameExist(const CheckName& name, CheckNameResponse* response);
    void CreatePhBufferset(const PhBufferset& message, CreateUpateResponse* response, const QUuid& itemId,
                           const QUuid& versionId);
    void UpdatePhBufferset(const PhBufferset& message, CreateUpateResponse* response, const QUuid& newVersionId);
    void DeletePhBufferset(const PhBufferset& current, RequestStatus* status, const QUuid& newVersionId);
};

}  // namespace korvane::dblayer
