#pragma once

// The diagnostic route's scripted wireless-sensor scenarios: "connectNewOne", "disconnectOne",
// "removalOfAdapter". The report is one JSON object written into the open response body.

#include <ostream>
#include <string>

void RunWirelessTestScenario(std::ostream& body, const std::string& scenario);
