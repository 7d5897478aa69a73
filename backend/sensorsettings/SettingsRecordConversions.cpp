/*
 * Copies sensor settings between the records and the protobuf messages, field by field and without
 * shared state. Each toMessage or toRecord starts from a template that handles the members common
 * to all types, then adds those of its own type; the oxygen sensor and the BOD probe also share a
 * pair of salinity helpers. The two directions are not exact inverses: the sensor's identity and
 * some conductivity limits go only into the message, and the response time loses its fraction on
 * the way out.
 */
#include "SettingsRecordConversions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace korvane::sensorsettings {

namespace {

// The shared members of every settings record and message.
template <typename Message, typename Record>
Message commonMessage(const Record& record) {
    // Message can't be deduced from the arguments, so callers name it, as in
    // commonMessage<sspb::SensorSettingsPh>(record). The sensor_type of the info stays unset here;
    // the turbidity and BOD conversions fill it in afterwards.
    Message message;
    message.set_is_on_default(record.isOnDefault);
    message.set_sensor_name(record.sensorName);
    message.set_measurement_mode(record.measurementMode);
    auto* info = message.mutable_sensor_setting_info();
    info->set_unique_id(record.sensor.uniqueId);
    info->set_type(record.sensor.type);
    info->set_model(record.sensor.model);
    info->set_serial_no(record.sensor.serialNo);
    info->set_sw_version(record.sensor.swVersion);
    return message;
}

template <typename Record, typename Message>
Record commonRecord(const Message& message) {
    // Starts from a default record, so whatever the message doesn't supply, the sensor member
    // included, keeps the default of its type.
    Record record;
    record.isOnDefault = message.is_on_default();
    record.sensorName = message.sensor_name();
    record.measurementMode = message.measurement_mode();
    return record;
}

// The salinity members shared by the oxygen sensor and the BOD probe.
template <typename Message, typename Record>
void salinityToMessage(const Record& record, Message& message) {
    message.set_salinity_adjust(record.salinityAdjust);
    // The sensor's own salinity wins over the adjust flag: with salinityFromSensor true the text
    // is "auto" even if salinityAdjust is false. Otherwise the flag alone picks "man" or "off".
    message.set_salinity_adjust_state(record.salinityFromSensor ? "auto" : record.salinityAdjust ? "man" : "off");
    if (record.salinity) message.set_salinity_man_value(*record.salinity);
    message.set_calibration_interval(record.calIntervalInDays);
}

template <typename Record, typename Message>
void salinityToRecord(const Message& message, Record& record) {
    record.salinityAdjust = message.salinity_adjust();
    // Only "auto" is recognised. "man" and "off" both give false, and whether salinity is adjusted
    // comes from the separate flag above.
    record.salinityFromSensor = message.salinity_adjust_state() == "auto";
    // An unset number reads as 0.0 from the message, so 0.0 is taken as no manual value and leaves
    // the record's salinity as it was.
    if (message.salinity_man_value() != 0.0) record.salinity = message.salinity_man_value();
    record.calIntervalInDays = message.calibration_interval();
}

}  // namespace

// For example 12.9 gives "12" and -3.7 gives "-3". The value must be finite and fit a long long,
// since the cast is undefined otherwise.
std::string responseTimeText(double t90) { return std::to_string(static_cast<long long>(std::trunc(t90))); }

double responseTimeValue(const std::string& text) {
    // strtod sets errno on a range error but doesn't clear it on success, so an older ERANGE would
    // otherwise turn a good number into 0.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // When no number was read, end still points at the start of the text. So "abc" and "" give 0,
    // "1e999" gives 0 through ERANGE, and "30 s" gives 30 because text after the number is
    // ignored.
    if (end == text.c_str() || errno == ERANGE) return 0.0;
    return value;
}

sspb::SensorSettingsPh toMessage(const dto::PhSettingsDto& record) {
    auto message = commonMessage<sspb::SensorSettingsPh>(record);
    message.set_decimal_point(record.precision_ph);
    message.set_calibration_interval(record.calIntervalInDays);
    return message;
}

sspb::SensorSettingsLyr toMessage(const dto::LyrSettingsDto& record) {
    auto message = commonMessage<sspb::SensorSettingsLyr>(record);
    // The message carries the response time as text, so a t90 of 12.9 is sent as "12" and would be
    // read back as 12.
    message.set_response_time(responseTimeText(record.t90));
    salinityToMessage(record, message);
    return message;
}

