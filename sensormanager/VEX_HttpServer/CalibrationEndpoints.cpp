/*
 * Answers the HTTP requests around sensor calibrations: listing and reading stored ones, storing a
 * finished one, and driving point-by-point sessions. A handler first looks the sensor up and
 * passes it to a check; when that returns false the handler ends without adding a response. Store
 * requests share one routine steered by a small table of tests per kind. Session requests share
 * readers for their payload and translate the integer result of the calibration code into an HTTP
 * status. No session state is kept here, since the calls go out by sensor identifier.
 */
#include "VEX_HttpServer/CalibrationEndpoints.h"

#include "VEX_HttpServer/ApiJson.h"
#include "VEX_HttpServer/ApiModel.h"
#include "VEX_HttpServer/ApiResponses.h"
#include "VEX_HttpServer/CalibrationUsability.h"
#include "VEX_HttpServer/EndpointChecks.h"
#include "VEX_Comm/VersionInfo.h"
#include "VEX_HttpServer/TurbiditySessions.h"
#include "calibration/RalvixCalibration.h"
#include "store/CalibrationNames.h"
#include "store/JsonSupport.h"
#include "store/SensorTime.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeParser.h>
#include <Poco/JSON/JSONException.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using namespace sensorstore;

const char* const kInvalidPayload = "Invalid JSON payload";

SensorCheck checkOf(CalibrationKind kind) {
    switch (kind) {
    case CalibrationKind::Ph: return CheckPhSensor;
    case CalibrationKind::Lyr: return CheckLyrSensor;
    case CalibrationKind::Conductivity: return CheckConductivitySensor;
    case CalibrationKind::Turbidity: return CheckTurbiditySensor;
    case CalibrationKind::Ralvix: return CheckRalvixSensor;
    }
    // Reached only for a value outside the enumerators above; the switch has no default.
    return CheckPhSensor;
}

// UTC-12:00 to UTC+14:00, and an instant the sensor's record holds exactly; a date or time
// that Poco's parser finds out of range raises Poco::SyntaxException.
bool HasValidCompletedAt(const JsonValue& payload) {
    // A missing or non-string timestamp is refused before GetString, which requires a string.
    const JsonValue* completedAt = jsonFind(payload, "completedAt");
    if (completedAt == nullptr || !completedAt->IsString()) return false;
    Poco::DateTime time;
    int zone = 0;
    Poco::DateTimeParser::parse("%Y-%m-%dT%H:%M:%s%z", completedAt->GetString(), time, zone);
    // The zone is in seconds: -43200 is -12 x 3600 and 50400 is 14 x 3600, both allowed. "+05:30"
    // gives 19800 and passes, "-12:30" gives -45000 and fails.
    return zone >= -43200 && zone <= 50400 && isSensorTime(completedAt->GetString());
}

// True for a number written with a fraction or an exponent, so 1.0 passes while 1, which RapidJSON
// stores as an integer, does not.
bool isFloatingNumberText(const JsonValue& value) { return value.IsDouble(); }

// The checks of one store kind; false answers 400 "Invalid JSON payload".
using PayloadTest = bool (*)(const JsonValue& payload);

// The numbers count only if the record calls itself valid. Slope -59.2 with offset 12 passes;
// slope 59.2 or offset -100.5 fails. The limits themselves, slope 0 and offsets of 100 and -100,
// are allowed.
bool phValues(const JsonValue& payload) {
    if (!jsonBoolMember(payload, "bValid")) return true;
    const double slope = jsonNumberMember(payload, "dSlope");
    const double offset = jsonNumberMember(payload, "dOffset");
    return slope <= 0 && std::fabs(offset) <= 100;
}

// Used as the test before the default check, so a return to the default must name its cap as well.
bool lyrCap(const JsonValue& payload) {
    return !jsonStringMember(payload, "capSerial").empty() && !jsonStringMember(payload, "capName").empty();
}

