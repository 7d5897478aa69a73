/*
 * Serves the automatic reading of a Ralvix sensor and the default temperature for calculations.
 * The reading endpoints check the sensor first, then call the shared calibration object inside
 * guarded(). A client starts a reading, follows it through the status and fetches the result once
 * the state is AR_DONE; the result's values are then set in the sensor, from which the answer
 * document is written. The two endpoints for the defaults work without a sensor.
 */
#include "VEX_HttpServer/MeasurementEndpoints.h"

#include "VEX_HttpServer/ApiJson.h"
#include "VEX_HttpServer/ApiModel.h"
#include "VEX_HttpServer/ApiResponses.h"
#include "VEX_HttpServer/EndpointChecks.h"
#include "VEX_HttpServer/SensorDocuments.h"
#include "calibration/RalvixCalibration.h"
#include "sensors/SensorMath.h"
#include "store/CalculationDefault.h"
#include "store/CalibrationNames.h"
#include "store/JsonSupport.h"

namespace {

using namespace sensorstore;

void writeMeasurementStatus(Response& response, const RalvixCalibrationStatus& status) {
    rapidjson::Document answer;
    answer.SetObject();
    auto& allocator = answer.GetAllocator();
    rapidjson::Value payload(rapidjson::kObjectType);
    jsonAddString(payload, "state", MeasurementStateName(status.state), allocator);
    jsonAddString(payload, "error", bodCalErrorName(status.error), allocator);
    jsonAddString(answer, "payloadType", "measurement/status", allocator);
    jsonAddString(answer, "payloadVersion", "0.0.1", allocator);
    // The payload is moved into the answer, so its members must be complete by now. Both use the
    // answer's allocator, which owns their memory.
    jsonAdd(answer, "payload", std::move(payload), allocator);
    SendJson(response, ToPrettyJson(answer));
}

// Runs the body and answers 500 with the given text when a Poco exception leaves it; exceptions of
// other types pass through. The body should send its answer as its last step, since a failure
// after sending would meet a response that has already gone out.
template <typename Body>
void guarded(Response& response, const char* failure, Body body) {
    try {
        body();
    } catch (const Poco::Exception&) {
        SendText(response, 500, failure);
    }
}

const char* const kMalformed = "the content of payload is mal-formatted";

}  // namespace

// The reading and the calibration session share one set of states. The four states 4 to 7 are
// merged into one name, so a client of the measurement status learns that a calibration is running
// but not which step it has reached. A number outside 0 to 7 gives "UNKNOWN".
std::string MeasurementStateName(int state) {
    switch (state) {
    case 0: return "IDLE";
    case 1: return "AR_IN_PROGRESS";
    case 2: return "AR_DONE";
    case 3: return "AR_TIMEOUT";
    case 4:
    case 5:
    case 6:
    case 7: return "CALIBRATION_IN_PROGRESS";
    default: return "UNKNOWN";
    }
}

void HandleGetMeasurementStatus(const std::string& id, Request&, Response& response) {
    if (!CheckRalvixSensor(LookUpSensor(id), response)) return;
    guarded(response, "Failed to get autoread status", [&] {
        RalvixCalibrationStatus status;
        getRalvixCalibration()->GetCalibStatus(id, status);
        writeMeasurementStatus(response, status);
    });
}

void HandleStartAutoRead(const std::string& id, Request&, Response& response) {
    if (!CheckRalvixSensor(LookUpSensor(id), response)) return;
    guarded(response, "Failed to start AutoRead", [&] {
        // The code 0 means started and 1 already running; any other value is taken as a state that
        // does not allow a start. The 202 tells the client that the reading goes on after this
        // answer, and a repeated start gets 200 instead of an error.
        switch (getRalvixCalibration()->DoAutoread(id)) {
        case 0: SendText(response, 202, "AutoRead started"); break;
        case 1: SendText(response, 200, "AutoRead already in progress"); break;
        default: SendText(response, 409, "Cannot start AutoRead in current state");
        }
    });
}

void HandleCancelAutoRead(const std::string& id, Request&, Response& response) {
    if (!CheckRalvixSensor(LookUpSensor(id), response)) return;
    guarded(response, "Failed to cancel AutoRead", [&] {
        if (getRalvixCalibration()->DoAutoreadCancel(id) == 0)
            SendText(response, 200, "AutoRead canceled");
        else
            SendText(response, 409, "Cannot cancel AutoRead in current state");
    });
}

void HandleGetAutoReadResult(const std::string& id, Request&, Response& response) {
    const auto sensor = LookUpSensor(id);
    if (!CheckRalvixSensor(sensor, response)) return;
    guarded(response, "Failed to get AutoRead result", [&] {
        AutoReadResult result;
        // Without a finished reading the 409 goes out before the sensor is locked or changed, so
        // its present values stay as they are.
        if (!getRalvixCalibration()->GetAutoreadResult(id, result)) {
            SendText(response, 409, "No AutoRead result available (state is not AR_DONE)");
            return;
        }
        // Setting the values and writing the document happen under one lock. Otherwise another
        // thread that measures under this lock could replace the values in between, and the
        // document would show a different reading. The mutex is recursive, so code called from
        // here may lock it again on the same thread.
        std::lock_guard<std::recursive_mutex> measuring(sensor->MeasurementLock());
        sensor->SetAutoReadResult(result.pO2, result.temperature);
        std::string text;
        WriteSensorDocument(*sensor, text, "measurement/autoreadResult", "0.1.0");
        SendJson(response, text);
    });
}

void HandleGetCalculationDefaults(Request&, Response& response) {
    ICalculation& defaults = CalculationDefault::getInstance();
    // Tested before the value is read, so a client gets a 404 and not a number that nobody has
    // set.
    if (!defaults.hasDefaultValues()) {
        SendText(response, 404, "default values are not available");
        return;
    }
    rapidjson::Document answer;
    answer.SetObject();
    auto& allocator = answer.GetAllocator();
    rapidjson::Value payload(rapidjson::kObjectType);
    jsonAdd(payload, "temperatureInCelsius", rapidjson::Value(defaults.getTemperatureInCelsius()), allocator);
    jsonAddString(answer, "payloadType", "calculation/defaultValues", allocator);
    jsonAddString(answer, "payloadVersion", "0.0.1", allocator);
    jsonAdd(answer, "payload", std::move(payload), allocator);
    SendJson(response, ToPrettyJson(answer));
}

void HandleSetCalculationDefaults(Request& request, Response& response) {
    try {
        // A Poco exception raised while the body is parsed or its members are read ends in the
        // catch below, so these failures get the same 400 text as a refused value.
        RequestDocument document(request.stream());
        const auto& root = document.Root();
        jsonCheck(root.IsObject(), "IsObject()");
        // The payloadType may be left out; if it is present, it must match exactly.
        if (const JsonValue* type = jsonFind(root, "payloadType")) {
            if (jsonString(*type) != "calculation/defaultValues") {
                SendText(response, 400, kMalformed);
                return;
            }
        }
        const double celsius = jsonNumberMember(jsonMember(root, "payload"), "temperatureInCelsius");
        // The range is tested before the setter is called, so a refused temperature leaves the
        // stored default unchanged.
        if (!IsModelTemperature(celsius)) {
            SendText(response, 400, kMalformed);
            return;
        }
        CalculationDefault::getInstance().setTemperatureInCelsius(celsius);
        SendText(response, 200, "");
    } catch (const Poco::Exception&) {
        SendText(response, 400, kMalformed);
    }
}
