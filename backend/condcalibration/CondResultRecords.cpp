/*
 * Builds conductivity results as protobuf messages and turns their payload into the record the
 * sensor receives. The two directions meet in the mode names: addPerformedAtMeasurement writes
 * values under them, and detailsOf finds the values again by them. newRunResult wraps a finished
 * info in a calibration result, together with the user, the sensor and the setting version of the
 * request.
 */
#include "condcalibration/CondResultRecords.h"

#include "calibration/CalibrationManagerBase.h"

namespace korvane::condcal {

namespace cal = proto::korvane::ds::calibration;
namespace condpb = proto::korvane::ds::condcal;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace dto = tessaro::vex::dto;

namespace {

// The single mode takes the name of its parameter, which lets measurementOf find the value by mode
// name alone.
void addParameter(vexpb::MeasurementData& measurement, const CondModeValue& value) {
    auto& parameter = *measurement.add_parameters();
    parameter.set_parameter_name(value.name);
    auto& mode = *parameter.add_parameter_modes();
    mode.set_name(value.name);
    mode.set_unit(value.unit);
    mode.set_value(value.value);
}

// Units and parameter names are not looked at, and the last matching mode wins. A first value
// stored under a name other than the two accepted ones does not reach dConductance.
dto::CondCalibMeasurementDto measurementOf(const vexpb::MeasurementData& measurement) {
    dto::CondCalibMeasurementDto entry;
    for (const auto& parameter : measurement.parameters()) {
        for (const auto& mode : parameter.parameter_modes()) {
            if (mode.name() == "Conductance" || mode.name() == "dConductance") entry.dConductance = mode.value();
            if (mode.name() == "Temperature" || mode.name() == "dTemperature") entry.dTemperature = mode.value();
        }
    }
    return entry;
}

}  // namespace

void addPerformedAtMeasurement(condpb::CondPayloadData& payload, const std::string& ts, const CondModeValue& first,
                               double temperature) {
    auto& measurement = *payload.add_measurements();
    measurement.set_tag("CondCalibrationPerformedAt");
    measurement.set_ts(ts);
    addParameter(measurement, first);
    addParameter(measurement, {"Temperature", "°C", temperature});
}

std::shared_ptr<cal::CalibrationResult> newRunResult(const condpb::CondCalibrationInitRequest& request,
                                                     const condpb::CondCalibrationResultInfo& info, const std::string& now) {
    auto result = std::make_shared<cal::CalibrationResult>();
    calib::stampRunResult(*result, request.user_id(), now);
    result->set_device_id(request.sensorid());
    result->set_calib_setting_version_id(request.condcalibrationsetting().header().itemversionuuid());
    result->set_calib_type(cal::kCond);
    result->set_methodname("Cond Calibration");
    result->set_username(request.username());
    // Packing copies the info along with its type name, so a later change to info does not reach
    // the result until it is packed again.
    result->mutable_calib_data()->PackFrom(info);
    return result;
}

dto::CondCalibrationDetailsDto detailsOf(const condpb::CondPayloadData& payload) {
    dto::CondCalibrationDetailsDto details;
    details.completedAt = payload.completedat();
    details.userName = payload.username();
    details.cellConstant = payload.cellconstant();
    details.bDefault = payload.bdefault();
    details.bValid = payload.bvalid();
    details.nQuality = payload.nquality();
    for (const auto& measurement : payload.measurements()) details.measurements.push_back(measurementOf(measurement));
    return details;
}

}  // namespace korvane::condcal
