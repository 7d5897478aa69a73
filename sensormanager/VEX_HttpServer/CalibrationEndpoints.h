#pragma once

// Calibration lists, records, stores and the BOD-probe and turbidity calibration sessions.

#include "VEX_HttpServer/SettingsEndpoints.h"
#include "sensors/ISensor.h"

#include <cstdint>
#include <string>

// The record kinds of sensors/{id}/{kind}Calibration/{calId} and sensors/{id}/{kind}/calibration/{calId}.
enum class CalibrationKind { Ph, Lyr, Conductivity, Turbidity, Ralvix };

void HandleGetCalibrationList(const std::string& id, Request& request, Response& response);
void HandleReadCalibration(CalibrationKind kind, const std::string& id, const std::string& calId, Request& request,
                           Response& response);
void HandleStorePhCalibration(const std::string& id, Request& request, Response& response);
void HandleStoreLyrCalibration(const std::string& id, Request& request, Response& response);
void HandleStoreConductivityCalibration(const std::string& id, Request& request, Response& response);

void HandleGetKelRalvikCalibrationStatus(const std::string& id, Request& request, Response& response);
void HandleKelRalvikDoCalPoint(const std::string& id, Request& request, Response& response);
void HandleKelRalvikCancelCalibration(const std::string& id, Request& request, Response& response);
void HandleKelRalvikAcceptCalibration(const std::string& id, Request& request, Response& response);
void HandleGetTurbidityCalibrationStatus(const std::string& id, Request& request, Response& response);
void HandleTurbidityDoCalPoint(const std::string& id, Request& request, Response& response);
void HandleTurbidityCancelCalibration(const std::string& id, Request& request, Response& response);
void HandleTurbidityAcceptCalibration(const std::string& id, Request& request, Response& response);

// A record name taken from a URL: one the sensor lists, or letters, digits, "_" and "-" only.
bool IsAcceptableCalibrationName(ISensor& sensor, const std::string& name);
