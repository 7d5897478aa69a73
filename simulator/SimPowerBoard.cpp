/*
 * Keeps a board's identity, timers and current readings as protobuf messages and plain values, and
 * answers request frames from them. Text settings come in through setValue and write the same
 * members that handle serializes for read commands and overwrites for set commands, so the last
 * writer wins. handle does no input or output itself: it returns the payload bytes and a flag that
 * asks the caller to hand the line to the bootloader. Nothing here locks, so callers on different
 * threads must take turns.
 */
#include "SimPowerBoard.h"

#include "MessageBytes.h"

#include <cstdio>
#include <sstream>

namespace korvane::sim {

namespace {

// The generic reply, for commands whose answer is not a message of its own. A payload that does
// not decode is reported as REPLY_EXECUTED with ERROR_PAYLOAD, so the reply code alone does not
// tell success.
intermodule::Bytes reply(uint16_t command, TrmReplyCode code, TrmError error = NO_ERROR, uint64_t payload = 0) {
    TrmMessageReply message;
    message.set_command(static_cast<TrmCommand>(command));
    message.set_reply_code(code);
    message.set_error(error);
    message.set_payload(payload);
    return intermodule::ToBytes(message);
}

// "2025:300042" gives {2025, 300042}. On false, values may hold the items read so far, so use it
// only after true; true guarantees at least one value.
bool numbers(const std::string& text, std::vector<uint64_t>& values) {
    std::istringstream in(text);
    std::string item;
    values.clear();
    while (std::getline(in, item, ':')) {
        try {
            std::size_t used = 0;
            values.push_back(std::stoull(item, &used));
            // stoull stops at the first character it cannot use; without this check "42x" would
            // pass as 42.
            if (used != item.size()) return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return !values.empty();
}

}  // namespace

SimPowerBoard::SimPowerBoard() {
    setVersion("1.2.0");
    serialNumber.set_sn_first_part(2025);
    serialNumber.set_sn_second_part(300042);
    manufacturing.set_pcb_sn(770001);
    timers.set_short_press_ms(100);
    timers.set_long_press_ms(2000);
    timers.set_start_press_ms(3000);
    timers.set_reset_request_ms(5000);
    timers.set_reset_delay_ms(10000);
}

bool SimPowerBoard::setVersion(const std::string& text) {
    unsigned major = 0, minor = 0, patch = 0;
    char end = 0;
    const char* digits = text.c_str() + (text.rfind('v', 0) == 0 ? 1 : 0);
    // The trailing %c catches leftover text: "1.2.3" converts three items, "1.2.3x" four and "1.2"
    // two, so only a complete version passes and a bad one leaves the old version in place.
    if (std::sscanf(digits, "%u.%u.%u%c", &major, &minor, &patch, &end) != 3) return false;
    version.set_version_major(major);
    version.set_version_minor(minor);
    version.set_version_patch(patch);
    // Sixteen bits per part: 1.2.0 becomes 0x100020000.
    version.set_sw_version_hex((static_cast<uint64_t>(major & 0xFFFF) << 32) | ((minor & 0xFFFF) << 16) | (patch & 0xFFFF));
    return true;
}

// Empty means the key is not one of the board's, false means a bad value with error filled in.
// Values are checked before they are stored, so a rejected setting changes nothing.
std::optional<bool> SimPowerBoard::setValue(const std::string& key, const std::string& value, std::string& error) {
    std::vector<uint64_t> values;
    const auto bad = [&] {
        error = "bad " + key + " " + value;
        return false;
    };
    if (key == "version") return setVersion(value) ? true : bad();
    if (key == "serial") {
        if (!numbers(value, values) || values.size() != 2) return bad();
        serialNumber.set_sn_first_part(values[0]);
        serialNumber.set_sn_second_part(values[1]);
        return true;
    }
    if (key == "current") {
        if (!numbers(value, values)) return bad();
        currents = values;
        // The old index may lie beyond the end of a shorter list.
        nextCurrent = 0;
        return true;
    }
    if (key == "timers") {
        if (!numbers(value, values) || values.size() != 5) return bad();
        timers.set_short_press_ms(static_cast<uint32_t>(values[0]));
        timers.set_long_press_ms(static_cast<uint32_t>(values[1]));
        timers.set_start_press_ms(static_cast<uint32_t>(values[2]));
        timers.set_reset_request_ms(static_cast<uint32_t>(values[3]));
        timers.set_reset_delay_ms(static_cast<uint32_t>(values[4]));
        return true;
    }
    if (key == "timersFixed") {
        if (value != "0" && value != "1") return bad();
        timersFixed = value == "1";
        return true;
    }
    return std::nullopt;
}

intermodule::Bytes SimPowerBoard::busy(uint16_t command) { return reply(command, REPLY_BUSY, ERROR_BUSY); }

SimPowerBoard::Answer SimPowerBoard::handle(const intermodule::Frame& request) {
    const uint16_t command = request.command;
    const auto& payload = request.payload;
    switch (command) {
    case GET_DEVICE_TYPE:
        return {reply(command, REPLY_EXECUTED, NO_ERROR, DEVICETYPE_BULP)};
    case GET_SW_VERSION:
        return {intermodule::ToBytes(version)};
    case GET_SERIAL_NUMBER:
        return {intermodule::ToBytes(serialNumber)};
    case GET_MANUFACTURING_INFO:
        return {intermodule::ToBytes(manufacturing)};
    case SET_SERIAL_NUMBER:
        if (!intermodule::FromBytes(payload, serialNumber)) return {reply(command, REPLY_EXECUTED, ERROR_PAYLOAD)};
        return {reply(command, REPLY_EXECUTED)};
    case SET_MANUFACTURING_INFO:
        if (!intermodule::FromBytes(payload, manufacturing)) return {reply(command, REPLY_EXECUTED, ERROR_PAYLOAD)};
        return {reply(command, REPLY_EXECUTED)};
    case BULP_READ_CURRENT: {
        // currents is never empty, which the index and the modulo rely on. Readings of 10:20 are
        // answered as 10, 20, 10 and so on.
        const uint64_t current = currents[nextCurrent];
        nextCurrent = (nextCurrent + 1) % currents.size();
        return {reply(command, REPLY_EXECUTED, NO_ERROR, current)};
    }
    case BULP_ALWAYS_POWERED: {
        TrmBULPSetAlwaysOn received;
        if (!intermodule::FromBytes(payload, received)) return {reply(command, REPLY_EXECUTED, ERROR_PAYLOAD)};
        alwaysOn = received.active();
        return {reply(command, REPLY_EXECUTED)};
    }
    case BULP_SET_TIMER_VALUES: {
        TrmBULPSetTimerValues received;
        if (!intermodule::FromBytes(payload, received)) return {reply(command, REPLY_EXECUTED, ERROR_PAYLOAD)};
        if (!timersFixed) timers = received;
        return {reply(command, REPLY_EXECUTED)};
    }
    case BULP_READ_TIMER_VALUES:
        return {intermodule::ToBytes(timers)};
    case SET_BOOTLOADER_STATE: {
        TrmSetBootloaderState received;
        if (!intermodule::FromBytes(payload, received)) return {reply(command, REPLY_EXECUTED, ERROR_PAYLOAD)};
        // The flag follows the request: with load_new_programm false the command is acknowledged
        // and the application stays in charge.
        return {reply(command, REPLY_EXECUTED), received.load_new_programm()};
    }
    default:
        // Commands without a case are acknowledged as executed, without any effect.
        return {reply(command, REPLY_EXECUTED)};
    }
}

}  // namespace korvane::sim
