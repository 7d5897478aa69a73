#include "VEX_HttpServer/EndpointTable.h"

#include "VEX_HttpServer/AnalogEndpoints.h"
#include "VEX_HttpServer/TpnLogger.h"

#include <Poco/Net/HTTPServerRequest.h>

bool ServeRoute(const RouteMatch& match, Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) {
    const bool post = request.getMethod() == "POST";
    switch (match.route) {
    case Route::AnalogSettings:
        if (!post) {
            HandleGetAnalogMeasConfig(match.id, request, response);
            return true;
        }
        try {
            TpnLogger::getInstance().debug("Received request for setting analog measurement config for sensor " +
                                           match.id);
        } catch (...) {
        }
        HandleSetAnalogMeasConfig(match.id, request, response);
        return true;
    case Route::AnalogFactoryCalibration:
        HandleGetFactoryCalibration(match.id, request, response);
        return true;
    default:
        return false;
    }
}
