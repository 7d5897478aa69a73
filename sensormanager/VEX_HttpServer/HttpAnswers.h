#pragma once

#include <Poco/Net/HTTPResponse.h>

#include <string>

namespace Poco::Net {
class HTTPServerResponse;
}

// Answer forms of the HTTP API. Every status line carries the standard reason phrase; any
// detail goes into the body.
extern const char* const kJsonContentType;  // "application/json; charset=UTF-8"

// Status with content length 0.
void SendEmpty(Poco::Net::HTTPServerResponse& response, Poco::Net::HTTPResponse::HTTPStatus status);
// Status with a short plain-text body and no content type.
void SendPlainText(Poco::Net::HTTPServerResponse& response, Poco::Net::HTTPResponse::HTTPStatus status,
                   const std::string& text);
// A GET document: 200 chunked JSON; any other status raises Poco::Net::HTTPException with it.
bool SendJsonDocument(Poco::Net::HTTPServerResponse& response, int status, const std::string& text);
// The result of a wireless POST: the status, chunked, the text as body (JSON only with 200).
bool SendPostResult(Poco::Net::HTTPServerResponse& response, int status, const std::string& text);
