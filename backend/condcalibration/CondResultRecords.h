#pragma once

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"

#include "dto/CalibrationRecords.h"

#include <memory>
#include <string>

// The conductivity result as the run and the manager build it, and as the sensor receives it.
namespace korvane::condcal {

struct CondModeValue {
    std::string name;  // also the name of its parameter
    std::string unit;
    double value;
};

// The one measurement of a generated result: tag "CondCalibrationPerformedAt" at ts, the given
// first parameter and "Temperature" in °C.
void addPerformedAtMeasurement(proto::korvane::ds::condcal::CondPayloadData& payload, const std::string& ts,
                               const CondModeValue& first, double temperature);

// A new result of the run (version "1", created and edited now by the request's user) whose
// calib_data holds the info.
std::shared_ptr<proto::korvane::ds::calibration::CalibrationResult> newRunResult(
    const proto::korvane::ds::condcal::CondCalibrationInitRequest& request,
    const proto::korvane::ds::condcal::CondCalibrationResultInfo& info, const std::string& now);

// The sensor's calibration details: each measurement's "Conductance" and "Temperature" modes
// (or "dConductance" and "dTemperature") give dConductance and dTemperature, 0 when absent.
tessaro::vex::dto::CondCalibrationDetailsDto detailsOf(const proto::korvane::ds::condcal::CondPayloadData& payload);

}  // namespace korvane::condcal
