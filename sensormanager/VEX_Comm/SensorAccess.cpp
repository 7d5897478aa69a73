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

// Calls `call` on the registered state; false when the identifier is not registered.
template <typename Call>
bool forward(const std::string& id, Call call) {
    const auto state = VEX_FindSensor(id);
    return state && call(*state);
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

bool VEX_SetSensorAlias(const std::string& id, const std::string& alias) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.setSensorAlias(alias); });
}

bool VEX_GetCalibrationBlock(const std::string& id, uint8_t (&block)[160]) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.getPhCurrentCal(block); });
}

bool VEX_WriteCalibrationBlock(const std::string& id, const uint8_t (&block)[160]) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.writePhCurrentCal(block); });
}

bool VEX_PhSaveCal(const std::string& id, const uint8_t (&record)[160]) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.phSaveCal(record); });
}

bool VEX_GetPhSettings(const std::string& id, PhSettingsRecord& settings) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.getPhSettings(settings); });
}

bool VEX_PhSaveSettings(const std::string& id, const PhSettingsRecord& settings) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.phSaveSettings(settings); });
}

bool VEX_LyrSaveCal(const std::string& id, const uint8_t (&record)[64]) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.lyrSaveCal(record); });
}

bool VEX_GetLyrSettings(const std::string& id, LyrCapInfo& info) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.getLyrCapInfo(info); });
}

bool VEX_SetLyrSlope(const std::string& id, float slope) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.setLyrSlope(slope); });
}

bool VEX_SetLyrT90(const std::string& id, float t90) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.setLyrT90(t90); });
}

bool VEX_IsNewCapDetected(const std::string& id) {
    return forward(id, [](VEX_SENSOR_STATE& s) { return s.isNewCapSeen(); });
}

bool VEX_IsStatusFlagSet(const std::string& id) {
    return forward(id, [](VEX_SENSOR_STATE& s) { return s.getStatusBit0(); });
}

bool VEX_GetCondSettings(const std::string& id, CondSettingsRecord& settings) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.getCondSettings(settings); });
}

bool VEX_CondSaveSettings(const std::string& id, const CondSettingsRecord& settings) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.condSaveSettings(settings); });
}

bool VEX_CondSaveCal(const std::string& id, const uint8_t (&record)[48]) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.condSaveCal(record); });
}

bool VEX_GetTurbSettings(const std::string& id, TurbiditySettingsRecord& settings) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.getTurbiditySettings(settings); });
}

bool VEX_TurbSaveSettings(const std::string& id, const TurbiditySettingsRecord& settings) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.turbSaveSettings(settings); });
}

bool VEX_TurbStartCal(const std::string& id, VT_CALSETTING& setting) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.turbStartCal(setting); });
}

bool VEX_TurbStartCalPoint(const std::string& id, int point, float standard) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.turbStartCalPoint(point, standard); });
}

bool VEX_TurbReadCalQuality(const std::string& id, VEX_VT_CALDATA& quality) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.turbReadCalQuality(quality); });
}

bool VEX_TurbCompleteCal(const std::string& id, int completedSeconds) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.turbCompleteCal(completedSeconds); });
}

bool VEX_TurbCancelCal(const std::string& id) {
    return forward(id, [](VEX_SENSOR_STATE& s) { return s.turbCancelCal(); });
}

bool VEX_TurbCalFactoryReset(const std::string& id) {
    return forward(id, [](VEX_SENSOR_STATE& s) { return s.turbCalFactoryReset(); });
}

bool VEX_TurbStoreCalibration(const std::string& id, const uint8_t (&record)[36]) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.turbStoreCalibration(record); });
}

bool VEX_TurbSetCalibratedInMenu(const std::string& id, int calibrated) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.turbSetCalibratedInMenu(calibrated != 0); });
}

bool VEX_RalvixReadCapData(const std::string& id, std::string& cap, std::string& serial, std::string& coeffs) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixReadCapData(cap, serial, coeffs); });
}

bool VEX_RalvixWriteCapCoeffs(const std::string& id, const std::string& coeffs) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixWriteCapCoeffs(coeffs); });
}

bool VEX_RalvixReadFactoryT0(const std::string& id, float& value) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixReadFactoryT0(value); });
}

bool VEX_RalvixReadCurrentPhase(const std::string& id, float& value) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixReadCurrentPhase(value); });
}

bool VEX_RalvixUncalibrate(const std::string& id) {
    return forward(id, [](VEX_SENSOR_STATE& s) { return s.ralvixUncalibrate(); });
}

bool VEX_RalvixWriteZeroPhase(const std::string& id, float value) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixWriteZeroPhase(value); });
}

bool VEX_RalvixWriteDoSat(const std::string& id, float value) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixWriteDoSat(value); });
}

bool VEX_RalvixWriteBaroPressure(const std::string& id, float value) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixWriteBaroPressure(value); });
}

bool VEX_RalvixStoreCalibration(const std::string& id, const uint8_t (&record)[52]) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixStoreCalibration(record); });
}

bool VEX_RalvixPollMeasurementFlags(const std::string& id, VEX_MEASUREMENT& pair, uint64_t& flags) {
    return forward(id, [&](VEX_SENSOR_STATE& s) { return s.pollMeasurementFlags(pair, flags); });
}

bool VEX_TurbMeasurementFlagsValid(const std::string& id, uint64_t& flags) {
    VEX_MEASUREMENT pair;
    if (!VEX_RalvixPollMeasurementFlags(id, pair, flags)) return false;
    return (flags & 0xFFF) != 0xFFF;
}
