#include "VEX_HttpServer/SettingsEndpoints.h"

#include "VEX_HttpServer/ApiJson.h"
#include "VEX_HttpServer/ApiResponses.h"
#include "VEX_HttpServer/EndpointChecks.h"
#include "VEX_HttpServer/SensorDocuments.h"
#include "VEX_Comm/VersionInfo.h"
#include "store/JsonSupport.h"
#include "store/RuntimeSettings.h"
#include "store/SensorLookups.h"

#include <Poco/JSON/JSONException.h>

#include <vector>

namespace {

using namespace sensorstore;

struct SettingsKind {
    const char* kind;
    SensorCheck check;
    const char* answerType;                // GET answer
    std::vector<std::string> acceptedTypes;  // POST "payloadType"
    const char* documentName;
};

// A settings route of the table of kinds: its path segment and its document's name.
SettingsKind settingsRoute(int type, SensorCheck check, const char* answerType, std::vector<std::string> accepted) {
    const auto& row = korvane::constants::sensorKindRowOfType(type);
    return {row.settingsPath.data(), check, answerType, std::move(accepted), row.settingsKind.data()};
}

const std::vector<SettingsKind>& settingsKinds() {
    static const std::vector<SettingsKind> kinds = {
        settingsRoute(kTypePh, CheckPhSensor, "phSettings", {"phSettings"}),
        settingsRoute(kTypeOxygen, CheckLyrSensor, "lyrSettings", {"lyrSettings"}),
        settingsRoute(kTypeBodProbe, CheckRalvixSensor, "kelRalvik/settings", {"kelRalvik/settings", "lyrSettings"}),
        settingsRoute(kTypeConductivity, CheckConductivitySensor, "condSettings", {"condSettings"}),
        settingsRoute(kTypeOrp, CheckOrpSensor, "orpSettings", {"orpSettings"}),
        settingsRoute(kTypeTurbidity, CheckTurbiditySensor, "turbiditySettings", {"turbiditySettings"}),
    };
    return kinds;
}

struct RuntimeKind {
    const char* kind;
    SensorCheck check;
    const char* answerType;
    std::vector<std::string> acceptedTypes;
    const char* runtimeDocument;
    const char* settingsDocument;
};

const std::vector<RuntimeKind>& runtimeKinds() {
    static const std::vector<RuntimeKind> kinds = {
        {"lyr", CheckLyrSensor, "lyrRuntimeSettings", {"lyrRuntimeSettings"}, "lyrRuntimeSettings", "lyrSettings"},
        {"kelRalvik", CheckRalvixSensor, "kelRalvik/runtimeSettings",
         {"kelRalvik/runtimeSettings", "kelRalvikRuntimeSettings"}, "kelRalvikRuntimeSettings", "kelRalvikSettings"},
    };
    return kinds;
}

template <typename Kind>
const Kind* findKind(const std::vector<Kind>& kinds, const std::string& name) {
    for (const auto& kind : kinds)
        if (name == kind.kind) return &kind;
    return nullptr;
}

const char* const kInvalidPayload = "Invalid JSON payload";
const char* const kChangedSinceRead = "Settings changed since they were read";

// An envelope with a text "payloadType" and an object "payload".
bool validEnvelope(const RequestDocument& document) {
    const auto& root = document.Root();
    if (document.HasParseError() || !root.IsObject()) return false;
    const auto type = root.FindMember("payloadType");
    const auto payload = root.FindMember("payload");
    return type != root.MemberEnd() && type->value.IsString() && payload != root.MemberEnd() &&
           payload->value.IsObject();
}

bool accepted(const std::vector<std::string>& types, const std::string& type) {
    for (const auto& t : types)
        if (t == type) return true;
    return false;
}

// The exception answers shared by the settings, runtime settings, AutoRead and air-pressure posts.
template <typename Body>
void answerPost(Response& response, Body body) {
    try {
        body();
    } catch (const SettingsChangedSinceRead&) {
        SendText(response, 409, kChangedSinceRead);
    } catch (const Poco::JSON::JSONException& e) {
        SendText(response, 400, e.message().empty() ? kInvalidPayload : std::string(kInvalidPayload) + "\n" + e.message());
    } catch (const Poco::SystemException&) {
        SendText(response, 400, kInvalidPayload);
    } catch (const Poco::Exception&) {
        SendText(response, 500, "Failed to handle request");
    }
}

void storeDocument(const SensorPtr& sensor, SensorCheck check, const std::vector<std::string>& acceptedTypes,
                   const char* documentName, Request& request, Response& response) {
    if (!check(sensor, response)) return;
    answerPost(response, [&] {
        RequestDocument document(request.stream());
        if (!validEnvelope(document) || !accepted(acceptedTypes, jsonStringMember(document.Root(), "payloadType"))) {
            SendText(response, 400, kInvalidPayload);
            return;
        }
        const bool stored =
            sensor->WriteSettingsDocument(documentName, "json", ToCompactJson(jsonMember(document.Root(), "payload")));
        SendText(response, stored ? 200 : 400, stored ? "Settings applied" : kInvalidPayload);
    });
}

void WriteRuntimeSettingsDocument(Response& response, const std::string& runtimeText, const std::string& settingsText,
                                  const char* answerType) {
    RequestDocument runtime(runtimeText);
    RequestDocument settings(settingsText);
    auto& a = runtime.Document();
    const auto& b = settings.Root();
    std::string state = "off";
    float adjustment = 0;
    if (jsonBoolMember(b, "salinityAdjust")) {
        if (!jsonBoolMember(b, "salinityFromSensor")) {
            state = "manual";
            adjustment = static_cast<float>(jsonNumberMember(b, "salinity"));
        } else {
            const auto provider = LookUpSensor(jsonStringMember(a, "salinityProvidingSensor"));
            if (provider && provider->GetType() == 3) {
                state = "sensor";
                adjustment = static_cast<float>(provider->GetValue("Conductivity", "SAL", ""));
            } else {
                state = "fallbackToManual";
                adjustment = static_cast<float>(jsonNumberMember(b, "salinity"));
            }
        }
    }
    auto& allocator = a.GetAllocator();
    jsonAddString(a, "salinityAdjustmentState", state, allocator);
    jsonAdd(a, "salinityAdjustment", rapidjson::Value(static_cast<double>(adjustment)), allocator);

    rapidjson::Document answer;
    answer.SetObject();
    auto& out = answer.GetAllocator();
    jsonAddString(answer, "webServer", FullVersionString(), out);
    jsonAddString(answer, "payloadType", answerType, out);
    jsonAddString(answer, "payloadVersion", "0.0.1", out);
    jsonAdd(answer, "payload", rapidjson::Value(a, out), out);
    SendJson(response, ToPrettyJson(answer));
}

// An air pressure from 500 to 2000 mbar; a missing or non-numeric one is a JSON error.
bool IsValidAirPressurePayload(const JsonValue& root) {
    if (jsonStringMember(root, "payloadType") != "airpressure") return false;
    const float value = static_cast<float>(jsonNumberMember(jsonMember(root, "payload"), "airpressureInMilliBar"));
    return value >= 500.0f && value <= 2000.0f;
}

}  // namespace