// A record marked as not valid passes without a look at dSlopeAdjust. Otherwise the value must be
// written as a floating number: 1.0 is accepted, 1 is refused.
bool lyrValues(const JsonValue& payload) {
    if (!jsonBoolMember(payload, "bValid")) return true;
    return isFloatingNumberText(jsonMember(payload, "dSlopeAdjust"));
}

// A missing bDefault counts as false, which means the values are checked.
bool isDefault(const JsonValue& payload) {
    const JsonValue* value = jsonFind(payload, "bDefault");
    return value != nullptr && jsonBool(*value);
}

// What differs between the calibration kinds when storing. The tests run in the order of the
// fields: sensor check, payload type, beforeDefault, values, unusable. The first three tests on
// the payload lead to 400, the last to 422.
struct StoreKind {
    SensorCheck check;
    const char* payloadType;
    PayloadTest beforeDefault;  // may be null
    PayloadTest values;         // skipped for a return to the default; null: none
    // The reason the sensor's conversion would not use the calibration (answered 422); null: none.
    std::string (*unusable)(const ISensor& sensor, const JsonValue& payload);
};

// Gives the pH test the two-argument form that the function pointer in StoreKind needs; the sensor
// itself plays no part.
std::string phUnusable(const ISensor&, const JsonValue& payload) { return PhCalibrationUnusable(payload); }

// Nothing reaches the sensor until all tests have passed. The sensor check stands outside the try
// block and sends its own answer.
void storeCalibration(const StoreKind& kind, const std::string& id, Request& request, Response& response) {
    const auto sensor = LookUpSensor(id);
    if (!kind.check(sensor, response)) return;
    try {
        RequestDocument document(request.stream());
        const auto& root = document.Root();
        const std::string type = jsonStringMember(root, "payloadType");
        const auto& payload = jsonMember(root, "payload");
        // Evaluation stops at the first failure, so the tests of a kind see only payloads with the
        // right type and a valid timestamp. With bDefault true the values test is skipped, but
        // beforeDefault still applies.
        if (type != kind.payloadType || !HasValidCompletedAt(payload) ||
            (kind.beforeDefault && !kind.beforeDefault(payload)) ||
            (kind.values && !isDefault(payload) && !kind.values(payload))) {
            SendText(response, 400, kInvalidPayload);
            return;
        }
        // An empty reason means the calibration can be used. This test is not skipped for a return
        // to the default.
        if (kind.unusable) {
            const std::string reason = kind.unusable(*sensor, payload);
            if (!reason.empty()) {
                SendText(response, 422, reason);
                return;
            }
        }
        // The sensor gets the whole document including payloadType, not just the payload. A
        // refusal is thrown so that it shares the 500 answer below; RuntimeException is a base of
        // SystemException and so is not caught by that clause.
        if (!sensor->CalibStore(ToCompactJson(root))) throw Poco::RuntimeException("Store failed");
        SendText(response, 200, "Calibration successfully stored");
    } catch (const Poco::JSON::JSONException& e) {
        // This clause and the next must stay ahead of the general one, which would otherwise take
        // their exceptions and answer 500 instead of 400.
        SendText(response, 400, std::string(kInvalidPayload) + " " + e.displayText());
    } catch (const Poco::SystemException&) {
        SendText(response, 400, kInvalidPayload);
    } catch (const Poco::Exception&) {
        SendText(response, 500, "Failed to store the calibration");
    }
}

// Both session kinds share this layout and differ only in payloadType and in the key of the
// standard's value.
void writeStatus(Response& response, const char* payloadType, const char* standardKey, const std::string& state,
                 int32_t calPoint, double standard, const std::string& error) {
    rapidjson::Document answer;
    answer.SetObject();
    // Payload and answer must use the same allocator, because moving the payload into the answer
    // transfers its values without copying them.
    auto& allocator = answer.GetAllocator();
    rapidjson::Value payload(rapidjson::kObjectType);
    jsonAddString(payload, "state", state, allocator);
    jsonAdd(payload, "calPoint", rapidjson::Value(calPoint), allocator);
    jsonAdd(payload, standardKey, rapidjson::Value(standard), allocator);
    jsonAddString(payload, "error", error, allocator);
    jsonAddString(answer, "payloadType", payloadType, allocator);
    jsonAddString(answer, "payloadVersion", "0.0.1", allocator);
    jsonAdd(answer, "payload", std::move(payload), allocator);
    SendJson(response, ToPrettyJson(answer));
}

