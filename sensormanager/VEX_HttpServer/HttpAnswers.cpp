/*
 * Sends the answers of the HTTP API as an empty answer, plain text, a JSON document or a POST
 * result. Each function sets status and headers first and calls send() last, because send() writes
 * the header and returns the body stream; a response can thus be answered only once.
 */
#include "VEX_HttpServer/HttpAnswers.h"

#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NetException.h>

const char* const kJsonContentType = "application/json; charset=UTF-8";

void SendEmpty(Poco::Net::HTTPServerResponse& response, Poco::Net::HTTPResponse::HTTPStatus status) {
    response.setStatusAndReason(status);
    // The explicit zero tells the client that no body follows, so the connection can stay open for
    // the next request.
    response.setContentLength(0);
    response.send();
}

void SendPlainText(Poco::Net::HTTPServerResponse& response, Poco::Net::HTTPResponse::HTTPStatus status,
                   const std::string& text) {
    response.setStatusAndReason(status);
    // No declared length: the end of the connection ends the body.
    response.setKeepAlive(false);
    response.send() << text;
}

bool SendJsonDocument(Poco::Net::HTTPServerResponse& response, int status, const std::string& text) {
    // Thrown before the response is touched, so whoever catches it can still send an answer of its
    // own.
    if (status != Poco::Net::HTTPResponse::HTTP_OK) throw Poco::Net::HTTPException(status);
    response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_OK);
    response.setChunkedTransferEncoding(true);
    response.setContentType(kJsonContentType);
    response.send() << text;
    return true;
}

bool SendPostResult(Poco::Net::HTTPServerResponse& response, int status, const std::string& text) {
    // The number is cast unchecked, so the caller must pass a real HTTP status.
    response.setStatusAndReason(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status));
    if (status == Poco::Net::HTTPResponse::HTTP_OK) response.setContentType(kJsonContentType);
    response.setChunkedTransferEncoding(true);
    response.send() << text;
    return true;
}
