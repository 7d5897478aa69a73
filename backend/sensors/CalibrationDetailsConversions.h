#pragma once

#include "dto/CalibrationRecords.h"

#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

// The calibration details a sensor keeps, as the result messages the replies carry.
namespace korvane::sensor {

namespace dto = korvane::tessaro::vex::dto;

// The history form names its payload type; the current calibration leaves it empty.
proto::korvane::ds::phcal::PhCalibrationResultInfo toPhResultInfo(const dto::PhCalibrationDetailsDto& record,
                                                                  bool historyEntry);
// The current calibration carries its measurement points, the history form does not.
proto::korvane::ds::measurement::vex::LyrCalibrationDetails toLyrDetails(const dto::LyrCalibrationDetailsDto& record,
                                                                         bool withMeasurements);
proto::korvane::ds::condcal::CondCalibrationResultInfo toCondResultInfo(const dto::CondCalibrationDetailsDto& record);
proto::korvane::ds::bodcal::BodCalibrationResultInfo toBodResultInfo(const dto::BodCalibrationDetailsDto& record);
// The sensor's own calibration id, else calId.
proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo toTurbidityCalibrationResultInfo(
    const dto::TurbCalibrationDetailsDto& record, const std::string& calId);

}  // namespace korvane::sensor