sspb::SensorSettingsConductivity toMessage(const dto::CondSettingsDto& record) {
    auto message = commonMessage<sspb::SensorSettingsConductivity>(record);
    message.set_reference_temp(record.referenceTemp);
    message.set_en_temp_compensation(record.enTempCompensation);
    message.set_compensation_factor_per_kelvin(record.compensationFactorPerKelvin);
    message.set_use_manual_set_cell_constant(record.useManualSetCellConstant);
    message.set_manual_set_cell_constant(record.manualSetCellConstant);
    message.set_tds_factor(record.TDSFactor);
    message.set_calibration_interval(record.calIntervalInDays);
    // From here on the values go one way only: the conductivity toRecord doesn't read them, so a
    // client can't change them through a settings message.
    message.set_automatic_calib_supported(record.automaticCalibSupported);
    message.set_default_cell_constant(record.defaultCellConstant);
    message.set_min_cell_constant(record.minCellConstant);
    message.set_max_cell_constant(record.maxCellConstant);
    return message;
}

// Nothing beyond the common members is carried for this type, not even a calibration interval.
sspb::SensorSettingsOrp toMessage(const dto::OrpSettingsDto& record) {
    return commonMessage<sspb::SensorSettingsOrp>(record);
}

sspb::SensorSettingsTurbidity toMessage(const dto::TurbSettingsDto& record) {
    auto message = commonMessage<sspb::SensorSettingsTurbidity>(record);
    message.set_calibration_interval(record.calIntervalInDays);
    // The type is fixed here, whatever the record's sensor says, unlike the BOD conversion, which
    // takes it from the record.
    message.mutable_sensor_setting_info()->set_sensor_type(proto::korvane::ds::sensorsmessages::TYPE_TURBIDITY);
    return message;
}

sspb::SensorSettingsBod toMessage(const dto::BodSettingsDto& record) {
    auto message = commonMessage<sspb::SensorSettingsBod>(record);
    salinityToMessage(record, message);
    // The cast keeps the number as it is, so eType has to use the same numbering as the
    // SENSOR_TYPE enum.
    message.mutable_sensor_setting_info()->set_sensor_type(
        static_cast<proto::korvane::ds::sensorsmessages::SENSOR_TYPE>(record.sensor.eType));
    return message;
}

dto::PhSettingsDto toRecord(const sspb::SensorSettingsPh& message) {
    auto record = commonRecord<dto::PhSettingsDto>(message);
    record.calIntervalInDays = message.calibration_interval();
    record.precision_ph = message.decimal_point();
    return record;
}

dto::LyrSettingsDto toRecord(const sspb::SensorSettingsLyr& message) {
    auto record = commonRecord<dto::LyrSettingsDto>(message);
    // Text without a leading number gives a t90 of 0 rather than an error, so the caller can't
    // tell it from a sent "0".
    record.t90 = responseTimeValue(message.response_time());
    salinityToRecord(message, record);
    return record;
}

// The automatic calibration flag and the default, minimum and maximum cell constants keep the
// record's defaults. Code that needs the sensor's real limits must take them from elsewhere.
dto::CondSettingsDto toRecord(const sspb::SensorSettingsConductivity& message) {
    auto record = commonRecord<dto::CondSettingsDto>(message);
    record.referenceTemp = message.reference_temp();
    record.enTempCompensation = message.en_temp_compensation();
    record.compensationFactorPerKelvin = message.compensation_factor_per_kelvin();
    record.useManualSetCellConstant = message.use_manual_set_cell_constant();
    record.manualSetCellConstant = message.manual_set_cell_constant();
    record.TDSFactor = message.tds_factor();
    record.calIntervalInDays = message.calibration_interval();
    return record;
}

dto::OrpSettingsDto toRecord(const sspb::SensorSettingsOrp& message) {
    return commonRecord<dto::OrpSettingsDto>(message);
}

dto::TurbSettingsDto toRecord(const sspb::SensorSettingsTurbidity& message) {
    auto record = commonRecord<dto::TurbSettingsDto>(message);
    record.calIntervalInDays = message.calibration_interval();
    return record;
}

dto::BodSettingsDto toRecord(const sspb::SensorSettingsBod& message) {
    auto record = commonRecord<dto::BodSettingsDto>(message);
    salinityToRecord(message, record);
    return record;
}

}  // namespace korvane::sensorsettings
