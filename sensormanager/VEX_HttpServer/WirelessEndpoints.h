#pragma once

// Wireless scan, connection, disconnection and details.

#include <istream>
#include <string>

int StartWirelessScan(std::string& text);
int ConnectWirelessSensor(const std::string& id, std::string& text);
int DisconnectWirelessSensor(const std::string& id, std::string& text);
int WriteWirelessSensorDetails(const std::string& id, std::string& text);
int HandleConnectRequest(std::istream& body, std::string& answer);
int HandleDisconnectRequest(std::istream& body, std::string& answer);
