/*
 * Answers the request lines of one simulated sensor adapter, with scripted faults mixed in.
 * handle() first starts the faults that are due, gives nothing while the adapter is off, lost or
 * silent, and otherwise passes the line to reply(). That deals with adapter commands itself and
 * sends slot commands through sensorReply() to wiredReply() or centralReply(); a wireless sensor
 * connected to a central ends up in wiredReply() too. Slot state, fault lists and sensor memories
 * last between requests, and time is the caller's now in seconds, so a reply depends on what was
 * asked before and when.
 */
#include "SimAdapter.h"

#include "AdapterReplies.h"
#include "AdapterRequests.h"

#include <cstdio>
#include <iostream>
#include <limits>
#include <cstring>
#include <sstream>

namespace korvane::sim {

// An unknown kind falls through to the central entry, and sensorReply() then treats it as a
// central. In each entry the class equals the top four bits of the device code, such as 0x6123 and
// 6; WirelessSensorSpec() relies on that to get from a code to a kind.
KindInfo InfoOfKind(const std::string& kind) {
    if (kind == "ph") return {0x1105, 1, "PH-SIM"};
    if (kind == "orp") return {0x6123, 6, "ORP-SIM"};
    if (kind == "cond") return {0x3001, 3, "COND-SIM"};
    if (kind == "oxygen") return {0x7001, 7, "OXY-SIM"};
    if (kind == "turbidity") return {0x9001, 9, "TURB-SIM"};
    if (kind == "bod") return {0x7781, 7, "BOD-SIM"};
    if (kind == "ralvik") return {0x2781, 2, "RALVIK-SIM"};
    if (kind == "oxygen2") return {0x2001, 2, "OXY2-SIM"};
    return {0xF001, 15, "CENTRAL-SIM"};
}

namespace {

const char* const kAckCommands[] = {"A.9100", "A.9101", "A.9120", "A.9121", "A.9132", "A.9133", "A.9134", "A.9135",
                                    "A.9141", "A.9142", "A.9143", "A.9144", "A.9147", "A.9250", "A.1003", "A.4204",
                                    "A.4205", "A.4104", "A.1113", "A.9016"};

bool isAckCommand(const std::string& code) {
    for (const char* ack : kAckCommands)
        if (code == ack) return true;
    return false;
}

std::string block(std::size_t size, std::size_t marker, uint8_t fill) {
    std::vector<uint8_t> bytes(size, fill);
    // A marker at or past size leaves the block without a marker byte; the A.9030 and A.9031
    // replies use that to get 25 plain fill bytes.
    if (marker < size) bytes[marker] = 0xA5;
    return EncodeBlock(bytes.data(), size);
}

std::string corruptCrc(std::string encoded) {
    // Only the last character changes, '0' to '1' and anything else to '0', so the text always
    // differs while its length stays the same.
    if (!encoded.empty()) encoded.back() = encoded.back() == '0' ? '1' : '0';
    return encoded;
}

std::string formatNumber(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

SimAdapter::SimAdapter(char letter, const Scenario& scenario) : name(letter) {
    const auto fw = scenario.firmware.find(letter);
    firmware = fw == scenario.firmware.end() ? "0.63.5" : fw->second;
    for (int i = 0; i < 2; ++i) {
        // The key is letter and digit, so adapter 'A' looks for "A1" and "A2". A slot the scenario
        // does not name stays empty and answers "?".
        const auto it = scenario.slots.find(std::string(1, letter) + char('1' + i));
        if (it != scenario.slots.end()) slots[i].sensor = it->second;
    }
    // These are copies, so a fault erased when it starts is still in the scenario.
    for (const auto& fault : scenario.faults)
        if (fault.adapter == letter) pending.push_back(fault);
}

// Starts each pending fault whose time has come. Some act at once on a slot or on lostCycles,
// others become counted entries in active, and the two time-span types stay in pending, where
// silentAt() and partialIdentityAt() look for them. A fault takes effect at the first call after
// its time, not at that time itself.
void SimAdapter::startFaults(double now) {
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->at > now) {
            ++it;
            continue;
        }
        if (it->type == "lostAfterCycle") lostCycles += it->count;
        else if (it->type == "remove") {
            if (it->slot >= 1 && it->slot <= 2) slots[it->slot - 1].sensor.reset();
        } else if (it->type == "newSerial") {
            // Another sensor of the same kind takes the place: its serial number differs.
            if (it->slot >= 1 && it->slot <= 2 && slots[it->slot - 1].sensor) slots[it->slot - 1].sensor->serial += "X";
        } else if (it->type != "silence" && it->type != "partialIdentity") active.push_back({*it, it->count});
        if (it->type == "silence" || it->type == "partialIdentity") {
            ++it;  // time-span faults stay in the list and are checked by time
            continue;
        }
        // erase() already gives the next element, so the iterator must not be advanced here as
        // well.
        it = pending.erase(it);
    }
}

bool SimAdapter::silentAt(double now) const {
    // The span includes its start but not its end: a fault at 10 with duration 5 silences the
    // adapter from 10 until just before 15.
    for (const auto& fault : pending)
        if (fault.type == "silence" && now >= fault.at && now < fault.at + fault.duration) return true;
    return false;
}

bool SimAdapter::partialIdentityAt(double now, int slotNumber) const {
    // A fault with slot 0 applies to both slots.
    for (const auto& fault : pending)
        if (fault.type == "partialIdentity" && (fault.slot == 0 || fault.slot == slotNumber) && now >= fault.at &&
            now < fault.at + fault.duration)
            return true;
    return false;
}

bool SimAdapter::takeCountedFault(const char* type, int slotNumber) {
    // The presence of a value decides, not the duration, because a fault with duration 0 counts as
    // taken too.
    return takeCountedFaultDuration(type, slotNumber).has_value();
}

// Uses up one occurrence of the first matching fault, where slot 0 in the fault fits any slot.
// Asking already spends it, so a caller that ties a fault to one command has to test the command
// first, or other requests would run the count down.
std::optional<double> SimAdapter::takeCountedFaultDuration(const char* type, int slotNumber) {
    for (auto it = active.begin(); it != active.end(); ++it) {
        if (it->fault.type != type || (it->fault.slot != 0 && it->fault.slot != slotNumber)) continue;
        // Read before the erase below destroys the entry.
        const double duration = it->fault.duration;
        // The count is lowered before it is tested, so a fault with count 0 still fires once.
        if (--it->remaining <= 0) active.erase(it);
        return duration;
    }
    return std::nullopt;
}

// Works like takeCountedFaultDuration(), except that the sub-slot has to match exactly; 0 is no
// wildcard for it.
bool SimAdapter::takeSubSlotFault(const char* type, int slotNumber, int subSlot) {
    for (auto it = active.begin(); it != active.end(); ++it) {
        if (it->fault.type != type || (it->fault.slot != 0 && it->fault.slot != slotNumber) ||
            it->fault.subSlot != subSlot)
            continue;
        if (--it->remaining <= 0) active.erase(it);
        return true;
    }
    return false;
}

// Status bits of a central: key press, long key press and read-only of each sensor sub-slot
// that has a sensor connected.
uint16_t SimAdapter::centralStatusWord(Slot& slot, int slotNumber) {
    uint16_t word = 0;
    for (int sub = 1; sub <= 3; ++sub) {
        // Key presses and read-only reports come once the sensor is measuring.
        if (!slot.wireless[sub - 1] || slot.measured[sub - 1] < 3) continue;
        const int shift = sub - 1;
        // The key bits move down two places per sub-slot and the read-only bit moves up one. For
        // sub-slots 1 to 3 a key press gives 0x0040, 0x0010 and 0x0004, a long one 0x0080, 0x0020
        // and 0x0008, and read-only 0x0200, 0x0400 and 0x0800.
        if (takeSubSlotFault("keyPress", slotNumber, sub)) word |= static_cast<uint16_t>(0x0040 >> (2 * shift));
        if (takeSubSlotFault("longKeyPress", slotNumber, sub)) word |= static_cast<uint16_t>(0x0080 >> (2 * shift));
        if (takeSubSlotFault("readOnly", slotNumber, sub)) word |= static_cast<uint16_t>(0x0200 << shift);
    }
    return word;
}

// Time alone ends a power-off, but a lost adapter stays away until another powerCycle().
bool SimAdapter::powered(double now) const { return now >= offUntil && !lost; }

// Selected indexes and measurement counts can stay, because they are read only for a connected
// sensor and are set again when one is connected. The sensor memories are kept as well.
void SimAdapter::powerCycle(double now, double offSeconds) {
    offUntil = now + offSeconds;
    for (auto& slot : slots) {
        slot.released = false;
        slot.scanning = false;
        for (auto& sensor : slot.wireless) sensor.reset();
    }
    // Losses alternate with returns: with lostCycles at 2 the adapter is lost after the first
    // cycle, back with the second, lost after the third and back with the fourth.
    if (lost) {
        lost = false;  // the next cycle brings a lost adapter back
    } else if (lostCycles > 0) {
        --lostCycles;
        lost = true;
    }
}

std::string SimAdapter::hubStatus(double now) const {
    std::ostringstream out;
    out << "Current status for hub 2 [simulated]\n";
    out << "  Port " << hubPort() << ": " << (now >= offUntil ? "0103 power enable connect [sim adapter " : "0000 off [")
        << name << "]\n";
    return out.str();
}

std::optional<std::string> SimAdapter::handle(const std::string& line, double now) {
    // Counted before the checks, so requestsSeen() includes requests that got no answer.
    ++requests;
    startFaults(now);
    if (!powered(now) || silentAt(now)) return std::nullopt;
    ParsedRequest request;
    // Stays 0 for a line that cannot be parsed, and then only faults set for slot 0 match.
    int slotNumber = 0;
    if (ParseRequestLine(line, request)) slotNumber = request.slotNumber;
    // Garbage is sent in place of running reply(), so the request itself has no effect. The
    // trailing fault below is different: the request is carried out and an X follows its line end.
    if (takeCountedFault("garbage", slotNumber)) return std::string("#~garbage~#\r\n");
    std::string text = reply(line, now);
    if (takeCountedFault("trailing", slotNumber)) text += "X";
    return text;
}

std::string SimAdapter::reply(const std::string& line, double now) {
    ParsedRequest request;
    if (!ParseRequestLine(line, request)) return "?\r\n";
    if (!request.addressed) {
        if (request.code == "A.2001") return "I.21#" + firmware + "\r\n";
        if (request.code == "A.9201") return "!\r\n";
        // A.1003 opens alias-write mode and A.1113 closes it; a second A.1003 in between is
        // refused with -57. Both are also in kAckCommands, so these branches have to come before
        // that check.
        if (request.code == "A.1003") {
            if (aliasWriteOpen) return "?-57\r\n";  // still in alias-write mode
            aliasWriteOpen = true;
            return "!\r\n";
        }
        if (request.code == "A.1113") {
            aliasWriteOpen = false;
            return "!\r\n";
        }
        if (isAckCommand(request.code)) return "!\r\n";
        return "?\r\n";
    }
    // Keeps the index into slots within its two entries.
    if (request.slotNumber < 1 || request.slotNumber > 2) return "?\r\n";
    std::string address = std::to_string(request.slotNumber);
    // The reply repeats the address in the form it was asked: "2:1" keeps its sub-slot and a plain
    // "2" stays plain. A colon after the first comma is ignored, as it is not part of the address.
    const bool explicitSub = line.find(':') != std::string::npos && line.find(':') < line.find_first_of(",\r");
    if (explicitSub) address += ":" + std::to_string(request.subSlotNumber);
    return sensorReply(request.slotNumber, request.subSlotNumber, request.code, request.arguments, address, now);
}

// Splits the entry at its first two commas and reads the rest as a hexadecimal code. With code
// 1105 the top four bits give class 1 and so the kind "ph". On false, model and deviceCode may
// already have been overwritten.
bool WirelessSensorSpec(const std::string& entry, SensorSpec& spec, uint16_t& deviceCode, std::string& model) {
    const auto first = entry.find(','), second = entry.find(',', first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    model = entry.substr(0, first);
    const std::string serial = entry.substr(first + 1, second - first - 1);
    deviceCode = static_cast<uint16_t>(std::strtoul(entry.c_str() + second + 1, nullptr, 16));
    // The first kind of the code's class; the amperometric probes are of the ralvik kind.
    static const char* const kinds[] = {"ph", "orp", "cond", "oxygen", "turbidity", "bod", "oxygen2"};
    // Both codes have class 2, for which the loop below would choose "oxygen2", so they are
    // settled first.
    std::string chosen = deviceCode == 0x2781 || deviceCode == 0x27F1 ? "ralvik" : "";
    for (const char* kind : kinds)
        if (chosen.empty() && InfoOfKind(kind).deviceClass == deviceCode >> 12) chosen = kind;
    if (chosen.empty() || !DefaultSensor(chosen, spec)) return false;
    spec.serial = serial;
    spec.model = model;
    spec.deviceCode = deviceCode;
    return true;
}

std::string SimAdapter::sensorReply(int slotNumber, int subSlotNumber, const std::string& code,
                                    const std::string& args, const std::string& address, double now) {
    Slot& slot = slots[slotNumber - 1];
    if (!slot.sensor) return "?\r\n";
    const SensorSpec& spec = *slot.sensor;
    // Only a central has further sub-slots; any other sensor answers on sub-slot 1 alone.
    if (InfoOfKind(spec.kind).deviceClass == 15) return centralReply(slot, slotNumber, subSlotNumber, code, args, address, now);
    if (subSlotNumber != 1) return "?\r\n";
    return wiredReply(spec, slotNumber, code, args, address, now);
}

namespace {
std::string hexStatus(uint64_t status) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(status));
    return text;
}
}  // namespace

