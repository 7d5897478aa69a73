#pragma once

#include <QSqlDatabase>
#include <QUuid>
#include <memory>
#include <string>

#include "dblayer/BaseDbManagementLayer.h"

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "korvane_datastructures_status.pb.h"

namespace korvane::dblayer {

// What the two settings writes take from a sensor's settings message.
struct KnownSensorInfo {
    std::string unique_id;
    std::string sensor_name;
    std::string model;
    int32_t sensor_type = 0;
    std::string serial_no;
    bool is_on_default = false;
};

// Known devices (every sensor met), their versioned settings with the link to the calibration
// in force, and the look-ups of calibration results by device. Follows the thread rule of
// BaseDbManagementLayer; every outcome goes into the status it is given.
class DbSenorSettingManagement : public BaseDbManagementLayer {
public:
    using SensorSettingsPayload = proto::korvane::ds::sensorsetting::SensorSettingsPayload;
    using SensorSettingResponse = proto::korvane::ds::sensorsetting::SensorSettingResponse;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDResponse = proto::korvane::ds::common::UniqueIDResponse;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    using CalibrationResultFilters = proto::korvane::ds::measurement::CalibrationResultFilters;

    explicit DbSenorSettingManagement(std::unique_ptr<QSqlDatabase> database);

    // A sensor met for the first time: its known device, settings item and first version, in
    // one transaction. A known sensor is a success that writes nothing.
    void AddAKnownSensor(const SensorSettingsPayload& payload, CreateUpateResponse* response, const QUuid& itemId,
                         const QUuid& versionId);
    // A new settings version per settings item of the sensor, inheriting the calibration link;
    // each item with its version in one transaction.
    void UpdateSensorSetting(const SensorSettingsPayload& payload, CreateUpateResponse* response);
    void GetAllKnownSensors(UniqueIDListResponse* response);
    void GetSettingOfSpecificKnownSensor(const UniqueID& request, SensorSettingResponse* response);
    void GetASpecificKnownSensor(const UniqueID& request, SensorSettingResponse* response);
    // Links the result's version to the current settings version of its device, in place.
    void UpdateCalibrationVersionUuidInDeviceSettingVersion(const CalibrationResult& result, RequestStatus* status);
    // The calibration result the device's current settings version links to.
    void GetLatestCalibrationUuidFromKnownDeviceId(const UniqueID& request, UniqueIDResponse* response);
    // The device's results whose current version was written within the bounds (instants,
    // both included, an absent or empty bound open), at most number_of_records, by creation
    // time newest first unless asc_sort.
    void FilterCalibrationResult(const CalibrationResultFilters& filters, UniqueIDListResponse* response);

private:
    void InsertKnownSensor(std::unique_ptr<KnownSensorInfo>& info, const SensorSettingsPayload& payload,
                           CreateUpateResponse* response, const QUuid& itemId, const QUuid& versionId);
    void InsertSensorSettingVersion(std::unique_ptr<KnownSensorInfo>& info, const SensorSettingsPayload& payload,
                                    CreateUpateResponse* response);
};

}  // namespace korvane::dblayer
