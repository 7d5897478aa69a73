/*
 * Forwards the discovery switch and query to the client; the null check runs first, so a missing
 * client reads as a failed call.
 */
#include "frontend/measurement/MeasurementServiceDiscoveryControl.h"

#include "frontend/clients/MeasurementServiceClient.h"

namespace korvane::sensor {

bool MeasurementServiceDiscoveryControl::setDiscoveryActive(bool active) {
    return client && client->SetSensorDiscoveryActive(active);
}

bool MeasurementServiceDiscoveryControl::queryDiscoveryActive(bool& active) {
    return client && client->GetSensorDiscoveryState(active);
}

}  // namespace korvane::sensor
