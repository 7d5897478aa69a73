#include "VEX_HttpServer/WirelessEndpoints.h"

#include "VEX_HttpServer/ApiJson.h"
#include "VEX_HttpServer/ApiModel.h"
#include "VEX_HttpServer/SensorDocuments.h"
#include "store/JsonSupport.h"

#include <Poco/JSON/JSONException.h>

#include <vector>

namespace {

// Scans started at most this many whole seconds ago are not restarted.
constexpr int kScanRestartSeconds = 4;

void member(JsonWriter& writer, const char* name, const std::string& text) {
    writer.Key(name);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

std::string connectionAnswer(ISensorManager& manager, const ISensorStatic& identity, const char* payloadType) {
    JsonBuffer buffer;
    JsonWriter writer(buffer);
    InitWriter(writer, 2);
    writer.StartObject();
    member(writer, "payloadType", payloadType);
    member(writer, "payloadVersion", "0.7.0");
    writer.Key("payload");
    WriteWirelessSensorEntry(manager, identity, writer);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

int connectionRequest(const std::string& id, std::string& text, bool connect) {
    const auto manager = ApiSensorManager();
    const auto identity = manager->GetSensorStatic(id);
    if (!identity) return 404;
    if (!(connect ? manager->ConnectSensor(id) : manager->DisconnectSensor(id))) return 400;
    text = connectionAnswer(*manager, *identity, connect ? "doConnect" : "doDisconnect");
    return 200;
}

// The identifiers of a list request; raises the JSON exception of the failed check.
std::vector<std::string> requestedSensors(std::istream& body, const char* payloadType) {
    using namespace sensorstore;
    RequestDocument document(body);
    const auto& root = document.Root();
    jsonCheck(!document.HasParseError() && root.IsObject(), "IsObject()");
    if (jsonStringMember(root, "payloadType") != payloadType) jsonFail("invalid payloadType");
    const auto& payload = jsonMember(root, "payload");
    jsonCheck(payload.IsObject(), "IsObject()");
    const auto& sensors = jsonMember(payload, "sensors");
    jsonCheck(sensors.IsArray(), "IsArray()");
    std::vector<std::string> ids;
    for (const auto& element : sensors.GetArray()) ids.push_back(jsonString(element));
    return ids;
}

// Both list requests: the identifiers must all be known before any is touched.
template <typename Act>
int listRequest(std::istream& body, std::string& answer, const char* payloadType, bool detailedJsonError, Act act) {
    try {
        const auto ids = requestedSensors(body, payloadType);
        const auto manager = ApiSensorManager();
        for (const auto& id : ids) {
            if (!manager->HasSensor(id)) {
                answer = "Unknown sensor " + id;
                return 404;
            }
        }
        for (const auto& id : ids) act(*manager, id, answer);
        return 200;
    } catch (const Poco::JSON::JSONException& e) {
        answer = detailedJsonError ? "Invalid JSON payload " + e.message() : "Invalid JSON payload";
        return 400;
    } catch (const Poco::Exception& e) {
        answer = "Failed to execute " + e.message();
        return 500;
    } catch (const std::exception& e) {
        answer = std::string("Failed to execute ") + e.what();
        return 500;
    }
}

}  // namespace

int StartWirelessScan(std::string& text) {
    const auto manager = ApiSensorManager();
    std::string scanId;
    int seconds = 0;
    if (manager->GetScanStatus(scanId, seconds) && seconds <= kScanRestartSeconds) return 429;
    if (!manager->StartScan()) return 400;
    const bool active = manager->GetScanStatus(scanId, seconds);
    JsonBuffer buffer;
    JsonWriter writer(buffer);
    InitWriter(writer, 4);
    writer.StartObject();
    member(writer, "payloadType", "startScanResponse");
    member(writer, "payloadVersion", "0.0.1");
    writer.Key("scanActive");
    writer.Bool(active);
    member(writer, "scanUuid", scanId);
    writer.EndObject();
    text.assign(buffer.GetString(), buffer.GetSize());
    return 200;
}

int ConnectWirelessSensor(const std::string& id, std::string& text) { return connectionRequest(id, text, true); }

int DisconnectWirelessSensor(const std::string& id, std::string& text) { return connectionRequest(id, text, false); }

int WriteWirelessSensorDetails(const std::string& id, std::string& text) {
    const auto manager = ApiSensorManager();
    if (!manager->HasSensor(id)) return 404;
    const auto identity = manager->GetSensorStatic(id);
    if (!identity) return 404;
    text = connectionAnswer(*manager, *identity, "sensorDetails");
    return 200;
}

int HandleConnectRequest(std::istream& body, std::string& answer) {
    return listRequest(body, answer, "doConnect", true, [](ISensorManager& manager, const std::string& id, std::string& out) {
        if (!manager.ConnectSensor(id)) out += "Failed to connect sensor " + id + "\n";
    });
}

int HandleDisconnectRequest(std::istream& body, std::string& answer) {
    return listRequest(body, answer, "doDisconnect", false,
                       [](ISensorManager& manager, const std::string& id, std::string&) { manager.DisconnectSensor(id); });
}
