#pragma once

// Settings, runtime settings, AutoRead flags and the air-pressure request.

#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>

#include <string>

using Request = Poco::Net::HTTPServerRequest;
using Response = Poco::Net::HTTPServerResponse;

// {T} of sensors/{id}/{T}/settings: "ph", "lyr", "kelRalvik", "conductivity", "orp", "turbidity".
bool IsSettingsKind(const std::string& kind);
void HandleGetSettings(const std::string& kind, const std::string& id, Request& request, Response& response);
void HandleSetSettings(const std::string& kind, const std::string& id, Request& request, Response& response);
// {T} of sensors/{id}/{T}/runtimeSettings: "lyr", "kelRalvik".
bool IsRuntimeSettingsKind(const std::string& kind);
void HandleGetRuntimeSettings(const std::string& kind, const std::string& id, Request& request, Response& response);
void HandleSetRuntimeSettings(const std::string& kind, const std::string& id, Request& request, Response& response);
void HandleSetAutoReadState(const std::string& id, Request& request, Response& response);
void HandleSetAirPressure(Request& request, Response& response);
