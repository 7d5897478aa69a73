#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "sensors/SensorTypeHandler.h"

namespace korvane::sensor {

// One handler per sensor type code, built once at start-up and then only read.
class SensorTypeRegistry {
public:
    using HandlerPtr = std::shared_ptr<SensorTypeHandler>;
    using Factory = std::function<HandlerPtr(int typeCode)>;

    // Asks the factory for every code in ascending order; a handler is kept under its own
    // getSensorType (a later one replaces an earlier one), a null answer is skipped.
    static SensorTypeRegistry build(const std::set<int>& types, const Factory& factory);

    void registerHandler(HandlerPtr handler);
    HandlerPtr handlerFor(int typeCode) const;
    std::set<int> registeredTypes() const;

private:
    std::map<int, HandlerPtr> handlers;
};

// The handler code a settings message's oneof case stands for (case minus 9), 0 when none.
int sensorTypeOfSettingsCase(int settingsCase);

}  // namespace korvane::sensor