// "payloadType" must be one of the given texts; false answers 400 "Invalid payload type".
bool expectPayloadType(const RequestDocument& document, const char* expected, Response& response) {
    if (jsonStringMember(document.Root(), "payloadType") == expected) return true;
    SendText(response, 400, "Invalid payload type");
    return false;
}

// Runs the body of a session request and maps its exceptions: a JSON error gives 400 with details,
// any other Poco exception gives 500 with the given text. The body sends the normal answer itself,
// and merely returns if a reader has already sent one.
template <typename Body>
void sessionRequest(Response& response, const char* failure, Body body) {
    try {
        body();
    } catch (const Poco::JSON::JSONException& e) {
        SendText(response, 400, std::string("Invalid JSON payload: ") + e.displayText());
    } catch (const Poco::Exception&) {
        SendText(response, 500, failure);
    }
}

struct PointRequest {
    int32_t calPoint;
    double standard;
};

// Reads a calibration point request; false when it has been answered already.
bool readPoint(Request& request, Response& response, const char* payloadType, const char* standardKey,
               PointRequest& point) {
    RequestDocument document(request.stream());
    if (!expectPayloadType(document, payloadType, response)) return false;
    const auto& payload = jsonMember(document.Root(), "payload");
    point.calPoint = jsonIntMember(payload, "calPoint");
    point.standard = jsonNumberMember(payload, standardKey);
    return true;
}

struct AcceptRequest {
    std::string completedAt, userName;
    bool bDefault = false;
};

// False means a 400 has been sent, and the caller must not answer again. The output is filled only
// after the payload type and the timestamp have passed.
bool readAccept(Request& request, Response& response, const char* payloadType, AcceptRequest& accept) {
    RequestDocument document(request.stream());
    if (!expectPayloadType(document, payloadType, response)) return false;
    const auto& payload = jsonMember(document.Root(), "payload");
    if (!HasValidCompletedAt(payload)) {
        SendText(response, 400, "Invalid timestamp");
        return false;
    }
    accept.completedAt = jsonStringMember(payload, "completedAt");
    accept.userName = jsonStringMember(payload, "userName");
    accept.bDefault = isDefault(payload);
    return true;
}

// Takes plain function pointers so that both session kinds fit. A result of 0 means canceled; any
// other is reported as a state conflict.
void cancelCalibration(SensorCheck check, int (*cancel)(const std::string&), const std::string& id,
                       Response& response) {
    if (!check(LookUpSensor(id), response)) return;
    try {
        if (cancel(id) == 0)
            SendText(response, 200, "Calibration canceled");
        else
            SendText(response, 409, "Cannot cancel calibration in current state");
    } catch (const Poco::Exception&) {
        SendText(response, 500, "Failed to cancel calibration");
    }
}

}  // namespace

// A name passes in one of two ways: by its form, without asking the sensor, or by matching an
// entry of the sensor's own list exactly. "cal_7-a" passes at once; "a.b", an empty name or one of
// 65 characters passes only if the sensor lists it.
bool IsAcceptableCalibrationName(ISensor& sensor, const std::string& name) {
    // The parameter is unsigned char because isalnum is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    const bool strict = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
    if (strict) return true;
    std::vector<std::string> names;
    sensor.GetCalibrationList(names);
    return std::find(names.begin(), names.end(), name) != names.end();
}

