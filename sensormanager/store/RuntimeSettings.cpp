/*
 * Builds, caches and saves the cap-dependent settings of oxygen sensors and BOD probes and turns
 * them into JSON. Reading and storing both start from the map entry of the sensor id and fall back
 * to loadRuntimeSettings, which picks a loader by product code. One mutex guards that map:
 * reading, storing and resetting take it themselves, while the functions ending in Locked rely on
 * the caller holding it. It is not recursive, so a caller that holds it must not call the locking
 * ones.
 */
#include "store/RuntimeSettings.h"

#include "store/CalibrationHistoryStore.h"
#include "store/CapCode.h"
#include "store/SensorDataDirectory.h"
#include "store/SensorLookups.h"
#include "store/SensorSettingsFiles.h"

#include <Poco/JSON/JSONException.h>

#include <map>

namespace sensorstore {

namespace {

std::map<std::string, SensorRuntimeSettings>& cache() {
    static std::map<std::string, SensorRuntimeSettings> entries;
    return entries;
}

// Rounds to single precision and widens again, so a value has the same digits whether it came from
// a file or a request: 0.1 becomes 0.10000000149011612.
double asSingle(double value) { return static_cast<double>(static_cast<float>(value)); }

void loadOxygenSensor(const std::string& sensorId, SensorRuntimeSettings& s) {
    s.capName = kOxygenCapModelName;
    // The defaults come first because a JSON exception below is swallowed and whatever was set
    // before it stays. If the calibration cannot be used, t90 may already be the stored one while
    // the slope is still 1.0.
    s.slopeAdjust = 1.0;
    s.t90 = 30.0;
    s.capSerial = GetSensorCapSerial(sensorId);
    try {
        JsonDocument settings;
        lyrSettingsJson(sensorId, settings);
        s.t90 = asSingle(jsonNumberMember(settings, "t90"));
        JsonDocument current;
        jsonCheck(loadCalibration(sensorId, kCurrentCalibrationName, current), "false");
        const JsonValue& payload = jsonMember(current, "payload");
        jsonCheck(payload.IsObject(), "IsObject()");
        // A slope belongs to the cap it was found with, so it counts only when the calibration is
        // valid and names the cap now fitted. Otherwise the slope stays 1.0.
        if (jsonBoolMember(payload, "bValid") && jsonStringMember(payload, "capSerial") == s.capSerial)
            s.slopeAdjust = asSingle(jsonNumberMember(payload, "dSlopeAdjust"));
    } catch (const Poco::JSON::JSONException&) {
    }
}

void loadBodProbe(const std::string& sensorId, bool optical, SensorRuntimeSettings& s) {
    if (optical) {
        s.capName = "Ralvix";
        s.capCoeffs = kDefaultRalvixCapCode;
        s.capSerial = capSerialFromCapCode(s.capCoeffs);
    } else {
        s.capName = "RalVIK";
        s.capCoeffs = kRalvikYellowCap;
    }
    JsonDocument stored;
    if (!readSensorJsonFile(sensorId, stored, kRuntimeSettingsFileName) || !stored.IsObject()) return;
    const auto it = stored.FindMember("capCoeffs");
    if (it == stored.MemberEnd() || !it->value.IsString()) return;
    s.capCoeffs = it->value.GetString();
    // The serial is derived from the code, so it has to follow the stored code; without this it
    // would still be that of the default cap.
    if (optical) s.capSerial = capSerialFromCapCode(s.capCoeffs);
}

}  // namespace

std::mutex& runtimeSettingsMutex() {
    static std::mutex mutex;
    return mutex;
}

SensorRuntimeSettings loadRuntimeSettings(const std::string& sensorId) {
    SensorRuntimeSettings s;
    const auto productCode = GetSensorProductCode(sensorId);
    if (isBodProbeProductCode(productCode))
        loadBodProbe(sensorId, isRalvixProductCode(productCode), s);
    else
        loadOxygenSensor(sensorId, s);
    return s;
}

JsonDocument runtimeSettingsToJson(const std::string& sensorId, const SensorRuntimeSettings& s) {
    JsonDocument d;
    d.SetObject();
    auto& a = d.GetAllocator();
    jsonAddString(d, "capName", s.capName, a);
    jsonAddString(d, "capSerial", s.capSerial, a);
    if (isBodProbeProductCode(GetSensorProductCode(sensorId))) {
        jsonAddString(d, "capCoeffs", s.capCoeffs, a);
    } else {
        jsonAdd(d, "slopeAdjust", jsonNumberOrNull(asSingle(s.slopeAdjust)), a);
        jsonAdd(d, "t90", jsonNumberOrNull(asSingle(s.t90)), a);
    }
    jsonAddString(d, "salinityProvidingSensor", s.salinityProvidingSensor, a);
    return d;
}

void runtimeSettingsJson(const std::string& sensorId, JsonDocument& document) {
    std::lock_guard<std::mutex> lock(runtimeSettingsMutex());
    auto it = cache().find(sensorId);
    if (it == cache().end()) {
        it = cache().emplace(sensorId, loadRuntimeSettings(sensorId)).first;
    } else if (!isBodProbeProductCode(GetSensorProductCode(sensorId)) &&
               GetSensorCapSerial(sensorId) != it->second.capSerial) {
        // loadRuntimeSettings does not fill the provider, so the reload after a cap change would
        // lose it without this copy. An entry made by ensureRuntimeEntryLocked is completed the
        // same way, since its blank serial differs from that of a fitted cap.
        const std::string provider = it->second.salinityProvidingSensor;
        it->second = loadRuntimeSettings(sensorId);
        it->second.salinityProvidingSensor = provider;
    }
    JsonDocument json = runtimeSettingsToJson(sensorId, it->second);
    // The swap hands over the values together with the allocator that owns them, so nothing is
    // copied.
    document.Swap(json);
}

void storeRuntimeSettings(const std::string& sensorId, const JsonValue& document) {
    std::lock_guard<std::mutex> lock(runtimeSettingsMutex());
    const auto cached = cache().find(sensorId);
    // Changes go into a copy, so an exception on the way leaves the cached entry as it was.
    SensorRuntimeSettings s = cached != cache().end() ? cached->second : loadRuntimeSettings(sensorId);
    const auto productCode = GetSensorProductCode(sensorId);
    const bool bodProbe = isBodProbeProductCode(productCode);
    const JsonValue* capCoeffs = jsonFind(document, "capCoeffs");
    if (bodProbe && capCoeffs) {
        const std::string code = jsonString(*capCoeffs);
        if (isRalvikProductCode(productCode)) {
            if (!isRalvikCapName(code)) jsonFail("invalid capCoeffs");
            s.capSerial.clear();
        } else {
            if (!isValidCapCode(code)) jsonFail("invalid capCoeffs");
            s.capSerial = capSerialFromCapCode(code);
        }
        s.capCoeffs = code;
    } else {
        // Settings that name a cap are for that cap only: never written onto another one fitted since.
        if (const JsonValue* cap = jsonFind(document, "capSerial")) {
            const std::string serial = jsonString(*cap);
            if (!serial.empty() && serial != GetSensorCapSerial(sensorId)) jsonFail(kWrongCapData);
        }
        s.slopeAdjust = asSingle(jsonNumberMember(document, "slopeAdjust"));
        s.t90 = asSingle(jsonNumberMember(document, "t90"));
    }
    if (const JsonValue* provider = jsonFind(document, "salinityProvidingSensor"))
        s.salinityProvidingSensor = jsonString(*provider);
    // The file is written only when the cap code is new or nothing was cached. A changed salinity
    // provider alone stays in memory, as loading reads back just capCoeffs. Writing comes before
    // the cache update, so a failed write changes neither.
    if (bodProbe && !(cached != cache().end() && cached->second.capCoeffs == s.capCoeffs))
        writeSensorJsonFile(sensorId, runtimeSettingsToJson(sensorId, s), kRuntimeSettingsFileName);
    cache()[sensorId] = s;
}

std::string ensureRuntimeEntryLocked(const std::string& sensorId) {
    // The index operator adds an entry with zero slope and t90 and blank strings when there is
    // none; nothing is loaded here.
    return cache()[sensorId].salinityProvidingSensor;
}

void setSalinityProviderLocked(const std::string& sensorId, const std::string& provider) {
    cache()[sensorId].salinityProvidingSensor = provider;
}

void resetRuntimeSettingsCache() {
    std::lock_guard<std::mutex> lock(runtimeSettingsMutex());
    cache().clear();
}

}  // namespace sensorstore
