#include "store/SensorLookups.h"

#include <cstdio>
#include <fstream>

namespace sensorstore {

const char* settingsKindOfType(int type) {
    switch (type) {
        case kTypePh: return "phSettings";
        case kTypeOxygen: return "lyrSettings";
        case kTypeConductivity: return "condSettings";
        case kTypeTurbidity: return "turbiditySettings";
        case kTypeOrp: return "orpSettings";
        case kTypeBodProbe: return "kelRalvikSettings";
        default: return "settings";
    }
}

}  // namespace sensorstore

using namespace sensorstore;

int sensorTypeOfClass(int classCode) {
    switch (classCode) {
        case 1: return kTypePh;
        case 2: return kTypeConductivity;
        case 3: return kTypeOxygen;
        case 5: return kTypeTurbidity;
        case 6: return kTypeOrp;
        case 7: return kTypeBodProbe;
        case 9: return kTypeNotSupported;
        default: return kTypeUnknown;
    }
}

bool GetSensorType(const std::string& uniqueId, int& eType, SensorIdentityRecord& identity) {
    SensorIdentityRecord read;
    const int classCode = sensorPortFacade()->GetSensorClass(uniqueId, read);
    if (classCode == 0) return false;
    identity = read;
    eType = sensorTypeOfClass(classCode);
    return true;
}

bool GetSensorType(const std::string& uniqueId, int& eType) {
    SensorIdentityRecord identity;
    return GetSensorType(uniqueId, eType, identity);
}

std::optional<uint16_t> GetSensorProductCode(const std::string& uniqueId) {
    SensorIdentityRecord identity;
    if (sensorPortFacade()->GetSensorClass(uniqueId, identity) == 0) return std::nullopt;
    return identity.productCode;
}

std::optional<std::string> GetSensorModel(const std::string& uniqueId) {
    SensorIdentityRecord identity;
    if (sensorPortFacade()->GetSensorClass(uniqueId, identity) == 0) return std::nullopt;
    return identity.model;
}

std::string GetSensorCapSerial(const std::string& uniqueId) {
    OxygenCapRecord cap;
    if (!sensorPortFacade()->GetCapInfo(uniqueId, cap)) return "";
    return cap.capSerial;
}

bool GetSensorLastMeasurement(const std::string& uniqueId, std::pair<float, float>& values) {
    float first = 0, second = 0;
    if (!sensorPortFacade()->GetLastMeasurement(uniqueId, first, second)) return false;
    values = {first, second};
    return true;
}

bool WriteHexDumpFile(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    char text[24];  // room for any offset
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) {
            std::snprintf(text, sizeof text, "%04zX ", i);
            out << text;
        }
        std::snprintf(text, sizeof text, "%02X", bytes[i]);
        out << text;
        if ((i + 1) % 4 == 0) out << ' ';
        if ((i + 1) % 16 == 0) out << '\n' << std::flush;
    }
    out.flush();
    return static_cast<bool>(out);
}
