#pragma once

#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "dblayer/BaseDbManagementLayer.h"
#include "dblayer/CalibrationResultConverters.h"

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::dblayer {

// The calibration results of every sensor type: an item with its versions, the current one
// named by the item. Follows the thread rule of BaseDbManagementLayer; every outcome goes
// into the status it is given.
//
// Locks: hookMutex guards only the result-stored hook; the hook runs on a copy, outside it.
class DbCalibrationManagement : public BaseDbManagementLayer {
public:
    using CalibrationResult = CalibrationResultMessage;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDResponse = proto::korvane::ds::common::UniqueIDResponse;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;

    explicit DbCalibrationManagement(std::unique_ptr<QSqlDatabase> database);

    // Called with the sensor's id after every result stored by AddNewCalibrationResult or
    // UpdateCalibrationResult, whoever stores it, outside the layer's lock.
    void setResultStoredHook(std::function<void(const std::string& deviceId)> hook);

    // Every result, or those of one type.
    void GetAllCalibrationResults(UniqueIDListResponse* response);
    void GetAllCalibrationResults(CalibrationType type, UniqueIDListResponse* response);
    // The result that carries the sensor's own calibration id; no match leaves the response
    // untouched.
    void GetLatestCalibrationUuidFromKnownDeviceId(const UniqueID& request, UniqueIDResponse* response);
    // The same, of that device's results only (sensors may keep records of one id).
    void GetCalibrationUuidOfDeviceRecord(const std::string& deviceId, const UniqueID& request,
                                          UniqueIDResponse* response);
    // The number of versions of the item; empty when the text is no id or the count fails.
    std::optional<long> GetCalibrationVersionCount(const std::string& itemId);
    // The item and its first version, in one transaction.
    void AddNewCalibrationResult(const CalibrationResult& result, RequestStatus* status);
    // Appends the message's version to the stored item and makes it current; the item's
    // other columns stay as stored. An existing version id is refused.
    void UpdateCalibrationResult(const CalibrationResult& result, RequestStatus* status);
    // The current version of the item.
    void GetASpecificCalibrationResult(const UniqueID& request, CalibrationResult* result, RequestStatus* status);

private:
    void notifyStored(const std::string& deviceId);
    // The result carrying the request's internal id, of the device when one is given.
    void findByInternalId(const std::string* deviceId, const UniqueID& request, UniqueIDResponse* response);

    std::mutex hookMutex;
    std::function<void(const std::string&)> resultStoredHook;
};

}  // namespace korvane::dblayer
