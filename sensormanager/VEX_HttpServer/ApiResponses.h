#pragma once

// The plain answers of the sensor endpoints, on top of the generic answer forms.

#include "VEX_HttpServer/HttpAnswers.h"

#include <Poco/Net/HTTPServerResponse.h>

#include <string>

// Status (standard reason phrase) and a short plain-text body.
void SendText(Poco::Net::HTTPServerResponse& response, int status, const std::string& text);
// 200, content type "application/json", the document as body.
void SendJson(Poco::Net::HTTPServerResponse& response, const std::string& text);
