/*
 * Builds the payload of a request from six numbers and turns an answer into JSON. For a request,
 * buildRequest looks up the command in requestTable, checks the numbers that must be zero, lets
 * the row fill a protobuf message and serialises it; a command without a row gets an empty
 * payload. For an answer, decodeReply picks the message type by the answer code, parses the
 * payload, packs it into the status record and returns that as JSON. The two tables are
 * independent: a command with a payload needs a row in requestTable, and one with its own answer
 * type needs a case in answerMessage.
 */
#include "CommandTable.h"

#include "MessageBytes.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_inter_lab_comm.pb.h"

#include <google/protobuf/util/json_util.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

namespace korvane::wirecli {

namespace {

using Values = std::array<double, 6>;
using google::protobuf::Message;

// The step through int64_t gives negative numbers a defined result, since a negative double cast
// straight to an unsigned type has none: -1 becomes 18446744073709551615. Fractions are cut, so
// 2.9 becomes 2. The value has to fit int64_t, and above 2^53 a double no longer holds every whole
// number.
uint64_t toU64(double v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }
uint32_t toU32(double v) { return static_cast<uint32_t>(static_cast<int64_t>(v)); }
int32_t toI32(double v) { return static_cast<int32_t>(static_cast<int64_t>(v)); }

// Debug lines of one request: the label line, then one line per field.
class DebugLines {
public:
    DebugLines(bool on, const char* label) : on(on) {
        if (on) std::cout << label;
    }
    // Returns the object itself so that calls can be chained on a temporary, which lives until the
    // end of the whole statement and flushes the output then.
    template <typename Value>
    DebugLines& field(const char* name, const Value& value) {
        if (on) std::cout << name << value << "\n";
        return *this;
    }
    ~DebugLines() {
        if (on) std::cout << std::flush;
    }

private:
    bool on;
};

// What one command needs: the numbers that must stay unused and the function that fills its
// message. buildRequest applies the first before it calls the second, so build can count on those
// values being 0.
struct Row {
    std::vector<int> mustBeZero;  // payload numbers 1 to 6
    // Fills the message; false rejects the values (after the row's own message).
    std::function<std::unique_ptr<Message>(const Values&, bool debug)> build;
};

template <typename M>
std::unique_ptr<M> make() {
    return std::make_unique<M>();
}

std::unique_ptr<Message> dosingVolume(const Values& v, bool debug) {
    auto m = make<TrmDosingVolume>();
    // Payloads are doubles while the message gets a float; the debug line prints the value read
    // back from the message, so it shows what will be sent.
    m->set_microliter(static_cast<float>(v[0]));
    DebugLines(debug, "[DEBUG] TrmDosingVolume:\n").field(" microliter: ", m->microliter());
    return m;
}

std::unique_ptr<Message> messageReplyPayload(const Values& v, bool debug) {
    auto m = make<TrmMessageReply>();
    m->set_payload(toU64(v[0]));
    DebugLines(debug, "[DEBUG] TrmMessageReply:\n").field(" payload: ", m->payload());
    return m;
}

// voltage picks which of the two fields is set; the other stays unset.
std::unique_ptr<Message> kfDac(const Values& v, bool debug, bool voltage) {
    auto m = make<TrmSetKFdac>();
    // A named object, because the field to print is chosen later; it flushes when the function
    // returns. It holds no reference to the message, so it does not matter that the message has
    // moved to the caller by then.
    DebugLines lines(debug, "[DEBUG] TrmSetKFdac:\n");
    if (voltage) {
        m->set_out_mv(static_cast<float>(v[0]));
        lines.field(" out_mv: ", m->out_mv());
    } else {
        m->set_out_microa(static_cast<float>(v[0]));
        lines.field(" out_microa: ", m->out_microa());
    }
    return m;
}

const std::map<int, Row>& requestTable() {
    // Built on the first call and kept for the life of the process, so references and iterators
    // into it stay valid. A command that takes a payload but has no row here would be sent with an
    // empty one.
    static const std::map<int, Row> rows = {
        {SET_SERIAL_NUMBER, {{3, 4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmSerialNumber>();
             m->set_sn_first_part(toU64(v[0]));
             m->set_sn_second_part(toU64(v[1]));
             if (debug) std::cout << "[DEBUG] TrmSerialNumber:\n Sn: " << m->sn_first_part() << m->sn_second_part() << std::endl;
             return m;
         }}},
        {SET_MANUFACTURING_INFO, {{4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmManufacturingInfo>();
             m->set_additional_info(toU64(v[0]));
             m->set_manufacturing_date(toU64(v[1]));
             m->set_pcb_sn(toU64(v[2]));
             DebugLines(debug, "[DEBUG] TrmManufacturingInfo:\n")
                 .field(" additional_info: ", m->additional_info())
                 .field(" manufacturing_date: ", m->manufacturing_date())
                 .field(" pcb_sn: ", m->pcb_sn());
             return m;
         }}},
        {SET_BOOTLOADER_STATE, {{2, 3, 4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmSetBootloaderState>();
             // Any value other than 0 counts as true, also 0.5 or -1.
             m->set_load_new_programm(v[0] != 0);
             DebugLines(debug, "[DEBUG] TrmSetBootloaderState:\n").field(" load_new_programm: ", m->load_new_programm());
             return m;
         }}},
        {DOSING_UPDATE_TOP_UNIT_STATE, {{3, 4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmDosingTopUnitInfo>();
             // The volume is a whole number here: 12.7 becomes 12, unlike in dosingVolume, which
             // keeps the fraction.
             m->set_volume_microl(toU32(v[0]));
             m->set_connected(v[1] != 0);
             DebugLines(debug, "[DEBUG] TrmDosingTopUnitInfo:\n")
                 .field(" volume_microl: ", m->volume_microl())
                 .field(" connected: ", m->connected());
             return m;
         }}},
        {DOSING_SET_DOSING_SPEED, {{2, 3, 4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmDosingSetDoseSpeed>();
             m->set_speed_ml_per_min(static_cast<float>(v[0]));
             DebugLines(debug, "[DEBUG] TrmDosingSetDoseSpeed:\n").field(" speed_ml_per_min: ", m->speed_ml_per_min());
             return m;
         }}},
        {DOSING_SET_FILL_TIME, {{2, 3, 4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmDosingSetFillTime>();
             m->set_time_s_per_lift(static_cast<float>(v[0]));
             DebugLines(debug, "[DEBUG] TrmDosingSetFillSpeed:\n").field(" time_s_per_lift: ", m->time_s_per_lift());
             return m;
         }}},
        {DOSING_START_DOSE, {{2, 3, 4}, dosingVolume}},
        {DOSING_START_FILL, {{2, 3, 4}, dosingVolume}},
        {RFID_SET_TITRATOR_HAT_DATA, {{}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmTitratorHeadData>();
             m->set_concentration(v[0]);
             m->set_titer_date_unix(toU64(v[1]));
             m->set_open_date_unix(toU64(v[2]));
             m->set_check_date_unix(toU64(v[3]));
             m->set_last_change_unix(toU64(v[4]));
             m->set_life_date_unix(toU64(v[5]));
             DebugLines(debug, "[DEBUG] TrmTitratorHeadData:\n")
                 .field(" concentration: ", m->concentration())
                 .field(" titer_date_unix: ", m->titer_date_unix())
                 .field(" open_date_unix: ", m->open_date_unix())
                 .field(" check_date_unix: ", m->check_date_unix())
                 .field(" last_change_unix: ", m->last_change_unix())
                 .field(" life_date_unix: ", m->life_date_unix());
             // Shown with every debug run, not just after an error; the code is printed in hex
             // because -c reads it that way.
             if (debug)
                 std::cout << "Usage: korvane-wirecli -p ... -c " << std::hex << RFID_SET_TITRATOR_HAT_DATA << std::dec
                           << " -1 <concentration> -2 <titer_date_unix> -3 <open_date_unix> -4 <check_date_unix>"
                              " -5 <last_change_unix> -6 <life_date_unix> "
                           << std::endl;
             return m;
         }}},
        {BULP_ALWAYS_POWERED, {{2, 3, 4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             // Stricter than SET_BOOTLOADER_STATE: only 0 and 1 pass, so 2 or 0.5 is refused
             // rather than taken as true. The null pointer makes buildRequest return the rejection
             // marker.
             if (v[0] != 0 && v[0] != 1) {
                 std::cerr << "wrong payload" << std::endl;
                 return nullptr;
             }
             auto m = make<TrmBULPSetAlwaysOn>();
             m->set_active(v[0] != 0);
             DebugLines(debug, "[DEBUG] TrmBULPSetAlwaysOn:\n").field(" active: ", m->active());
             return m;
         }}},
        {BULP_SET_TIMER_VALUES, {{6}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmBULPSetTimerValues>();
             m->set_short_press_ms(toU32(v[0]));
             m->set_long_press_ms(toU32(v[1]));
             m->set_start_press_ms(toU32(v[2]));
             m->set_reset_request_ms(toU32(v[3]));
             m->set_reset_delay_ms(toU32(v[4]));
             DebugLines(debug, "[DEBUG] TrmBULPSetTimerValues:\n")
                 .field(" short_press_ms: ", m->short_press_ms())
                 .field(" long_press_ms: ", m->long_press_ms())
                 .field(" start_press_ms: ", m->start_press_ms())
                 .field(" reset_request_ms: ", m->reset_request_ms())
                 .field(" reset_delay_ms: ", m->reset_delay_ms());
             return m;
         }}},
        {BULP_SET_DATA_ROLE, {{2, 3, 4, 5, 6}, messageReplyPayload}},
        {BULP_SET_TRANSPARENT_MODE, {{2, 3, 4, 5, 6}, messageReplyPayload}},
        {STIRRER_SET_SPEED_PWM_HZ, {{2, 3, 4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmStirrerSpeed>();
             m->set_speed(static_cast<float>(v[0]));
             DebugLines(debug, "[DEBUG] TrmStirrerSpeed (PWM Hz):\n").field(" speed: ", m->speed());
             return m;
         }}},
        {STIRRER_SET_SPEED_RPM, {{2, 3, 4}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             // Same message and field as for the PWM command; the unit is not in the message, so
             // only the command code tells Hz from RPM.
             auto m = make<TrmStirrerSpeed>();
             m->set_speed(static_cast<float>(v[0]));
             DebugLines(debug, "[DEBUG] TrmStirrerSpeed (RPM):\n").field(" speed: ", m->speed());
             return m;
         }}},
        {ANALOG_SET_CONFIG, {{6}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmAnalogMeasConfig>();
             m->set_mode_primary_meas(static_cast<TrmAnalogMeasMode>(toI32(v[0])));
             m->set_mode_temp(static_cast<TrmAnalogMeasMode>(toI32(v[1])));
             m->set_attenuation(static_cast<TrmAttenuation>(toI32(v[2])));
             m->set_mean_val_count(toU32(v[3]));
             m->set_manual_temp(static_cast<float>(v[4]));
             DebugLines(debug, "[DEBUG] TrmAnalogMeasConfig:\n")
                 .field(" mode_primary_meas: ", m->mode_primary_meas())
                 .field(" mode_temp: ", m->mode_temp())
                 .field(" attenuation: ", m->attenuation())
                 .field(" mean_val_count: ", m->mean_val_count())
                 .field(" manual_temp: ", m->manual_temp());
             return m;
         }}},
        {ANALOG_GET_RAW_MEAS_VAL, {{2, 3, 4, 5, 6}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmAnalogRawValue>();
             m->set_mode_meas(static_cast<TrmAnalogMeasMode>(toI32(v[0])));
             DebugLines(debug, "[DEBUG] TrmAnalogRawValue:\n").field(" mode_meas: ", m->mode_meas());
             return m;
         }}},
        {ANALOG_SET_FACTORY_CAL, {{}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmAnalogFactoryCal>();
             m->set_mode_meas(static_cast<TrmAnalogMeasMode>(toI32(v[0])));
             m->set_u_mv(static_cast<float>(v[1]));
             m->set_r_ohm(static_cast<float>(v[2]));
             m->set_r_channel_open(v[3] != 0);
             m->set_kf_microa(static_cast<float>(v[4]));
             m->set_kf_mv(static_cast<float>(v[5]));
             // r_channel_open is turned into text; a bool streamed directly shows as 1 or 0, as
             // load_new_programm does.
             DebugLines(debug, "[DEBUG] TrmAnalogFactoryCal:\n")
                 .field(" mode_meas: ", m->mode_meas())
                 .field(" u_mv: ", m->u_mv())
                 .field(" r_ohm: ", m->r_ohm())
                 .field(" r_channel_open: ", m->r_channel_open() ? "true" : "false")
                 .field(" kf_microA: ", m->kf_microa())
                 .field(" kf_mv: ", m->kf_mv());
             return m;
         }}},
        {ANALOG_SET_DAC_VAL, {{3, 4, 5, 6}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             // Checked before the message is made. The test sees the whole number, so 1.7 is
             // judged as 1, while the error prints the value with its fraction.
             if (!TrmAnalogMeasMode_IsValid(toI32(v[0]))) {
                 std::cerr << "Error: TrmAnalogMeasMode ( -1 " << v[0] << " ) not valid!" << std::endl;
                 return nullptr;
             }
             auto m = make<TrmAnalogDACrawValue>();
             m->set_mode_primary_meas(static_cast<TrmAnalogMeasMode>(toI32(v[0])));
             m->set_dac_count(toU32(v[1]));
             DebugLines(debug, "[DEBUG] TrmAnalogDACrawValue:\n")
                 .field(" mode_primary_meas: ", m->mode_primary_meas())
                 .field(" adc_count: ", m->dac_count());
             return m;
         }}},
        {ANALOG_SAVE_FACTORY_CAL, {{4, 5, 6}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             auto m = make<TrmAnalogSaveFactoryCal>();
             m->set_calib_channel(static_cast<TrmAnalogMeasMode>(toI32(v[0])));
             m->set_date(static_cast<uint64_t>(static_cast<int64_t>(toI32(v[1]))));
             m->set_user_id(toU32(v[2]));
             DebugLines(debug, "[DEBUG] TrmAnalogSaveFactoryCal:\n")
                 .field(" calib_channel: ", m->calib_channel())
                 .field(" date: ", m->date())
                 .field(" user_id: ", m->user_id());
             return m;
         }}},
        {ANALOG_SET_PH_SENSOR_CAL, {{}, [](const Values& v, bool debug) -> std::unique_ptr<Message> {
             // The row's list is empty because the check is done here, where the refusal comes
             // with a usage line. The gradient must not be 0, the zero shift may be, and numbers 3
             // to 6 must be unused: -1 59.2 alone passes, -2 3 alone does not.
             if (v[0] == 0 || v[2] != 0 || v[3] != 0 || v[4] != 0 || v[5] != 0) {
                 std::cerr << "Error, wrong input params." << std::endl;
                 std::cout << "Help: korvane-wirecli -p ... -c " << std::hex << ANALOG_SET_PH_SENSOR_CAL << std::dec
                           << " -1 [<gradient_ph>] -2 [<zero_shift_ph>]" << std::endl;
                 return nullptr;
             }
             auto m = make<TrmAnalogCalibData>();
             m->set_gradient_ph(static_cast<float>(v[0]));
             m->set_zero_shift_ph(static_cast<float>(v[1]));
             DebugLines(debug, "[DEBUG] TrmAnalogPHCal:\n")
                 .field(" gradient: ", m->gradient_ph())
                 .field(" zero_shift: ", m->zero_shift_ph());
             return m;
         }}},
        {ANALOG_SET_BIAMP_VOLTAGE, {{2, 3, 4, 5, 6}, [](const Values& v, bool debug) { return kfDac(v, debug, true); }}},
        {ANALOG_SET_BIVOLT_CURRENT, {{2, 3, 4, 5, 6}, [](const Values& v, bool debug) { return kfDac(v, debug, false); }}},
    };
    return rows;
}

