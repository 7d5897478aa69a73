#include "VEX_HttpServer/WebServerRequestHandler.h"

#include "VEX_HttpServer/EndpointTable.h"
#include "VEX_HttpServer/HttpAnswers.h"
#include "VEX_HttpServer/RequestBody.h"
#include "VEX_HttpServer/RequestRouter.h"
#include "VEX_HttpServer/TpnLogger.h"
#include "httpserver/GatedHttpServer.h"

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

// A body over the limit or one that cannot be read: the rest of it is never read, so the
// connection ends with the answer.
void refuseBody(Poco::Net::HTTPServerResponse& response, RequestBody::Outcome outcome) {
    response.setKeepAlive(false);
    SendEmpty(response, outcome == RequestBody::Outcome::TooLarge ? Poco::Net::HTTPResponse::HTTP_REQUEST_ENTITY_TOO_LARGE
                                                                  : Poco::Net::HTTPResponse::HTTP_BAD_REQUEST);
}

}  // namespace

bool DispatchRequest(Poco::Net::HTTPServerRequest& request, std::chrono::steady_clock::time_point arrival,
                     Poco::Net::HTTPServerResponse& response) {
    const std::string& method = request.getMethod();
    if (method != "GET" && method != "POST") {
        SendEmpty(response, Poco::Net::HTTPResponse::HTTP_METHOD_NOT_ALLOWED);
        return false;
    }
    const RouteMatch match = MatchRoute(method, request.getURI());
    if (match.route == Route::None) return false;
    return ServeRoute(match, request, arrival, response);
}

void WebServerRequestHandler::handleRequest(Poco::Net::HTTPServerRequest& request,
                                            Poco::Net::HTTPServerResponse& response) {
    try {
        const auto arrival = korvane::httpserver::servedRequestArrival();
        const RequestBody body(request);
        if (body.outcome() != RequestBody::Outcome::Read)
            refuseBody(response, body.outcome());
        else if (DispatchRequest(request, arrival, response))
            return;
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