std::string SimAdapter::wiredReply(const SensorSpec& spec, int slotNumber, const std::string& code,
                                   const std::string& args, const std::string& address, double now) {
    KindInfo info = InfoOfKind(spec.kind);
    if (spec.deviceCode) info.deviceCode = spec.deviceCode;
    const std::string model = spec.model.empty() ? info.model : spec.model;
    const std::string head = "#" + address;
    SimCalibrationSteps& steps = slots[slotNumber - 1].steps;
    // The order of the checks decides who answers: the calibration steps first, then the identity,
    // then the sensor memory, and last the fixed replies and the acknowledge list.
    if (auto answer = steps.reply(code, head)) return *answer;
    // Has to stand before the full identity reply, which would otherwise take this A.9006 as well.
    if (code == "A.9006" && (partialIdentityAt(now, slotNumber) || now < slots[slotNumber - 1].capRestartedUntil))
        return "I.9015" + head + "," + std::to_string(info.deviceClass) + "\r\n";  // identity not fully read
    if (code == "A.9006") {
        char codeText[8];
        std::snprintf(codeText, sizeof codeText, "0x%04X", info.deviceCode);
        return "I.9010" + head + "," + model + "," + spec.serial + "," + codeText + ",1.23,SIM\r\n";
    }
    std::size_t settingsSize = 0, marker = 0;
    if (!SettingsBlockLayout(info.deviceClass, settingsSize, marker)) settingsSize = 0;
    // The memory is built at the first request for this key and found again afterwards, so its
    // contents last. A changed serial number, as after a newSerial fault, leads to a fresh memory.
    auto memory = memories.try_emplace(address + "/" + spec.serial, settingsSize, CalibrationRecordSize(info.deviceCode),
                                       spec.historyRecords).first;
    Slot& slot = slots[slotNumber - 1];
    // Done before the measurement branch, so the first A.6400 after a cap was set already reports
    // it. A request answered further up, such as A.9006, leaves the cap waiting.
    fitPendingCap(slot, memory->second, slotNumber);
    if (code == "A.6400") {
        int deviceClass = info.deviceClass;
        // Class 1 turns into 3 and every other class into 1, so the reported class is always a
        // wrong one.
        if (takeCountedFault("wrongClass", slotNumber)) deviceClass = deviceClass == 1 ? 3 : 1;
        // The optical oxygen sensor reports its raw reading divided by its slope adjustment.
        double value = spec.value.valueAt(now);
        // For example, a true value of 8.0 with a slope adjustment of 1.25 goes out as 6.400.
        if (spec.kind == "oxygen") value /= memory->second.slopeAdjust();
        steps.observe(value);
        // A cap waiting for its restart adds 0x2 to the status of the steps, so 0x10 is sent as
        // 12.
        return "I.212" + head + "," + std::to_string(deviceClass) + "," + formatNumber(value, 3) +
               "," + formatNumber(spec.temperature.valueAt(now), 2) + "," +
               hexStatus(steps.takeStatus() | (slot.capRestartDue ? 0x2u : 0u)) + "\r\n";
    }
    // Refused before the memory sees the command, so a refused request changes nothing there.
    if (code == "A.4204" && takeCountedFault("aliasRefused", slotNumber)) return "?\r\n";
    if (code == "A.9100" && takeCountedFault("settingsRefused", slotNumber)) return "?\r\n";
    if (code == "A.9250") std::cout << "sensor restart " << name << slotNumber << " " << spec.serial << std::endl;
    if (code == "A.9250" && slot.capRestartDue) {
        // The restarted sensor is found anew, with its new cap.
        slot.capRestartDue = false;
        slot.capRestartedUntil = now + 1.0;
    }
    if (auto answer = memory->second.reply(code, args, head, model)) {
        // The fault is asked for last, so it is spent only on a reply that carries data. CR LF is
        // cut off first and put back afterwards, so that the last data character is changed and
        // not the line end.
        if ((code == "A.9000" || code == "A.9001") && answer->size() > 4 && answer->compare(0, 2, "I.") == 0 &&
            takeCountedFault("crc", slotNumber))
            answer = corruptCrc(answer->substr(0, answer->size() - 2)) + "\r\n";
        return *answer;
    }
    if (code == "A.9040") return "I.9040" + head + "," + memory->second.capInfo() + "\r\n";
    if (code == "A.9043" || code == "A.9045") return "I." + code.substr(2) + head + ",1.23\r\n";
    if (code == "A.9030") return "I.8" + head + "," + block(25, 25, 0) + "\r\n";
    if (code == "A.9031") return "I.9" + head + "," + block(25, 25, 0) + "\r\n";
    if (isAckCommand(code)) return "!\r\n";
    return "?\r\n";
}

