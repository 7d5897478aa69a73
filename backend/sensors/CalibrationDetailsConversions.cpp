/*
 * Copies the calibration records a sensor keeps, field by field, into the protobuf messages used
 * in replies. Each conversion builds its message locally, fills the nested payload through its
 * mutable accessor and returns the message by value, so no state is shared between calls. Optional
 * record values are written only when present, which leaves the message field unset instead of
 * giving it a made-up value; the turbidity identifier is the exception and falls back to the
 * caller's. Two small helpers fill the parts that several record kinds or values have in common.
 */
#include "CalibrationDetailsConversions.h"

namespace korvane::sensor {

namespace vexpb = proto::korvane::ds::measurement::vex;

namespace {

// Callers pass the result of a mutable accessor, which creates the nested message inside its
// parent. The device block is therefore present even when both strings are empty. The turbidity
// conversion does not use it.
void copyDevice(const dto::CalibDeviceDto& device, vexpb::CalibDeviceInfo& info) {
    info.set_type(device.type);
    info.set_serial_no(device.serial_no);
}

// Wraps one number as a parameter with a single mode. Both carry the same name, while unit and
// value sit on the mode: a temperature of 21.5 becomes parameter "Temperature" with mode
// "Temperature", "°C", 21.5.
void addParameter(vexpb::MeasurementData& data, const std::string& name, const std::string& unit, double value) {
    auto* parameter = data.add_parameters();
    parameter->set_parameter_name(name);
    auto* mode = parameter->add_parameter_modes();
    mode->set_name(name);
    mode->set_unit(unit);
    mode->set_value(value);
}

}  // namespace

proto::korvane::ds::phcal::PhCalibrationResultInfo toPhResultInfo(const dto::PhCalibrationDetailsDto& record,
                                                                  bool historyEntry) {
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    if (historyEntry) info.set_payloadtype("phCalibrationDetails");
    auto* payload = info.mutable_payload();
    payload->set_dslope(record.dSlope);
    payload->set_doffset(record.dOffset);
    payload->set_nquality(record.nQuality);
    payload->set_buffersetname(record.buffersetName);
    payload->set_completedat(record.completedAt);
    payload->set_username(record.userName);
    payload->set_bvalid(record.bValid);
    payload->set_bdefault(record.bDefault);
    payload->set_bhmkcal(record.bHmkCal);
    payload->set_bhmkactive(record.bHmkActive);
    // Without an identifier in the record the field stays unset, so a reader can tell "none" from
    // a given value.
    if (record.calId) payload->set_calid(*record.calId);
    copyDevice(record.device, *payload->mutable_device());
    // Points are appended in record order, and an empty list leaves the repeated field empty.
    for (const auto& point : record.measurements) {
        auto* measurement = payload->add_measurements();
        measurement->set_drefphvalue(point.dRefPhValue);
        measurement->set_dreftemperature(point.dRefTemperature);
        measurement->set_drawvalue(point.dRawValue);
        measurement->set_dtemperature(point.dTemperature);
        measurement->set_bmanualtemperature(point.bManualTemperature);
    }
    return info;
}

vexpb::LyrCalibrationDetails toLyrDetails(const dto::LyrCalibrationDetailsDto& record, bool withMeasurements) {
    vexpb::LyrCalibrationDetails details;
    details.set_ts(record.completedAt);
    details.set_user_name(record.userName);
    details.set_is_valid(record.bValid);
    details.set_is_default(record.bDefault);
    details.set_slope(record.dSlopeAdjust);
    details.set_quality(record.nQuality);
    details.set_sensor_cap_name(record.capName);
    details.set_sensor_cap_serial(record.capSerial);
    if (record.calId) details.set_calid(*record.calId);
    copyDevice(record.device, *details.mutable_calib_device_info());
    // Without measurements the repeated field stays empty, even if the record has points.
    if (withMeasurements) {
        for (const auto& point : record.measurements) {
            // Each point becomes one data entry with two parameters, pressure first: two points at
            // 1013 and 1009 mbar give two entries, not one entry with four parameters.
            auto* data = details.add_measurements();
            addParameter(*data, "AirPressure", "mbar", point.dAirPressure);
            addParameter(*data, "Temperature", "°C", point.dTemperature);
        }
    }
    return details;
}

proto::korvane::ds::condcal::CondCalibrationResultInfo toCondResultInfo(const dto::CondCalibrationDetailsDto& record) {
    proto::korvane::ds::condcal::CondCalibrationResultInfo info;
    auto* payload = info.mutable_payload();
    if (record.calId) payload->set_calid(*record.calId);
    payload->set_nquality(record.nQuality);
    payload->set_cellconstant(record.cellConstant);
    payload->set_completedat(record.completedAt);
    payload->set_username(record.userName);
    payload->set_bvalid(record.bValid);
    payload->set_bdefault(record.bDefault);
    copyDevice(record.device, *payload->mutable_device());
    return info;
}

proto::korvane::ds::bodcal::BodCalibrationResultInfo toBodResultInfo(const dto::BodCalibrationDetailsDto& record) {
    proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
    auto* payload = info.mutable_payload();
    if (record.calId) payload->set_calid(*record.calId);
    payload->set_completedat(record.completedAt);
    payload->set_username(record.userName);
    payload->set_comment(record.comment);
    payload->set_bdefault(record.bDefault);
    payload->set_bvalid(record.bValid);
    payload->set_slopevalue(record.slopeValue);
    copyDevice(record.device, *payload->mutable_device());
    payload->set_cap_serial(record.capSerial);
    payload->set_cap_name(record.capName);
    payload->set_calpointcount(record.calPointCount);
    // Unset means the record says nothing about a zero calibration, which differs from a stored
    // value that happens to be zero or false.
    if (record.zeroCal) payload->set_zero_cal(*record.zeroCal);
    return info;
}

vexpb::TurbidityCalibrationResultInfo toTurbidityCalibrationResultInfo(const dto::TurbCalibrationDetailsDto& record,
                                                            const std::string& calId) {
    vexpb::TurbidityCalibrationResultInfo info;
    info.set_payloadtype("turbidityCalibration");
    info.set_payloadversion("0.0.1");
    auto* payload = info.mutable_payload();
    // The record's identifier wins: with "A" in the record and "B" passed in, the result is "A";
    // without one in the record it is "B". The field is thus set in both cases.
    payload->set_cal_id(record.calId.value_or(calId));
    payload->set_completed_at(record.completedAt);
    payload->set_user_name(record.userName);
    payload->set_is_default(record.bDefault);
    payload->set_is_valid(record.bValid);
    // The count is taken from the record, not from the length of the point list below, so the two
    // agree only if the record's do.
    payload->set_cal_point_count(record.calPointCount);
    payload->set_quality(record.quality);
    for (const auto& point : record.calPoints) {
        auto* entry = payload->add_cal_points();
        entry->set_cal_point(point.calPoint);
        entry->set_standard_in_ntu(point.standardInNTU);
    }
    return info;
}

}  // namespace korvane::sensor
