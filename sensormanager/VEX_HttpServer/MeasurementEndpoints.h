#pragma once

// BOD-probe measurement status and AutoRead, and the calculation defaults.

#include "VEX_HttpServer/SettingsEndpoints.h"

#include <string>

// The measurement status text of a BOD-probe session state.
std::string MeasurementStateName(int state);

void HandleGetMeasurementStatus(const std::string& id, Request& request, Response& response);
void HandleStartAutoRead(const std::string& id, Request& request, Response& response);
void HandleCancelAutoRead(const std::string& id, Request& request, Response& response);
void HandleGetAutoReadResult(const std::string& id, Request& request, Response& response);
void HandleGetCalculationDefaults(Request& request, Response& response);
void HandleSetCalculationDefaults(Request& request, Response& response);
