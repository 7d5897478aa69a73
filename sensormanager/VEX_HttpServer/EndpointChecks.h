#pragma once

// The sensor look-up and checks every sensor endpoint runs first.

#include "sensors/ISensor.h"

#include <Poco/Net/HTTPServerResponse.h>

#include <memory>
#include <string>

using SensorPtr = std::shared_ptr<ISensor>;

SensorPtr LookUpSensor(const std::string& id);

// 404 "Sensor not connected" when there is no sensor or it has no connection.
bool CheckSensorConnected(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response);
// 418 "Sensor is not a " and the type name when the type code differs.
bool CheckSensorType(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response, int32_t typeCode,
                     const char* typeName);

bool CheckPhSensor(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response);
bool CheckLyrSensor(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response);
bool CheckConductivitySensor(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response);
bool CheckTurbiditySensor(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response);
bool CheckOrpSensor(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response);
bool CheckRalvixSensor(const SensorPtr& sensor, Poco::Net::HTTPServerResponse& response);

using SensorCheck = bool (*)(const SensorPtr&, Poco::Net::HTTPServerResponse&);
