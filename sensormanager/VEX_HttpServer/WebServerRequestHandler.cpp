#include "VEX_HttpServer/WebServerRequestHandler.h"

#include "VEX_HttpServer/EndpointTable.h"
#include "VEX_HttpServer/HttpAnswers.h"
#include "VEX_HttpServer/RequestRouter.h"
#include "VEX_HttpServer/TpnLogger.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NetException.h>

#include <iostream>

namespace {

void logNotHandled(const Poco::Net::HTTPServerRequest& request) {
    try {
        auto& log = TpnLogger::getInstance();
        log.trace(request.getMethod() + " Request: " + request.getURI() + ", keepAlive " +
                  (request.getKeepAlive() ? "on" : "off"));
        log.trace("Response: not handled");
    } catch (...) {
    }
}

}  // namespace

bool DispatchRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) {
    const std::string& method = request.getMethod();
    if (method != "GET" && method != "POST") {
        SendEmpty(response, Poco::Net::HTTPResponse::HTTP_METHOD_NOT_ALLOWED);
        return false;
    }
    const RouteMatch match = MatchRoute(method, request.getURI());
    if (match.route == Route::None) return false;
    return ServeRoute(match, request, response);
}

void WebServerRequestHandler::handleRequest(Poco::Net::HTTPServerRequest& request,
                                            Poco::Net::HTTPServerResponse& response) {
    try {
        if (DispatchRequest(request, response)) return;
        if (!response.sent()) throw Poco::FileNotFoundException(request.getURI());
    } catch (const Poco::FileNotFoundException&) {
        if (!response.sent()) SendEmpty(response, Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
    } catch (const Poco::Net::HTTPException& error) {
        if (!response.sent())
            SendEmpty(response, static_cast<Poco::Net::HTTPResponse::HTTPStatus>(error.code()));
    } catch (const Poco::IOException& error) {
        std::cout << "IOException: " << error.message() << std::endl;
    } catch (...) {
    }
    logNotHandled(request);
}

Poco::Net::HTTPRequestHandler* WebServerRequestHandlerFactory::createRequestHandler(
    const Poco::Net::HTTPServerRequest&) {
    return new WebServerRequestHandler;
}