void HandleGetCalibrationList(const std::string& id, Request&, Response& response) {
    const auto sensor = LookUpSensor(id);
    if (!CheckSensorConnected(sensor, response)) return;
    try {
        std::vector<std::string> names;
        sensor->GetCalibrationList(names);
        rapidjson::Document answer;
        answer.SetObject();
        auto& allocator = answer.GetAllocator();
        rapidjson::Value list(rapidjson::kArrayType);
        // Passing the allocator makes RapidJSON copy each name into the document, so the array
        // does not depend on the vector.
        for (const auto& name : names)
            list.PushBack(rapidjson::Value(name.c_str(), static_cast<rapidjson::SizeType>(name.size()), allocator),
                          allocator);
        jsonAddString(answer, "webServer", FullVersionString(), allocator);
        jsonAddString(answer, "payloadType", "calibrationList", allocator);
        jsonAddString(answer, "payloadVersion", "0.1.0", allocator);
        jsonAdd(answer, "payload", std::move(list), allocator);
        SendJson(response, ToPrettyJson(answer));
    } catch (const Poco::Exception&) {
        SendText(response, 500, "Failed to read calibration");
    }
}

void HandleReadCalibration(CalibrationKind kind, const std::string& id, const std::string& calId, Request&,
                           Response& response) {
    const auto sensor = LookUpSensor(id);
    if (!checkOf(kind)(sensor, response)) return;
    try {
        std::string text;
        // The name is tested first, so a refused one is not passed to the sensor's read. A refused
        // name and a failed read give the same 404, and the client cannot tell them apart.
        if (!IsAcceptableCalibrationName(*sensor, calId) || !sensor->ReadCalibrationDocument(calId, text)) {
            SendEmpty(response, Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
            return;
        }
        rapidjson::Document record;
        if (!parseJson(text, record)) {
            SendText(response, 500, text);
            return;
        }
        SendJson(response, ToPrettyJson(record));
    } catch (const Poco::Exception&) {
        SendText(response, 500, "Failed to read calibration");
    }
}

// There is no test before the default check. A return to the default skips phValues but still goes
// through phUnusable.
void HandleStorePhCalibration(const std::string& id, Request& request, Response& response) {
    storeCalibration({CheckPhSensor, "phCalibration", nullptr, phValues, phUnusable}, id, request, response);
}

// The cap members are required in each case, the slope adjustment only for a record that is valid
// and not a return to the default. No 422 is possible here.
void HandleStoreLyrCalibration(const std::string& id, Request& request, Response& response) {
    storeCalibration({CheckLyrSensor, "lyrCalibration", lyrCap, lyrValues, nullptr}, id, request, response);
}

// Has no value tests of its own: beyond type and timestamp, only the usability test can refuse the
// record, with 422.
void HandleStoreConductivityCalibration(const std::string& id, Request& request, Response& response) {
    storeCalibration({CheckConductivitySensor, "condCalibration", nullptr, nullptr, ConductivityCalibrationUnusable}, id, request, response);
}

void HandleGetKelRalvikCalibrationStatus(const std::string& id, Request&, Response& response) {
    if (!CheckRalvixSensor(LookUpSensor(id), response)) return;
    try {
        RalvixCalibrationStatus status;
        getRalvixCalibration()->GetCalibStatus(id, status);
        writeStatus(response, "kelRalvik/calibration/status", "standardValue", bodCalStateName(status.state),
                    status.calPoint, status.standardValue, bodCalErrorName(status.error));
    } catch (const Poco::Exception&) {
        SendText(response, 500, "Failed to get calibration status");
    }
}

void HandleGetTurbidityCalibrationStatus(const std::string& id, Request&, Response& response) {
    if (!CheckTurbiditySensor(LookUpSensor(id), response)) return;
    try {
        // A single snapshot supplies all the fields of the answer, so state, point and error come
        // from the same call.
        const TurbiditySessionStatus turbidity = GetTurbiditySessionStatus(id);
        writeStatus(response, "turbidityCalibration/status", "standardInNTU", turbidityCalStateName(turbidity.state),
                    turbidity.calPoint, turbidity.standardInNTU, turbidityCalErrorName(turbidity.error));
    } catch (const Poco::Exception&) {
        SendText(response, 500, "Failed to get calibration status");
    }
}

void HandleKelRalvikDoCalPoint(const std::string& id, Request& request, Response& response) {
    if (!CheckRalvixSensor(LookUpSensor(id), response)) return;
    sessionRequest(response, "Failed to start calibration point", [&] {
        // Zero-initialised, and used only if readPoint returns true.
        PointRequest point{};
        if (!readPoint(request, response, "kelRalvik/calibration/doCalPoint", "standardValue", point)) return;
        // 0 means the measurement has been started and goes on after the answer, hence 202. 1 is
        // answered with 200, so repeating a request during a running calibration is no error. 3
        // stands for a point or standard that is not supported.
        switch (getRalvixCalibration()->DoCalPoint(id, point.calPoint, point.standard)) {
        case 0: SendText(response, 202, "Calibration point measurement started"); break;
        case 1: SendText(response, 200, "Calibration already in progress"); break;
        case 3: SendText(response, 400, "Only calPoint 1 with standardValue 0 or 100 is supported"); break;
        default: SendText(response, 409, "Cannot start calibration in current state");
        }
    });
}

void HandleTurbidityDoCalPoint(const std::string& id, Request& request, Response& response) {
    if (!CheckTurbiditySensor(LookUpSensor(id), response)) return;
    sessionRequest(response, "Failed to start calibration point", [&] {
        PointRequest point{};
        if (!readPoint(request, response, "turbidityCalibration/doCalPoint", "standardInNTU", point)) return;
        // Unlike the handler above there is no separate result for an unsupported point:
        // everything except 0 and 1 becomes 409.
        switch (TurbiditySessionDoCalPoint(id, point.calPoint, point.standard)) {
        case 0: SendText(response, 202, "Calibration point measurement started"); break;
        case 1: SendText(response, 200, "Calibration already in progress"); break;
        default: SendText(response, 409, "Cannot start calibration in current state");
        }
    });
}

void HandleKelRalvikCancelCalibration(const std::string& id, Request&, Response& response) {
    // The lambda turns a member call into the plain function pointer cancelCalibration expects, so
    // it must not capture anything. The calibration object is fetched only when the cancel runs.
    cancelCalibration(
        CheckRalvixSensor, [](const std::string& sensor) { return getRalvixCalibration()->DoCancel(sensor); }, id, response);
}

void HandleTurbidityCancelCalibration(const std::string& id, Request&, Response& response) {
    cancelCalibration(CheckTurbiditySensor, TurbiditySessionCancel, id, response);
}

void HandleKelRalvikAcceptCalibration(const std::string& id, Request& request, Response& response) {
    if (!CheckRalvixSensor(LookUpSensor(id), response)) return;
    sessionRequest(response, "Failed to set calibration", [&] {
        AcceptRequest accept;
        if (!readAccept(request, response, "kelRalvik/calibration", accept)) return;
        const int result = getRalvixCalibration()->AcceptCalibration(id, accept.completedAt, accept.userName,
                                                                     accept.bDefault);
        // Accepting is only started here, so success is 202 and the client has to follow the
        // status to see the outcome. 4 is a failure of the accept itself; the remaining results
        // are state conflicts.
        if (result == 0)
            SendText(response, 202, "Calibration accept started");
        else if (result == 4)
            SendText(response, 500, "Failed to accept calibration");
        else
            SendText(response, 409, "Cannot set calibration in current state");
    });
}

void HandleTurbidityAcceptCalibration(const std::string& id, Request& request, Response& response) {
    if (!CheckTurbiditySensor(LookUpSensor(id), response)) return;
    sessionRequest(response, "Failed to set calibration", [&] {
        AcceptRequest accept;
        if (!readAccept(request, response, "turbidityCalibration", accept)) return;
        // Answered with 200, not 202 as in the handler above, and with a single failure answer:
        // any result other than 0 gives 409.
        if (TurbiditySessionAccept(id, accept.completedAt, accept.userName, accept.bDefault) == 0)
            SendText(response, 200, "Calibration accepted");
        else
            SendText(response, 409, "Cannot set calibration in current state");
    });
}