bool IsSettingsKind(const std::string& kind) { return findKind(settingsKinds(), kind) != nullptr; }
bool IsRuntimeSettingsKind(const std::string& kind) { return findKind(runtimeKinds(), kind) != nullptr; }

void HandleGetSettings(const std::string& kindName, const std::string& id, Request&, Response& response) {
    const SettingsKind& kind = *findKind(settingsKinds(), kindName);
    const auto sensor = LookUpSensor(id);
    if (!kind.check(sensor, response)) return;
    try {
        std::string liveData;
        WriteSensorLiveData(id, liveData);
        RequestDocument live(liveData);
        jsonCheck(live.Root().IsObject(), "IsObject()");
        const auto& sensorInfo = jsonMember(jsonMember(live.Root(), "MeasureInfo"), "sensor");
        jsonCheck(sensorInfo.IsObject(), "IsObject()");
        rapidjson::Document answer;
        answer.SetObject();
        auto& allocator = answer.GetAllocator();
        rapidjson::Value payload(jsonMember(live.Root(), "settings"), allocator);
        jsonCheck(payload.IsObject(), "IsObject()");
        jsonAdd(payload, "sensor", rapidjson::Value(sensorInfo, allocator), allocator);
        jsonAddString(answer, "payloadType", kind.answerType, allocator);
        jsonAddString(answer, "payloadVersion", "0.3.0", allocator);
        jsonAdd(answer, "payload", std::move(payload), allocator);
        SendJson(response, ToPrettyJson(answer));
    } catch (const Poco::Exception&) {
        SendText(response, 500, "Failed to read settings");
    }
}

void HandleSetSettings(const std::string& kindName, const std::string& id, Request& request, Response& response) {
    const SettingsKind& kind = *findKind(settingsKinds(), kindName);
    storeDocument(LookUpSensor(id), kind.check, kind.acceptedTypes, kind.documentName, request, response);
}

void HandleSetRuntimeSettings(const std::string& kindName, const std::string& id, Request& request, Response& response) {
    const RuntimeKind& kind = *findKind(runtimeKinds(), kindName);
    storeDocument(LookUpSensor(id), kind.check, kind.acceptedTypes, kind.runtimeDocument, request, response);
}

void HandleGetRuntimeSettings(const std::string& kindName, const std::string& id, Request&, Response& response) {
    const RuntimeKind& kind = *findKind(runtimeKinds(), kindName);
    const auto sensor = LookUpSensor(id);
    if (!kind.check(sensor, response)) return;
    std::string runtimeText, settingsText;
    if (!sensor->ReadSettingsDocument(kind.runtimeDocument, "json", runtimeText) ||
        !sensor->ReadSettingsDocument(kind.settingsDocument, "json", settingsText)) {
        SendEmpty(response, Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
        return;
    }
    WriteRuntimeSettingsDocument(response, runtimeText, settingsText, kind.answerType);
}

void HandleSetAutoReadState(const std::string& id, Request& request, Response& response) {
    const auto sensor = LookUpSensor(id);
    if (!CheckSensorConnected(sensor, response)) return;
    answerPost(response, [&] {
        RequestDocument document(request.stream());
        if (!validEnvelope(document) || jsonStringMember(document.Root(), "payloadType") != "autoReadState") {
            SendText(response, 400, kInvalidPayload);
            return;
        }
        const auto& payload = jsonMember(document.Root(), "payload");
        const bool active = jsonBoolMember(payload, "autoReadActive");
        const JsonValue* reset = jsonFind(payload, "resetAutoReadRequest");
        const bool resetRequest = reset != nullptr && jsonBool(*reset);
        const bool applied = sensor->SetAutoReadState(active, resetRequest);
        SendText(response, applied ? 200 : 400, applied ? "Settings applied" : kInvalidPayload);
    });
}

void HandleSetAirPressure(Request& request, Response& response) {
    answerPost(response, [&] {
        RequestDocument document(request.stream());
        const bool valid = validEnvelope(document) && IsValidAirPressurePayload(document.Root());
        SendText(response, valid ? 200 : 400, valid ? "Settings applied" : kInvalidPayload);
    });
}