void SimAdapter::fitPendingCap(Slot& slot, SimSensorMemory& memory, int slotNumber) {
    if (!slot.capToFit) return;
    if (memory.fitCap(slot.capToFit->first, slot.capToFit->second)) {
        std::cout << "cap fitted " << name << slotNumber << " " << slot.capToFit->first << std::endl;
        slot.capRestartDue = true;
    }
    // The cap is dropped whether or not the memory took it, so a refused one is not tried again at
    // the next request.
    slot.capToFit.reset();
}

std::string SimAdapter::centralReply(Slot& slot, int slotNumber, int subSlotNumber, const std::string& code,
                                     const std::string& args, const std::string& address, double now) {
    const SensorSpec& spec = *slot.sensor;
    const std::string head = "#" + address;
    // Sub-slots 2 to 4 are the connected sensors, with array indexes 0 to 2 but fault numbers 1 to
    // 3. Sub-slot 3 is therefore wireless[1] and sub-slot 2 in a fault.
    if (subSlotNumber >= 2 && subSlotNumber <= 4) {
        const auto& sensor = slot.wireless[subSlotNumber - 2];
        if (!sensor || code == "A.2107" || code == "A.2207") return "?\r\n";
        if (now < slot.identityOnlyUntil[subSlotNumber - 2] && code != "A.9006") return "?\r\n";
        if (code == "A.6400") ++slot.measured[subSlotNumber - 2];
        // The sixth measurement request is the first that can lose the sensor; until then the
        // fault stays unspent.
        if (code == "A.6400" && slot.measured[subSlotNumber - 2] > 5 &&
            takeSubSlotFault("wirelessLost", slotNumber, subSlotNumber - 1)) {
            std::cout << "central sensor lost " << name << slotNumber << " " << subSlotNumber - 1 << std::endl;
            // The reference sensor names this same optional, so nothing may be read through it
            // after the reset.
            slot.wireless[subSlotNumber - 2].reset();
            return "?\r\n";
        }
        return wiredReply(*sensor, slotNumber, code, args, address, now);
    }
    if (subSlotNumber != 1) return "?\r\n";
    if (code == "A.9006" && partialIdentityAt(now, slotNumber)) return "I.9015" + head + ",15\r\n";
    if (code == "A.9006") return "I.9010" + head + ",CENTRAL-SIM," + spec.serial + ",0xF001,1.23,SIM\r\n";
    if (code == "A.6400") {
        char word[8];
        // Building the word spends the key and read-only faults it reports, so each counted
        // occurrence shows in one reply.
        std::snprintf(word, sizeof word, "%04X", centralStatusWord(slot, slotNumber));
        return "I.212" + head + ",15,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0," + word + "\r\n";
    }
    if (code == "A.9016") {
        std::cout << "central key ack " << name << slotNumber << " " << args << std::endl;
        return "!\r\n";
    }
    if (code == "A.9250") {
        // The central restarts: scan stopped, every sensor released.
        std::cout << "central restart " << name << slotNumber << std::endl;
        slot.scanning = false;
        slot.released = false;
        for (auto& sensor : slot.wireless) sensor.reset();
        return "!\r\n";
    }
    if (code == "A.9010") {
        // Selection of up to three sensors of the scan list, each as virtual index + 16.
        int selection[3] = {0, 0, 0};
        // Numbers that are not given stay 0, so "17" alone selects list entry 1 and frees the
        // other two sub-slots.
        std::sscanf(args.c_str(), "%d,%d,%d", &selection[0], &selection[1], &selection[2]);
        // Tested before the scanning check, so a release works during a scan too.
        if (selection[0] <= 0 && selection[1] <= 0 && selection[2] <= 0) {
            slot.released = true;
            for (auto& sensor : slot.wireless) sensor.reset();
            return "!\r\n";
        }
        // atoi() stops at the colon, so address "2:1" gives slot 2 here.
        if (slot.scanning) return "I.9013#" + std::to_string(std::atoi(address.c_str())) + ":1\r\n";
        if (takeCountedFault("centralBusy", slotNumber)) {
            std::cout << "central selection busy " << name << slotNumber << " " << args << std::endl;
            return "?-57\r\n";
        }
        if (takeCountedFault("notListed", slotNumber)) {
            std::cout << "central selection not listed " << name << slotNumber << " " << args << std::endl;
            return "?-56\r\n";
        }
        if (takeCountedFault("selectionInvalid", slotNumber)) {
            std::cout << "central selection invalid " << name << slotNumber << " " << args << std::endl;
            return "?-1\r\n";
        }
        std::cout << "central selection " << name << slotNumber << " " << args << std::endl;
        // The selected sensors are out of radio range: the selection is taken, nobody answers.
        if (takeCountedFault("wirelessAbsent", slotNumber)) return "!\r\n";
        // Uninitialised sensors answer only their identity, for good or for the fault's duration.
        const auto uninitialised = takeCountedFaultDuration("wirelessUninitialised", slotNumber);
        // Without the fault the limit is 0. With a duration of 5 at time 100 it is 105, and a
        // fault without a duration never ends.
        const double identityOnlyUntil =
            !uninitialised ? 0 : *uninitialised > 0 ? now + *uninitialised : std::numeric_limits<double>::infinity();
        for (int i = 0; i < 3; ++i) {
            const int index = selection[i] - 16;
            if (selection[i] <= 0) {
                slot.wireless[i].reset();
                slot.selected[i] = 0;
                continue;
            }
            // Selecting the same sensor again must not restart its measurement count or its
            // identity-only time.
            if (slot.wireless[i] && slot.selected[i] == index) continue;  // stays connected
            // List indexes start at 1: selection 18 gives index 2, which is wirelessSensors[1].
            if (index < 1 || static_cast<std::size_t>(index) > spec.wirelessSensors.size()) return "?-56\r\n";
            SensorSpec sensor;
            uint16_t deviceCode = 0;
            std::string model;
            if (!WirelessSensorSpec(spec.wirelessSensors[static_cast<std::size_t>(index - 1)], sensor, deviceCode, model))
                return "?-56\r\n";
            if (spec.wirelessValue) sensor.value = *spec.wirelessValue;
            slot.wireless[i] = sensor;
            slot.measured[i] = 0;
            slot.identityOnlyUntil[i] = identityOnlyUntil;
            slot.selected[i] = index;
        }
        return "!\r\n";
    }
    if (code == "A.9012") {
        std::cout << "central scan start " << name << slotNumber << std::endl;
        slot.scanning = true;
        return "!\r\n";
    }
    if (code == "A.9018") {
        // The stop is acknowledged but scanning stays set, so the next selection is still turned
        // away as during a scan.
        if (takeCountedFault("scanStuck", slotNumber)) return "!\r\n";
        slot.scanning = false;
        return "!\r\n";
    }
    if (code == "A.9206") {
        const int index = std::atoi(args.c_str());
        // Arguments that are empty or not a number give index 0 and are refused here too.
        if (index < 1 || static_cast<std::size_t>(index) > spec.wirelessSensors.size()) return "?-260\r\n";
        return "I.9013#" + std::to_string(std::atoi(address.c_str())) + ":" + std::to_string(index) + "-" +
               std::to_string(index) + "," + spec.wirelessSensors[static_cast<std::size_t>(index - 1)] + "\r\n";
    }
    if (isAckCommand(code)) return "!\r\n";
    return "?\r\n";
}

}  // namespace korvane::sim
