/*
 * Looks up a settings kind by name and runs its view or store function, with JSON text on the
 * outside. Storing a settings kind reads the current record, overlays the request, renders the
 * result and writes it to the sensor's file. The two runtime kinds go to the runtime settings
 * instead, and storing the Lyr settings updates both places. Apart from the fixed table of kinds,
 * no state is kept here.
 */
#include "store/SettingsByKind.h"

#include "store/RuntimeSettings.h"
#include "store/SensorDataDirectory.h"
#include "store/SensorLookups.h"
#include "store/SensorSettingsFiles.h"

#include <Poco/JSON/JSONException.h>

#include <functional>
#include <map>

namespace sensorstore {

namespace {

using View = std::function<void(const std::string&, JsonDocument&)>;
using Store = std::function<void(const std::string&, const JsonValue&)>;

struct KindEntry {
    View view;
    Store store;
    bool settingsKind;  // carries "sensorName"
};

void runtimeView(const std::string& id, JsonDocument& d) { runtimeSettingsJson(id, d); }

// Built on the first call and not changed afterwards, so the entry pointers that findKind returns
// stay valid. A new kind needs a row here to be reachable by name.
const std::map<std::string, KindEntry>& kinds() {
    static const std::map<std::string, KindEntry> table{
        {"phSettings", {phSettingsJson, storePhSettings, true}},
        {"orpSettings", {orpSettingsJson, storeOrpSettings, true}},
        {"turbiditySettings", {turbiditySettingsJson, storeTurbiditySettings, true}},
        {"condSettings", {condSettingsJson, storeCondSettings, true}},
        {"lyrSettings", {lyrSettingsJson, storeLyrSettings, true}},
        {"kelRalvikSettings", {ralvikSettingsJson, storeRalvikSettings, true}},
        {"lyrRuntimeSettings", {runtimeView, storeRuntimeSettings, false}},
        {"kelRalvikRuntimeSettings", {runtimeView, storeRuntimeSettings, false}},
    };
    return table;
}

// Null stands for an unknown kind as well as for a format other than exactly "json".
const KindEntry* findKind(const std::string& kind, const std::string& format) {
    if (format != "json") return nullptr;
    const auto it = kinds().find(kind);
    return it == kinds().end() ? nullptr : &it->second;
}

// Read, overlay the request, render with the request's name and write "settings.json".
template <typename Record, typename Reader, typename Writer>
Record storeKind(const std::string& sensorId, const JsonValue& request, Record record, Reader reader, Writer writer,
                 const std::function<void(Record&)>& adjust = nullptr) {
    // Overlaying comes before any writing, so a request whose reader throws leaves the file as it
    // was.
    reader(request, record);
    if (adjust) adjust(record);
    JsonDocument output = writer(record);
    // Has to follow the writer, which starts each object with an empty name.
    copySensorName(output, request);
    writeSensorJsonFile(sensorId, output);
    return record;
}

}  // namespace

void storePhSettings(const std::string& id, const JsonValue& request) {
    storeKind(id, request, readPhSettings(id), phSettingsFromJson, phSettingsToJson);
}

void storeOrpSettings(const std::string& id, const JsonValue& request) {
    storeKind(id, request, readOrpSettings(id), orpSettingsFromJson, orpSettingsToJson);
}

void storeTurbiditySettings(const std::string& id, const JsonValue& request) {
    // The record type is spelled out because it can't be deduced from a lambda passed as
    // std::function.
    storeKind<TurbiditySettings>(id, request, readTurbiditySettings(id), turbiditySettingsFromJson,
                                 turbiditySettingsToJson, [](TurbiditySettings& r) {
                                     // A request on default drops its other values: one with "NTU"
                                     // and "isOnDefault" true is stored as FNU, precision 1 and 30
                                     // days.
                                     if (r.isOnDefault) r = TurbiditySettings{};
                                 });
}

void storeCondSettings(const std::string& id, const JsonValue& request) {
    storeKind(id, request, readCondSettings(id), condSettingsFromJson, condSettingsToJson);
}

void storeRalvikSettings(const std::string& id, const JsonValue& request) {
    storeKind(id, request, readRalvikSettings(id), ralvikSettingsFromJson, ralvikSettingsToJson);
}

void storeLyrSettings(const std::string& id, const JsonValue& request) {
    // The runtime t90 follows the record as stored, even when it says "isOnDefault".
    const OxygenSettings stored = storeKind(id, request, readLyrSettings(id), lyrSettingsFromJson, lyrSettingsToJson);
    // The whole runtime object is fetched, changed in its t90 only and stored again, so its other
    // members go back as they were read. By now "settings.json" is already written, and a failure
    // from here on doesn't undo that.
    JsonDocument runtime;
    runtimeSettingsJson(id, runtime);
    JsonValue* t90 = jsonFind(runtime, "t90");
    jsonCheck(t90 != nullptr, "false");
    t90->SetDouble(static_cast<double>(stored.t90));
    storeRuntimeSettings(id, runtime);
}

// False means only that the kind or format is unknown, and out is then left unchanged. Failures in
// the view pass through to the caller as exceptions.
bool getSettingsByKind(const std::string& sensorId, const std::string& kind, const std::string& format,
                       std::string& out) {
    const KindEntry* entry = findKind(kind, format);
    if (!entry) return false;
    JsonDocument d;
    entry->view(sensorId, d);
    if (entry->settingsKind && d.IsObject()) {
        const auto name = d.FindMember("sensorName");
        // An empty name is replaced by the sensor model in this reply only; the file keeps the
        // empty name.
        if (name != d.MemberEnd() && name->value.IsString() && name->value.GetStringLength() == 0) {
            const std::string model = GetSensorModel(sensorId).value_or("UNKNOWN_TYPE");
            // Passing the allocator makes the document copy the text, which is needed because
            // model ends with this block.
            name->value.SetString(model.c_str(), static_cast<rapidjson::SizeType>(model.size()), d.GetAllocator());
        }
    }
    out = toCompactJson(d);
    return true;
}

// False covers an unknown kind or format and text that doesn't parse, in each case before anything
// is stored. Exceptions from the store function, such as for a rejected value, aren't caught here.
bool setSettingsByKind(const std::string& sensorId, const std::string& kind, const std::string& format,
                       const std::string& text) {
    const KindEntry* entry = findKind(kind, format);
    if (!entry) return false;
    JsonDocument d;
    if (!parseJson(text, d)) return false;
    entry->store(sensorId, d);
    return true;
}

}  // namespace sensorstore