// The message type of an answer by its code; TrmMessageReply for every code not listed.
std::unique_ptr<Message> answerMessage(uint16_t code) {
    switch (code) {
    case GET_SERIAL_NUMBER: return make<TrmSerialNumber>();
    case GET_MANUFACTURING_INFO: return make<TrmManufacturingInfo>();
    case GET_SW_VERSION: return make<TrmSoftwareVersion>();
    case GET_USER_FW_SHA256: return make<TrmGetUserFWsha256>();
    case DOSING_GET_TOP_UNIT_STATE: return make<TrmDosingTopUnitInfo>();
    case DOSING_GET_DOSING_SPEED: return make<TrmDosingSetDoseSpeed>();
    case DOSING_GET_FILL_TIME: return make<TrmDosingSetFillTime>();
    case DOSING_GET_MINIMAL_STEP: case DOSING_GET_CURRENT_VOLUME: return make<TrmDosingVolume>();
    case RFID_GET_TITRATOR_HAT_DATA: return make<TrmTitratorHeadData>();
    case BULP_READ_TIMER_VALUES: return make<TrmBULPSetTimerValues>();
    case STIRRER_GET_SPEED_RPM: return make<TrmStirrerSpeed>();
    case ANALOG_GET_MEAS_VAL: return make<TrmGetMeasurementVals>();
    case ANALOG_GET_CONFIG: return make<TrmAnalogMeasConfig>();
    case ANALOG_GET_RAW_MEAS_VAL: return make<TrmAnalogRawValue>();
    case ANALOG_GET_FACTORY_CAL: return make<TrmAnalogGetFactoryCal>();
    // Covers the commands that answer with a plain acknowledgement, and NO_COMMAND. A get command
    // with its own answer type but no case above would have its payload parsed as the wrong type.
    default: return make<TrmMessageReply>();
    }
}

