#pragma once

#include "korvane_datastructures_autoread.pb.h"
#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_measurement.pb.h"

#include <QString>

#include <memory>

namespace korvane::sensor {

// The free measurement's only way to the backend: AutoRead commands and states, measurement
// results, a sensor's calibration snapshot, pH display precision and calibration comments.
// True from the forwarding operations means the call went through; the reply's status tells the rest.
class IFreeMeasurementBackend {
public:
    virtual ~IFreeMeasurementBackend() = default;

    virtual bool sendAutoReadCommand(const proto::korvane::ds::autoread::AutoReadCmdRequest& request,
                                     proto::korvane::ds::autoread::AutoReadCmdReply* reply) = 0;
    virtual bool checkAutoReadState(proto::korvane::ds::autoread::AutoReadStateResp* reply) = 0;
    virtual bool addMeasurementResult(const proto::korvane::ds::measurement::AddMeasurementResults& request,
                                      proto::korvane::ds::measurement::MeasurementResultsResponse* reply) = 0;
    virtual bool updateMeasurementResult(const proto::korvane::ds::measurement::MeasurementResults& request,
                                         proto::korvane::ds::measurement::MeasurementResultsResponse* reply) = 0;
    virtual bool getMeasurementResult(const QString& resultUuid,
                                      proto::korvane::ds::measurement::MeasurementResultsResponse* reply) = 0;
    // False for a null result, a type without snapshot or a calibration the backend did not give.
    virtual bool fetchCalibrationSnapshot(const QString& sensorId, const QString& sensorType,
                                          proto::korvane::ds::measurement::Result* result) = 0;
    virtual int getCurrentSensorPhDecimalPlaces(const QString& sensorId) = 0;
    // The reply's success flag; true for a calibration type without comment update.
    virtual bool updateCalibrationComment(proto::korvane::ds::calibration::CalibrationResult calibration,
                                          const QString& comment) = 0;
};

// The backend over the touch interface's gRPC clients, each on its own channel to korvane-ledgerd.
std::shared_ptr<IFreeMeasurementBackend> makeGrpcFreeMeasurementBackend();

}  // namespace korvane::sensor
