#include "store/SensorSettingsFiles.h"

#include "store/SensorDataDirectory.h"
#include "store/SensorLookups.h"

#include <Poco/JSON/JSONException.h>

namespace sensorstore {

namespace {

// Defaults, then the stored values unless the file is unusable or marked as on defaults.
template <typename Record, typename Reader>
Record readStored(const std::string& sensorId, const Record& defaults, Reader reader, const Record& fallback) {
    JsonDocument stored;
    if (!readSensorJsonFile(sensorId, stored)) return defaults;
    try {
        jsonCheck(stored.IsObject(), "IsObject()");
        if (jsonBoolMember(stored, "isOnDefault")) return defaults;
        Record record = defaults;
        reader(stored, record);
        return record;
    } catch (const Poco::JSON::JSONException&) {
        return fallback;
    }
}

template <typename Record, typename Reader>
Record readStored(const std::string& sensorId, const Record& defaults, Reader reader) {
    return readStored(sensorId, defaults, reader, defaults);
}

void replaceDocument(JsonDocument& document, JsonDocument&& content) { document.Swap(content); }

}  // namespace

CondSettings condDefaultsForProductCode(std::optional<uint16_t> productCode) {
    CondSettings settings;
    if (!productCode) return settings;
    switch (*productCode & 0xFFF) {
        case 433:
        case 434:
        case 689:
            settings.manualSetCellConstant = settings.defaultCellConstant = 0.469;
            break;
        case 389:
        case 391:
        case 645:
        case 1925:
        case 1927:
        case 1957:
            settings.manualSetCellConstant = settings.defaultCellConstant = 0.1;
            settings.minCellConstant = 0.09;
            settings.maxCellConstant = 0.11;
            settings.automaticCalibSupported = false;
            break;
        default:
            break;
    }
    return settings;
}

PhSettings readPhSettings(const std::string& sensorId) {
    return readStored(sensorId, PhSettings{}, phSettingsFromJson);
}

OrpSettings readOrpSettings(const std::string& sensorId) {
    return readStored(sensorId, OrpSettings{}, orpSettingsFromJson);
}

OxygenSettings readLyrSettings(const std::string& sensorId) {
    return readStored(sensorId, OxygenSettings{}, lyrSettingsFromJson);
}

OxygenSettings readRalvikSettings(const std::string& sensorId) {
    return readStored(sensorId, OxygenSettings{}, ralvikSettingsFromJson);
}

CondSettings readCondSettings(const std::string& sensorId) {
    return readStored(sensorId, condDefaultsForProductCode(GetSensorProductCode(sensorId)), condSettingsFromJson,
                      CondSettings{});
}

TurbiditySettings readTurbiditySettings(const std::string& sensorId) {
    TurbiditySettings record = readStored(sensorId, TurbiditySettings{}, turbiditySettingsFromJson);
    return record.isOnDefault ? TurbiditySettings{} : record;
}

void phSettingsJson(const std::string& sensorId, JsonDocument& document) {
    replaceDocument(document, phSettingsToJson(readPhSettings(sensorId)));
    loadStoredSensorName(sensorId, document);
}

void orpSettingsJson(const std::string& sensorId, JsonDocument& document) {
    replaceDocument(document, orpSettingsToJson(readOrpSettings(sensorId)));
    loadStoredSensorName(sensorId, document);
}

void turbiditySettingsJson(const std::string& sensorId, JsonDocument& document) {
    replaceDocument(document, turbiditySettingsToJson(readTurbiditySettings(sensorId)));
    loadStoredSensorName(sensorId, document);
}

void condSettingsJson(const std::string& sensorId, JsonDocument& document) {
    replaceDocument(document, condSettingsToJson(readCondSettings(sensorId)));
    loadStoredSensorName(sensorId, document);
}

void lyrSettingsJson(const std::string& sensorId, JsonDocument& document) {
    replaceDocument(document, lyrSettingsToJson(readLyrSettings(sensorId)));
    loadStoredSensorName(sensorId, document);
}

void ralvikSettingsJson(const std::string& sensorId, JsonDocument& document) {
    replaceDocument(document, ralvikSettingsToJson(readRalvikSettings(sensorId)));
    loadStoredSensorName(sensorId, document);
}

}  // namespace sensorstore
