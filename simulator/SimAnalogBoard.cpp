/*
 * Plays an analog measuring board that talks in frames. handle() records the command, has answer()
 * pick and fill a protobuf message for it, wraps that in a frame and then lets the configured
 * fault drop, delay or damage the result. The values reported start from the constructor's
 * defaults and are changed by set commands in frames or by settings text given to configure().
 * Because the answer is built before the fault is looked at, a set command whose reply is dropped
 * has still taken effect.
 */
#include "SimAnalogBoard.h"
#include "SimSettings.h"

#include <sstream>

namespace korvane::sim {

namespace {

intermodule::Bytes serialise(const google::protobuf::Message& message) {
    // SerializeToArray() writes into existing space, so the buffer needs its full size beforehand.
    intermodule::Bytes bytes(message.ByteSizeLong());
    message.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

intermodule::Bytes messageReply(uint16_t command, int error, uint64_t payload = 0) {
    TrmMessageReply reply;
    reply.set_command(static_cast<TrmCommand>(command));
    // The reply code is the same for failures; the error field alone tells them apart.
    reply.set_reply_code(REPLY_EXECUTED);
    reply.set_error(static_cast<TrmError>(error));
    reply.set_payload(payload);
    return serialise(reply);
}

TrmAnalogCalibData defaultCalibration() {
    TrmAnalogCalibData data;
    data.set_gradient_mv(1.0f);
    data.set_zero_shift_mv(0.0f);
    data.set_gradient_ph(59.16f);
    data.set_zero_shift_ph(0.0f);
    data.set_pt1000_a(3.9083e-3f);
    data.set_pt1000_b(-5.775e-7f);
    data.set_pt1000_c(-4.183e-12f);
    data.set_ntc30_r_internal(10000.0f);
    data.set_ntc30_rv_open(1.0e6f);
    data.set_ntc30_rv_offset(12.5f);
    return data;
}

bool toNumber(const std::string& text, double& value) {
    std::istringstream in(text);
    in >> value;
    // The number has to use up the whole text: "25" is accepted, while "25 " or an empty text is
    // not.
    return !in.fail() && in.eof();
}

bool toPair(const std::string& text, double& first, double& second) {
    const auto colon = text.find(':');
    return colon != std::string::npos && toNumber(text.substr(0, colon), first) &&
           toNumber(text.substr(colon + 1), second);
}

}  // namespace

SimAnalogBoard::SimAnalogBoard() {
    version.set_version_major(1);
    version.set_version_minor(4);
    version.set_version_patch(12);
    serialNumber.set_sn_first_part(2024);
    serialNumber.set_sn_second_part(100017);
    config.set_mean_val_count(10);
    config.set_manual_temp(25.0f);
    calibration = defaultCalibration();
    *factoryCalibration.mutable_calib_data() = defaultCalibration();
    auto* kf = factoryCalibration.mutable_calib_data_kf();
    kf->set_biamp_offset_dac(0.5f);
    kf->set_biamp_gradient_dac(1.01f);
    kf->set_biamp_offset_adc(-0.25f);
    kf->set_biamp_gradient_adc(0.99f);
    kf->set_bivolt_offset_dac(0.1f);
    kf->set_bivolt_gradient_dac(1.02f);
    kf->set_bivolt_offset_adc(-0.2f);
    kf->set_bivolt_gradient_adc(0.98f);
    auto* info = factoryCalibration.mutable_last_calibration_info();
    info->set_calib_channel(pH_MODE);
    info->set_date(1700000000);
    info->set_user_id(7);
}

// Fault, count, delay and command go into next, which configure() puts in force later; the other
// keys change the board at once.
bool SimAnalogBoard::setValue(const std::string& key, const std::string& value, Fault& next, std::string& error) {
    double number = 0, second = 0;
    if (key == "fault") {
        if (value != "none" && value != "silence" && value != "late" && value != "crc") {
            error = "unknown fault " + value;
            return false;
        }
        next.type = value;
        return true;
    }
    if (key == "version") {
        unsigned major = 0, minor = 0, patch = 0;
        char end = 0;
        // The extra %c catches text after the patch number: "1.4.12" gives three conversions,
        // "1.4.12b" gives four and is refused.
        if (std::sscanf(value.c_str(), "%u.%u.%u%c", &major, &minor, &patch, &end) != 3) {
            error = "bad version " + value;
            return false;
        }
        version.set_version_major(major);
        version.set_version_minor(minor);
        version.set_version_patch(patch);
        return true;
    }
    if (key == "serial" || key == "modes") {
        // Both keys take two numbers joined by a colon, such as 2024:100017 for the two parts of
        // the serial number.
        if (!toPair(value, number, second) || number < 0 || second < 0) {
            error = "bad " + key + " " + value;
            return false;
        }
        if (key == "serial") {
            serialNumber.set_sn_first_part(static_cast<uint64_t>(number));
            serialNumber.set_sn_second_part(static_cast<uint64_t>(second));
        } else {
            config.set_mode_primary_meas(static_cast<TrmAnalogMeasMode>(number));
            config.set_mode_temp(static_cast<TrmAnalogMeasMode>(second));
        }
        return true;
    }
    // Comes before the key is looked at, so an unknown key with a text value is reported as a bad
    // value.
    if (!toNumber(value, number)) {
        error = "bad value of " + key + ": " + value;
        return false;
    }
    if (key == "mv") mv = static_cast<float>(number);
    else if (key == "temp") temperature = static_cast<float>(number);
    else if (key == "measError") measError = static_cast<int>(number);
    else if (key == "deviceType") deviceType = static_cast<uint32_t>(number);
    else if (key == "count") next.remaining = static_cast<int>(number);
    else if (key == "delay") next.delayMs = static_cast<int>(number);
    else if (key == "command") next.command = static_cast<int>(number);
    else {
        error = "unknown setting " + key;
        return false;
    }
    return true;
}

bool SimAnalogBoard::configure(const std::string& settings, std::string& error) {
    Fault next;
    // A fault hits one request unless count says otherwise.
    next.remaining = 1;
    bool faultGiven = false;
    const bool applied = forEachSetting(settings, error, [&](const std::string& key, const std::string& value) {
        faultGiven = faultGiven || key == "fault";
        return setValue(key, value, next, error);
    });
    if (!applied) return false;
    // Put in force only after the whole text was accepted, so a bad setting leaves the current
    // fault as it was. Count, delay or command without a fault key have no effect, and fault none
    // ends the current one.
    if (faultGiven) fault = next;
    return true;
}

TrmGetMeasurementVals SimAnalogBoard::measurement() const {
    TrmGetMeasurementVals values;
    values.set_mode_primary_meas(config.mode_primary_meas());
    values.set_mode_temp(config.mode_temp());
    // The slope grows with absolute temperature and equals the pH gradient at 25 degrees. There,
    // with the default gradient of 59.16 and no zero shift, 59.16 mV gives pH 6.0.
    const double slope = calibration.gradient_ph() * (temperature + 273.15) / 298.15;
    // A calibration with gradient 0 is possible, so pH 7.0 is reported instead of dividing by
    // zero.
    values.set_ph(static_cast<float>(slope != 0 ? 7.0 - (mv - calibration.zero_shift_ph()) / slope : 7.0));
    values.set_mv(mv);
    values.set_temp_c(temperature);
    values.set_error(static_cast<TrmError>(measError));
    return values;
}

intermodule::Bytes SimAnalogBoard::answer(const intermodule::Frame& request) {
    const uint16_t command = request.command;
    // Checked before the payload is used, so a damaged set command changes nothing.
    if (!request.crcValid) return messageReply(command, ERROR_CRC);
    const auto& payload = request.payload;
    switch (command) {
    case GET_DEVICE_TYPE:
        return messageReply(command, NO_ERROR, deviceType);
    case GET_SERIAL_NUMBER:
        return serialise(serialNumber);
    case GET_SW_VERSION:
        return serialise(version);
    case ANALOG_GET_MEAS_VAL:
        return serialise(measurement());
    case ANALOG_GET_CONFIG:
        return serialise(config);
    case ANALOG_GET_PH_SENSOR_CAL:
        return serialise(calibration);
    case ANALOG_GET_FACTORY_CAL:
        return serialise(factoryCalibration);
    case ANALOG_SET_CONFIG: {
        TrmAnalogMeasConfig received;
        // Parsed into a separate message, so a payload that cannot be read leaves the present
        // configuration in force. A good one replaces it as a whole and is not merged.
        if (!received.ParseFromArray(payload.data(), static_cast<int>(payload.size())))
            return messageReply(command, ERROR_PAYLOAD);
        config = received;
        return messageReply(command, NO_ERROR);
    }
    case ANALOG_SET_PH_SENSOR_CAL: {
        TrmAnalogCalibData received;
        if (!received.ParseFromArray(payload.data(), static_cast<int>(payload.size())))
            return messageReply(command, ERROR_PAYLOAD);
        // As with the configuration, the new data takes over completely and is used from the next
        // measurement on.
        calibration = received;
        return messageReply(command, NO_ERROR);
    }
    default:
        return messageReply(command, ERROR_NOT_IMPLEMENTED);
    }
}

std::optional<SimAnalogBoard::Reply> SimAnalogBoard::handle(const intermodule::Frame& request) {
    // Recorded first, so history() also lists requests with a bad checksum and those left
    // unanswered.
    received.push_back(request.command);
    Reply reply;
    reply.bytes = intermodule::BuildFrame(request.command, answer(request));
    // A positive count runs down to 0, where the fault is over; a negative one is never lowered
    // and lasts until the next fault is configured. Command 0 matches every request.
    const bool faulted =
        fault.type != "none" && fault.remaining != 0 && (fault.command == 0 || fault.command == request.command);
    if (!faulted) return reply;
    if (fault.remaining > 0) --fault.remaining;
    if (fault.type == "silence") return std::nullopt;
    if (fault.type == "late") reply.delaySeconds = fault.delayMs / 1000.0;
    // Inverting all bits makes the last byte differ whatever its value was.
    if (fault.type == "crc") reply.bytes.back() ^= 0xFF;
    return reply;
}

std::string SimAnalogBoard::history() const {
    std::string text;
    for (std::size_t i = 0; i < received.size(); ++i) text += (i ? "," : "") + std::to_string(received[i]);
    return text;
}

}  // namespace korvane::sim
