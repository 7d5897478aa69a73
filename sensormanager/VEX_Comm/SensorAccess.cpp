#include "VEX_Comm/SensorAccess.h"

#include "VEX_Comm/VEX_Comm.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most `capacity` bytes, and never more than the stored record holds.
template <std::size_t N>
int copyRecord(const std::string& id, uint8_t (&record)[N], int n, std::size_t length) {
    const auto state = VEX_FindSensor(id);
    if (!state) return 0;
    std::vector<uint8_t> stored;
    if (!state->calibrationRecord(n, stored)) return 0;
    std::memcpy(record, stored.data(), std::min({length, stored.size(), N}));
    return n + 1;
}

}  // namespace

bool VEX_IsSensorPresent(const std::string& id) { return VEX_FindSensor(id) != nullptr; }

int VEX_GetSensorChannel(const std::string& id) {
    const auto state = VEX_FindSensor(id);
    if (!state) return 0;
    if (state->subSlotIndex() != 0) return 1;
    switch (state->slotIndex()) {
    case 0: return 3;
    case 1: return 2;
    case 2: return 5;
    case 3: return 4;
    default: return 1;
    }
}

int VEX_GetSensorIdentity(const std::string& id, VEX_SENSOR_IDENTITY& identity) {
    const auto state = VEX_FindSensor(id);
    if (!state) return 0;
    identity = state->identity();
    switch (state->deviceType()) {
    case 0: return 0;
    case 1: return 1;
    case 6: return 6;
    case 2:
    case 7: return state->modelCheck() ? 7 : 3;
    case 3: return 2;
    case 4:
    case 5: return 8;
    case 9: return 5;
    case 255: return 9;
    default: return 8;
    }
}

bool VEX_GetMeasurement(const std::string& id, VEX_MEASUREMENT& measurement) {
    const auto state = VEX_FindSensor(id);
    if (!state) return false;
    measurement = state->latestMeasurement();
    return true;
}

bool VEX_GetMeasurementValues(const std::string& id, float& value, float& temperature) {
    VEX_MEASUREMENT m;
    if (!VEX_GetMeasurement(id, m)) return false;
    value = m.value;
    temperature = m.temperature;
    return true;
}

bool VEX_IsAutoReadActive(const std::string& id) {
    const auto state = VEX_FindSensor(id);
    return state && state->autoReadActive;
}

bool VEX_IsAutoReadRequested(const std::string& id) {
    const auto state = VEX_FindSensor(id);
    return state && state->autoReadRequest;
}

bool VEX_SetAutoRead(const std::string& id, bool active, bool clear) {
    const auto state = VEX_FindSensor(id);
    if (!state) return false;
    if (active || clear) state->autoReadRequest = false;
    state->autoReadActive = active;
    return true;
}

void VEX_SetMeasurementPause(const std::string& id, int pause) {
    if (const auto state = VEX_FindSensor(id)) state->measurementPause = pause;
}

int VEX_GetCalibrationRecord1(const std::string& id, uint8_t (&record)[160], int n) { return copyRecord(id, record, n, 160); }
int VEX_GetCalibrationRecord2(const std::string& id, uint8_t (&record)[64], int n) { return copyRecord(id, record, n, 64); }
int VEX_GetCalibrationRecord3(const std::string& id, uint8_t (&record)[48], int n) { return copyRecord(id, record, n, 48); }
int VEX_GetCalibrationRecord4(const std::string& id, uint8_t (&record)[40], int n) { return copyRecord(id, record, n, 36); }
int VEX_GetCalibrationRecord9(const std::string& id, uint8_t (&record)[52], int n) { return copyRecord(id, record, n, 52); }

bool VEX_IsStatusFlagSet(const std::string& id) {
    const auto state = VEX_FindSensor(id);
    return state && (state->statusWord() & 1) != 0;
}

bool VEX_RalvixPollMeasurementFlags(const std::string& id, VEX_MEASUREMENT& pair, uint64_t& flags) {
    const auto state = VEX_FindSensor(id);
    return state && state->pollMeasurementFlags(pair, flags);
}

bool VEX_TurbMeasurementFlagsValid(const std::string& id, uint64_t& flags) {
    VEX_MEASUREMENT pair;
    if (!VEX_RalvixPollMeasurementFlags(id, pair, flags)) return false;
    return (flags & 0xFFF) != 0xFFF;
}
