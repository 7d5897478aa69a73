#pragma once

#include <string>

namespace Poco::Net {
class HTTPServerRequest;
class HTTPServerResponse;
}

// The analog board's measurement configuration and factory calibration over HTTP. Each
// answers 404 unless the process has a connected board whose sensor identifier is sensorId.
void HandleGetAnalogMeasConfig(const std::string& sensorId, Poco::Net::HTTPServerRequest& request,
                               Poco::Net::HTTPServerResponse& response);
void HandleSetAnalogMeasConfig(const std::string& sensorId, Poco::Net::HTTPServerRequest& request,
                               Poco::Net::HTTPServerResponse& response);
void HandleGetFactoryCalibration(const std::string& sensorId, Poco::Net::HTTPServerRequest& request,
                                 Poco::Net::HTTPServerResponse& response);
