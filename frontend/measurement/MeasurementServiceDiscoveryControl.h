#pragma once

#include "frontend/measurement/ISensorDiscoveryControl.h"

#include <memory>

class MeasurementServiceClient;

namespace korvane::sensor {

// Sensor discovery through the backend's measurement service; fails without a client.
class MeasurementServiceDiscoveryControl : public ISensorDiscoveryControl {
public:
    explicit MeasurementServiceDiscoveryControl(std::shared_ptr<MeasurementServiceClient> client)
        : client(std::move(client)) {}

    bool setDiscoveryActive(bool active) override;
    bool queryDiscoveryActive(bool& active) override;

private:
    std::shared_ptr<MeasurementServiceClient> client;
};

}  // namespace korvane::sensor
