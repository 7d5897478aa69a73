#include "VEX_HttpServer/ApiResponses.h"

void SendText(Poco::Net::HTTPServerResponse& response, int status, const std::string& text) {
    SendPlainText(response, static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status), text);
}

void SendJson(Poco::Net::HTTPServerResponse& response, const std::string& text) {
    response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_OK);
    response.setContentType("application/json");
    // No declared length: the end of the connection ends the body.
    response.setKeepAlive(false);
    response.send() << text;
}
