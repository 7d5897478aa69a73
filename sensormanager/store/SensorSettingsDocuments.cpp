#include "store/SensorSettingsDocuments.h"

#include "store/CapCode.h"
#include "store/RuntimeSettings.h"
#include "store/SensorDataDirectory.h"
#include "store/SensorLookups.h"
#include "store/SensorSettingsFiles.h"

#include <Poco/JSON/JSONException.h>

#include <functional>
#include <map>

namespace sensorstore {

namespace {

using Read = std::function<bool(const std::string&, JsonDocument&)>;
using Write = std::function<bool(const std::string&, const JsonDocument&)>;

struct DocumentKind {
    Read read;
    Write write;
    bool carriesAlias;
};

TurbiditySettings turbidityStart() {
    TurbiditySettings s;
    s.isOnDefault = true;
    s.measurementMode = s.precision = s.calIntervalInDays = 0;
    s.precisionGiven = false;
    return s;
}

void take(JsonDocument& target, JsonDocument&& source) { target.Swap(source); }

bool sensorKnown(const std::string& id) {
    std::pair<float, float> values;
    return GetSensorLastMeasurement(id, values);
}

// Kinds the sensor holds itself.
template <typename Record>
Read readFromSensor(Record start, bool (ISensorPortFacade::*get)(const std::string&, Record&),
                    JsonDocument (*writer)(const Record&)) {
    return [=](const std::string& id, JsonDocument& d) {
        Record record = start;
        if (!((*sensorPortFacade()).*get)(id, record)) return false;
        take(d, writer(record));
        return true;
    };
}

template <typename Record>
Write writeToSensor(Record start, bool (ISensorPortFacade::*get)(const std::string&, Record&),
                    void (*reader)(const JsonValue&, Record&),
                    bool (ISensorPortFacade::*set)(const std::string&, const Record&)) {
    return [=](const std::string& id, const JsonDocument& body) {
        auto port = sensorPortFacade();
        Record record = start;
        if (!((*port).*get)(id, record)) return false;
        reader(body, record);
        return ((*port).*set)(id, record);
    };
}

// What a read of the oxygen sensor's runtime settings shows of its cap and values; the cap is
// withheld while the sensor reads a new one. Called with the runtime-settings lock held.
struct LyrRuntimeNow {
    OxygenCapRecord cap;
    bool withheld = false;
    std::string shownSerial() const { return withheld ? std::string() : cap.capSerial; }
};

bool lyrRuntimeNowLocked(const std::string& id, LyrRuntimeNow& now) {
    auto port = sensorPortFacade();
    if (!port->VEX_GetCapInfo(id, now.cap)) return false;
    now.withheld = port->VEX_GetMeasurementStatusBit(id) || port->VEX_HasDeviceStatus(id);
    return true;
}

bool sameSingle(double sent, float held) { return static_cast<float>(sent) == held; }

// Settings that name a cap are for that cap only, and a write that names the settings it was
// decided on ("heldSettings") lands only while the sensor still holds them.
void checkLyrWriteLocked(const JsonDocument& body, const LyrRuntimeNow& now) {
    if (const JsonValue* named = jsonFind(body, "capSerial")) {
        const std::string serial = jsonString(*named);
        if (!serial.empty() && (now.withheld || serial != now.cap.capSerial)) jsonFail(kWrongCapData);
    }
    const JsonValue* held = jsonFind(body, "heldSettings");
    if (!held) return;
    jsonCheck(held->IsObject(), "IsObject()");
    if (jsonStringMember(*held, "capSerial") != now.shownSerial() ||
        !sameSingle(jsonNumberMember(*held, "slopeAdjust"), now.cap.slopeAdjust) ||
        !sameSingle(jsonNumberMember(*held, "t90"), now.cap.t90))
        throw SettingsChangedSinceRead();
}

bool readLyrRuntime(const std::string& id, JsonDocument& d) {
    std::lock_guard<std::mutex> lock(runtimeSettingsMutex());
    LyrRuntimeNow now;
    if (!lyrRuntimeNowLocked(id, now)) return false;
    const std::string provider = ensureRuntimeEntryLocked(id);
    d.SetObject();
    auto& a = d.GetAllocator();
    jsonAddString(d, "capName", now.withheld ? "" : now.cap.capName, a);
    jsonAddString(d, "capSerial", now.shownSerial(), a);
    jsonAdd(d, "slopeAdjust", jsonNumberOrNull(now.cap.slopeAdjust), a);
    jsonAdd(d, "t90", jsonNumberOrNull(now.cap.t90), a);
    jsonAddString(d, "salinityProvidingSensor", provider, a);
    return true;
}

bool readBodRuntime(const std::string& id, JsonDocument& d) {
    if (isRalvikProductCode(GetSensorProductCode(id))) {
        runtimeSettingsJson(id, d);
        return true;
    }
    RalvixCapData cap;
    if (!sensorPortFacade()->VEX_GetRalvixCapData(id, cap) || !isValidCapCode(cap.capCode)) return false;
    std::lock_guard<std::mutex> lock(runtimeSettingsMutex());
    const std::string provider = ensureRuntimeEntryLocked(id);
    d.SetObject();
    auto& a = d.GetAllocator();
    jsonAddString(d, "capName", cap.capName, a);
    jsonAddString(d, "capSerial", cap.capSerial, a);
    jsonAddString(d, "capCoeffs", cap.capCode, a);
    jsonAddString(d, "salinityProvidingSensor", provider, a);
    return true;
}

bool writeLyrRuntime(const std::string& id, const JsonDocument& body) {
    const auto slope = static_cast<float>(jsonNumberMember(body, "slopeAdjust"));
    const auto t90 = static_cast<float>(jsonNumberMember(body, "t90"));
    const JsonValue* provider = jsonFind(body, "salinityProvidingSensor");
    const std::string providerText = provider ? jsonString(*provider) : std::string();
    std::lock_guard<std::mutex> lock(runtimeSettingsMutex());
    LyrRuntimeNow now;
    if (!lyrRuntimeNowLocked(id, now)) return false;
    checkLyrWriteLocked(body, now);
    auto port = sensorPortFacade();
    if (!port->VEX_SetSlopeAdjust(id, slope) || !port->VEX_SetT90(id, t90)) return false;
    ensureRuntimeEntryLocked(id);
    if (provider) setSalinityProviderLocked(id, providerText);
    return true;
}

// A BOD probe's settings that name a cap name the one fitted, or the one their cap code fits.
void checkBodCapNamed(const std::string& id, const JsonDocument& body) {
    const JsonValue* named = jsonFind(body, "capSerial");
    if (!named || jsonString(*named).empty()) return;
    const JsonValue* capCoeffs = jsonFind(body, "capCoeffs");
    std::string serial;
    if (isRalvikProductCode(GetSensorProductCode(id))) {
        // An amperometric probe's cap has no serial.
    } else if (capCoeffs) {
        serial = capSerialFromCapCode(jsonString(*capCoeffs));
    } else {
        RalvixCapData cap;
        if (sensorPortFacade()->VEX_GetRalvixCapData(id, cap)) serial = cap.capSerial;
    }
    if (jsonString(*named) != serial) jsonFail(kWrongCapData);
}

bool writeBodRuntime(const std::string& id, const JsonDocument& body) {
    checkBodCapNamed(id, body);
    if (isRalvikProductCode(GetSensorProductCode(id))) {
        try {
            JsonDocument copy;
            copy.CopyFrom(body, copy.GetAllocator());
            storeRuntimeSettings(id, copy);
        } catch (const Poco::JSON::JSONException&) {
            return false;
        }
        return true;
    }
    const JsonValue* provider = jsonFind(body, "salinityProvidingSensor");
    const std::string providerText = provider ? jsonString(*provider) : std::string();
    if (const JsonValue* capCoeffs = jsonFind(body, "capCoeffs")) {
        const std::string code = jsonString(*capCoeffs);
        if (!isRalvikCapName(code) && (!isValidCapCode(code) || !sensorPortFacade()->VEX_SetRalvixCapCode(id, code)))
            return false;
    }
    std::lock_guard<std::mutex> lock(runtimeSettingsMutex());
    ensureRuntimeEntryLocked(id);
    if (provider) setSalinityProviderLocked(id, providerText);
    return true;
}

// Kinds kept in "settings.json".
template <typename Record>
Read readFromFile(Record (*read)(const std::string&), JsonDocument (*writer)(const Record&), bool storedName) {
    return [=](const std::string& id, JsonDocument& d) {
        if (!sensorKnown(id)) return false;
        take(d, writer(read(id)));
        if (storedName) loadStoredSensorName(id, d);
        return true;
    };
}

template <typename Record>
Write writeToFile(Record (*read)(const std::string&), void (*reader)(const JsonValue&, Record&),
                  JsonDocument (*writer)(const Record&), bool storedName,
                  std::function<bool(const std::string&, const Record&)> beforeWrite = nullptr) {
    return [=](const std::string& id, const JsonDocument& body) {
        Record record = read(id);
        reader(body, record);
        if (beforeWrite && !beforeWrite(id, record)) return false;
        JsonDocument output = writer(record);
        if (storedName) copySensorName(output, body);
        writeSensorJsonFile(id, output);
        return true;
    };
}

const std::map<std::string, DocumentKind>& documentKinds() {
    static const std::map<std::string, DocumentKind> table{
        {"phSettings",
         {readFromSensor(PhSettings{}, &ISensorPortFacade::VEX_GetPhSettings, phSettingsToJson),
          writeToSensor(PhSettings{}, &ISensorPortFacade::VEX_GetPhSettings, phSettingsFromJson,
                        &ISensorPortFacade::VEX_SetPhSettings),
          true}},
        {"condSettings",
         {readFromSensor(CondSettings{}, &ISensorPortFacade::VEX_GetCondSettings, condSettingsToJson),
          writeToSensor(CondSettings{}, &ISensorPortFacade::VEX_GetCondSettings, condSettingsFromJson,
                        &ISensorPortFacade::VEX_SetCondSettings),
          true}},
        {"turbiditySettings",
         {readFromSensor(turbidityStart(), &ISensorPortFacade::VEX_GetTurbiditySettings, turbiditySettingsToJson),
          writeToSensor(turbidityStart(), &ISensorPortFacade::VEX_GetTurbiditySettings, turbiditySettingsFromJson,
                        &ISensorPortFacade::VEX_SetTurbiditySettings),
          true}},
        {"orpSettings",
         {readFromFile(readOrpSettings, orpSettingsToJson, false),
          writeToFile(readOrpSettings, orpSettingsFromJson, orpSettingsToJson, false), true}},
        {"lyrSettings",
         {readFromFile(readLyrSettings, lyrSettingsToJson, false),
          writeToFile<OxygenSettings>(readLyrSettings, lyrSettingsFromJson, lyrSettingsToJson, false,
                                      [](const std::string& id, const OxygenSettings& r) {
                                          std::lock_guard<std::mutex> lock(runtimeSettingsMutex());
                                          return sensorPortFacade()->VEX_SetT90(id, r.t90);
                                      }),
          true}},
        {"kelRalvikSettings",
         {readFromFile(readRalvikSettings, ralvikSettingsToJson, true),
          writeToFile(readRalvikSettings, ralvikSettingsFromJson, ralvikSettingsToJson, true), false}},
        {"lyrRuntimeSettings", {readLyrRuntime, writeLyrRuntime, false}},
        {"kelRalvikRuntimeSettings", {readBodRuntime, writeBodRuntime, false}},
    };
    return table;
}

const DocumentKind* findDocumentKind(const std::string& kind, const std::string& format) {
    if (format != "json") return nullptr;
    const auto it = documentKinds().find(kind);
    return it == documentKinds().end() ? nullptr : &it->second;
}

}  // namespace

bool GetSettingsDocument(const std::string& uniqueId, const std::string& kind, const std::string& format,
                         std::string& out) {
    const DocumentKind* entry = findDocumentKind(kind, format);
    if (!entry) return false;
    JsonDocument d;
    if (!entry->read(uniqueId, d)) return false;
    if (entry->carriesAlias) {
        int type = 0;
        SensorIdentityRecord identity;
        if (!GetSensorType(uniqueId, type, identity)) return false;
        jsonSet(d, "sensorName", JsonValue(identity.alias.c_str(), d.GetAllocator()), d.GetAllocator());
    }
    out = toCompactJson(d);
    return true;
}

bool SetSettingsDocument(const std::string& uniqueId, const std::string& kind, const std::string& format,
                         const std::string& text) {
    const DocumentKind* entry = findDocumentKind(kind, format);
    if (!entry) return false;
    JsonDocument body;
    if (!parseJson(text, body)) return false;
    jsonCheck(body.IsObject(), "IsObject()");
    const JsonValue* name = jsonFind(body, "sensorName");
    const std::string alias = name ? jsonString(*name) : std::string();
    const bool ok = entry->write(uniqueId, body);
    if (ok && entry->carriesAlias && name) sensorPortFacade()->VEX_SetSensorAlias(uniqueId, alias);
    return ok;
}

}  // namespace sensorstore
