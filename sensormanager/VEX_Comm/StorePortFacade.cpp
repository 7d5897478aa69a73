#include "VEX_Comm/StorePortFacade.h"

#include "VEX_Comm/SensorAccess.h"
#include "VEX_Comm/SensorState.h"
#include "VEX_Comm/VEX_Comm.h"

#include <cstring>

using namespace sensorstore;

namespace {

template <std::size_t N>
bool copyInto(const std::vector<uint8_t>& bytes, uint8_t (&record)[N]) {
    if (bytes.size() < N) return false;
    std::memcpy(record, bytes.data(), N);
    return true;
}

}  // namespace

int StorePortFacade::VEX_GetSensorPort(const std::string& id) { return VEX_GetSensorChannel(id); }

int StorePortFacade::VEX_GetSensorClass(const std::string& id, SensorIdentityRecord& identity) {
    VEX_SENSOR_IDENTITY read;
    const int classCode = VEX_GetSensorIdentity(id, read);
    if (classCode == 0 && !VEX_IsSensorPresent(id)) return 0;
    identity.serialNo = read.serialNo();
    identity.productCode = read.deviceCode();
    identity.model = read.model();
    identity.swVersion = read.swVersion();
    identity.alias = read.displayName();
    return classCode;
}

bool StorePortFacade::VEX_GetLastMeasurement(const std::string& id, float& first, float& second,
                                             int64_t& measuredAtMs) {
    VEX_MEASUREMENT reading;
    if (!VEX_GetMeasurement(id, reading)) return false;
    first = reading.value;
    second = reading.temperature;
    measuredAtMs = reading.measuredAtMs;
    return true;
}

bool StorePortFacade::VEX_GetCapInfo(const std::string& id, OxygenCapRecord& cap) {
    LyrCapInfo info;
    if (!VEX_GetLyrSettings(id, info)) return false;
    cap = {info.slope, info.t90, info.capSerial, info.capName};
    return true;
}

uint16_t StorePortFacade::VEX_GetCalibrationRecord(const std::string& id, std::vector<uint8_t>& record, uint16_t cursor) {
    const auto state = VEX_FindSensor(id);
    CalibrationEntry entry{};
    if (!state) return 0;
    const uint16_t next = state->getCalibrationEntry(entry, cursor);
    if (next == 0) return 0;
    if (record.size() > entry.size()) record.resize(entry.size());
    std::memcpy(record.data(), entry.data(), record.size());
    return next;
}

bool StorePortFacade::VEX_GetInitialHmkCalibration(const std::string& id, std::vector<uint8_t>& record) {
    uint8_t bytes[160];
    if (!VEX_GetCalibrationBlock(id, bytes)) return false;
    record.assign(bytes, bytes + sizeof bytes);
    return true;
}

bool StorePortFacade::VEX_WriteInitialHmkCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    uint8_t bytes[160];
    return copyInto(record, bytes) && VEX_WriteCalibrationBlock(id, bytes);
}

bool StorePortFacade::VEX_WritePhCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    uint8_t bytes[160];
    return copyInto(record, bytes) && VEX_PhSaveCal(id, bytes);
}

bool StorePortFacade::VEX_WriteLyrCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    uint8_t bytes[64];
    return copyInto(record, bytes) && VEX_LyrSaveCal(id, bytes);
}

bool StorePortFacade::VEX_WriteCondCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    uint8_t bytes[48];
    return copyInto(record, bytes) && VEX_CondSaveCal(id, bytes);
}

bool StorePortFacade::VEX_GetPhSettings(const std::string& id, PhSettings& settings) {
    PhSettingsRecord r;
    if (!::VEX_GetPhSettings(id, r)) return false;
    settings.isOnDefault = r.isOnDefault;
    settings.measurementMode = r.measurementMode;
    settings.precision = r.precision;
    settings.calIntervalInDays = r.calIntervalInDays;
    return true;
}

bool StorePortFacade::VEX_GetCondSettings(const std::string& id, CondSettings& s) {
    CondSettingsRecord r;
    if (!::VEX_GetCondSettings(id, r)) return false;
    s = {r.isOnDefault,         r.measurementMode,        r.enTempCompensation, r.referenceTemp,
         r.compensationFactorPerKelvin, r.useManualSetCellConstant, r.manualSetCellConstant, r.TDSFactor,
         r.automaticCalibSupported, r.defaultCellConstant, r.minCellConstant,   r.maxCellConstant,
         r.calIntervalInDays};
    return true;
}

bool StorePortFacade::VEX_GetTurbiditySettings(const std::string& id, TurbiditySettings& s) {
    TurbiditySettingsRecord r;
    if (!VEX_GetTurbSettings(id, r)) return false;
    s = {r.isOnDefault, r.measurementMode, r.precision, r.precisionGiven, r.calIntervalInDays};
    return true;
}

bool StorePortFacade::VEX_SetPhSettings(const std::string& id, const PhSettings& s) {
    return VEX_PhSaveSettings(id, {s.isOnDefault, s.measurementMode, s.precision, s.calIntervalInDays});
}

bool StorePortFacade::VEX_SetCondSettings(const std::string& id, const CondSettings& s) {
    const CondSettingsRecord r{s.isOnDefault,         s.measurementMode,        s.enTempCompensation, s.referenceTemp,
                               s.compensationFactorPerKelvin, s.useManualSetCellConstant, s.manualSetCellConstant,
                               s.TDSFactor,           s.automaticCalibSupported, s.defaultCellConstant,
                               s.minCellConstant,     s.maxCellConstant,        s.calIntervalInDays};
    return VEX_CondSaveSettings(id, r);
}

bool StorePortFacade::VEX_SetTurbiditySettings(const std::string& id, const TurbiditySettings& s) {
    return VEX_TurbSaveSettings(id, {s.isOnDefault, s.measurementMode, s.precision, s.precisionGiven, s.calIntervalInDays});
}

bool StorePortFacade::VEX_SetSlopeAdjust(const std::string& id, float value) {
    return VEX_SetLyrSlope(id, value);
}

bool StorePortFacade::VEX_SetT90(const std::string& id, float value) {
    return VEX_SetLyrT90(id, value);
}

bool StorePortFacade::VEX_HasDeviceStatus(const std::string& id) {
    const auto state = VEX_FindSensor(id);
    return state && state->statusWord() != 0;
}

bool StorePortFacade::VEX_GetMeasurementStatusBit(const std::string& id) {
    return VEX_IsStatusFlagSet(id);
}

bool StorePortFacade::VEX_GetRalvixCapData(const std::string& id, RalvixCapData& cap) {
    std::string name, serial, code;
    if (!VEX_RalvixReadCapData(id, name, serial, code)) return false;
    cap = {name, serial, code};
    return true;
}

bool StorePortFacade::VEX_SetRalvixCapCode(const std::string& id, const std::string& capCode) {
    return VEX_RalvixWriteCapCoeffs(id, capCode);
}

bool StorePortFacade::VEX_SetSensorAlias(const std::string& id, const std::string& alias) {
    return ::VEX_SetSensorAlias(id, alias);
}

void StorePortFacade::VEX_GetSensorNames(std::vector<std::string>& ids) { VEX_GetSensorIds(ids); }