std::string parseErrorText(uint16_t code, bool generic) {
    // Tested first because NO_COMMAND is generic as well and would otherwise get the text with the
    // number.
    if (code == NO_COMMAND) return "error decodeing trm Message! (NO_COMMAND)";
    if (generic) return "error decodeing trm Message! (cmd: " + std::to_string(code) + ")";
    return "error decodeing trm Message!";
}

}  // namespace

// The result has three forms: empty when the command has no row, the rejection marker when the
// values are refused, and otherwise the serialised message. The caller must tell the marker from a
// payload, since no other sign of the refusal is returned.
Bytes buildRequest(const CliOptions& options) {
    const auto& rows = requestTable();
    const auto row = rows.find(options.command);
    if (row == rows.end()) {
        if (options.debug) std::cout << "[DEBUG] No payload necessary" << std::endl;
        return {};
    }
    // Numbers count from 1 and indexes from 0: the list {3, 4} looks at payload[2] and payload[3].
    // One non-zero value there refuses the whole request, and the builder is not run.
    for (const int number : row->second.mustBeZero) {
        if (options.payload[static_cast<std::size_t>(number - 1)] != 0) {
            std::cerr << "error, wrong input params" << std::endl;
            return rejectionMarker();
        }
    }
    const auto message = row->second.build(options.payload, options.debug);
    if (!message) return rejectionMarker();
    std::string bytes;
    if (!message->SerializeToString(&bytes) &&
        (options.command == SET_SERIAL_NUMBER || options.command == SET_MANUFACTURING_INFO)) {
        std::cerr << "Serializing of message failed!" << std::endl;
        return rejectionMarker();
    }
    return Bytes(bytes.begin(), bytes.end());
}

