/*
 * Answers questions about one sensor by asking the port facade anew on each call; nothing is
 * cached here. A class code of 0 means that no sensor was found, which the look-ups turn into
 * false or an empty optional. The table of sensor kinds translates other class codes into type
 * codes. A hex dump writer stands apart from this.
 */
#include "store/SensorLookups.h"

#include <cstdio>
#include <fstream>

namespace sensorstore {

namespace table = korvane::constants;

// The table's names are literals, so their data ends with a NUL.
const char* settingsKindOfType(int type) { return table::sensorKindRowOfType(type).settingsKind.data(); }

}  // namespace sensorstore

using namespace sensorstore;

int sensorTypeOfClass(int classCode) { return table::sensorKindRowOfAdapterClass(classCode).typeCode; }

bool GetSensorType(const std::string& uniqueId, int& eType, SensorIdentityRecord& identity) {
    // Filled locally first, so the caller's identity and type stay untouched when there is no
    // sensor.
    SensorIdentityRecord read;
    const int classCode = sensorPortFacade()->VEX_GetSensorClass(uniqueId, read);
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
    if (sensorPortFacade()->VEX_GetSensorClass(uniqueId, identity) == 0) return std::nullopt;
    return identity.productCode;
}

std::optional<std::string> GetSensorModel(const std::string& uniqueId) {
    SensorIdentityRecord identity;
    if (sensorPortFacade()->VEX_GetSensorClass(uniqueId, identity) == 0) return std::nullopt;
    return identity.model;
}

std::string GetSensorCapSerial(const std::string& uniqueId) {
    OxygenCapRecord cap;
    if (!sensorPortFacade()->VEX_GetCapInfo(uniqueId, cap)) return "";
    return cap.capSerial;
}

bool GetSensorLastMeasurement(const std::string& uniqueId, std::pair<float, float>& values, int64_t* measuredAtMs) {
    float first = 0, second = 0;
    int64_t readAt = 0;
    if (!sensorPortFacade()->VEX_GetLastMeasurement(uniqueId, first, second, readAt)) return false;
    values = {first, second};
    if (measuredAtMs) *measuredAtMs = readAt;
    return true;
}

bool WriteHexDumpFile(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    char text[24];  // room for any offset
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A line starts at every 16th byte with its offset in at least four digits: byte 16 starts
        // the second line with "0010 ". After 17 bytes that line holds one byte and has no line
        // end.
        if (i % 16 == 0) {
            std::snprintf(text, sizeof text, "%04zX ", i);
            out << text;
        }
        std::snprintf(text, sizeof text, "%02X", bytes[i]);
        out << text;
        if ((i + 1) % 4 == 0) out << ' ';
        if ((i + 1) % 16 == 0) out << '\n' << std::flush;
    }
    // Buffered output can still fail, so it is flushed before the stream state becomes the result.
    out.flush();
    return static_cast<bool>(out);
}
