#include "store/VexSensorPortFacade.h"

#include "VEX_Comm/SensorAccess.h"
#include "VEX_Comm/SensorState.h"
#include "VEX_Comm/VEX_Comm.h"

#include <algorithm>
#include <cstring>

namespace sensorstore {

namespace {

template <std::size_t N>
bool fixedRecord(const std::vector<uint8_t>& bytes, uint8_t (&record)[N]) {
    if (bytes.size() < N) return false;
    std::memcpy(record, bytes.data(), N);
    return true;
}

template <typename Call>
bool withState(const std::string& id, Call call) {
    const auto state = VEX_FindSensor(id);
    return state && call(*state);
}

PhSettingsRecord toRecord(const PhSettings& s) { return {s.isOnDefault, s.measurementMode, s.precision, s.calIntervalInDays}; }
void fromRecord(const PhSettingsRecord& r, PhSettings& s) { s = {r.isOnDefault, r.measurementMode, r.precision, r.calIntervalInDays}; }

TurbiditySettingsRecord toRecord(const TurbiditySettings& s) {
    return {s.isOnDefault, s.measurementMode, s.precision, s.precisionGiven, s.calIntervalInDays};
}
void fromRecord(const TurbiditySettingsRecord& r, TurbiditySettings& s) {
    s = {r.isOnDefault, r.measurementMode, r.precision, r.precisionGiven, r.calIntervalInDays};
}

CondSettingsRecord toRecord(const CondSettings& s) {
    CondSettingsRecord r;
    r.isOnDefault = s.isOnDefault;
    r.measurementMode = s.measurementMode;
    r.enTempCompensation = s.enTempCompensation;
    r.referenceTemp = s.referenceTemp;
    r.compensationFactorPerKelvin = s.compensationFactorPerKelvin;
    r.useManualSetCellConstant = s.useManualSetCellConstant;
    r.manualSetCellConstant = s.manualSetCellConstant;
    r.TDSFactor = s.TDSFactor;
    r.automaticCalibSupported = s.automaticCalibSupported;
    r.defaultCellConstant = s.defaultCellConstant;
    r.minCellConstant = s.minCellConstant;
    r.maxCellConstant = s.maxCellConstant;
    r.calIntervalInDays = s.calIntervalInDays;
    return r;
}

void fromRecord(const CondSettingsRecord& r, CondSettings& s) {
    s.isOnDefault = r.isOnDefault;
    s.measurementMode = r.measurementMode;
    s.enTempCompensation = r.enTempCompensation;
    s.referenceTemp = r.referenceTemp;
    s.compensationFactorPerKelvin = r.compensationFactorPerKelvin;
    s.useManualSetCellConstant = r.useManualSetCellConstant;
    s.manualSetCellConstant = r.manualSetCellConstant;
    s.TDSFactor = r.TDSFactor;
    s.automaticCalibSupported = r.automaticCalibSupported;
    s.defaultCellConstant = r.defaultCellConstant;
    s.minCellConstant = r.minCellConstant;
    s.maxCellConstant = r.maxCellConstant;
    s.calIntervalInDays = r.calIntervalInDays;
}

}  // namespace

int VexSensorPortFacade::GetSensorPort(const std::string& id) { return VEX_GetSensorChannel(id); }

int VexSensorPortFacade::GetSensorClass(const std::string& id, SensorIdentityRecord& identity) {
    VEX_SENSOR_IDENTITY read;
    const int classCode = VEX_GetSensorIdentity(id, read);
    if (classCode == 0) return 0;
    identity.serialNo = read.serialNo();
    identity.productCode = read.deviceCode();
    identity.model = read.model();
    identity.swVersion = read.swVersion();
    identity.alias = read.displayName();
    return classCode;
}

bool VexSensorPortFacade::GetLastMeasurement(const std::string& id, float& first, float& second) {
    VEX_MEASUREMENT m;
    if (!VEX_GetMeasurement(id, m)) return false;
    first = m.value;
    second = m.temperature;
    return true;
}

bool VexSensorPortFacade::GetCapInfo(const std::string& id, OxygenCapRecord& cap) {
    return withState(id, [&](VEX_SENSOR_STATE& s) {
        LyrCapInfo info;
        if (!s.getLyrCapInfo(info)) return false;
        cap = {info.slope, info.t90, info.capSerial, info.capName};
        return true;
    });
}

uint16_t VexSensorPortFacade::GetCalibrationRecord(const std::string& id, std::vector<uint8_t>& record, uint16_t cursor) {
    const std::size_t size = record.size();
    const bool read = withState(id, [&](VEX_SENSOR_STATE& s) { return s.calibrationRecord(cursor, record); });
    if (!read) return 0;
    record.resize(size, 0);
    return static_cast<uint16_t>(cursor + 1);
}

bool VexSensorPortFacade::GetInitialHmkCalibration(const std::string& id, std::vector<uint8_t>& record) {
    return withState(id, [&](VEX_SENSOR_STATE& s) {
        uint8_t bytes[160];
        if (!s.getPhCurrentCal(bytes)) return false;
        record.assign(bytes, bytes + 160);
        return true;
    });
}

bool VexSensorPortFacade::WriteInitialHmkCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    uint8_t bytes[160];
    return fixedRecord(record, bytes) && withState(id, [&](VEX_SENSOR_STATE& s) { return s.writePhCurrentCal(bytes); });
}

