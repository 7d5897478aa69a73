#pragma once

namespace korvane::sensor {

// Switches and reads the backend's sensor discovery.
class ISensorDiscoveryControl {
public:
    virtual ~ISensorDiscoveryControl() = default;
    virtual bool setDiscoveryActive(bool active) = 0;
    // Leaves active untouched on failure.
    virtual bool queryDiscoveryActive(bool& active) = 0;
};

}  // namespace korvane::sensor
