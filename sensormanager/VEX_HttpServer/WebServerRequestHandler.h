#pragma once

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>

#include <chrono>

// One handler per request: method dispatch, the route table, and the generic answers for
// requests no endpoint served (404, 405, an endpoint's HTTP exception).
class WebServerRequestHandler : public Poco::Net::HTTPRequestHandler {
public:
    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override;
};

class WebServerRequestHandlerFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest& request) override;
};

// True when a response has been, or is being, produced for the request, which reached the
// server at arrival (steady clock).
bool DispatchRequest(Poco::Net::HTTPServerRequest& request, std::chrono::steady_clock::time_point arrival,
                     Poco::Net::HTTPServerResponse& response);