bool VexSensorPortFacade::WritePhCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    uint8_t bytes[160];
    return fixedRecord(record, bytes) && withState(id, [&](VEX_SENSOR_STATE& s) { return s.phSaveCal(bytes); });
}

bool VexSensorPortFacade::WriteLyrCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    uint8_t bytes[64];
    return fixedRecord(record, bytes) && withState(id, [&](VEX_SENSOR_STATE& s) { return s.lyrSaveCal(bytes); });
}

bool VexSensorPortFacade::WriteCondCalibration(const std::string& id, const std::vector<uint8_t>& record) {
    uint8_t bytes[48];
    return fixedRecord(record, bytes) && withState(id, [&](VEX_SENSOR_STATE& s) { return s.condSaveCal(bytes); });
}

bool VexSensorPortFacade::GetPhSettings(const std::string& id, PhSettings& settings) {
    return withState(id, [&](VEX_SENSOR_STATE& s) {
        PhSettingsRecord r = toRecord(settings);
        if (!s.getPhSettings(r)) return false;
        fromRecord(r, settings);
        return true;
    });
}

bool VexSensorPortFacade::GetCondSettings(const std::string& id, CondSettings& settings) {
    return withState(id, [&](VEX_SENSOR_STATE& s) {
        CondSettingsRecord r = toRecord(settings);
        if (!s.getCondSettings(r)) return false;
        fromRecord(r, settings);
        return true;
    });
}

bool VexSensorPortFacade::GetTurbiditySettings(const std::string& id, TurbiditySettings& settings) {
    return withState(id, [&](VEX_SENSOR_STATE& s) {
        TurbiditySettingsRecord r = toRecord(settings);
        if (!s.getTurbiditySettings(r)) return false;
        fromRecord(r, settings);
        return true;
    });
}

bool VexSensorPortFacade::SetPhSettings(const std::string& id, const PhSettings& settings) {
    return withState(id, [&](VEX_SENSOR_STATE& s) { return s.phSaveSettings(toRecord(settings)); });
}

bool VexSensorPortFacade::SetCondSettings(const std::string& id, const CondSettings& settings) {
    return withState(id, [&](VEX_SENSOR_STATE& s) { return s.condSaveSettings(toRecord(settings)); });
}

bool VexSensorPortFacade::SetTurbiditySettings(const std::string& id, const TurbiditySettings& settings) {
    return withState(id, [&](VEX_SENSOR_STATE& s) { return s.turbSaveSettings(toRecord(settings)); });
}

bool VexSensorPortFacade::SetSlopeAdjust(const std::string& id, float value) {
    return withState(id, [&](VEX_SENSOR_STATE& s) { return s.setLyrSlope(value); });
}

bool VexSensorPortFacade::SetT90(const std::string& id, float value) {
    return withState(id, [&](VEX_SENSOR_STATE& s) { return s.setLyrT90(value); });
}

bool VexSensorPortFacade::HasDeviceStatus(const std::string& id) {
    return withState(id, [](VEX_SENSOR_STATE& s) { return s.isNewCapSeen(); });
}

bool VexSensorPortFacade::GetMeasurementStatusBit(const std::string& id) {
    return withState(id, [](VEX_SENSOR_STATE& s) { return s.getStatusBit0(); });
}

bool VexSensorPortFacade::GetRalvixCapData(const std::string& id, RalvixCapData& cap) {
    return withState(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixReadCapData(cap.capName, cap.capSerial, cap.capCode); });
}

bool VexSensorPortFacade::SetRalvixCapCode(const std::string& id, const std::string& capCode) {
    return withState(id, [&](VEX_SENSOR_STATE& s) { return s.ralvixWriteCapCoeffs(capCode); });
}

bool VexSensorPortFacade::SetSensorAlias(const std::string& id, const std::string& alias) {
    return withState(id, [&](VEX_SENSOR_STATE& s) { return s.setSensorAlias(alias); });
}

void VexSensorPortFacade::GetSensorNames(std::vector<std::string>& ids) { VEX_GetSensorIds(ids); }

}  // namespace sensorstore
