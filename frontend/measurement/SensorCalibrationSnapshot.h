#pragma once

#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "korvane_datastructures_measurement.pb.h"

#include <QString>

namespace korvane::sensor {

// Attaches a sensor's current calibration, as the backend keeps it, to a measurement result.
class SensorCalibrationSnapshot {
public:
    SensorCalibrationSnapshot();
    SensorCalibrationSnapshot(const SensorCalibrationSnapshot&) = delete;
    SensorCalibrationSnapshot& operator=(const SensorCalibrationSnapshot&) = delete;

    // False for a null result, a type other than "pH", "LYR_Oxygen", "Ralvix_Oxygen",
    // "Conductivity" and "Turbidity", and when the backend gave no calibration data.
    bool fetch(const QString& sensorId, const QString& sensorType, proto::korvane::ds::measurement::Result* result);

private:
    struct TypeRow;
    bool fetchTyped(const TypeRow& row, const std::string& sensorId, proto::korvane::ds::measurement::Result* result);
    bool isCalibrationInDatabase(const proto::korvane::ds::common::UniqueIDListResponse& list);
    static void storeCalibration(const google::protobuf::Message& info, proto::korvane::ds::measurement::Result* result);

    VexMeasurementResultsServiceClient resultsClient;
    MeasurementServiceClient measurementClient;
};

}  // namespace korvane::sensor
