#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace korvane::frontend::sensors {

// Read-only view of the sensors whose auto-read is running.
class IAutoReadChecker {
public:
    virtual ~IAutoReadChecker() = default;
    virtual bool isAutoReadActive(const QString& sensorUuid) const = 0;
    virtual bool isAnyAutoReadActive() const = 0;
};

// Observes the controller's shared list; answers false once the list is gone.
class AutoReadChecker : public IAutoReadChecker {
public:
    explicit AutoReadChecker(const std::shared_ptr<std::vector<QString>>& activeSensors) : active(activeSensors) {}

    bool isAutoReadActive(const QString& sensorUuid) const override;
    bool isAnyAutoReadActive() const override;

private:
    std::weak_ptr<std::vector<QString>> active;
};

}  // namespace korvane::frontend::sensors
