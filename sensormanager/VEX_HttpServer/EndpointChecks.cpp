/*
 * Looks up a sensor and checks that it is connected and of the type an endpoint needs. The checks
 * named after a type hand their type code and name to CheckSensorType, which asks
 * CheckSensorConnected first. A check that returns false has already sent its answer, so the
 * caller must return without touching the response again.
 */
#include "VEX_HttpServer/EndpointChecks.h"

#include "VEX_HttpServer/ApiModel.h"
#include "VEX_HttpServer/ApiResponses.h"

SensorPtr LookUpSensor(const std::string& id) { return ApiSensorManager()->GetSensor(id); }

bool CheckSensorConnected(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response) {
    // The pointer is tested first, so a null sensor ends in the 404 and is not dereferenced.
    if (sensor && sensor->GetConnection() != 0) return true;
    SendText(response, 404, "Sensor not connected");
    return false;
}

bool CheckSensorType(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response, int32_t typeCode,
                     const char* typeName) {
    // This must precede GetType, which needs a non-null sensor; an unconnected sensor of the wrong
    // type therefore gets 404, not 418.
    if (!CheckSensorConnected(sensor, response)) return false;
    if (sensor->GetType() == typeCode) return true;
    SendText(response, 418, std::string("Sensor is not a ") + typeName);
    return false;
}

bool CheckPhSensor(const SensorPtr& s, Poco::Net::HTTPServerResponse& r) { return CheckSensorType(s, r, 1, "ph Sensor"); }
bool CheckLyrSensor(const SensorPtr& s, Poco::Net::HTTPServerResponse& r) { return CheckSensorType(s, r, 2, "LYR Sensor"); }
bool CheckConductivitySensor(const SensorPtr& s, Poco::Net::HTTPServerResponse& r) {
    return CheckSensorType(s, r, 3, "Conductivity Sensor");
}
bool CheckTurbiditySensor(const SensorPtr& s, Poco::Net::HTTPServerResponse& r) {
    return CheckSensorType(s, r, 4, "Turbidity Sensor");
}
bool CheckOrpSensor(const SensorPtr& s, Poco::Net::HTTPServerResponse& r) { return CheckSensorType(s, r, 8, "ORP Sensor"); }
bool CheckRalvixSensor(const SensorPtr& s, Poco::Net::HTTPServerResponse& r) {
    return CheckSensorType(s, r, 9, "Ralvix Sensor");
}
