#include "VEX_HttpServer/SensorDocuments.h"

#include "calculation/ValueCurrency.h"

#include "VEX_Comm/VersionInfo.h"
#include "VEX_HttpServer/ApiModel.h"
#include "environment/EnvironmentManager.h"
#include "store/JsonParser.h"

namespace {

struct ConnectionNames {
    const char* type;
    const char* slot;
};

ConnectionNames connectionNames(int code) {
    static const char* const places[] = {"A", "B", "C", "D"};
    if (code == 0) return {"UNKNOWN", "n.c."};
    if (code >= 1 && code <= 4) return {"VEX", places[code - 1]};
    if (code == 5) return {"VEX-ZOV", "ZOV"};
    if (code == 6) return {"ANALOG", "AnalogA"};
    return {"UNKNOWN", "UNKNOWN"};
}

const char* settingsDocumentName(int typeCode) {
    switch (typeCode) {
    case 1: return "phSettings";
    case 2: return "lyrSettings";
    case 3: return "condSettings";
    case 4: return "turbiditySettings";
    case 8: return "orpSettings";
    case 9: return "kelRalvikSettings";
    default: return "settings";
    }
}

void key(JsonWriter& writer, const char* name) { writer.Key(name); }

void string(JsonWriter& writer, const std::string& text) {
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

void member(JsonWriter& writer, const char* name, const std::string& text) {
    key(writer, name);
    string(writer, text);
}

std::string finish(const JsonBuffer& buffer) { return std::string(buffer.GetString(), buffer.GetSize()); }

// The stored settings document, or the default object when it is missing or not JSON.
void writeSettings(ISensor& sensor, JsonWriter& writer) {
    std::string text;
    if (!sensor.ReadSettingsDocument(settingsDocumentName(sensor.GetType()), "json", text)) text.clear();
    rapidjson::Document settings;
    if (sensorstore::parseJson(text, settings)) {
        WriteJsonValue(writer, settings);
        return;
    }
    writer.StartObject();
    member(writer, "sensorName", "");
    key(writer, "isOnDefault");
    writer.Bool(true);
    const auto parameters = sensor.GetParameters();
    if (!parameters.empty()) {
        const auto modes = sensor.GetModes(parameters.front());
        if (!modes.empty()) member(writer, "measurementMode", modes.front());
    }
    writer.EndObject();
}

void writeStringArrayOnOneLine(JsonWriter& writer, const std::vector<std::string>& items) {
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    writer.StartArray();
    for (const auto& item : items) string(writer, item);
    writer.EndArray();
    writer.SetFormatOptions(rapidjson::kFormatDefault);
}

}  // namespace

std::string GetSensorTypeName(int32_t typeCode) {
    switch (typeCode) {
    case 1: return "pH";
    case 2: return "LYR_Oxygen";
    case 3: return "Conductivity";
    case 4: return "Turbidity";
    case 5: return "Balance";
    case 6: return "Barometer";
    case 8: return "ORP";
    case 9: return "Ralvix_Oxygen";
    case 256: return "UNINITIALIZED";
    default: return "UNKNOWN";
    }
}

std::string GetSensorTypeName(const ISensorStatic& identity) { return GetSensorTypeName(identity.GetType()); }

std::string ConnectionStateText(int state) {
    switch (state) {
    case 1: return "disconnected";
    case 2: return "connecting";
    case 3: return "connected";
    case 4: return "disconnecting";
    case 5: return "connectionAborted";
    case 6: return "connectFailed";
    default: return "notFound";
    }
}

std::string AbortReasonText(int reason) {
    switch (reason) {
    case 1: return "readOnly";
    case 2: return "scanStillActive";
    case 3: return "other";
    default: return "";
    }
}

bool GetConnectionTexts(ISensorManager& manager, const std::string& id, std::string& desired, std::string& actual) {
    const bool wanted = manager.IsConnectionDesired(id);
    desired = wanted ? "connected" : "unconnected";
    actual = ConnectionStateText(manager.GetConnectionState(id));
    return wanted;
}

int WriteSensorList(std::string& text) {
    std::vector<std::string> ids;
    ApiSensorManager()->GetSensorIds(ids);
    JsonBuffer buffer;
    JsonWriter writer(buffer);
    InitWriter(writer, 4);
    writer.StartObject();
    member(writer, "webServer", FullVersionString());
    member(writer, "payloadType", "listOfConnectedSensors");
    member(writer, "payloadVersion", "0.0.1");
    key(writer, "sensors");
    writer.StartArray();
    for (const auto& id : ids) string(writer, id);
    writer.EndArray();
    writer.EndObject();
    text = finish(buffer);
    return 200;
}

void WriteParameters(ISensor& sensor, JsonWriter& writer) {
    key(writer, "parameters");
    writer.StartArray();
    for (const auto& parameter : sensor.GetParameters()) {
        writer.StartObject();
        member(writer, "name", parameter);
        key(writer, "modes");
        writer.StartArray();
        for (const auto& mode : sensor.GetModes(parameter)) {
            writer.StartObject();
            member(writer, "name", mode);
            const auto units = sensor.GetUnits(parameter, mode);
            key(writer, "units");
            writeStringArrayOnOneLine(writer, units);
            key(writer, "values");
            writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
            writer.StartArray();
            for (const auto& unit : units) WriteMeasuredValue(writer, sensor.GetValue(parameter, mode, unit));
            writer.EndArray();
            writer.SetFormatOptions(rapidjson::kFormatDefault);
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteSensorDocument(ISensor& sensor, std::string& text, const std::string& payloadType,
                         const std::string& payloadVersion) {
    const int connection = sensor.GetConnection();
    const ConnectionNames names = connectionNames(connection);
    JsonBuffer buffer;
    JsonWriter writer(buffer);
    InitWriter(writer, 2);
    writer.StartObject();
    member(writer, "webServer", FullVersionString());
    member(writer, "payloadType", payloadType);
    member(writer, "payloadVersion", payloadVersion);
    key(writer, "MeasureInfo");
    writer.StartObject();
    key(writer, "eConnection");
    writer.Int(connection);
    member(writer, "connectionType", names.type);
    member(writer, "slot", names.slot);
    key(writer, "autoReadRequested");
    writer.Bool(sensor.IsAutoReadRequested());
    key(writer, "measurementInterval");
    writer.Int(1000);
    key(writer, "measurementIntervalMin");
    writer.Int(1000);
    key(writer, "sensor");
    writer.StartObject();
    key(writer, "eType");
    writer.Int(sensor.GetType());
    member(writer, "type", GetSensorTypeName(sensor));
    member(writer, "uniqueId", sensor.GetUniqueId());
    member(writer, "model", sensor.GetModel());
    member(writer, "serialNo", sensor.GetSerialNo());
    member(writer, "swVersion", sensor.GetSwVersion());
    writer.EndObject();
    // When the values under "parameters" were read from the sensor (host monotonic ms, 0 unknown)
    // and when this answer was written, on the same clock: a reader on another host judges the
    // values by their age at the answer.
    key(writer, "measuredAtMs");
    writer.Int64(sensor.GetMeasuredAtMs());
    key(writer, "answeredAtMs");
    writer.Int64(korvane::calculation::monotonicNowMs());
    writer.EndObject();
    key(writer, "settings");
    writeSettings(sensor, writer);
    WriteParameters(sensor, writer);
    writer.EndObject();
    text = finish(buffer);
}

int WriteSensorLiveData(const std::string& id, std::string& text) {
    const auto sensor = ApiSensorManager()->GetSensor(id);
    if (!sensor || sensor->GetConnection() == 0) return 404;
    std::lock_guard<std::recursive_mutex> measuring(sensor->MeasurementLock());
    if (!sensor->Update()) return 500;
    WriteSensorDocument(*sensor, text, "sensorLiveData", "0.0.3");
    return 200;
}

int WriteAirPressure(std::string& text) {
    std::string origin;
    const float pressure = GetEnvironmentManager()->GetAirPressure(origin);
    JsonBuffer buffer;
    JsonWriter writer(buffer);
    InitWriter(writer, 2);
    writer.StartObject();
    member(writer, "webServer", FullVersionString());
    member(writer, "payloadType", "airpressure");
    member(writer, "payloadVersion", "0.0.1");
    key(writer, "payload");
    writer.StartObject();
    key(writer, "airpressureInMilliBar");
    WriteMeasuredValue(writer, static_cast<double>(pressure));
    member(writer, "airpressureOrigin", origin);
    writer.EndObject();
    writer.EndObject();
    text = finish(buffer);
    return 200;
}

void WriteWirelessSensorEntry(ISensorManager& manager, const ISensorStatic& identity, JsonWriter& writer) {
    const std::string id = identity.GetUniqueId();
    std::string desired, actual;
    GetConnectionTexts(manager, id, desired, actual);
    writer.StartObject();
    member(writer, "uniqueId", id);
    key(writer, "eType");
    writer.Int(identity.GetType());
    member(writer, "type", GetSensorTypeName(identity));
    member(writer, "model", identity.GetModel());
    member(writer, "serialNo", identity.GetSerialNo());
    member(writer, "desiredConnection", desired);
    member(writer, "actualConnection", actual);
    member(writer, "abortReason", AbortReasonText(manager.GetAbortReason(id)));
    writer.EndObject();
}

int WriteWirelessStatus(std::string& text) {
    const auto manager = ApiSensorManager();
    std::string scanId;
    int seconds = 0;
    const bool scanActive = manager->GetScanStatus(scanId, seconds);
    JsonBuffer buffer;
    JsonWriter writer(buffer);
    InitWriter(writer, 2);
    writer.StartObject();
    member(writer, "payloadType", "wirelessStatus");
    member(writer, "payloadVersion", "0.7.0");
    key(writer, "scanActive");
    writer.Bool(scanActive);
    member(writer, "scanUuid", scanId);
    key(writer, "timeSinceScanStarted");
    writer.Int(seconds);
    key(writer, "sensors");
    writer.StartArray();
    std::vector<std::string> ids;
    manager->GetWirelessSensorIds(ids);
    for (const auto& id : ids)
        if (const auto identity = manager->GetSensorStatic(id)) WriteWirelessSensorEntry(*manager, *identity, writer);
    writer.EndArray();
    std::vector<std::string> adapters;
    manager->GetAdapterIds(adapters);
    key(writer, "adapterCount");
    writer.Int(static_cast<int>(adapters.size()));
    key(writer, "adapters");
    writer.StartArray();
    for (const auto& adapterId : adapters) {
        const auto view = manager->GetAdapter(adapterId);
        writer.StartObject();
        member(writer, "uniqueId", adapterId);
        std::string ignored;
        int ignoredSeconds = 0;
        key(writer, "scanActive");
        writer.Bool(view && view->GetScanStatus(ignored, ignoredSeconds));
        key(writer, "sensors");
        writer.StartArray();
        std::vector<std::string> viewIds;
        if (view) view->GetWirelessSensorIds(viewIds);
        for (const auto& id : viewIds) {
            std::string desired, actual;
            GetConnectionTexts(*view, id, desired, actual);
            writer.StartArray();
            string(writer, id);
            string(writer, desired);
            string(writer, actual);
            writer.EndArray();
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    text = finish(buffer);
    return 200;
}