std::string toJson(const proto::korvane::ds::common::CmdExeStatus& record) {
    google::protobuf::util::JsonPrintOptions print;
    print.add_whitespace = true;
    // Zeros, false and empty strings are printed too; without this a field with its default value
    // would be missing from the JSON.
    print.always_print_primitive_fields = true;
    // Keeps the names of the proto definition, such as cmd_result instead of cmdResult.
    print.preserve_proto_field_names = true;
    std::string json;
    google::protobuf::util::MessageToJsonString(record, &json, print);
    return json;
}

// Adds the answer to a record the caller has prepared. The only result written here is FAILED, so
// a success value has to be in the record beforehand; fields not touched here come out in the JSON
// as they came in.
std::string decodeReply(uint16_t answerCode, const Bytes& payload, proto::korvane::ds::common::CmdExeStatus& record,
                        bool debug) {
    auto message = answerMessage(answerCode);
    // protobuf keeps one descriptor per generated type, so comparing pointers identifies the type.
    // It is true exactly for the default branch of answerMessage, because no listed code yields
    // TrmMessageReply.
    const bool generic = message->GetDescriptor() == TrmMessageReply::descriptor();
    if (!intermodule::FromBytes(payload, *message)) {
        // The run goes on after a parse error: whatever the message holds is still packed below,
        // so the caller gets JSON either way, marked FAILED.
        std::cerr << parseErrorText(answerCode, generic) << std::endl;
        record.set_cmd_result("FAILED");
    }
    if (answerCode == RFID_GET_TITRATOR_HAT_DATA && debug)
        std::cout << "[DEBUG] TrmTitratorHeadData received:\n titer_name: "
                  << static_cast<TrmTitratorHeadData&>(*message).titer_name() << std::endl;
    if (generic) {
        // A board that did not carry the command out has not done it, busy or not.
        const auto& reply = static_cast<const TrmMessageReply&>(*message);
        // An answer with the code NO_COMMAND fails whatever it contains; otherwise reply code and
        // error must both be good, so REPLY_EXECUTED with an error set still gives FAILED.
        if (answerCode == NO_COMMAND || reply.reply_code() != REPLY_EXECUTED || reply.error() != NO_ERROR)
            record.set_cmd_result("FAILED");
    }
    // Any stores the type name along with the bytes, so the JSON shows the fields together with an
    // @type entry.
    record.mutable_result_any()->PackFrom(*message);
    return toJson(record);
}

}  // namespace korvane::wirecli
